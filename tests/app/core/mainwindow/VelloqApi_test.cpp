/*
 * Tests the mail library's four exported entry points. One test swaps a function pointer in the
 * velloq() table for recordSendMail to capture what SendMailTo passes on. The backup test writes
 * User.ini and User.bak in the program folder and runs the full Init, Load, SendMail, Destroy
 * sequence, while another calls the exports out of order. The last one loads the library's mail
 * centre beside the browser's TFormMain and checks that they are distinct windows.
 */
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTreeWidget>

#include <dlfcn.h>

#include "app/core/browser/TFormMain.h"
#include "app/core/kit/AppContext.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/mainwindow/VelloqApi.h"
#include "platform/win/Gbk.h"
#include "support/ProgramFolderFixture.h"
#include "support/WaitUntil.h"

namespace {

struct SentMail
{
    win::WindowHandle host = 0;
    QString to, bcc, subject, mode;
};
// Global capture slot, because a plain function pointer cannot carry a closure; each case resets
// it before calling.
SentMail g_sent;

// Matches the SendMail pointer's signature; the char strings arrive GBK-encoded and are converted
// so the test compares QStrings.
void recordSendMail(win::WindowHandle host, const char *to, const char *bcc, const char *subject, const char *mode)
{
    g_sent = {host, win::Gbk::toUnicode(to), win::Gbk::toUnicode(bcc), win::Gbk::toUnicode(subject),
              win::Gbk::toUnicode(mode)};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // An ASSERT inside a void helper returns only from this helper, not from the calling test,
    // which runs on with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as the marker text, so it compares unequal to any
    // expected content, an empty one included.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class VelloqApiTest : public testsupport::ProgramFolderFixture
{
};

TEST_F(VelloqApiTest, SendMailToPassesTheMainWindowTheTextsInGbkAndTheQuotationTemplate)
{
    // The table is copied so the original pointers are put back at the end for later tests.
    const VelloqApi saved = velloq();
    velloq().SendMail = recordSendMail;
    Tfrm_XD0001 main;
    struct Case
    {
        QString templateCode;
        QString mode;
    } cases[] = {{QStringLiteral("L0000001"), QStringLiteral("biaojia")}, {QStringLiteral("L0000002"), QString()}};
    for (const Case &c : cases) {
        g_sent = {};
        SendMailTo(QStringLiteral("a@b.cn,张三@c.cn"), QStringLiteral(" x@y.cn "), QStringLiteral("ignored"),
                   QStringLiteral("报价单"), c.templateCode);
        // The host passed on is the message handle of the Tfrm_XD0001 built above.
        EXPECT_EQ(g_sent.host, main.messageHandle());
        EXPECT_EQ(g_sent.to, QStringLiteral("a@b.cn,张三@c.cn"));
        EXPECT_EQ(g_sent.bcc, QStringLiteral(" x@y.cn "));
        EXPECT_EQ(g_sent.subject, QStringLiteral("报价单"));
        EXPECT_EQ(g_sent.mode, c.mode);
    }
    velloq() = saved;
}

TEST_F(VelloqApiTest, TheLibraryKeepsABackupOfTheMailAccounts)
{
    const QString ini = programFile(QStringLiteral("User.ini"));
    const QString bak = programFile(QStringLiteral("User.bak"));
    struct Case
    {
        QByteArray ini, bak;
        QByteArray iniAfter, bakAfter;
    } cases[] = {
        {"[a]\r\nx=1\r\n", "[old]\r\n", "[a]\r\nx=1\r\n", "[a]\r\nx=1\r\n"},
        {"", "[old]\r\n", "[old]\r\n", "[old]\r\n"},
        {QByteArray(), "[old]\r\n", "[old]\r\n", "[old]\r\n"},
    };
    for (const Case &c : cases) {
        QFile::remove(ini);
        // A null QByteArray means no ini file at all, unlike the second case, where the file is
        // written with zero bytes.
        if (!c.ini.isNull())
            writeFile(ini, c.ini);
        writeFile(bak, c.bak);
        InitVelloq();
        LoadVelloq(0);
        SendMail(0, "a@b.cn", "", "", "");
        DestroyVelloq();
        EXPECT_EQ(readFile(ini), c.iniAfter);
        EXPECT_EQ(readFile(bak), c.bakAfter);
    }
}

TEST_F(VelloqApiTest, ExportsCalledOutOfOrderDoNothing)
{
    // Destroy before Init, Load and SendMail before Init, and SendMail after Init but before Load
    // must all return without crashing; the test passes by reaching SUCCEED.
    DestroyVelloq();
    LoadVelloq(1);
    SendMail(1, nullptr, nullptr, nullptr, nullptr);
    InitVelloq();
    SendMail(1, nullptr, nullptr, nullptr, nullptr);
    DestroyVelloq();
    SUCCEED();
}

// The program has a TFormMain of its own (the browser) beside the mail
// centre's: the library exports nothing but its four functions, so each
// constructor makes its own window.
TEST_F(VelloqApiTest, TheBrowserAndTheMailCentreAreEachTheirOwnTFormMain)
{
    // WebEngine runs without its sandbox and GPU here, because the browser window is built below.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // RTLD_NOLOAD only finds the library if the test binary already has it loaded; it does not
    // load it.
    void *library = dlopen("libVelloq.so", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_TRUE(library);
    EXPECT_TRUE(dlsym(library, "LoadVelloq"));
    EXPECT_FALSE(dlsym(library, "_ZN9TFormMain16staticMetaObjectE"));
    EXPECT_FALSE(dlsym(library, "_ZTV9TFormMain"));
    dlclose(library);

    // A single account section makes the centre's tree show exactly one user, named alpha.
    writeFile(programFile(QStringLiteral("User.ini")), "[alpha]\r\nPopHost=a\r\n");
    Tfrm_XD0001 main;
    auto *browser = new TFormMain(&main, 1);
    browser->show();
    InitVelloq();
    LoadVelloq(main.messageHandle());
    QMainWindow *centre = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Corvane软件收发邮件"))
            centre = qobject_cast<QMainWindow *>(w);
    ASSERT_TRUE(centre);
    EXPECT_TRUE(centre->isVisible());
    EXPECT_NE(centre->metaObject(), browser->metaObject());
    EXPECT_FALSE(qobject_cast<TFormMain *>(centre));
    // The tree may fill after the window shows, so the check polls until the single alpha item
    // appears.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        auto *tree = centre->findChild<QTreeWidget *>(QStringLiteral("TreeViewUser"));
        return tree && tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->text(0) == QStringLiteral("alpha");
    }));
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->addressBox());
    DestroyVelloq();
    delete browser;
}
