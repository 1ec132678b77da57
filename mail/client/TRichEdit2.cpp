/*
 * Adapts QTextEdit to a rich-edit interface of selection positions, attribute objects, protected
 * text, a length limit, zoom, rulers and printing. Every edit path (keyPressEvent, insertReadable,
 * dropEvent) checks protection and length, then sets m_pendingKind before handing the edit to Qt;
 * undoCommandAdded tags the new step with that kind, and syncUndoKinds keeps m_undoKinds and
 * m_redoKinds in step with the document's undo stack so UndoName and RedoName can name each step.
 * Sizes are kept in screen pixels and turned into points through m_screenPpi.
 */
#include "mail/client/TRichEdit2.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

#include "mail/client/THorRuler.h"
#include "mail/client/TIndentMarker.h"
#include "mail/client/TParaAttributes.h"
#include "mail/client/TRichEditStrings.h"
#include "mail/client/TTextAttributes.h"
#include "mail/client/TVerRuler.h"
#include "platform/pdf/PdfText.h"

// Shows web and mail addresses as links while AutoURLDetect is on; the
// formats it lays over the text are not part of the document.
class TRichEdit2::UrlHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        static const QRegularExpression url(QStringLiteral(R"((?:https?://|ftp://|file://|mailto:|www\.)\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
        QTextCharFormat link;
        link.setForeground(QColor(Qt::blue));
        link.setFontUnderline(true);
        for (auto it = url.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), link);
        }
    }
};

namespace {

// Names of the kinds of edit that an undo or redo takes back.
const char16_t *const UndoNames[] = {u"", u"键入", u"删除", u"移动", u"剪切", u"粘贴"};

} // namespace

// m_screenPpi falls back to 96 when the widget reports no positive logical DPI, since Indents,
// SetIndents and Print divide or scale by it.
TRichEdit2::TRichEdit2(QWidget *parent)
    : ui::TextEdit(parent),
      m_selAttributes(std::make_unique<TTextAttributes>(*this, TAttributeType::atSelected)),
      m_defAttributes(std::make_unique<TTextAttributes>(*this, TAttributeType::atDefaultText)),
      m_paraAttributes(std::make_unique<TParaAttributes>(*this)),
      m_lines(std::make_unique<TRichEditStrings>(*this)),
      m_screenPpi(logicalDpiY() > 0 ? logicalDpiY() : 96)
{
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    resize(185, 89);
    applySelectionColours();
    // Syncing before OnChange lets a handler read an UndoName and RedoName that already match an
    // undo or redo just done.
    connect(this, &QTextEdit::textChanged, this, [this] {
        syncUndoKinds();
        emit OnChange();
    });
    // A new step drops the redo branch, so its kinds go too, and the step is tagged with the kind
    // set by the edit path, Other when none.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        m_redoKinds.clear();
        m_undoKinds.append(m_pendingKind);
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEdit2::SelectionChange);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF &size) { RequestSize(QRect(QPoint(0, 0), size.toSize())); });
}

TRichEdit2::~TRichEdit2()
{
    // Only when this control exported text and the application still holds the clipboard:
    // OnSaveClipboard gets the text's range and may clear save to empty the clipboard.
    if (m_ownsClipboardText && QApplication::clipboard()->ownsClipboard()) {
        bool save = true;
        const QString text = QApplication::clipboard()->text();
        emit OnSaveClipboard(0, int(text.size()), save);
        if (!save)
            QApplication::clipboard()->clear();
    }
    // Rulers are detached so they keep no pointer to the destroyed control.
    if (m_horRuler)
        HorRuler()->SetRichEdit(nullptr);
    if (m_verRuler)
        VerRuler()->SetRichEdit(nullptr);
}

THorRuler *TRichEdit2::HorRuler() const
{
    return static_cast<THorRuler *>(m_horRuler.data());
}

TVerRuler *TRichEdit2::VerRuler() const
{
    return static_cast<TVerRuler *>(m_verRuler.data());
}

void TRichEdit2::SetSelAttributes(const TTextAttributes &value)
{
    m_selAttributes->Assign(value);
}

void TRichEdit2::SetDefAttributes(const TTextAttributes &value)
{
    m_defAttributes->Assign(value);
}

void TRichEdit2::SetHideScrollBars(bool value)
{
    m_hideScrollBars = value;
    // A policy of always off is left as it is; otherwise hiding means as needed and not hiding
    // means always shown.
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        setVerticalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
}

void TRichEdit2::SetHideSelection(bool value)
{
    m_hideSelection = value;
    applySelectionColours();
}

