#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

#include "app/core/kit/WindowHost.h"
#include "app/core/mainwindow/MainMenuTable.h"
#include "platform/win/WindowHandle.h"
#include "platform/win/WindowRegistration.h"

class MailSmsNotices;
class MainMenu;
class QLabel;
class QMdiArea;
class QSystemTrayIcon;
class QTabBar;
class QTimer;
class WindowOpener;

// The main window: the frame of the program (window class "Velmarrow"), with
// the child windows of the account set and their tabs, the menus, a status
// bar naming the account set and the operator with a running clock, the
// notification-area icon and the account-set commands of the File menu.
//
// Closing it with an account set open clears old rows of the operation log,
// asks "确定退出本系统吗？" and offers a backup; once it has closed the program
// ends (the event loop returns, whatever other windows are open). Destroying
// it ends the e-mail library.
class Tfrm_XD0001 : public QMainWindow, public win::MessageTarget, public WindowHost
{
    Q_OBJECT
public:
    explicit Tfrm_XD0001(QWidget *parent = nullptr);
    ~Tfrm_XD0001() override;

    // The main window of the program, nullptr before it is made.
    [[nodiscard]] static Tfrm_XD0001 *current();
    // How the File menu opens the account set again ("3") and lets another
    // operator log in ("2"): the start-up road sets it.
    static void setAccountSetOpener(std::function<void(const QString &mode)> opener);
    [[nodiscard]] QWidget *hostWidget() override { return this; }

    // The handle other programs and the e-mail library send messages to.
    [[nodiscard]] win::WindowHandle messageHandle() const { return m_registration.handle(); }
    [[nodiscard]] QMdiArea *mdiArea() const { return m_mdiArea; }
    [[nodiscard]] QTabBar *MIDTab() const { return m_tabs; }
    [[nodiscard]] MainMenu *mainMenu() const { return m_menu; }
    [[nodiscard]] WindowOpener *opener() const { return m_opener; }
    // nullptr where the desktop has no notification area.
    [[nodiscard]] QSystemTrayIcon *trayIcon() const { return m_tray; }
    // On: the notification-area icon cycles through its images every 400 ms
    // (an SMS waits); off: it stops and shows the program's icon again.
    void BlinkTrayIcon(bool on);
    [[nodiscard]] bool isTrayBlinking() const;
    // The handlers of the mail and SMS notices.
    [[nodiscard]] MailSmsNotices *notices() const { return m_notices; }

    // Status bar panels: 0 account set, 1 operator, 2 clock.
    void setStatusPanel(int index, const QString &text);
    [[nodiscard]] QString statusPanel(int index) const;
    // "yyyy-MM-dd hh:mm:ss 星期:" and the weekday ("日" to "六").
    [[nodiscard]] static QString ClockText(const QDateTime &time);

    void ApplyMenuState(MenuState state);
    // Renames every menu entry captioned from.
    void RenameMenuItem(const QString &from, const QString &to);

    // The window opener (see WindowOpener).
    QWidget *OpenMDIChild(const QString &className, QWidget *owner, int id, const QString &caption) override;
    QWidget *ActivateChildByCaption(const QString &caption);

    // Runs the command of a menu entry by its key, as the menu does.
    void runMenuEntry(const QString &key);
    // The administrator prompt: true when the typed password is accepted;
    // otherwise the refusal is shown.
    bool AdminPrompt(const QString &caption, const QString &refusal);
    // Tiles the background picture of the account set in use behind the
    // child windows.
    void LoadBackground();

    // Handlers of window messages from other parts of the program (the mail
    // notices, the SMS arrivals); second start is handled here.
    using MessageHandler = std::function<qintptr(quintptr wParam, qintptr lParam)>;
    void setMessageHandler(quint32 msg, MessageHandler handler);
    qintptr windowMessage(quint32 msg, quintptr wParam, qintptr lParam) override;

    // The size given to child windows when they open.
    [[nodiscard]] QSize defaultChildSize() const;
    [[nodiscard]] bool WideScreen() const { return m_wideScreen; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitMainWindow();
    void onMenuEntry(const MenuRow &row, const QString &caption);
    void runCommand(const QString &name, int id);
    [[nodiscard]] bool canRun(const MenuRow &row) const;
    void refreshMenus();
    void fillWindowMenu();
    void WMActivateRunning();
    // The closing questions; false keeps the window open.
    bool FormCloseQuery();
    void showStartPage();
    void clearStatusPanels();
    void runModal(const QString &className, int id);

    win::WindowRegistration m_registration{this, this, QStringLiteral("Velmarrow")};
    QMdiArea *m_mdiArea;
    QTabBar *m_tabs;
    WindowOpener *m_opener;
    MainMenu *m_menu;
    std::array<QLabel *, 3> m_panels{};
    QTimer *m_clock;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_blink;
    QList<QIcon> m_blinkIcons;
    int m_blinkIndex = 0;
    MailSmsNotices *m_notices = nullptr;
    bool m_wideScreen = false;
    // The exit is decided: mail notices are no longer filed.
    bool m_leaving = false;
    QHash<quint32, MessageHandler> m_messageHandlers;
};
