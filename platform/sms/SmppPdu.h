#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace sms {

// The SMPP 3.4 command ids and command statuses the client speaks.
namespace smpp {
inline constexpr quint32 GenericNack = 0x80000000;
inline constexpr quint32 QuerySm = 0x00000003;
inline constexpr quint32 SubmitSm = 0x00000004;
inline constexpr quint32 DeliverSm = 0x00000005;
inline constexpr quint32 Unbind = 0x00000006;
inline constexpr quint32 BindTransceiver = 0x00000009;
inline constexpr quint32 EnquireLink = 0x00000015;
// SMPP leaves 0x00010200-0x000102FF to vendors: the number of messages the
// account may still send. Its response carries that number as a 4-octet
// integer; a gateway without the command answers generic_nack.
inline constexpr quint32 VendorBalance = 0x00010200;
inline constexpr quint32 ResponseBit = 0x80000000;

inline constexpr quint32 ROk = 0x00;
inline constexpr quint32 RInvCmdId = 0x03;
inline constexpr quint32 RAlyBnd = 0x05;
inline constexpr quint32 RInvDstAdr = 0x0B;
inline constexpr quint32 RInvMsgId = 0x0C;
inline constexpr quint32 RBindFail = 0x0D;
inline constexpr quint32 RInvPaswd = 0x0E;
inline constexpr quint32 RInvSysId = 0x0F;

// Optional parameter tags.
inline constexpr quint16 TagReceiptedMessageId = 0x001E;
inline constexpr quint16 TagMessagePayload = 0x0424;
inline constexpr quint16 TagMessageState = 0x0427;

// message_state of query_sm_resp and of delivery receipts.
enum class MessageState : quint8 {
    Enroute = 1, Delivered = 2, Expired = 3, Deleted = 4, Undeliverable = 5, Accepted = 6, Unknown = 7,
    Rejected = 8
};
} // namespace smpp

// One protocol data unit: the 16-octet header (length, command id, status,
// sequence number, all big-endian) and the body. Bodies are built with the
// append functions in field order and read back with a Reader; malformed
// input never reads past the body, it only sets the reader's failed flag.
class SmppPdu
{
public:
    static constexpr int HeaderSize = 16;
    // Longer PDUs are refused as a broken stream: a submit with a 64 KiB
    // payload is far above anything a gateway sends.
    static constexpr quint32 MaxSize = 70000;

    SmppPdu() = default;
    SmppPdu(quint32 commandId, quint32 sequence, quint32 status = 0) :
        m_commandId(commandId), m_status(status), m_sequence(sequence) {}

    [[nodiscard]] quint32 commandId() const { return m_commandId; }
    [[nodiscard]] quint32 status() const { return m_status; }
    [[nodiscard]] quint32 sequence() const { return m_sequence; }
    [[nodiscard]] const QByteArray &body() const { return m_body; }
    [[nodiscard]] bool isResponse() const { return (m_commandId & smpp::ResponseBit) != 0; }

    SmppPdu &appendByte(quint8 value);
    SmppPdu &appendInt(quint32 value);
    // A C-Octet String: the text up to maxLength - 1 octets, then a zero.
    SmppPdu &appendCString(QByteArrayView text, int maxLength);
    SmppPdu &appendOctets(QByteArrayView octets);
    SmppPdu &appendTlv(quint16 tag, QByteArrayView value);

    // The PDU on the wire.
    [[nodiscard]] QByteArray encode() const;
    // The command length announced by a header, or 0 when fewer than 4 octets are given.
    [[nodiscard]] static quint32 announcedLength(QByteArrayView header);
    // A whole PDU (header and body, as announced); nullopt when it is too short
    // or its length field disagrees.
    [[nodiscard]] static std::optional<SmppPdu> decode(QByteArrayView wire);

    // Reads the body field by field.
    class Reader
    {
    public:
        explicit Reader(const SmppPdu &pdu) : m_data(pdu.body()) {}
        quint8 byte();
        quint32 integer();
        // A C-Octet String up to its zero octet; without one the reader fails.
        QByteArray cString();
        QByteArray octets(int count);
        // Whether optional parameters follow.
        [[nodiscard]] bool atEnd() const { return m_pos >= m_data.size(); }
        // Reads one TLV; false at the end of the body or on a broken one.
        bool tlv(quint16 *tag, QByteArray *value);
        [[nodiscard]] bool failed() const { return m_failed; }

    private:
        QByteArrayView m_data;
        qsizetype m_pos = 0;
        bool m_failed = false;
    };

private:
    quint32 m_commandId = 0;
    quint32 m_status = 0;
    quint32 m_sequence = 0;
    QByteArray m_body;
};

} // namespace sms