void TRichEdit2::applySelectionColours()
{
    // An unfocused control shows its selection only when HideSelection is off.
    QPalette p = palette();
    const bool show = !m_hideSelection || hasFocus();
    // The inactive colours copy the active highlight, or the base and text colours that make the
    // selection look unselected; focus changes rerun this.
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               show ? p.color(QPalette::Active, QPalette::Highlight) : p.color(QPalette::Active, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               show ? p.color(QPalette::Active, QPalette::HighlightedText) : p.color(QPalette::Active, QPalette::Text));
    setPalette(p);
}

bool TRichEdit2::AutoURLDetect() const
{
    return m_urlHighlighter != nullptr;
}

void TRichEdit2::SetAutoURLDetect(bool value)
{
    if (value == AutoURLDetect())
        return;
    if (value) {
        m_urlHighlighter = new UrlHighlighter(document());
    } else {
        delete m_urlHighlighter;
        m_urlHighlighter = nullptr;
    }
}

void TRichEdit2::SetMaxLength(int value)
{
    // Negative becomes 0, and 0 means no limit because every check requires m_maxLength > 0.
    m_maxLength = qMax(0, value);
}

int TRichEdit2::SelStart() const
{
    return textCursor().selectionStart();
}

int TRichEdit2::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TRichEdit2::SetSelStart(int position)
{
    QTextCursor cursor = textCursor();
    // characterCount counts the final paragraph separator, so for "abc" it is 4 and positions run
    // 0 to 3; setting the position also drops any selection.
    cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
    setTextCursor(cursor);
}

void TRichEdit2::SetSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    // The start stays the anchor; a negative length selects backward from it, both ends clamped to
    // the document.
    cursor.setPosition(qBound(0, start + length, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString TRichEdit2::SelText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    return text;
}

QString TRichEdit2::GetSelTextBuf(int size) const
{
    return SelText().left(qMax(0, size));
}

QPoint TRichEdit2::CaretPos() const
{
    QTextCursor cursor = textCursor();
    // x is the column within the paragraph and y the paragraph number, both at the selection end.
    cursor.setPosition(cursor.selectionEnd());
    return {cursor.positionInBlock(), cursor.blockNumber()};
}

bool TRichEdit2::Modified() const
{
    return document()->isModified();
}

void TRichEdit2::SetModified(bool value)
{
    document()->setModified(value);
}

void TRichEdit2::Clear()
{
    clear();
    m_undoKinds.clear();
    m_redoKinds.clear();
    SetModified(false);
}

int TRichEdit2::FindText(const QString &text, int start, int length, TSearchTypes options) const
{
    if (text.isEmpty())
        return -1;
    QTextDocument::FindFlags flags;
    if (options.testFlag(TSearchType::stWholeWord))
        flags |= QTextDocument::FindWholeWords;
    if (options.testFlag(TSearchType::stMatchCase))
        flags |= QTextDocument::FindCaseSensitively;
    // A negative length searches to the document end; otherwise the first match at or after start
    // must end by start + length, so start 10 and length 5 accept a match ending at 15 and reject
    // one running further.
    const int end = length < 0 ? document()->characterCount() : start + length;
    const QTextCursor found = document()->find(text, qMax(0, start), flags);
    if (found.isNull() || found.selectionEnd() > end)
        return -1;
    return found.selectionStart();
}

void TRichEdit2::Print(const QString &caption)
{
    QPrinter printer;
    Print(caption, printer);
}

void TRichEdit2::Print(const QString &caption, QPrinter &printer)
{
    printer.setDocName(caption);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // An empty PrintArea prints on the whole printable page from its top-left corner.
    const QRect area = PrintArea.isEmpty() ? QRect(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).size().toSize())
                                           : PrintArea;
    // The text is laid out in screen pixels, as on the screen, and scaled up
    // to the printer's resolution.
    const double scale = printer.resolution() / m_screenPpi;
    // The clone, with no margin and passed through pdf::usePrintFonts, is paginated instead of the
    // shown document, which keeps its layout.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setDocumentMargin(0);
    pdf::usePrintFonts(*copy);
    // With a 192 dpi printer and a 96 ppi screen the scale is 2, so a 1536-pixel-wide area lays
    // the text out 768 pixels wide.
    const QSizeF page(area.width() / scale, area.height() / scale);
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.translate(area.topLeft());
        painter.scale(scale, scale);
        // Page i shows the slice of the clone that starts i page heights down, shifted up to the
        // area's top.
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.translate(0, -view.top());
        copy->drawContents(&painter, view);
        painter.restore();
    }
    painter.end();
    pdf::finishPrint(printer);
}

