/*
 * Keeps the main window's tray icon. It supplies a context menu to show, minimise or close the
 * window, and a plain click on the icon restores it. An event filter hides the window once it is
 * minimised while the icon is visible. New mail starts a 500 ms timer that swaps the icon between
 * the information icon and none on each tick. The timer stops itself on the first tick at which
 * the hint equals QuietHint, which MailListClicked sets.
 */
#include "mail/client/MailTrayIcon.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWidget>

const QString MailTrayIcon::QuietHint = QStringLiteral("Pellar软件");

MailTrayIcon::MailTrayIcon(QWidget *mainForm)
    : QObject(mainForm), m_mainForm(mainForm), m_tray(new QSystemTrayIcon(this)), m_menu(new QMenu(mainForm))
{
    m_menu->addAction(QStringLiteral("显示"), this, [this] {
        restore();
        m_mainForm->activateWindow();
    });
    m_menu->addAction(QStringLiteral("最小化"), m_mainForm, &QWidget::showMinimized);
    m_menu->addAction(QStringLiteral("退出"), m_mainForm, &QWidget::close);
    m_tray->setContextMenu(m_menu);
    // Only a single click restores the window; other activation reasons are ignored here.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            restore();
    });
    m_blink.setInterval(500);
    connect(&m_blink, &QTimer::timeout, this, &MailTrayIcon::TimerNewMsgTimer);
    setHint(QStringLiteral("Corvane软件"));
    showIcon(0);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
    m_mainForm->installEventFilter(this);
}

MailTrayIcon::~MailTrayIcon()
{
    m_tray->hide();
}

void MailTrayIcon::restore()
{
    // Back as it was before it was minimised: a maximised window maximised.
    m_mainForm->setWindowState(m_mainForm->windowState() & ~Qt::WindowMinimized);
    m_mainForm->show();
    m_mainForm->raise();
}

bool MailTrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    // Minimised, the window lives in the tray alone; without a tray icon to
    // bring it back it stays where it is.
    if (watched == m_mainForm && event->type() == QEvent::WindowStateChange && m_mainForm->isMinimized()
        && m_tray->isVisible())
        QTimer::singleShot(0, m_mainForm, [form = m_mainForm] {
            if (form->isMinimized())
                form->hide();
        });
    return QObject::eventFilter(watched, event);
}

void MailTrayIcon::setHint(const QString &hint)
{
    m_hint = hint;
    m_tray->setToolTip(hint);
}

void MailTrayIcon::showIcon(int index)
{
    m_icon = index;
    // Any index other than 0 sets an empty icon, which is the dark half of a blink.
    m_tray->setIcon(index == 0 ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation) : QIcon());
}

void MailTrayIcon::StartBlinking()
{
    m_blinkTag = 1;
    m_blink.start();
}

void MailTrayIcon::MailListClicked()
{
    // With no blink running, a click on the list leaves the hint alone.
    if (m_blinkTag == 0)
        return;
    setHint(QuietHint);
    showIcon(0);
}

void MailTrayIcon::TimerNewMsgTimer()
{
    if (m_hint == QuietHint) {
        m_blink.stop();
        m_blinkTag = 0;
        showIcon(0);
        return;
    }
    // Toggles the index 0 → -1 → 0 every 500 ms, so one full blink takes a second.
    showIcon(m_icon != 0 ? 0 : -1);
}
