/*
 * Tests TRichEdit2's editing behaviour: text search, the modified flag and undo names, paragraph
 * and selection attributes, refusal of edits to protected text, printing to PDF, zoom, and the
 * paste routes. The press and type helpers send key press and release pairs, so edits take the
 * same path as typing. UnreliableMimeData stands for clipboard data whose owner lists formats and
 * then fails to deliver them. The table-driven tests build a fresh editor for each case, so no
 * case sees the text or settings of another.
 */
#include "mail/client/TRichEdit2.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

#include <gtest/gtest.h>

#include "mail/client/TParaAttributes.h"
#include "mail/client/TRichEditStrings.h"
#include "mail/client/TTextAttributes.h"
#include "support/PasteProbe.h"
#include "support/PdfToText.h"

namespace {

// A press followed by a release with the same key, modifiers and text, as a keyboard sends them.
// The text is what the editor inserts.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

void type(QWidget *widget, const QString &text)
{
    // ASCII characters get their upper-case Qt key code, because letter keys have upper-case
    // codes. Other characters get key 0, so only the event text carries them.
    for (QChar c : text)
        press(widget, c.unicode() < 0x80 ? c.toUpper().unicode() : 0, Qt::NoModifier, QString(c));
}

// Clipboard data whose owner advertises formats and then fails to deliver
// them: formats() answers the first `answers` questions and then advertises
// nothing, as the clipboard does once its owner has gone; a format's data is
// what data holds for it, else nothing.
class UnreliableMimeData : public QMimeData
{
public:
    UnreliableMimeData(QStringList formats, QHash<QString, QByteArray> data, int answers)
        : m_formats(std::move(formats)), m_data(std::move(data)), m_answers(answers)
    {
    }
    // Every call counts down, past zero too, which is why the counter is mutable. With answers 1,
    // the first call lists the formats and every later call lists none.
    QStringList formats() const override { return m_answers-- > 0 ? m_formats : QStringList(); }

protected:
    // The requested type is ignored, and the stored bytes are returned as they are. A format with
    // no entry in m_data yields an empty QVariant.
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        return m_data.contains(format) ? QVariant(m_data.value(format)) : QVariant();
    }

private:
    QStringList m_formats;
    QHash<QString, QByteArray> m_data;
    mutable int m_answers;
};

} // namespace