QPoint TRichEdit2::ScrollPos() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TRichEdit2::SetScrollPos(QPoint position)
{
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

void TRichEdit2::SetZoom(int numerator, int denominator)
{
    // 0/0 resets to 1/1; otherwise both parts must be positive and their ratio strictly between
    // 1/64 and 64, or the call does nothing.
    if (numerator == 0 && denominator == 0) {
        numerator = denominator = 1;
    } else if (numerator <= 0 || denominator <= 0 || numerator * 64 <= denominator || denominator * 64 <= numerator) {
        return;
    }
    const qreal current = font().pointSizeF();
    // The unzoomed size is recovered from the current one: at 15 points under zoom 3/2 the base is
    // 10, and SetZoom(1, 1) then zooms by -5.
    const qreal base = current * m_zoomDenominator / m_zoomNumerator;
    zoomInF(base * numerator / denominator - current);
    m_zoomNumerator = numerator;
    m_zoomDenominator = denominator;
}

void TRichEdit2::GetZoom(int &numerator, int &denominator) const
{
    numerator = m_zoomNumerator;
    denominator = m_zoomDenominator;
}

bool TRichEdit2::CanUndo() const
{
    return document()->isUndoAvailable();
}

bool TRichEdit2::CanRedo() const
{
    return document()->isRedoAvailable();
}

void TRichEdit2::syncUndoKinds()
{
    // A new step is announced by undoCommandAdded; here only undo and redo
    // move steps between the two lists.
    const int undoSteps = document()->availableUndoSteps();
    // After one undo, availableUndoSteps drops from 3 to 2 and the newest kind moves to the redo
    // list; a redo moves it back.
    while (m_undoKinds.size() > undoSteps)
        m_redoKinds.append(m_undoKinds.takeLast());
    while (m_undoKinds.size() < undoSteps)
        m_undoKinds.append(m_redoKinds.isEmpty() ? m_pendingKind : m_redoKinds.takeLast());
    if (!document()->isRedoAvailable())
        m_redoKinds.clear();
}

QString TRichEdit2::UndoName() const
{
    // Syncs first so the name matches the undo stack even when called before textChanged; the
    // newest kind indexes UndoNames.
    const_cast<TRichEdit2 *>(this)->syncUndoKinds();
    return CanUndo() && !m_undoKinds.isEmpty() ? QString::fromUtf16(UndoNames[int(m_undoKinds.back())]) : QString();
}

QString TRichEdit2::RedoName() const
{
    const_cast<TRichEdit2 *>(this)->syncUndoKinds();
    return CanRedo() && !m_redoKinds.isEmpty() ? QString::fromUtf16(UndoNames[int(m_redoKinds.back())]) : QString();
}

void TRichEdit2::SetHorRuler(THorRuler *ruler)
{
    // The old ruler is detached before the new one is told about this control; passing the current
    // ruler does nothing.
    if (HorRuler() == ruler)
        return;
    if (m_horRuler)
        HorRuler()->SetRichEdit(nullptr);
    m_horRuler = ruler;
    if (ruler)
        ruler->SetRichEdit(this);
}

void TRichEdit2::SetVerRuler(TVerRuler *ruler)
{
    if (VerRuler() == ruler)
        return;
    if (m_verRuler)
        VerRuler()->SetRichEdit(nullptr);
    m_verRuler = ruler;
    if (ruler)
        ruler->SetRichEdit(this);
}

void TRichEdit2::UpdateRuler()
{
    if (!m_horRuler)
        return;
    const ParagraphIndents indents = Indents();
    THorRuler *ruler = HorRuler();
    // Indents come in points and are cut toward zero, so 10.7 points set a marker to 10.
    ruler->FirstMarker()->SetValue(int(std::trunc(indents.first)));
    ruler->LeftMarker()->SetValue(int(std::trunc(indents.left)));
    ruler->RightMarker()->SetValue(int(std::trunc(indents.right)));
}

ParagraphIndents TRichEdit2::Indents() const
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(cursor.selectionStart());
    const QTextBlockFormat f = cursor.blockFormat();
    const double points = 72.0 / m_screenPpi;
    // first is the text indent relative to the left margin, not leftMargin + textIndent as
    // TParaAttributes::FirstIndent reports.
    return {f.textIndent() * points, f.leftMargin() * points, f.rightMargin() * points};
}

void TRichEdit2::SetIndents(const ParagraphIndents &indents)
{
    const double pixels = m_screenPpi / 72.0;
    QTextBlockFormat f;
    f.setTextIndent(indents.first * pixels);
    f.setLeftMargin(indents.left * pixels);
    f.setRightMargin(indents.right * pixels);
    textCursor().mergeBlockFormat(f);
}

