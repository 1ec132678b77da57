/*
 * Reads and writes the paragraph format of a TRichEdit2 through QTextBlockFormat. Reads take the
 * block at the selection start; writes build a format holding only the changed properties and
 * merge it into every selected block. Points and twips are converted through the control's
 * ScreenPixelsPerInch, so the stored Qt values are screen pixels. Line spacing keeps its rule and
 * twips in two custom properties beside the Qt line height derived from them.
 */
#include "mail/client/TParaAttributes.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextList>

#include <cmath>

#include "mail/client/TRichEdit2.h"

QTextBlockFormat TParaAttributes::format() const
{
    // Collapsing a copy to the selection start makes every read come from the first selected
    // paragraph, whichever end the anchor is at.
    QTextCursor cursor = m_control.textCursor();
    cursor.setPosition(cursor.selectionStart());
    return cursor.blockFormat();
}

void TParaAttributes::merge(const QTextBlockFormat &modifier)
{
    // mergeBlockFormat covers every block the selection touches and changes only the properties
    // set in modifier, so each setter touches just its own.
    QTextCursor cursor = m_control.textCursor();
    cursor.mergeBlockFormat(modifier);
}

double TParaAttributes::toPixels(double points) const
{
    // At 96 pixels per inch, 12 points become 16 pixels; toPoints rounds back, so 16 pixels give
    // 12.
    return points * m_control.ScreenPixelsPerInch() / 72.0;
}

int TParaAttributes::toPoints(double pixels) const
{
    return int(std::lround(pixels * 72.0 / m_control.ScreenPixelsPerInch()));
}

TAlignment TParaAttributes::Alignment() const
{
    // Only horizontal bits count, and centre is tested before right; justified text has neither
    // bit and reads as taLeftJustify.
    const Qt::Alignment alignment = format().alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        return TAlignment::taCenter;
    if (alignment & Qt::AlignRight)
        return TAlignment::taRightJustify;
    return TAlignment::taLeftJustify;
}

void TParaAttributes::SetAlignment(TAlignment value)
{
    // Qt's left and right follow the layout direction, so a right-to-left
    // control swaps them as the alignment of a right-to-left text expects.
    QTextBlockFormat f;
    f.setAlignment(value == TAlignment::taCenter       ? Qt::AlignHCenter
                   : value == TAlignment::taRightJustify ? Qt::AlignRight
                                                         : Qt::AlignLeft);
    merge(f);
}

TNumberingStyle TParaAttributes::Numbering() const
{
    QTextCursor cursor = m_control.textCursor();
    cursor.setPosition(cursor.selectionStart());
    return cursor.currentList() ? TNumberingStyle::nsBullet : TNumberingStyle::nsNone;
}

void TParaAttributes::SetNumbering(TNumberingStyle value)
{
    QTextCursor cursor = m_control.textCursor();
    if (value == TNumberingStyle::nsNone) {
        SetLeftIndent(0);
        const int end = cursor.selectionEnd();
        // Walks from the block at the selection start and stops after the block that reaches past
        // the selection end, so the block holding the end is included.
        for (QTextBlock block = m_control.document()->findBlock(cursor.selectionStart()); block.isValid();
             block = block.next()) {
            if (QTextList *list = block.textList()) {
                list->remove(block);
                QTextCursor at(block);
                QTextBlockFormat f = at.blockFormat();
                f.setIndent(0);
                at.setBlockFormat(f);
            }
            if (block.position() + block.length() > end)
                break;
        }
        return;
    }
    if (LeftIndent() < 10)
        SetLeftIndent(10);
    // The list's own indent is 0, so the text's offset comes only from the margins set through
    // LeftIndent; a block already in a list keeps that list.
    if (!cursor.currentList()) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(0);
        cursor.createList(list);
    }
}

// The block keeps the first line at leftMargin + textIndent and the other
// lines at leftMargin.
int TParaAttributes::FirstIndent() const
{
    const QTextBlockFormat f = format();
    return toPoints(f.leftMargin() + f.textIndent());
}

void TParaAttributes::SetFirstIndent(int points)
{
    // Keeps the other lines' offset: at 96 pixels per inch with LeftIndent 20, SetFirstIndent(10)
    // gives leftMargin 30 points and textIndent -20 points, so the first line starts at 10 points.
    const int offset = LeftIndent();
    QTextBlockFormat f;
    f.setLeftMargin(toPixels(points + offset));
    f.setTextIndent(toPixels(-offset));
    merge(f);
}

int TParaAttributes::LeftIndent() const
{
    return toPoints(-format().textIndent());
}

void TParaAttributes::SetLeftIndent(int points)
{
    // Keeps the first line in place and moves only the other lines: with FirstIndent 10,
    // SetLeftIndent(20) gives leftMargin 30 points and textIndent -20 points.
    const int first = FirstIndent();
    QTextBlockFormat f;
    f.setLeftMargin(toPixels(first + points));
    f.setTextIndent(toPixels(-points));
    merge(f);
}

