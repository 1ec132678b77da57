#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

#include "platform/sms/SmppPdu.h"

// The bodies of the SMPP 3.4 operations the client sends and the ones it
// reads, built from and read into plain values.
namespace sms {

struct SubmitRequest
{
    QByteArray source;      // the sender's extension, sent as source_addr
    QByteArray destination; // the mobile number; a leading "+" makes it international
    QString text;
    QByteArray schedule;    // schedule_delivery_time in SMPP's absolute form, or empty
};

// One deliver_sm: a message from a mobile, or a delivery receipt.
struct Delivery
{
    QByteArray source;      // the sender's number
    QByteArray destination; // the number it was sent to (service number and extension)
    QString text;
    bool isReceipt = false;
    QByteArray receiptedId; // receipts: the message id given by submit_sm_resp
    std::optional<smpp::MessageState> state;
};

[[nodiscard]] SmppPdu bindTransceiverPdu(quint32 sequence, QByteArrayView systemId, QByteArrayView password,
                                         QByteArrayView systemType);
// UCS-2 text with a delivery receipt asked for; a text over 140 octets goes in
// message_payload, since short_message holds no more.
[[nodiscard]] SmppPdu submitPdu(quint32 sequence, const SubmitRequest &request);
[[nodiscard]] SmppPdu queryPdu(quint32 sequence, QByteArrayView messageId, QByteArrayView source);

// submit_sm_resp: the message id; nullopt for a broken body.
[[nodiscard]] std::optional<QByteArray> submittedMessageId(const SmppPdu &response);
// query_sm_resp: the message state; nullopt for a broken body.
[[nodiscard]] std::optional<smpp::MessageState> queriedState(const SmppPdu &response);
// vendor balance response: the count; nullopt for a broken body.
[[nodiscard]] std::optional<qint32> balanceCount(const SmppPdu &response);
// deliver_sm; nullopt for a broken body.
[[nodiscard]] std::optional<Delivery> parseDelivery(const SmppPdu &pdu);

// "YYMMDDhhmmsstnnp": the local time with its offset from UTC in quarter hours.
[[nodiscard]] QByteArray absoluteTime(const QDateTime &localTime);
// short_message or message_payload octets in their data_coding.
[[nodiscard]] QString decodeText(quint8 dataCoding, QByteArrayView octets);

} // namespace sms