void TRichEdit2::SelectionChange()
{
    UpdateRuler();
    emit OnSelectionChange();
}

void TRichEdit2::RequestSize(const QRect &rect)
{
    emit OnResizeRequest(rect);
}

bool TRichEdit2::allowEdit(int start, int end)
{
    // A cursor at position + 1 reports the format of the character at position; positions outside
    // the text, the final separator included, count as unprotected.
    const auto isProtected = [this](int position) {
        if (position < 0 || position >= document()->characterCount() - 1)
            return false;
        QTextCursor at(document());
        at.setPosition(position + 1);
        return at.charFormat().boolProperty(TTextAttributes::ProtectedProperty);
    };
    bool touched = false;
    // An insertion point is refused only between two protected characters, so typing at the edge
    // of a protected run needs no asking.
    if (start == end) {
        touched = isProtected(start - 1) && isProtected(start);
    } else {
        for (int p = start; p < end && !touched; ++p)
            touched = isProtected(p);
    }
    if (!touched)
        return true;
    // Touched protected text is changed only if an OnProtectChange handler sets allow.
    bool allow = false;
    emit OnProtectChange(start, end, allow);
    return allow;
}

void TRichEdit2::keyPressEvent(QKeyEvent *event)
{
    const QTextCursor cursor = textCursor();
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    EditKind kind = EditKind::Other;
    int inserted = 0;
    if (event->matches(QKeySequence::Cut)) {
        kind = EditKind::Cut;
    } else if (event->matches(QKeySequence::Paste)) {
        // The paste reads the clipboard once, in insertFromMimeData, which
        // also keeps the length limit.
        kind = EditKind::Paste;
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
               || event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord)) {
        kind = EditKind::Delete;
        if (start == end) {
            // With no selection the range widens to the character Backspace or Delete removes, so
            // its protection is checked.
            if (event->key() == Qt::Key_Backspace)
                start = qMax(0, start - 1);
            else
                end = qMin(document()->characterCount() - 1, end + 1);
        }
    } else if (!event->text().isEmpty() && (event->text().at(0).isPrint() || event->key() == Qt::Key_Return
                                             || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab)
               && !(event->modifiers() & Qt::ControlModifier)) {
        kind = EditKind::Typing;
        inserted = int(event->text().size());
    }
    if (kind != EditKind::Other && !isReadOnly()) {
        if (!allowEdit(start, end))
            return;
        // Only typing counts here: with a limit of 10, "abcdefghij" (characterCount 11) and no
        // selection, one more character gives 11 - 1 + 1 = 11 and the key is dropped.
        if (m_maxLength > 0 && inserted > 0
            && document()->characterCount() - 1 - (end - start) + inserted > m_maxLength)
            return;
    }
    // The kind must be pending while Qt handles the key, since undoCommandAdded fires inside that
    // call.
    m_pendingKind = kind;
    QTextEdit::keyPressEvent(event);
    syncUndoKinds();
    m_pendingKind = EditKind::Other;
}

void TRichEdit2::insertReadable(const QMimeData &copy)
{
    const QTextCursor cursor = textCursor();
    if (!allowEdit(cursor.selectionStart(), cursor.selectionEnd()))
        return;
    if (m_maxLength > 0
        && document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart()) + copy.text().size()
               > m_maxLength)
        return;
    // A kind already pending, such as Move from dropEvent, is kept; a Paste pending afterwards is
    // cleared.
    if (m_pendingKind == EditKind::Other)
        m_pendingKind = EditKind::Paste;
    ui::TextEdit::insertReadable(copy);
    syncUndoKinds();
    if (m_pendingKind == EditKind::Paste)
        m_pendingKind = EditKind::Other;
}

QMimeData *TRichEdit2::createMimeDataFromSelection() const
{
    // Set on any export of the selection, such as copy, cut or drag, so the destructor knows the
    // clipboard may hold this control's text.
    m_ownsClipboardText = true;
    return QTextEdit::createMimeDataFromSelection();
}

void TRichEdit2::dropEvent(QDropEvent *event)
{
    // A drag from this control itself is a move; from anywhere else it is a paste.
    m_pendingKind = event->source() == this ? EditKind::Move : EditKind::Paste;
    QTextEdit::dropEvent(event);
    syncUndoKinds();
    m_pendingKind = EditKind::Other;
}

void TRichEdit2::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    applySelectionColours();
}

void TRichEdit2::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    applySelectionColours();
}
