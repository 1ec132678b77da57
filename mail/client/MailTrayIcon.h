#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// The mail centre's tray icon: its hint, its menu ("显示", "最小化",
// "退出"), the minimised window kept in the tray alone, and the blinking
// that tells of new mail (every 500 ms until the mail list is clicked). The
// icon state is kept here as well, since a desktop without a tray shows
// nothing.
class MailTrayIcon : public QObject
{
    Q_OBJECT

public:
    // The hint that ends the blinking.
    static const QString QuietHint; // "Pellar软件"

    explicit MailTrayIcon(QWidget *mainForm);
    ~MailTrayIcon() override;

    [[nodiscard]] QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    // 0 the icon shown, -1 none (the blink's dark half).
    [[nodiscard]] int iconIndex() const { return m_icon; }
    [[nodiscard]] bool isBlinking() const { return m_blink.isActive(); }

    // New mail: blink from now on.
    void StartBlinking();
    // A click on the mail list while blinking: the quiet hint and the icon;
    // the blinking ends at the next tick.
    void MailListClicked();
    // One tick of the 500 ms timer.
    void TimerNewMsgTimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showIcon(int index);
    void restore();

    QWidget *m_mainForm;
    QSystemTrayIcon *m_tray;
    QMenu *m_menu;
    QTimer m_blink;
    int m_blinkTag = 0;
    QString m_hint;
    int m_icon = 0;
};
