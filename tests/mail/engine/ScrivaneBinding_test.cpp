/*
 * Tests the bindings to the editor library loaded through LoadedLibrary. A missing library is
 * reported once, and each call to an export that cannot be found shows its own message and returns
 * a default. With the library from TARVO_PROGRAM_DIR, the tests drive a real editor form through
 * setting, reading, saving, loading and inserting HTML. The file dialogs and the attachment list
 * are tested too. DialogsFixture's dialogs object scripts and checks every message box and file
 * dialog that appears.
 */
#include "mail/engine/ScrivaneBinding.h"

#include "mail/engine/AttachmentList.h"
#include "mail/engine/FileDialogs.h"
#include "mail/engine/LoadedLibrary.h"

#include "support/DialogsFixture.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>

using namespace mail;
using testsupport::DialogsFixture;
using Button = ui::DialogService::Button;

namespace {

// Points the program folder at a folder of the test's choice.
class BindingTest : public DialogsFixture
{
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // The program folder is process-wide and tests change it, so it is saved here and restored
        // in TearDown.
        m_previousFolder = win::ProgramFolder::path();
    }
    void TearDown() override
    {
        win::ProgramFolder::setPath(m_previousFolder);
        DialogsFixture::TearDown();
    }

    void expectMissingExport(const char *name)
    {
        // The message text and title must match exactly for the scripted dialog to accept the
        // call.
        dialogs.expectMessage(Button::Ok, QStringLiteral("GetProcAddress获取的%1入口为空").arg(QLatin1String(name)),
                              "系统提示信息");
    }

