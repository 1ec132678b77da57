/*
 * Tests the template window over the Template folder. ListTemplateFiles picks the .txt, .htm and
 * .html files, and the window shows each as a top-level tree node captioned by its base name. Text
 * templates open in a plain memo, and HTML templates in the editor of the editor library.
 * Switching nodes, saving and closing write back only templates that changed, in GBK with CRLF
 * line ends and under their own extension. The tests also cover the name checks on rename, delete
 * with a confirmation, the window without the editor library, and Esc. SetUp provides the library,
 * so one test can remove it again.
 */
#include "mail/client/TFormTemplate.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "mail/client/TemplateFiles.h"
#include "mail/engine/ScrivaneBinding.h"
#include "platform/win/Gbk.h"
#include "support/WaitUntil.h"

using Button = ui::DialogService::Button;

class TFormTemplateTest : public MailClientFixture
{
protected:
    void SetUp() override
    {
        MailClientFixture::SetUp();
        provideEditorLibrary();
    }

    [[nodiscard]] QString templateFile(const QString &name) const { return programFile("Template/" + name); }
    static QStringList captions(const TFormTemplate &window)
    {
        QStringList list;
        // Only top-level items are read, which is where the templates appear.
        for (int i = 0; i < window.TreeView->topLevelItemCount(); ++i)
            list.append(window.TreeView->topLevelItem(i)->text(0));
        return list;
    }
    static QTreeWidgetItem *node(const TFormTemplate &window, const QString &caption)
    {
        const QList<QTreeWidgetItem *> found = window.TreeView->findItems(caption, Qt::MatchExactly);
        // Returns the first node whose caption matches exactly, or null when there is none.
        return found.isEmpty() ? nullptr : found.first();
    }
    static void typeInto(QPlainTextEdit *memo, const QString &text)
    {
        // The caret goes to the end first so the typed text is appended, and typing by key events
        // marks the template as changed.
        memo->moveCursor(QTextCursor::End);
        typeText(memo, text);
    }
};

TEST_F(TFormTemplateTest, ListsTextTemplatesFirstEachFoundPutInFront)
{
    // "a.TXT" is listed because the extension is matched without regard to case; "e.doc" and the
    // folder "sub.txt" are left out. Text templates come before HTML ones.
    for (const char *name : {"b.txt", "a.TXT", "c.htm", "d.html", "e.doc"})
        writeFile(templateFile(name), "x");
    QDir().mkpath(templateFile("sub.txt"));
    EXPECT_EQ(TemplateFiles::ListTemplateFiles(TemplateFiles::Folder(programFolder())),
              (QStringList{"b.txt", "a.TXT", "c.htm", "d.html"}));
    TFormTemplate window(programFolder());
    EXPECT_EQ(captions(window), (QStringList{"b", "a", "c", "d"}));
    EXPECT_TRUE(TFormTemplate::isTextNode(node(window, "a")));
    EXPECT_FALSE(TFormTemplate::isTextNode(node(window, "d")));
    // The path keeps the extension the file was found with, here .html.
    EXPECT_EQ(window.TemplatePathOf(node(window, "d")), templateFile("d.html"));
}

TEST_F(TFormTemplateTest, ANewTemplateNeverTypedIntoLeavesNoFile)
{
    {
        TFormTemplate window(programFolder());
        // Each new template gets the next number in its caption; the HTML one gets the .htm
        // extension.
        window.findChild<QAction *>("NNewText")->trigger();
        window.findChild<QAction *>("NNewHTML")->trigger();
        EXPECT_EQ(captions(window), (QStringList{"新建模板1", "新建模板2"}));
        EXPECT_TRUE(window.TemplatePathOf(node(window, "新建模板2")).endsWith(".htm"));
        // Nothing was typed into either template, so saving and then closing the window at the end
        // of this scope writes no file.
        window.ToolButtonSaveClick();
    }
    EXPECT_TRUE(QDir(programFile("Template")).entryList(QDir::Files).isEmpty());
    TFormTemplate again(programFolder());
    EXPECT_TRUE(captions(again).isEmpty());
}

TEST_F(TFormTemplateTest, SwitchingTextTemplatesAfterTypingSavesTheFirst)
{
    writeFile(templateFile("one.txt"), win::Gbk::fromUnicode(u"您好：\r\n"));
    writeFile(templateFile("two.txt"), "second\r\n");
    TFormTemplate window(programFolder());
    window.TreeView->setCurrentItem(node(window, "one"));
    EXPECT_EQ(window.Memo->toPlainText(), "您好：\n");
    typeInto(window.Memo, "abc");
    // N2 inserts the macro [发件人姓名] at the caret, after the typed "abc".
    window.findChild<QAction *>("N2")->trigger(); // a macro at the caret
    window.TreeView->setCurrentItem(node(window, "two"));
    EXPECT_EQ(window.Memo->toPlainText(), "second\n");
    // Leaving "one" wrote it in GBK, with the memo's "\n" turned into CRLF.
    EXPECT_EQ(readFile(templateFile("one.txt")), win::Gbk::fromUnicode(u"您好：\r\nabc[发件人姓名]\r\n"));

    // Only a changed template is written.
    QFile::remove(templateFile("one.txt"));
    window.TreeView->setCurrentItem(node(window, "one"));
    // "one" was not changed this time, so leaving it does not recreate the removed file.
    window.TreeView->setCurrentItem(node(window, "two"));
    EXPECT_FALSE(QFileInfo::exists(templateFile("one.txt")));
}

