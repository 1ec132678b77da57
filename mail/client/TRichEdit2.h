#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

#include "mail/client/RichEditTypes.h"
#include "platform/ui/TextEdit.h"

class QFrame;
class QPrinter;
class TConversion;
class THorRuler;
class TParaAttributes;
class TRichEditStrings;
class TTextAttributes;
class TVerRuler;

// The mail library's rich-text control: a guarded text field (pastes and
// drops read the source once, see ui::TextEdit) with character and
// paragraph attribute objects, a line view (Lines) that loads and saves text
// or RTF, searching, printing, zoom, named undo steps and the link to the
// rulers. Positions count characters, a paragraph break counting as one.
//
// Paragraph indents have two views: ParaAttributes gives the first line's
// indent from the margin (FirstIndent) and the other lines' offset from it
// (LeftIndent); Indents() gives the first line relative to the left indent,
// the left indent and the right indent, as the rulers place their markers.
class TRichEdit2 : public ui::TextEdit
{
    Q_OBJECT

public:
    explicit TRichEdit2(QWidget *parent = nullptr);
    ~TRichEdit2() override;

    [[nodiscard]] TTextAttributes &SelAttributes() const { return *m_selAttributes; }
    [[nodiscard]] TTextAttributes &DefAttributes() const { return *m_defAttributes; }
    [[nodiscard]] TParaAttributes &ParaAttributes() const { return *m_paraAttributes; }
    void SetSelAttributes(const TTextAttributes &value);
    void SetDefAttributes(const TTextAttributes &value);
    [[nodiscard]] TRichEditStrings &Lines() const { return *m_lines; }

    // Lines loads and saves plain GBK text instead of RTF.
    [[nodiscard]] bool PlainText() const { return m_plainText; }
    void SetPlainText(bool value) { m_plainText = value; }
    // false keeps the vertical scroll bar shown (disabled) when nothing scrolls.
    [[nodiscard]] bool HideScrollBars() const { return m_hideScrollBars; }
    void SetHideScrollBars(bool value);
    // true shows the selection only while the control has the focus.
    [[nodiscard]] bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool value);
    // Web and mail addresses in the text are shown as links.
    [[nodiscard]] bool AutoURLDetect() const;
    void SetAutoURLDetect(bool value);
    // The most characters the text may hold; 0 means no limit.
    [[nodiscard]] int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int value);

    [[nodiscard]] int SelStart() const;
    [[nodiscard]] int SelLength() const;
    void SetSelStart(int position);
    void SetSelLength(int length);
    [[nodiscard]] QString SelText() const;
    // At most size characters of the selected text.
    [[nodiscard]] QString GetSelTextBuf(int size) const;
    // Column (x) and line (y) of the selection's end.
    [[nodiscard]] QPoint CaretPos() const;
    [[nodiscard]] bool Modified() const;
    void SetModified(bool value);
    // Empties the text and clears the modified flag.
    void Clear();

    // The position of text between start and start + length (a negative
    // length searches to the end), or -1.
    [[nodiscard]] int FindText(const QString &text, int start, int length, TSearchTypes options) const;

    // The print area in printer pixels; empty prints on the whole page.
    QRect PrintArea;
    // Prints the whole text, caption naming the job, on the default printer
    // or on printer.
    void Print(const QString &caption);
    void Print(const QString &caption, QPrinter &printer);

    [[nodiscard]] QPoint ScrollPos() const;
    void SetScrollPos(QPoint position);
    // The display scale numerator / denominator (1/1 when not zoomed).
    void SetZoom(int numerator, int denominator);
    void GetZoom(int &numerator, int &denominator) const;

    [[nodiscard]] bool CanUndo() const;
    [[nodiscard]] bool CanRedo() const;
    // What the next undo or redo takes back: "键入", "删除", "移动", "剪切",
    // "粘贴", or "" for anything else.
    [[nodiscard]] QString UndoName() const;
    [[nodiscard]] QString RedoName() const;
    // Kept for callers; line breaking is always the layout's own.
    void SetTypographyOptions(bool advanced) { m_advancedTypography = advanced; }
    [[nodiscard]] bool TypographyAdvanced() const { return m_advancedTypography; }

    // The rulers that show and edit the selection's paragraph (not owned);
    // null unlinks a ruler.
    [[nodiscard]] THorRuler *HorRuler() const;
    [[nodiscard]] TVerRuler *VerRuler() const;
    void SetHorRuler(THorRuler *ruler);
    void SetVerRuler(TVerRuler *ruler);
    // Moves the horizontal ruler's markers to the selection's paragraph.
    void UpdateRuler();

    // The selection's paragraph indents in points, and writing them to every
    // paragraph of the selection.
    [[nodiscard]] ParagraphIndents Indents() const;
    void SetIndents(const ParagraphIndents &indents);

    // The screen's pixels per inch, read once at construction.
    [[nodiscard]] double ScreenPixelsPerInch() const { return m_screenPpi; }

signals:
    void OnChange();
    void OnSelectionChange();
    // The size the text would need to show without scrolling.
    void OnResizeRequest(const QRect &rect);
    // An edit of protected text between start and end; allow starts false.
    void OnProtectChange(int start, int end, bool &allow);
    // The control goes while the clipboard holds its text; save starts true.
    void OnSaveClipboard(int objects, int characters, bool &save);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertReadable(const QMimeData &copy) override;
    [[nodiscard]] QMimeData *createMimeDataFromSelection() const override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    virtual void SelectionChange();
    virtual void RequestSize(const QRect &rect);

private:
    enum class EditKind { Other, Typing, Delete, Move, Cut, Paste };
    void syncUndoKinds();
    // Whether an edit of [start, end) may go ahead (protected text asks).
    bool allowEdit(int start, int end);
    void applySelectionColours();

    std::unique_ptr<TTextAttributes> m_selAttributes;
    std::unique_ptr<TTextAttributes> m_defAttributes;
    std::unique_ptr<TParaAttributes> m_paraAttributes;
    std::unique_ptr<TRichEditStrings> m_lines;
    double m_screenPpi;
    bool m_plainText = false;
    bool m_hideScrollBars = true;
    bool m_hideSelection = true;
    bool m_advancedTypography = true;
    int m_maxLength = 0;
    int m_zoomNumerator = 1;
    int m_zoomDenominator = 1;
    class UrlHighlighter;
    UrlHighlighter *m_urlHighlighter = nullptr;
    QPointer<QFrame> m_horRuler;
    QPointer<QFrame> m_verRuler;
    EditKind m_pendingKind = EditKind::Other;
    QList<EditKind> m_undoKinds;
    QList<EditKind> m_redoKinds;
    // Set once text of the control went to the clipboard or a drag.
    mutable bool m_ownsClipboardText = false;
};
