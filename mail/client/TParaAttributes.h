#pragma once

#include "mail/client/RichEditTypes.h"

class QTextBlockFormat;
class TRichEdit2;

// The paragraph format of the selection of a TRichEdit2: read from the
// paragraph at the selection's start, written to every paragraph of the
// selection. Indents and tab stops are whole points; FirstIndent is the
// first line's indent from the margin and LeftIndent the other lines' offset
// from it. Spacing is in twips; LineSpacingRule 0 single, 1 one and a half,
// 2 double, 3 at least LineSpacing, 4 exactly LineSpacing, 5 LineSpacing / 20
// lines.
class TParaAttributes
{
public:
    static constexpr int MaxTabs = 32;

    explicit TParaAttributes(TRichEdit2 &control) : m_control(control) {}

    [[nodiscard]] TAlignment Alignment() const;
    void SetAlignment(TAlignment value);
    [[nodiscard]] TNumberingStyle Numbering() const;
    // nsNone first sets LeftIndent 0; nsBullet raises a LeftIndent below 10
    // to 10.
    void SetNumbering(TNumberingStyle value);
    [[nodiscard]] int FirstIndent() const;
    void SetFirstIndent(int points);
    [[nodiscard]] int LeftIndent() const;
    void SetLeftIndent(int points);
    [[nodiscard]] int RightIndent() const;
    void SetRightIndent(int points);
    // Tab stop index (0 to 31); setting one raises TabCount to index + 1.
    [[nodiscard]] int Tab(int index) const;
    void SetTab(int index, int points);
    [[nodiscard]] int TabCount() const;
    void SetTabCount(int count);
    [[nodiscard]] int SpaceBefore() const;
    void SetSpaceBefore(int twips);
    [[nodiscard]] int SpaceAfter() const;
    void SetSpaceAfter(int twips);
    [[nodiscard]] int LineSpacing() const;
    [[nodiscard]] int LineSpacingRule() const;
    void SetLineSpacing(int rule, int twips);

    // Alignment, the three indents, numbering and all tab stops.
    void Assign(const TParaAttributes &source);

    // Writes a line spacing rule and value into a paragraph format.
    static void ApplyLineSpacing(QTextBlockFormat &format, int rule, int twips, double pixelsPerInch);

    // Paragraph properties of ours beside Qt's own.
    enum Property { LineSpacingRuleProperty = 0x100200, LineSpacingProperty };

private:
    [[nodiscard]] QTextBlockFormat format() const;
    void merge(const QTextBlockFormat &modifier);
    [[nodiscard]] double toPixels(double points) const;
    [[nodiscard]] int toPoints(double pixels) const;
    [[nodiscard]] QList<int> tabs() const;
    void setTabs(const QList<int> &points);

    TRichEdit2 &m_control;
};