int TParaAttributes::RightIndent() const
{
    return toPoints(format().rightMargin());
}

void TParaAttributes::SetRightIndent(int points)
{
    QTextBlockFormat f;
    f.setRightMargin(toPixels(points));
    merge(f);
}

QList<int> TParaAttributes::tabs() const
{
    QList<int> points;
    for (const QTextOption::Tab &tab : format().tabPositions())
        points.append(toPoints(tab.position));
    return points;
}

void TParaAttributes::setTabs(const QList<int> &points)
{
    QList<QTextOption::Tab> tabs;
    // Every stop is written as a left tab, replacing any other tab type on the paragraph.
    for (int p : points)
        tabs.append(QTextOption::Tab(toPixels(p), QTextOption::LeftTab));
    QTextBlockFormat f;
    f.setTabPositions(tabs);
    merge(f);
}

int TParaAttributes::Tab(int index) const
{
    const QList<int> stops = tabs();
    return index >= 0 && index < stops.size() ? stops.at(index) : 0;
}

void TParaAttributes::SetTab(int index, int points)
{
    // Indices outside 0 to MaxTabs - 1 are ignored; a stop past the end pads with zero stops, so
    // SetTab(3, 72) on one stop gives four stops ending with 72.
    if (index < 0 || index >= MaxTabs)
        return;
    QList<int> stops = tabs();
    if (stops.size() <= index)
        stops.resize(index + 1);
    stops[index] = points;
    setTabs(stops);
}

int TParaAttributes::TabCount() const
{
    return int(format().tabPositions().size());
}

void TParaAttributes::SetTabCount(int count)
{
    QList<int> stops = tabs();
    // Shortening drops the last stops and lengthening adds zero stops.
    stops.resize(qBound(0, count, MaxTabs));
    setTabs(stops);
}

int TParaAttributes::SpaceBefore() const
{
    // 1440 twips per inch: at 96 pixels per inch a 16-pixel top margin reads as 240 twips.
    return int(std::lround(format().topMargin() * 1440.0 / m_control.ScreenPixelsPerInch()));
}

void TParaAttributes::SetSpaceBefore(int twips)
{
    QTextBlockFormat f;
    f.setTopMargin(twips * m_control.ScreenPixelsPerInch() / 1440.0);
    merge(f);
}

int TParaAttributes::SpaceAfter() const
{
    return int(std::lround(format().bottomMargin() * 1440.0 / m_control.ScreenPixelsPerInch()));
}

void TParaAttributes::SetSpaceAfter(int twips)
{
    QTextBlockFormat f;
    f.setBottomMargin(twips * m_control.ScreenPixelsPerInch() / 1440.0);
    merge(f);
}

int TParaAttributes::LineSpacing() const
{
    return format().intProperty(LineSpacingProperty);
}

int TParaAttributes::LineSpacingRule() const
{
    return format().intProperty(LineSpacingRuleProperty);
}

void TParaAttributes::SetLineSpacing(int rule, int twips)
{
    QTextBlockFormat f;
    ApplyLineSpacing(f, rule, twips, m_control.ScreenPixelsPerInch());
    merge(f);
}

void TParaAttributes::ApplyLineSpacing(QTextBlockFormat &format, int rule, int twips, double pixelsPerInch)
{
    // The rule and twips are stored as given, so LineSpacingRule and LineSpacing return them
    // unchanged; an unset property reads 0.
    format.setProperty(LineSpacingRuleProperty, rule);
    format.setProperty(LineSpacingProperty, twips);
    // Rules 3 and 4 use pixels: 240 twips at 96 pixels per inch give 16.
    const double pixels = twips * pixelsPerInch / 1440.0;
    switch (rule) {
    case 1: format.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
    case 2: format.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
    case 3: format.setLineHeight(pixels, QTextBlockFormat::MinimumHeight); break;
    case 4: format.setLineHeight(pixels, QTextBlockFormat::FixedHeight); break;
    // Rule 5 counts twentieths of a line: twips 30 gives 30 * 100 / 20 = 150 percent.
    case 5: format.setLineHeight(twips * 100.0 / 20.0, QTextBlockFormat::ProportionalHeight); break;
    default: format.setLineHeight(100, QTextBlockFormat::ProportionalHeight); break;
    }
}

void TParaAttributes::Assign(const TParaAttributes &source)
{
    if (&source == this)
        return;
    // Read before any setter runs, so the stops copied are the source's on entry even when both
    // objects wrap one control.
    const QList<int> stops = source.tabs();
    SetAlignment(source.Alignment());
    // SetLeftIndent keeps the first line's position, so it runs after SetFirstIndent to leave the
    // first line at the source's value.
    SetFirstIndent(source.FirstIndent());
    SetLeftIndent(source.LeftIndent());
    SetRightIndent(source.RightIndent());
    SetNumbering(source.Numbering());
    setTabs(stops);
}