TEST(TRichEdit2Test, FindTextHonoursWholeWordAndMatchCaseWithinTheRange)
{
    TRichEdit2 edit;
    edit.setPlainText("ab Ab abc");
    const TSearchTypes both = TSearchType::stWholeWord | TSearchType::stMatchCase;
    // The text is a0 b1 _2 A3 b4 _5 a6 b7 c8. "Ab" as a whole word with matching case is found at
    // 3. Without options, "ab" is found at 0. From 1 with whole word only, "ab" matches "Ab" at 3
    // and not "abc". From 4, a length of −1 searches to the end, so a case match finds 6. Adding
    // whole word rules out "abc" and returns −1. Range 0–4 ends before "Ab" is complete.
    struct Case
    {
        const char *text;
        int start, length;
        TSearchTypes options;
        int found;
    } cases[] = {
        {"Ab", 0, 9, both, 3},
        {"Ab", 0, 9, {}, 0},
        {"ab", 1, 9, TSearchType::stWholeWord, 3},
        {"ab", 4, -1, TSearchType::stMatchCase, 6},
        {"ab", 4, -1, both, -1},
        {"Ab", 0, 4, both, -1}, // found only beyond the range
        {"", 0, 9, {}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(edit.FindText(c.text, c.start, c.length, c.options), c.found) << c.text << " from " << c.start;
}

TEST(TRichEdit2Test, TypingSetsTheModifiedFlagAndClearEmptiesAndClearsIt)
{
    TRichEdit2 edit;
    EXPECT_FALSE(edit.Modified());
    type(&edit, "hi");
    EXPECT_EQ(edit.toPlainText(), "hi");
    EXPECT_TRUE(edit.Modified());
    // The first typed characters are named as the typing edit.
    EXPECT_EQ(edit.UndoName(), "键入");
    // Clear empties the text and also resets the modified flag and the undo stack.
    edit.Clear();
    EXPECT_EQ(edit.toPlainText(), "");
    EXPECT_FALSE(edit.Modified());
    EXPECT_FALSE(edit.CanUndo());
}

TEST(TRichEdit2Test, UndoAndRedoAreNamedAfterTheEditTheyTakeBack)
{
    TRichEdit2 edit;
    type(&edit, "abc");
    press(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.toPlainText(), "ab");
    EXPECT_EQ(edit.UndoName(), "删除");
    // After the undo, the undone deletion becomes the redo name, and the typing becomes the undo
    // name again.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), "abc");
    EXPECT_EQ(edit.RedoName(), "删除");
    EXPECT_EQ(edit.UndoName(), "键入");
    edit.redo();
    EXPECT_EQ(edit.UndoName(), "删除");
    // With nothing left to redo, the redo name is empty.
    EXPECT_EQ(edit.RedoName(), "");
    edit.selectAll();
    // Ctrl+X cuts all of the text through the real clipboard, and Ctrl+V then pastes it back.
    press(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.UndoName(), "剪切");
    press(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), "ab");
    EXPECT_EQ(edit.UndoName(), "粘贴");
}

TEST(TRichEdit2Test, SettingATabStopRaisesTheCountAndIndentsKeepTheirMeaning)
{
    TRichEdit2 edit;
    edit.setPlainText("one\ntwo");
    TParaAttributes &para = edit.ParaAttributes();
    EXPECT_EQ(para.TabCount(), 0);
    // Setting tab 3 on an empty list grows the count to 4 and fills tabs 0 to 2 with 0.
    para.SetTab(3, 36);
    EXPECT_EQ(para.TabCount(), 4);
    EXPECT_EQ(para.Tab(3), 36);
    EXPECT_EQ(para.Tab(0), 0);
    // Lowering the count cuts the tabs after the first.
    para.SetTabCount(1);
    EXPECT_EQ(para.TabCount(), 1);

    // FirstIndent is the first line from the margin, LeftIndent the other
    // lines from the first: 20 + 10 puts the other lines 30 points in.
    para.SetFirstIndent(20);
    para.SetLeftIndent(10);
    EXPECT_EQ(para.FirstIndent(), 20);
    EXPECT_EQ(para.LeftIndent(), 10);
    // Indents() uses the document's convention. left is where the other lines start (20 + 10 =
    // 30), and first is the first line measured from there (20 − 30 = −10).
    const ParagraphIndents indents = edit.Indents();
    EXPECT_DOUBLE_EQ(indents.left, 30);
    EXPECT_DOUBLE_EQ(indents.first, -10);

    para.SetNumbering(TNumberingStyle::nsBullet);
    EXPECT_EQ(para.Numbering(), TNumberingStyle::nsBullet);
    // After the bullet is switched on and off again, LeftIndent reads 0 instead of the 10 set
    // above.
    para.SetNumbering(TNumberingStyle::nsNone);
    EXPECT_EQ(para.Numbering(), TNumberingStyle::nsNone);
    EXPECT_EQ(para.LeftIndent(), 0);

    para.SetAlignment(TAlignment::taCenter);
    para.SetLineSpacing(4, 300);
    EXPECT_EQ(para.Alignment(), TAlignment::taCenter);
    EXPECT_EQ(para.LineSpacingRule(), 4);
    EXPECT_EQ(para.LineSpacing(), 300);
    QTextCursor second(edit.document()->findBlockByNumber(1));
    // para reads from the current selection, so the same object now reports the second paragraph,
    // which kept its default alignment.
    edit.setTextCursor(second);
    EXPECT_EQ(para.Alignment(), TAlignment::taLeftJustify) << "only the selection's paragraph changes";
}

TEST(TRichEdit2Test, SelectionAttributesApplyToTheSelectedTextOnly)
{
    TRichEdit2 edit;
    edit.setPlainText("plain bold");
    edit.SetSelStart(6);
    edit.SetSelLength(4);
    EXPECT_EQ(edit.SelText(), "bold");
    TTextAttributes &sel = edit.SelAttributes();
    sel.SetStyle(TFontStyle::fsBold);
    sel.SetColor(Qt::red);
    sel.SetSize(20);
    // A 40-character face name is stored cut to 31 characters.
    sel.SetName(QString(40, QChar('x')));
    EXPECT_EQ(sel.Style(), TFontStyles(TFontStyle::fsBold));
    EXPECT_EQ(sel.Color(), QColor(Qt::red));
    EXPECT_EQ(sel.Size(), 20);
    EXPECT_EQ(sel.Name().size(), 31) << "the face name is cut to its field";
    // Height is the point size in screen pixels. For example, 20 points at 96 dpi is 20 × 96 / 72
    // = 26.67, rounded to 27.
    EXPECT_EQ(sel.Height(), std::lround(20 * edit.ScreenPixelsPerInch() / 72));

    edit.SetSelStart(0);
    // Across both words, bold and colour differ, so those flags are clear. Neither word is italic,
    // so italic counts as consistent.
    edit.SetSelLength(10);
    const TConsistentAttributes same = sel.ConsistentAttributes();
    EXPECT_FALSE(same.testFlag(TConsistentAttribute::caBold));
    EXPECT_FALSE(same.testFlag(TConsistentAttribute::caColor));
    EXPECT_TRUE(same.testFlag(TConsistentAttribute::caItalic));
    // An invalid QColor clears the explicit colour.
    sel.SetColor(QColor());
    EXPECT_FALSE(sel.Color().isValid()) << "back to the window's text colour";

    // The caret is collapsed inside "plain". CaretPos gives (column, line).
    edit.SetSelStart(2);
    EXPECT_EQ(sel.Style(), TFontStyles()) << "the plain word kept its format";
    EXPECT_EQ(edit.CaretPos(), QPoint(2, 0));
}

TEST(TRichEdit2Test, ProtectedTextIsChangedOnlyWhenTheHandlerAllowsIt)
{
    TRichEdit2 edit;
    edit.setPlainText("keep");
    edit.selectAll();
    edit.SelAttributes().SetProtected(true);
    bool allow = false;
    int asked = 0;
    // A backspace at position 2 would delete the character between 1 and 2, so the handler is
    // asked about that range. Its answer goes back through the allowed reference.
    QObject::connect(&edit, &TRichEdit2::OnProtectChange, [&](int start, int end, bool &allowed) {
        ++asked;
        EXPECT_EQ(start, 1);
        EXPECT_EQ(end, 2);
        allowed = allow;
    });
    edit.SetSelStart(2);
    press(&edit, Qt::Key_Backspace);
    // The refused backspace leaves the text as it was.
    EXPECT_EQ(edit.toPlainText(), "keep");
    allow = true;
    press(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.toPlainText(), "kep");
    // The handler is asked once for each attempt, refused or allowed.
    EXPECT_EQ(asked, 2);
}

TEST(TRichEdit2Test, PrintingToPdfHoldsTheText)
{
    QTemporaryDir dir;
    TRichEdit2 edit;
    QStringList lines;
    // 120 lines are enough to need more than one printed page.
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("line %1 of the letter").arg(i);
    lines << testsupport::kSharedGlyphText;
    edit.setPlainText(lines.join('\n'));
    // A last line in a Chinese main font, with Latin letters and digits.
    QTextCursor end(edit.document());
    end.movePosition(QTextCursor::End);
    QTextCharFormat cjk;
    cjk.setFontFamilies(QStringList{testsupport::kCjkFamily});
    end.insertText("\n" + testsupport::kCjkFontText, cjk);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath("out.pdf");
    printer.setOutputFileName(pdf);
    edit.Print("letter", printer);

    const QString printed = testsupport::pdfText(pdf, false);
    EXPECT_TRUE(printed.contains("line 0 of the letter"));
    EXPECT_TRUE(printed.contains("line 119 of the letter"));
    EXPECT_TRUE(printed.contains(testsupport::kSharedGlyphText)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(testsupport::kCjkFontText)) << printed.toStdString();
    // The page break shows as a form feed in the extracted text.
    EXPECT_TRUE(printed.contains('\f')) << "a long text takes more than one page";
}

TEST(TRichEdit2Test, ZoomScalesTheTextAndOneToOneRestoresIt)
{
    TRichEdit2 edit;
    const qreal size = edit.font().pointSizeF();
    // A zoom of 2/1 doubles the font's point size.
    edit.SetZoom(2, 1);
    int numerator = 0, denominator = 0;
    edit.GetZoom(numerator, denominator);
    EXPECT_EQ(numerator, 2);
    EXPECT_EQ(denominator, 1);
    EXPECT_DOUBLE_EQ(edit.font().pointSizeF(), size * 2);
    edit.SetZoom(100, 1); // out of range: unchanged
    // After the out-of-range call was ignored, (0, 0) brings the size back from double to the
    // original.
    edit.SetZoom(0, 0);
    EXPECT_DOUBLE_EQ(edit.font().pointSizeF(), size);
}

// Ctrl+A, Ctrl+V with clipboard data that fails to deliver what it
// advertises: the paste inserts what can be read, or nothing, and the text
// stays otherwise as it was.
TEST(TRichEdit2Test, APasteInsertsWhatTheClipboardDeliversOrNothing)
{
    // More answers than any single paste asks for, so the formats stay listed throughout.
    const int always = 1000;
    // Ctrl+A selects all of "keep me", so a paste that inserts anything replaces all of it. With 0
    // answers no format is ever listed. With 1 answer the first question sees text/plain, and its
    // data is still read as "abc". Formats without data, empty text, an undecodable image and a
    // missing file all insert nothing. HTML with no text falls back to the plain "abc", while HTML
    // with text wins as "bold".
    const struct
    {
        const char *name;
        QStringList formats;
        QHash<QString, QByteArray> data;
        int answers;
        bool rich;
        const char *result;
    } cases[] = {
        {"the owner gone before the paste", {"text/plain"}, {{"text/plain", "abc"}}, 0, false, "keep me"},
        {"the owner gone after the first question", {"text/plain"}, {{"text/plain", "abc"}}, 1, false, "abc"},
        {"formats without data", {"text/plain", "text/html"}, {}, always, true, "keep me"},
        {"an empty text", {"text/plain"}, {{"text/plain", ""}}, always, false, "keep me"},
        {"an image that does not decode", {"image/png"}, {{"image/png", "not a png"}}, always, true, "keep me"},
        {"a file that does not exist", {"text/uri-list"}, {{"text/uri-list", "file:///no/such/file.txt\r\n"}}, always,
         false, "keep me"},
        {"HTML without text beside text", {"text/html", "text/plain"},
         {{"text/html", "<html><body></body></html>"}, {"text/plain", "abc"}}, always, true, "abc"},
        {"HTML with text", {"text/html", "text/plain"}, {{"text/html", "<b>bold</b>"}, {"text/plain", "plain"}}, always,
         true, "bold"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRichEdit2 edit;
        edit.setAcceptRichText(c.rich);
        edit.setPlainText("keep me");
        // The clipboard takes ownership of the QMimeData it is given.
        QApplication::clipboard()->setMimeData(new UnreliableMimeData(c.formats, c.data, c.answers));
        press(&edit, Qt::Key_A, Qt::ControlModifier);
        press(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.toPlainText(), c.result);
    }
    // Clears the clipboard so later tests do not read the last case's data.
    QApplication::clipboard()->clear();
}

// Every paste route goes through the shared guard, rich and plain; the
// body's own rules stay on top of it: a paste is named "粘贴" for undo, and
// one beyond the length limit or over protected text is refused.
TEST(TRichEdit2Test, EveryPasteRouteIsGuardedAndKeepsTheBodysRules)
{
    // The guard is checked in both rich and plain mode, each in a fresh editor.
    for (const bool rich : {true, false}) {
        SCOPED_TRACE(rich ? "rich" : "plain");
        TRichEdit2 body;
        body.setAcceptRichText(rich);
        body.show();
        body.setPlainText(QStringLiteral("正文 kept"));
        testsupport::expectUnreadablePastesIgnored(&body);
        testsupport::expectReadablePastesInserted(&body);
        EXPECT_EQ(body.UndoName(), "粘贴");
    }

    // Pasting "abc" at position 2 of "keep" gives "keabcep", 7 characters. A limit of 7 allows it,
    // and a limit of 6 refuses the whole paste instead of cutting it. In the protected case, no
    // OnProtectChange handler is connected, and the paste is refused.
    const struct
    {
        const char *name;
        int maxLength;
        bool protect;
        const char *result;
    } rules[] = {
        {"within the limit", 7, false, "keabcep"},
        {"beyond the limit", 6, false, "keep"},
        {"into protected text", 0, true, "keep"},
    };
    for (const auto &c : rules) {
        SCOPED_TRACE(c.name);
        TRichEdit2 body;
        body.setPlainText("keep");
        body.SetMaxLength(c.maxLength);
        if (c.protect) {
            body.selectAll();
            body.SelAttributes().SetProtected(true);
        }
        // Puts the caret between "ke" and "ep", inside the protected text in the protected case.
        body.SetSelStart(2);
        auto data = std::make_unique<QMimeData>();
        data->setText("abc");
        testsupport::pasteInto(&body, testsupport::PasteRoute::CtrlV, std::move(data));
        EXPECT_EQ(body.toPlainText(), c.result);
    }
}