TEST_F(TFormTemplateTest, RenamesThatWouldClashOrAreNoFileNameAreRefused)
{
    writeFile(templateFile("Offer.txt"), "offer");
    writeFile(templateFile("other.htm"), "<html></html>");
    TFormTemplate window(programFolder());
    QTreeWidgetItem *offer = node(window, "Offer");
    struct Case
    {
        const char *name;
        QString message;
    } refused[] = {
        {"a:b", "模板文件名不能为空，且不能含有\\/:*?\"<>|"},
        {"  ", "模板文件名不能为空，且不能含有\\/:*?\"<>|"},
        {"..", "模板文件名不能为空，且不能含有\\/:*?\"<>|"},
        {"OTHER", "已存在模板:OTHER"},
        {"offer", "已存在模板:offer"},
    };
    for (const Case &c : refused) {
        dialogs.expectMessage(Button::Ok, c.message);
        EXPECT_FALSE(window.TreeViewEdited(offer, c.name)) << c.name;
        EXPECT_EQ(offer->text(0), "Offer");
        EXPECT_EQ(readFile(templateFile("Offer.txt")), "offer");
    }
    // The accepted name is trimmed, and the file moves to the new name under its old .txt
    // extension.
    EXPECT_TRUE(window.TreeViewEdited(offer, " 报价 "));
    EXPECT_EQ(offer->text(0), "报价");
    EXPECT_EQ(readFile(templateFile("报价.txt")), "offer");
    EXPECT_FALSE(QFileInfo::exists(templateFile("Offer.txt")));
}

TEST_F(TFormTemplateTest, DeleteAsksAndRemovesTheFileAndTheNode)
{
    writeFile(templateFile("old.txt"), "old");
    TFormTemplate window(programFolder());
    window.TreeView->setCurrentItem(node(window, "old"));
    // Typed text is left unsaved before the delete, and the file is still gone afterwards.
    typeInto(window.Memo, "changed");
    // Cancel on the confirmation keeps the node; both the Delete key and the toolbar button ask
    // the same question.
    dialogs.expectMessage(Button::Cancel, "你确认要删除模板 [old]?", "提示");
    pressKey(window.TreeView, Qt::Key_Delete);
    EXPECT_EQ(captions(window), QStringList{"old"});
    dialogs.expectMessage(Button::Ok, "你确认要删除模板 [old]?", "提示");
    window.findChild<QToolButton *>("ToolButtonDelete")->click();
    EXPECT_TRUE(captions(window).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(templateFile("old.txt")));
}

// HTML templates are edited in the editor library's editor and saved back
// under the extension they were found with.
TEST_F(TFormTemplateTest, HtmlTemplatesAreEditedAndSavedUnderTheirOwnExtension)
{
    writeFile(templateFile("biaojia.html"), win::Gbk::fromUnicode(u"<html><body><p>报价单</p></body></html>"));
    // Counts the calls of TemplatesChanged; the macro insert, the save and the closing at the end
    // of the scope make exactly one call.
    int menusRefilled = 0;
    {
        TFormTemplate window(programFolder());
        window.TemplatesChanged = [&menusRefilled] { ++menusRefilled; };
        // A nonzero EditorForm means the library loaded and the editor exists.
        ASSERT_NE(window.EditorForm, 0u);
        window.TreeView->setCurrentItem(node(window, "biaojia"));
        EXPECT_TRUE(window.Memo->isHidden());
        EXPECT_FALSE(window.EditorHost->isHidden());
        EXPECT_TRUE(mail::DHTMLGetInnerText(window.EditorLibrary, window.EditorForm).contains(u"报价单"));
        // The macro goes into the HTML editor as the text [日期].
        window.InsertMacro("日期");
        window.ToolButtonSaveClick();
    }
    EXPECT_EQ(menusRefilled, 1);
    // The file is saved back as .html, and no .htm twin is made.
    EXPECT_FALSE(QFileInfo::exists(templateFile("biaojia.htm")));
    EXPECT_TRUE(win::Gbk::toUnicode(readFile(templateFile("biaojia.html"))).contains(u"[日期]"));
}

TEST_F(TFormTemplateTest, WithoutTheEditorLibraryTextTemplatesStillWork)
{
    // The library is removed before the window is built, so the message appears during
    // construction and EditorForm stays 0.
    QFile::remove(programFile("libScrivane.so"));
    writeFile(templateFile("page.htm"), "<html></html>");
    writeFile(templateFile("note.txt"), "note");
    dialogs.expectMessage(Button::Ok, "无法加载动态链接库:libScrivane.so", "提示");
    TFormTemplate window(programFolder());
    EXPECT_EQ(window.EditorForm, 0u);
    window.TreeView->setCurrentItem(node(window, "page"));
    // With no editor, an HTML node shows no editor area; text templates still load into the memo.
    EXPECT_TRUE(window.EditorHost->isHidden());
    window.TreeView->setCurrentItem(node(window, "note"));
    EXPECT_EQ(window.Memo->toPlainText(), "note");
}

TEST_F(TFormTemplateTest, EscClosesTheWindowAndTheShownTemplateIsSaved)
{
    writeFile(templateFile("a.txt"), "");
    // The QPointer becomes null once the window is deleted, which is how the test sees that Esc
    // closed it.
    QPointer<TFormTemplate> window = new TFormTemplate(programFolder());
    window->show();
    window->TreeView->setCurrentItem(node(*window, "a"));
    typeInto(window->Memo, "kept");
    pressKey(window.data(), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isNull(); }));
    // The shown template was saved while closing, with CRLF added after the typed text.
    EXPECT_EQ(readFile(templateFile("a.txt")), "kept\r\n");
}
