#pragma once

#include <QString>

// The text of a gateway status code for the message of messageId: what the
// send log, the status panel and the recipient list show. Codes the gateway
// does not give (8, 9, ...) have no text.
[[nodiscard]] QString SmsStatusText(int code, int messageId);

// Asks the gateway for the status of a message (Sms_Status) and its text.
void GetSmsStatusText(int messageId, qint16 *code, QString *text);

class QDateTime;

// Writes a send-log row of the logged-in operator for the message sent to
// number, with the gateway's status code of the message.
void WriteSmsSendLog(const QDateTime &sendTime, const QString &text, const QString &number, int messageId,
                     qint16 code);
