/*
 * Checks what ApplicationSetup::apply, run in SetUp after AppFixture's own setup, does to the
 * running application. Password fields echo '*' through the style hint, and a Chinese text for
 * Qt's own "Cancel" is loaded. The program's icon appears on the application, on the main window
 * and on a new MDI sub-window.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "app/core/kit/ApplicationSetup.h"
#include "app/core/startup/Tfrm_Base0011.h"
#include "app/support/AppFixture.h"
#include "platform/ui/DialogService.h"

using apptest::AppFixture;

namespace {

// QIcon has no equality, so icons are compared by rendering each one to a 32 by 32 image in a
// single pixel format.
QImage pixels(const QIcon &icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class ApplicationSetupTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ApplicationSetup::apply(*qApp);
    }
};

TEST_F(ApplicationSetupTest, PasswordBoxesEchoAsterisks)
{
    // Logging in creates the main window that the login form is opened over.
    ASSERT_TRUE(startAndLogIn());
    Tfrm_Base0011 login(mainWindow.get());
    QLineEdit *edit = login.edtPassword();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), int(u'*'));
    // A new QLineEdit that the program never set up gets the same hint, so the setting holds
    // across the application.
    QLineEdit any;
    any.setEchoMode(QLineEdit::Password);
    EXPECT_EQ(any.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &any), int(u'*'));
}

TEST_F(ApplicationSetupTest, EveryWindowShowsTheProgramsOwnIcon)
{
    const QImage own = pixels(ApplicationSetup::programIcon());
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(pixels(QApplication::windowIcon()), own);
    EXPECT_EQ(pixels(mainWindow->windowIcon()), own);
    // The sub-window is given no icon of its own, yet it must show the program's icon.
    QMdiSubWindow *child = mainWindow->mdiArea()->addSubWindow(new QWidget);
    EXPECT_EQ(pixels(child->windowIcon()), own);
}

TEST_F(ApplicationSetupTest, QtsOwnTextsAreChinese)
{
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    // Only a change from the English text is required for "Print", not a particular Chinese text.
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}
