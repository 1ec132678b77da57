// Every multi-line text field of the mail windows is of the guarded kinds,
// and a paste of unreadable clipboard data (a fresh display, an owner that
// quit) leaves each as it was instead of ending the program.

#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

#include "MailClientFixture.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/SignatureList.h"
#include "mail/client/TFormAddr.h"
#include "mail/client/TFormMailText.h"
#include "mail/client/TFormMain.h"
#include "mail/client/TFormPopMail.h"
#include "mail/client/TFormSendMail.h"
#include "mail/client/TFormSigna.h"
#include "mail/client/TFormTemplate.h"
#include "mail/client/TransferManager.h"
#include "mail/engine/TAddrList.h"
#include "support/PasteProbe.h"
#include "support/WaitUntil.h"

// The fixture gives the program folder's files and the started module state that the mail windows
// are opened over.
class MailTextFieldsTest : public MailClientFixture
{
protected:
    // Walks the window's fields; the window is closed after.
    static void walk(const char *name, QWidget *window, int atLeast = 1)
    {
        // Every failure below is tagged with the window's name.
        SCOPED_TRACE(name);
        window->show();
        // expectTextFieldsGuarded returns how many fields it checked; atLeast is the minimum, 0
        // for the mail centre and 2 where a second field appears.
        EXPECT_GE(testsupport::expectTextFieldsGuarded(window), atLeast) << "the window holds a text field";
    }
};

TEST_F(MailTextFieldsTest, EveryTextFieldOfTheMailWindowsIsGuarded)
{
    provideEditorLibrary();
    // Account settings, two templates and a message file are written before the module starts, so
    // the windows opened below find them.
    writeFile(programFile("User.ini"), "[acct]\r\nEmailAddress=sales@example.com\r\n");
    writeFile(programFile("Template/text.txt"), "text template\r\n");
    writeFile(programFile("Template/page.htm"), "<html><body>page template</body></html>");
    writeFile(programFile("message.eml"), "Subject: s\r\n\r\nbody\r\n");
    MailModuleState &s = startModule();

    {
        auto *centre = new TFormMain(s);
        s.MailCentre = centre;
        centre->FormShowBuild();
        walk("the mail centre", centre, 0);

        // The compose window, plain, then in HTML mode with the editor.
        QPointer<TFormSendMail> compose = TFormSendMail::OpenCompose(s, ComposeNew, nullptr, {}, {}, {});
        ASSERT_TRUE(compose);
        walk("the compose window", compose);
        // Clicking the HTML button is what creates EditorForm, which brings the second guarded
        // field.
        compose->findChild<QToolButton *>(QStringLiteral("ToolButtonHTML"))->click();
        ASSERT_TRUE(compose->EditorForm);
        walk("the compose window in HTML mode", compose, 2);
        compose->close();
        // Closing may delete the window or only hide it; either one ends the wait.
        EXPECT_TRUE(testsupport::waitUntil([&] { return compose.isNull() || !compose->isVisible(); }));
    }
    {
        SignatureList signatures;
        TFormSigna signature(nullptr, signatures, programFolder(), "sales@example.com");
        walk("the signatures", &signature);
    }
    {
        TFormTemplate templates(programFolder());
        for (const char *node : {"text", "page"}) {
            // Selecting each template node loads its text or page before the walk; value(0) gives
            // null if no node matches.
            templates.TreeView->setCurrentItem(templates.TreeView->findItems(node, Qt::MatchExactly).value(0));
            walk(node, &templates, 2);
        }
    }
    {
        mail::AddrRecord record;
        TFormAddr card(nullptr, "NEW", &record);
        walk("an address card", &card);
    }
    {
        TFormMailText source(nullptr, "源文件", programFile("message.eml"));
        walk("a message's source", &source);
    }
    {
        // Created on the heap and deleted by hand once it has been walked.
        QPointer<TFormPopMail> receiving = new TFormPopMail(*s.Transfers, nullptr, nullptr);
        walk("the receive progress", receiving);
        delete receiving;
    }
}
