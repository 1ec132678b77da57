/*
 * A registered child window holding the gateway connect panel and a hidden button that fetches one
 * received message. Closing the window disconnects from the gateway.
 */
#include "app/messaging/Tfrm_loginsms.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/messaging/GatewayCall.h"
#include "app/messaging/SmsConnectPanel.h"
#include "platform/sms/SmsSdk.h"
#include "platform/win/Gbk.h"

TARVO_REGISTER_WINDOW(Tfrm_loginsms)

Tfrm_loginsms::Tfrm_loginsms(QWidget *, int)
    : GroupBox1(new SmsConnectPanel(QStringLiteral("连接设备"), this)),
      btnGet(new QPushButton(QStringLiteral("取接收到的短信"), this))
{
    setObjectName(QStringLiteral("frm_loginsms"));
    setWindowTitle(QStringLiteral("登录短信服务器"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(btnGet);
    // The button is laid out and then hidden at once, so its action runs only if something shows
    // it.
    btnGet->hide();
    CommandBoundary::connect(btnGet, &QPushButton::clicked, this, [this] { btnGetClick(); });
    resize(300, 220);
}

void Tfrm_loginsms::btnGetClick()
{
    // Zeroed fixed buffers for Sms_Get to fill. A negative result shows a failure and nothing
    // else. Otherwise each field is decoded from GBK, trimmed and shown in its own message box.
    char mobile[64] = {};
    char text[512] = {};
    char time[64] = {};
    if (GatewayCall([&] { return Sms_Get(mobile, text, time); }) < 0) {
        AppMessageBox(QStringLiteral("取短信失败"));
        return;
    }
    AppMessageBox(QStringLiteral("发送者号码:") + win::Gbk::toUnicode(mobile).trimmed());
    AppMessageBox(QStringLiteral("发送时间:") + win::Gbk::toUnicode(time).trimmed());
    AppMessageBox(QStringLiteral("发送内容:") + win::Gbk::toUnicode(text).trimmed());
}

void Tfrm_loginsms::closeEvent(QCloseEvent *event)
{
    // The disconnect result is ignored, so the window closes even when the gateway call fails.
    GatewayCall([] { return Sms_DisConnect(); });
    QWidget::closeEvent(event);
}
