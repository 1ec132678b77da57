/*
 * Tests the HTML editor form through its command ids, its export for mail and its tool bar. Each
 * test uses a fresh fixture editor whose documents and pictures live in two temporary folders.
 * Documents go in by setDocumentHtml, or by setDocument with a base folder. The checks read back
 * the editor's HTML, its char and block formats, command status and the file list that
 * documentForMail fills. The picture rule checked here, that only pictures under the base folder
 * or inserted through the Image command are sent, also decides which images the document's
 * resource lookup returns. Dialogs are scripted through the fixture's dialog service, so each
 * expectation is armed before the action that shows it.
 */
#include <gtest/gtest.h>

#include "htmleditor/DhtmlCommands.h"
#include "htmleditor/ScrivaneDocument.h"
#include "htmleditor/TFormScrivane.h"
#include "support/DialogsFixture.h"
#include "support/PasteProbe.h"
#include "tests/htmleditor/QtPrinters.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QUrl>

#include <functional>

namespace {

// Fixture with two temporary folders: base serves as the document's folder, and outside holds
// files that lie beyond it.
class TFormScrivaneTest : public testsupport::DialogsFixture
{
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // Every test writes into both folders, so a folder that could not be created stops the
        // test here.
        ASSERT_TRUE(base.isValid() && outside.isValid());
    }

