// Every multi-line text field of the program's windows and dialogs is of the
// guarded kinds, and a paste of unreadable clipboard data (a fresh display,
// an owner that quit) leaves each as it was instead of ending the program.

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <functional>
#include <memory>

#include "app/core/browser/WebEngineStart.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/messaging/Tfrm_sendsms.h"
#include "app/messaging/Tfrm_viewInbox.h"
#include "app/support/AppFixture.h"
#include "support/PasteProbe.h"

using apptest::AppFixture;

class WindowTextFieldsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        WebEngineStart::prepare(); // the browser windows refuse root otherwise
        AppFixture::SetUp();
        ASSERT_TRUE(startAndLogIn());
    }

    // Walks a window's fields and frees the window; notes how many it had.
    void walk(const QString &name, QWidget *made)
    {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QWidget> window(made);
        ASSERT_TRUE(window);
        window->show();
        fieldsOf[name] = testsupport::expectTextFieldsGuarded(window.get());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QHash<QString, int> fieldsOf;
};

// Every registered window and dialog (the menu's windows, the base data
// dialogs with their memo fields, the account-set tools), and the SMS
// windows that are made by their callers.
TEST_F(WindowTextFieldsTest, EveryTextFieldOfEveryWindowIsGuarded)
{
    // The code table the phone-area window reads, as the build lays it out.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO_PROGRAM_DIR "/INIFile/ybqh.dat"), programFile("INIFile/ybqh.dat")));
    const WindowClassRegistry &registry = WindowClassRegistry::instance();
    for (const QString &name : registry.classNames()) {
        // The trader list wants to know which traders it lists.
        const int id = name.compare(QLatin1String("Tfrm_company"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        // A tree node dialog opens for the tree table its list names; made
        // bare, it says it has none.
        if (name.startsWith(QLatin1String("Tfrm_Areaaddtion")))
            dialogs.expectMessage(ui::DialogService::Ok, QStringLiteral("“”不是树形资料表"));
        walk(name, registry.create(name, nullptr, id));
        dialogs.verifyAllConsumed();
    }
    walk(QStringLiteral("Tfrm_sendsms"), new Tfrm_sendsms);
    walk(QStringLiteral("Tfrm_viewInbox"), new Tfrm_viewInbox);

    // The windows of each kind of field the program has were among those
    // walked: the SMS text, a base data dialog's memo, a contact record's
    // contents, the logs.
    for (const char *name : {"Tfrm_sendsms", "Tfrm_viewInbox", "Tfrm_companyaddtion", "Tfrm_Linkrecaddtion",
                             "Tfrm_sqlMonitor", "Tfrm_NewZD", "Tfrm_Back"})
        EXPECT_GT(fieldsOf.value(QLatin1String(name)), 0) << name;
}
