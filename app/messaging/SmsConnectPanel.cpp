/*
 * Builds a login panel for the SMS gateway and keeps its button in step with the gateway session.
 * connectClick either disconnects, or sets a direct connection and logs in with the typed corp id,
 * account and password converted to GBK; each library call runs through GatewayCall. A timer polls
 * SmsGateway every 500 ms, and followSession relabels the panel when the session changed
 * elsewhere, such as another panel connecting. m_busy keeps the poll out while a click is in
 * progress.
 */
#include "app/messaging/SmsConnectPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include "app/core/kit/AppError.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/core/kit/AppContext.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/messaging/GatewayCall.h"
#include "platform/sms/SmsGateway.h"
#include "platform/sms/SmsSdk.h"
#include "platform/win/Gbk.h"

namespace {

// The button caption doubles as the state: connectClick disconnects whenever the caption is not
// kConnect.
const QString kConnect = QStringLiteral("连接");
const QString kDisconnect = QStringLiteral("断开");
// Each answer of the gateway is awaited this long, in tenths of a second.
constexpr int kAnswerWait = 100;
// How often a panel looks whether the session is still there.
constexpr int kFollowMs = 500;

} // namespace

// The server is read once, here; the corp id and account start as 10000 and Admin.
SmsConnectPanel::SmsConnectPanel(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), edtCorpId(new QLineEdit(QStringLiteral("10000"), this)),
      edtAccount(new QLineEdit(QStringLiteral("Admin"), this)), edtPassword(new QLineEdit(this)),
      btnConnect(new QPushButton(kConnect, this)), lblResult(new QLabel(this)), m_server(SmsGatewayServer())
{
    edtPassword->setEchoMode(QLineEdit::Password);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("企业ID"), this), 0, 0);
    grid->addWidget(edtCorpId, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("帐号"), this), 1, 0);
    grid->addWidget(edtAccount, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("密码"), this), 2, 0);
    grid->addWidget(edtPassword, 2, 1);
    grid->addWidget(btnConnect, 3, 1);
    grid->addWidget(lblResult, 4, 0, 1, 2);
    CommandBoundary::connect(btnConnect, &QPushButton::clicked, this, [this] { connectClick(); });
    // Only a warning while typing; connectClick is what refuses a password that is too long.
    connect(edtPassword, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.trimmed().size() > MaxPassword)
            lblResult->setText(QStringLiteral("密码最多%1个字符").arg(MaxPassword));
    });
    auto *watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [this] { followSession(); });
    watch->start(kFollowMs);
    // Called at once so the panel shows an existing session without waiting for the first tick.
    followSession();
}

void SmsConnectPanel::showConnected(bool connected, const QString &text)
{
    m_connected = connected;
    btnConnect->setText(connected ? kDisconnect : kConnect);
    if (!text.isEmpty())
        lblResult->setText(text);
}

void SmsConnectPanel::followSession()
{
    // GatewayCall keeps handling events, so ticks arrive during a click; skipping them keeps the
    // poll from overwriting the connecting text.
    if (m_busy)
        return;
    const bool live = sms::SmsGateway::instance().isConnected();
    if (live == m_connected)
        return;
    showConnected(live, live ? ConnectResultText(0) : QStringLiteral("与短信服务器的连接已断开"));
}

QString SmsConnectPanel::SmsGatewayServer()
{
    const QString server = qEnvironmentVariable("TARVO_SMS_GATEWAY").trimmed();
    return server.isEmpty() ? QStringLiteral("127.0.0.1:2775") : server;
}

// Any other code gives an empty text, and connectClick then keeps the label it had; for example,
// -5 leaves the previous text.
QString SmsConnectPanel::ConnectResultText(int result)
{
    switch (result) {
    case 0:
        return QStringLiteral("连接成功");
    case -1:
        return QStringLiteral("连接服务器失败");
    case -2:
        return QStringLiteral("连接服务器超时");
    case -3:
        return QStringLiteral("登录失败，帐号有误");
    case -4:
        return QStringLiteral("该账号在别处登录");
    default:
        return {};
    }
}

void SmsConnectPanel::connectClick()
{
    m_busy = true;
    // Resets m_busy on every way out, thrown errors included.
    const auto idle = qScopeGuard([this] { m_busy = false; });
    if (btnConnect->text() != kConnect) {
        GatewayCall([] { return Sms_DisConnect(); });
        showConnected(false, QStringLiteral("已经断开"));
        return;
    }
    // A direct connection: the proxy address is never contacted.
    GatewayCall([] { return Sms_Proxy(0, "192.168.0.1", 8080, nullptr, nullptr); });
    bool ok = false;
    const QString corpText = edtCorpId->text().trimmed();
    const int corpId = corpText.toInt(&ok);
    // Thrown after the proxy call has run but before connecting, for example for "10a".
    if (!ok)
        throw AppError(QStringLiteral("'%1' 不是有效的整数").arg(corpText));
    if (edtPassword->text().trimmed().size() > MaxPassword)
        throw AppError(QStringLiteral("密码最多%1个字符，短信服务器不接受更长的密码").arg(MaxPassword));
    const QByteArray server = win::Gbk::fromUnicode(m_server.trimmed());
    const QByteArray account = win::Gbk::fromUnicode(edtAccount->text().trimmed());
    const QByteArray password = win::Gbk::fromUnicode(edtPassword->text().trimmed());
    const auto *main = Tfrm_XD0001::current();
    // 0 when no main window exists.
    const uintptr_t window = main ? main->messageHandle() : 0;
    btnConnect->setEnabled(false);
    const QString before = lblResult->text();
    lblResult->setText(QStringLiteral("正在连接……"));
    // Captures by reference; GatewayCall waits for the call to end, so server, account and
    // password are still alive while it runs.
    const int result = GatewayCall([&] {
        return Sms_Connect(server.constData(), corpId, account.constData(), password.constData(), kAnswerWait,
                           window);
    });
    btnConnect->setEnabled(true);
    // A connect ends any session there was, also the other panel's.
    const QString text = ConnectResultText(result);
    showConnected(result == 0, text.isEmpty() ? before : text);
}
