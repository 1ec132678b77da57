#pragma once

#include <QGroupBox>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The gateway login of the login window and of the compose window: 企业ID,
// 帐号, 密码, the button "连接" (which reads "断开" while connected) and the
// result label. The gateway's address is a setting (SmsGatewayServer). The
// calls run on a worker, so a gateway that does not answer never freezes the
// window.
class SmsConnectPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit SmsConnectPanel(const QString &title, QWidget *parent = nullptr);

    // "host[:port]" of the SMS gateway: the environment variable
    // TARVO_SMS_GATEWAY, else "127.0.0.1:2775".
    [[nodiscard]] static QString SmsGatewayServer();
    // The label of a connect result; empty for a result that changes nothing.
    [[nodiscard]] static QString ConnectResultText(int result);
    // SMPP carries at most this many characters of a password.
    static constexpr int MaxPassword = 8;

    // The server the login uses (the setting unless set otherwise).
    void setServer(const QString &server) { m_server = server; }
    [[nodiscard]] const QString &server() const { return m_server; }

    // The button's action: connects when it reads "连接", else disconnects.
    // A corporate id that is not a number stops with an AppError.
    void connectClick();
    // Brings the button and the label in line with the session.
    void followSession();

    QLineEdit *edtCorpId;
    QLineEdit *edtAccount;
    QLineEdit *edtPassword;
    QPushButton *btnConnect;
    QLabel *lblResult;

private:
    void showConnected(bool connected, const QString &text);

    QString m_server;
    bool m_connected = false; // what the panel shows
    bool m_busy = false;      // a call of this panel is under way
};