    // Writes a red PNG of the given width and a height of 3, and returns its path. Tests tell
    // which file was loaded by its width alone, so each picture in a test gets a different width.
    static QString picture(const QString &path, int width)
    {
        QImage image(width, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Loads the HTML and selects its first word, anchored at the document's start; for "<p>word
    // other</p>" the selection is "word".
    void selectWord(const QString &html)
    {
        editor.setDocumentHtml(html);
        QTextCursor cursor(editor.editor()->document());
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        editor.editor()->setTextCursor(cursor);
    }

    // The base path with a trailing slash, the form setDocument takes as the folder that relative
    // picture names resolve against.
    QString folder() const { return base.path() + u'/'; }

    QTemporaryDir base;
    QTemporaryDir outside;
    TFormScrivane editor;
};

TEST_F(TFormScrivaneTest, CommandsByIdFormatTheSelection)
{
    using C = DhtmlCommands;
    const QString pic = picture(outside.filePath(QStringLiteral("inserted.png")), 5);
    // Each case runs one command id with its argument on a freshly selected word, then checks the
    // effect with a predicate on the text edit.
    struct Case
    {
        const char *name;
        int id;
        QVariant argument;
        std::function<bool(QTextEdit *)> applied;
    };
    const Case cases[] = {
        {"bold", C::Bold, {}, [](QTextEdit *e) { return e->currentCharFormat().fontWeight() == QFont::Bold; }},
        {"italic", C::Italic, {}, [](QTextEdit *e) { return e->currentCharFormat().fontItalic(); }},
        {"underline", C::Underline, {}, [](QTextEdit *e) { return e->currentCharFormat().fontUnderline(); }},
        {"centre", C::JustifyCenter, {}, [](QTextEdit *e) { return e->alignment() & Qt::AlignHCenter; }},
        {"ordered list", C::OrderList, {},
         [](QTextEdit *e) {
             const QTextList *list = e->textCursor().currentList();
             return list && list->format().style() == QTextListFormat::ListDecimal;
         }},
        {"fore colour", C::SetForeColor, QStringLiteral("#FF0000"),
         [](QTextEdit *e) { return e->currentCharFormat().foreground().color() == QColor(Qt::red); }},
        {"font size 7", C::SetFontSize, 7, [](QTextEdit *e) { return e->currentCharFormat().fontPointSize() == 36; }},
        {"heading", C::SetBlockFormat, QStringLiteral("标题 1"),
         [](QTextEdit *e) { return e->toHtml().contains(QLatin1String("<h1")); }},
        {"hyperlink", C::Hyperlink, QStringLiteral("http://example.com/"),
         [](QTextEdit *e) { return e->currentCharFormat().anchorHref() == QLatin1String("http://example.com/"); }},
        {"indent", C::Indent, {}, [](QTextEdit *e) { return e->textCursor().blockFormat().indent() == 1; }},
        {"picture", C::Image, pic, [&pic](QTextEdit *e) { return e->toHtml().contains(pic); }},
    };
    for (const Case &c : cases) {
        selectWord(QStringLiteral("<p>word other</p>"));
        // Relies on the status values being ordered so that any value above Disabled means the
        // command can run; a failing case stops the loop and is named by the stream.
        ASSERT_GT(editor.queryStatus(c.id), C::Disabled) << c.name;
        EXPECT_TRUE(editor.execCommand(c.id, c.argument)) << c.name;
        EXPECT_TRUE(c.applied(editor.editor())) << c.name;
    }

    // Latched commands report their state and toggle back.
    selectWord(QStringLiteral("<p><b>word</b> other</p>"));
    // The selection lies inside a bold run, so Bold reports Latched; running it again removes the
    // weight, and the status drops to Enabled.
    EXPECT_EQ(editor.queryStatus(C::Bold), C::Latched);
    EXPECT_TRUE(editor.execCommand(C::Bold));
    EXPECT_EQ(editor.queryStatus(C::Bold), C::Enabled);

    // Unusable arguments and unknown ids do nothing.
    EXPECT_FALSE(editor.execCommand(C::SetForeColor, QStringLiteral("red-ish")));
    // Font size 7 was accepted above and checked as 36 points, while 8 is refused and the call
    // returns false.
    EXPECT_FALSE(editor.execCommand(C::SetFontSize, 8));
    // A picture path that does not exist is refused in the same way as an unusable colour.
    EXPECT_FALSE(editor.execCommand(C::Image, outside.filePath(QStringLiteral("none.png"))));
    // An id the editor does not know reports NotSupported, and running it returns false.
    EXPECT_EQ(editor.queryStatus(5999), C::NotSupported);
    EXPECT_FALSE(editor.execCommand(5999));

    // In browse mode the editing commands are disabled and not carried out.
    selectWord(QStringLiteral("<p>word</p>"));
    // Browse mode disables only the editing commands: Bold reports Disabled and leaves the weight
    // as it was, while SelectAll stays Enabled.
    editor.setBrowseMode(true);
    EXPECT_EQ(editor.queryStatus(C::Bold), C::Disabled);
    EXPECT_FALSE(editor.execCommand(C::Bold));
    EXPECT_NE(editor.editor()->currentCharFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(editor.queryStatus(C::SelectAll), C::Enabled);
}

TEST_F(TFormScrivaneTest, OnlyPicturesInsertedOrUnderTheBaseFolderAreSent)
{
    const QString inBase = picture(base.filePath(QStringLiteral("in.png")), 4);
    const QString secret = picture(outside.filePath(QStringLiteral("secret.png")), 6);
    const QString inserted = picture(outside.filePath(QStringLiteral("chosen.png")), 7);
    // The link lies under the base folder by name but points at the outside picture, so it must be
    // refused like the secret file itself.
    ASSERT_TRUE(QFile::link(secret, base.filePath(QStringLiteral("link.png"))));
    // A relative path from the base folder to the outside picture, which climbs out with "..".
    const QString escape = QDir(base.path()).relativeFilePath(secret);
    ASSERT_TRUE(escape.startsWith(QLatin1String("..")));

    // The document names four pictures: one under the base folder, the outside file by absolute
    // path, the same file by an escaping relative path, and the link.
    editor.setDocument(QStringLiteral("<p><img src=\"in.png\"><img src=\"%1\"><img src=\"%2\"><img src=\"link.png\">"
                                      "</p>")
                           .arg(secret, escape),
                       folder());
    editor.editor()->moveCursor(QTextCursor::End);
    editor.execCommand(DhtmlCommands::Image, inserted);
    // The list starts non-empty so that the check below shows documentForMail replaces the list
    // rather than appending to it.
    QStringList files{QStringLiteral("stale")};
    const QString html = editor.documentForMail(&files);

    // Only the base-folder picture and the inserted one are sent, in document order, and their
    // sources become cid:0 and cid:1 in that order. Refused pictures keep their sources, with
    // link.png written as an absolute path under the base folder.
    EXPECT_EQ(files, (QStringList{inBase, inserted}));
    EXPECT_TRUE(html.contains(QLatin1String("src=\"cid:0@scrivane.local\"")));
    EXPECT_TRUE(html.contains(QLatin1String("src=\"cid:1@scrivane.local\"")));
    EXPECT_TRUE(html.contains(QLatin1String("src=\"") + secret + u'"'));
    EXPECT_TRUE(html.contains(QLatin1String("src=\"") + folder() + QLatin1String("link.png\"")));

    // The same rule decides what the editor shows: refused files and remote
    // pictures give a stand-in, never the file's picture or a fetch.
    ScrivaneDocument *document = editor.scrivaneDocument();
    const auto widthOf = [document](const QString &name) {
        return document->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().width();
    };
    // The absolute and the relative name of the base-folder picture both resolve to its width 4,
    // and the inserted picture resolves to 7 although it lies outside.
    EXPECT_EQ(widthOf(inBase), 4);
    EXPECT_EQ(widthOf(QStringLiteral("in.png")), 4);
    EXPECT_EQ(widthOf(inserted), 7);
    // Each refused name gives an image of some width other than 6, never the outside picture
    // itself.
    EXPECT_NE(widthOf(secret), 6);
    EXPECT_NE(widthOf(escape), 6);
    EXPECT_NE(widthOf(QStringLiteral("link.png")), 6);
    // A remote name gives a non-empty image here rather than a null one.
    EXPECT_NE(widthOf(QStringLiteral("http://example.com/a.png")), 0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(2, 2, QImage::Format_RGB32).save(&buffer, "PNG");
    // A data URL is decoded in place: the 2×2 PNG encoded above reads back with width 2.
    EXPECT_EQ(widthOf(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64())), 2);
}

TEST_F(TFormScrivaneTest, BackgroundPictureIsKeptAndSent)
{
    const QString paper = picture(outside.filePath(QStringLiteral("paper.png")), 8);
    editor.setDocumentHtml(QStringLiteral("<p>text</p>"));
    editor.setBackgroundPicture(paper);
    editor.setBackgroundColor(QColor(0x12, 0xAB, 0xEF));
    // Setting the background picture and colour marks the editor dirty.
    EXPECT_TRUE(editor.isDirty());
    const QString html = editor.documentHtml();
    // documentHtml keeps the background picture's path, and the colour as a bgcolor hex value:
    // 0x12, 0xAB, 0xEF gives #12abef.
    EXPECT_TRUE(html.contains(QLatin1String("background=\"") + paper + u'"'));
    EXPECT_TRUE(html.contains(QLatin1String("bgcolor=\"#12abef\""), Qt::CaseInsensitive));

    QStringList files;
    // For mail, the background picture is the first file sent, so it becomes cid:0 and is listed
    // although it lies outside the base folder.
    EXPECT_TRUE(editor.documentForMail(&files).contains(QLatin1String("background=\"cid:0@scrivane.local\"")));
    EXPECT_EQ(files, QStringList{paper});

    // A document read back keeps its body's background.
    editor.setDocumentHtml(html);
    EXPECT_EQ(editor.scrivaneDocument()->bodyBackground(), paper);
}

TEST_F(TFormScrivaneTest, TypingSetsTheModifiedFlagAndAFailedSaveIsTold)
{
    editor.setDocumentHtml(QStringLiteral("<p>x</p>"));
    // A cursor move is not an edit, so the modified flag stays clear until a letter is typed.
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(editor.editor(), &arrow);
    EXPECT_FALSE(editor.isModified());
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(editor.editor(), &letter);
    EXPECT_TRUE(editor.isModified());
    EXPECT_TRUE(editor.innerText().contains(u'a'));

    const QString path = outside.filePath(QStringLiteral("no/such/folder/x.htm"));
    // The failed save must show one Ok message naming the path; the expectation is armed before
    // saveToFile because the message appears during the call.
    dialogs.expectMessage(ui::DialogService::Ok, QStringLiteral("保存文件失败:") + path);
    EXPECT_FALSE(editor.saveToFile(path));
}

TEST_F(TFormScrivaneTest, ToolBarButtonsAskThroughTheDialogService)
{
    // Finds a tool button by its tool tip, and records a test failure naming the tip when none
    // matches.
    const auto button = [this](const QString &hint) {
        for (QToolButton *b : editor.findChildren<QToolButton *>())
            if (b->toolTip() == hint)
                return b;
        ADD_FAILURE() << hint.toStdString();
        return static_cast<QToolButton *>(nullptr);
    };
    // A page under the base folder for the load button to read.
    const QString page = base.filePath(QStringLiteral("page.htm"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>loaded</p></body></html>");
    file.close();
    const QString pic = picture(outside.filePath(QStringLiteral("button.png")), 3);

    // The file load of the tool bar, unlike the export, marks the body modified.
    dialogs.expectOpenFile(page);
    // The scripted open dialog answers with the page, so clicking the load button reads it into
    // the editor.
    button(QStringLiteral("加载文件"))->click();
    EXPECT_EQ(editor.innerText(), QStringLiteral("loaded"));
    EXPECT_TRUE(editor.isModified());

    // A picture chosen through the insert button counts as inserted, so documentForMail sends it
    // although it lies outside the base folder.
    dialogs.expectOpenFile(pic);
    button(QStringLiteral("插入图片"))->click();
    QStringList files;
    (void)editor.documentForMail(&files);
    EXPECT_EQ(files, QStringList{pic});

    // A cancelled prompt leaves the text as it was.
    dialogs.expectPrompt(std::nullopt, QStringLiteral("URL:"), QStringLiteral("超链接"));
    button(QStringLiteral("超链接"))->click();
    EXPECT_FALSE(editor.documentHtml().contains(QLatin1String("href")));
}

} // namespace

// The page's field is of the guarded kind: clipboard data with no formats, or
// whose formats give nothing, leaves the page as it was by every route and by
// the "粘贴" command; readable text and HTML still go in.
TEST_F(TFormScrivaneTest, AnUnreadableClipboardLeavesThePageAsItWas)
{
    editor.setDocumentHtml(QStringLiteral("<p>page <b>kept</b></p>"));
    editor.show();
    const QString page = editor.editor()->toHtml();
    // Exactly one text field of the form must be guarded against unreadable pastes.
    EXPECT_EQ(testsupport::expectTextFieldsGuarded(&editor), 1);
    for (const testsupport::UnreadableData &data : testsupport::AllUnreadableData) {
        SCOPED_TRACE(data.name);
        // The clipboard takes ownership of each mime data object, so it is released from its
        // unique pointer.
        QApplication::clipboard()->setMimeData(data.make().release());
        editor.execCommand(DhtmlCommands::Paste);
        EXPECT_EQ(editor.editor()->toHtml(), page);
    }
    // Clears the clipboard after the loop; none of the refused pastes may have set the modified
    // flag.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(editor.isModified());
    // Readable text and HTML must still paste into the same edit.
    testsupport::expectReadablePastesInserted(editor.editor());
}