    QTemporaryDir m_dir;
    QString m_previousFolder;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT in a void helper returns only from the helper, not from the test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(BindingTest, AMissingLibraryIsToldAndEveryCallTellsItsMissingExport)
{
    // An empty temporary folder, so loading the library fails.
    win::ProgramFolder::setPath(m_dir.path()); // no libScrivane.so here
    dialogs.expectMessage(Button::Ok, "无法加载动态链接库:libScrivane.so", "提示");
    LoadedLibrary library = LoadLibraryChecked(QString::fromLatin1(kScrivaneLibraryFile));
    EXPECT_FALSE(library.isLoaded());

    // A nonzero form shows that a failed call leaves the handle untouched.
    ScrivaneForm form = 0x1234;
    expectMissingExport("CreateScrivane");
    CreateScrivane(library, form, nullptr, nullptr);
    EXPECT_EQ(form, 0x1234u);

    // "stale" checks that the picture list is cleared even when the call fails.
    QStringList pictures{"stale"};
    expectMissingExport("DHTMLGetDocument");
    EXPECT_TRUE(DHTMLGetDocument(library, form, pictures).isEmpty());
    EXPECT_TRUE(pictures.isEmpty());
    for (int call = 0; call < 2; ++call) { // told again on every call
        expectMissingExport("DHTMLGetInnerText");
        EXPECT_TRUE(DHTMLGetInnerText(library, form).isEmpty());
    }
    expectMissingExport("ScrivaneIsDirty");
    EXPECT_FALSE(ScrivaneIsDirty(library, form));
    expectMissingExport("DHTMLGetModified");
    EXPECT_FALSE(DHTMLGetModified(library, form));
    expectMissingExport("DHTMLSetModified");
    DHTMLSetModified(library, form, true);
    expectMissingExport("DeleteScrivane");
    DeleteScrivane(library, form);
    EXPECT_EQ(form, 0x1234u);
}

TEST_F(BindingTest, ALibraryWithoutTheExportsIsToldExportByExport)
{
    // This library loads but lacks the editor exports, so each call reports the one it looked for.
    LoadedLibrary library = LoadLibraryChecked(QStringLiteral(TARVO_PROGRAM_DIR "/libplatform_win.so"));
    ASSERT_TRUE(library.isLoaded());
    expectMissingExport("DHTMLSetDocument");
    DHTMLSetDocument(library, 1, "<p>x</p>", "/tmp/");
    expectMissingExport("DHTMLLoadFromFile");
    DHTMLLoadFromFile(library, 1, "/tmp/x.htm");
}

TEST_F(BindingTest, DrivesTheEditorLibrary)
{
    win::ProgramFolder::setPath(QStringLiteral(TARVO_PROGRAM_DIR));
    LoadedLibrary library = LoadLibraryChecked(QString::fromLatin1(kScrivaneLibraryFile));
    ASSERT_TRUE(library.isLoaded());

    QTemporaryDir elsewhere;
    // Relative image sources are resolved against this base, which ends in "/".
    const QString base = m_dir.path() + "/";
    writeFile(base + "pic.gif", "GIF89a");
    writeFile(base + "two.gif", "GIF89a");
    writeFile(elsewhere.filePath("secret.png"), "not for mail");

    QWidget host;
    ScrivaneForm form = 0;
    CreateScrivane(library, form, &host, &host);
    ASSERT_NE(form, 0u);

    const QString outside = elsewhere.filePath("secret.png");
    // Pictures under the base folder are numbered in document order, whatever quotes their src
    // uses; the picture outside it is not.
    DHTMLSetDocument(library, form,
                     "<html><body><p>你好</p><img src=\"pic.gif\"><img src=\"" + outside
                         + "\"><img src='two.gif'></body></html>",
                     base);
    EXPECT_TRUE(DHTMLGetInnerText(library, form).contains(u"你好"));

    QStringList pictures;
    const QString html = DHTMLGetDocument(library, form, pictures);
    // two.gif, quoted with single quotes, is found as well and becomes cid number 1.
    EXPECT_EQ(pictures, (QStringList{base + "pic.gif", base + "two.gif"}));
    EXPECT_TRUE(html.contains("cid:0@scrivane.local")) << html.toStdString();
    EXPECT_TRUE(html.contains("cid:1@scrivane.local"));
    EXPECT_TRUE(html.contains(outside)); // another local file is left as it is, never attached

    DHTMLSetModified(library, form, true);
    EXPECT_TRUE(DHTMLGetModified(library, form));
    EXPECT_TRUE(ScrivaneIsDirty(library, form));
    DHTMLSetModified(library, form, false);
    EXPECT_FALSE(DHTMLGetModified(library, form));

    const QString saved = m_dir.filePath("saved.htm");
    DHTMLSaveToFile(library, form, saved);
    ASSERT_TRUE(QFileInfo(saved).size() > 0);
    // The form is cleared first, so the following text can only come from the saved file.
    DHTMLSetDocument(library, form, QString(), QString());
    DHTMLLoadFromFile(library, form, saved);
    EXPECT_TRUE(DHTMLGetInnerText(library, form).contains(u"你好"));
    DHTMLInsertHtmlStr(library, form, "<b>插入</b>");
    EXPECT_TRUE(DHTMLGetInnerText(library, form).contains(u"插入"));

    DeleteScrivane(library, form);
    EXPECT_EQ(form, 0u);
    EXPECT_TRUE(DHTMLGetInnerText(library, 0).isEmpty()); // unknown handle: default, no message
}

TEST_F(BindingTest, FileDialogsAndTheAttachmentList)
{
    QString path;
    QStringList list{"old"};
    // The scripted answer replaces the list, so "old" is gone.
    dialogs.expectOpenFiles({"/a/x.txt", "/b/y.gif"});
    ASSERT_TRUE(ChooseOpenFiles(nullptr, "*.*|*.*", path, &list));
    EXPECT_EQ(list, (QStringList{"/a/x.txt", "/b/y.gif"}));
    EXPECT_EQ(dialogs.shown().last().caption, "打开");

    // An empty answer stands for a cancelled dialog, and the call returns false.
    dialogs.expectOpenFile({});
    EXPECT_FALSE(ChooseOpenFiles(nullptr, "*.*|*.*", path));

    // The given path is passed to the dialog as its initial path.
    path = "地址薄.csv";
    dialogs.expectSaveFile("/tmp/out.csv");
    ASSERT_TRUE(ChooseSaveFile(nullptr, QString(), path));
    EXPECT_EQ(path, "/tmp/out.csv");
    EXPECT_EQ(dialogs.shown().last().caption, "保存");
    EXPECT_EQ(dialogs.shown().last().initialPath, "地址薄.csv");
    dialogs.expectSaveFile({});
    EXPECT_FALSE(ChooseSaveFile(nullptr, QString(), path));
    // Cancelling clears the path.
    EXPECT_TRUE(path.isEmpty());

    QListWidget view;
    view.hide();
    dialogs.expectMessage(Button::Ok, "已存在同名附件y.gif", "提示");
    // The second y.gif is refused with a message, leaving 3 items; each item shows the file name,
    // keeps its full path under kAttachmentPathRole, and the right-to-left override is dropped
    // from the shown name.
    ShowAttachmentList(&view, {"/a/x.txt", "/b/y.gif", "/c/y.gif", QStringLiteral("/d/photo\u202Egpj.exe")});
    EXPECT_FALSE(view.isHidden());
    ASSERT_EQ(view.count(), 3);
    EXPECT_EQ(view.item(2)->text(), "photogpj.exe"); // no name shows its end reversed
    EXPECT_EQ(view.item(1)->text(), "y.gif");
    EXPECT_EQ(view.item(1)->data(kAttachmentPathRole).toString(), "/b/y.gif");
    EXPECT_FALSE(view.item(0)->icon().isNull());
}
