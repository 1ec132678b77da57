#include "mail/client/MailTrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWidget>

const QString MailTrayIcon::QuietHint = QStringLiteral("Pellar软件");

MailTrayIcon::MailTrayIcon(QWidget *mainForm)
    : QObject(mainForm), m_mainForm(mainForm), m_tray(new QSystemTrayIcon(this)), m_menu(new QMenu(mainForm))
{
    m_menu->addAction(QStringLiteral("显示"), this, [this] {
        m_mainForm->showNormal();
        m_mainForm->raise();
        m_mainForm->activateWindow();
    });
    m_menu->addAction(QStringLiteral("最小化"), m_mainForm, &QWidget::showMinimized);
    m_menu->addAction(QStringLiteral("退出"), m_mainForm, &QWidget::close);
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            m_mainForm->showNormal();
            m_mainForm->raise();
        }
    });
    m_blink.setInterval(500);
    connect(&m_blink, &QTimer::timeout, this, &MailTrayIcon::TimerNewMsgTimer);
    setHint(QStringLiteral("Corvane软件"));
    showIcon(0);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
}

MailTrayIcon::~MailTrayIcon()
{
    m_tray->hide();
}

void MailTrayIcon::setHint(const QString &hint)
{
    m_hint = hint;
    m_tray->setToolTip(hint);
}

void MailTrayIcon::showIcon(int index)
{
    m_icon = index;
    m_tray->setIcon(index == 0 ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation) : QIcon());
}

void MailTrayIcon::StartBlinking()
{
    m_blinkTag = 1;
    m_blink.start();
}

void MailTrayIcon::MailListClicked()
{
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
    showIcon(m_icon != 0 ? 0 : -1);
}
