/*
 * Maps the gateway's status codes to the texts users see, asks the gateway for one message's
 * status through GatewayCall, and adds send-log rows to SMS_SENDLOG. A log row stores both the
 * numeric code and its text as derived when the row is written.
 */
#include "app/messaging/SmsStatus.h"

#include <QDateTime>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/messaging/GatewayCall.h"
#include "platform/sms/SmsSdk.h"

// Codes 3, 4 and 5 share one text. Only -3 names the message id: -3 with id 42 gives the text
// followed by "42". Codes not listed here give an empty string.
QString SmsStatusText(int code, int messageId)
{
    switch (code) {
    case -3:
        return QStringLiteral("此短信不存在,短信id为:") + QString::number(messageId);
    case -2:
        return QStringLiteral("等数据返回时");
    case -1:
        return QStringLiteral("发送失败:接口未初始化");
    case 0:
        return QStringLiteral("提交成功");
    case 1:
        return QStringLiteral("含有过滤词，需要审核，现正审核中");
    case 2:
        return QStringLiteral(" 提交失败");
    case 3:
    case 4:
    case 5:
        return QStringLiteral("提交失败");
    case 6:
        return QStringLiteral("号码不支持");
    case 7:
        return QStringLiteral("含有过滤词，需要审核，审核不能通过");
    case 10:
        return QStringLiteral("发送成功");
    case 11:
        return QStringLiteral("发送失败");
    default:
        return {};
    }
}

// The code comes from Sms_Status, and the same messageId is used to build the text. Both
// out-pointers are written without a check, so neither may be null.
void GetSmsStatusText(int messageId, qint16 *code, QString *text)
{
    *code = GatewayCall([messageId] { return Sms_Status(messageId); });
    *text = SmsStatusText(*code, messageId);
}

void WriteSmsSendLog(const QDateTime &sendTime, const QString &text, const QString &number, int messageId,
                     qint16 code)
{
    // The status text is taken from code at write time. The message is cut to 255 characters and
    // the number to 32, and SENDNO is written as an empty literal.
    const QString status = SmsStatusText(code, messageId);
    appContext().dataModule()->RunSQL(
        QStringLiteral("insert into SMS_SENDLOG (OPID, SENDTIME, MSG, RECNO, SENDNO, STATUS, MSGID, STATUSID) "
                       "values (?,?,?,?,'',?,?,?)"),
        {appContext().logInfo().OpId, sendTime, text.left(255), number.left(32), status, messageId, int(code)});
}
