#pragma once

#include <QWidget>

class QPushButton;
class SmsConnectPanel;

// The gateway login, a child window of the main window: connects with the
// main window as the one told of arriving messages, disconnects when closed.
class Tfrm_loginsms : public QWidget
{
    Q_OBJECT
public:
    Tfrm_loginsms(QWidget *owner, int id);

    // Takes one received message and shows its sender, time and text.
    void btnGetClick();

    SmsConnectPanel *GroupBox1;
    QPushButton *btnGet; // "取接收到的短信", hidden

protected:
    void closeEvent(QCloseEvent *event) override;
};
