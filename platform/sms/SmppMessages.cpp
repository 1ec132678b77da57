/*
 * Builds the bodies of the SMPP operations the client sends, and parses the responses and
 * deliver_sm PDUs it receives, using SmppPdu's append functions and its Reader. Outgoing text is
 * encoded as big-endian UCS-2. Incoming text goes through decodeText, which picks UCS-2, the GSM
 * default alphabet with its escape table, or Latin-1 by data_coding. A receipt's id and state come
 * first from optional parameters and only then from the receipt's text. Every parser returns
 * nullopt once its reader has failed, so callers never see a half-read body.
 */
#include "platform/sms/SmppMessages.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace sms {

namespace {

constexpr quint8 CodingDefault = 0x00;
constexpr quint8 CodingUcs2 = 0x08;
constexpr quint8 TonUnknown = 0, TonInternational = 1;
constexpr quint8 NpiUnknown = 0, NpiIsdn = 1;
// Field sizes include the terminating zero, so an address keeps at most 20 octets; short_message
// holds at most 140 octets.
constexpr int MaxAddress = 21;
constexpr int MaxShortMessage = 140;
// esm_class bits 2-5 give the message type; 0x04 is a delivery receipt.
constexpr quint8 EsmTypeMask = 0x3C;
// Only bits 2 to 5 are compared, so esm_class 0x44 also reads as a receipt, because bit 6 lies
// outside the mask.
constexpr quint8 EsmReceipt = 0x04;

// Each UTF-16 unit becomes two octets, high octet first, so "A" gives 0x00 0x41. A character
// outside the BMP becomes its two surrogate units, four octets.
QByteArray ucs2(const QString &text)
{
    QByteArray octets;
    octets.reserve(text.size() * 2);
    for (QChar c : text) {
        octets.append(char(c.unicode() >> 8));
        octets.append(char(c.unicode() & 0xFF));
    }
    return octets;
}

// The words of a receipt's "stat:" field, as SMSCs write them.
std::optional<smpp::MessageState> receiptState(QByteArrayView word)
{
    using smpp::MessageState;
    // Matching is case-insensitive but must cover the whole word, so "delivrd" maps to Delivered
    // while "DELIVERED" matches nothing and gives nullopt.
    static const struct { const char *word; MessageState state; } words[] = {
        {"ENROUTE", MessageState::Enroute}, {"DELIVRD", MessageState::Delivered},
        {"EXPIRED", MessageState::Expired}, {"DELETED", MessageState::Deleted},
        {"UNDELIV", MessageState::Undeliverable}, {"ACCEPTD", MessageState::Accepted},
        {"UNKNOWN", MessageState::Unknown}, {"REJECTD", MessageState::Rejected}};
    for (const auto &w : words)
        if (word.compare(QByteArrayView(w.word), Qt::CaseInsensitive) == 0)
            return w.state;
    return std::nullopt;
}

// Only the byte values 1 to 8 are accepted; 0, or 9 and above, give nullopt rather than an enum
// value outside its list.
std::optional<smpp::MessageState> stateFromByte(quint8 value)
{
    if (value < quint8(smpp::MessageState::Enroute) || value > quint8(smpp::MessageState::Rejected))
        return std::nullopt;
    return smpp::MessageState(value);
}

// The id and state written in a receipt's text: "id:IIII sub:001 ... stat:DELIVRD err:000 text:...".
void readReceiptText(QByteArrayView text, Delivery &delivery)
{
    // The "(?:^|\s)" prefix requires the key at the start or after whitespace, so "sub_id:5" is
    // not taken as the id. Both expressions are static and built once.
    static const QRegularExpression id(QStringLiteral("(?:^|\\s)id:(\\S+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression stat(QStringLiteral("(?:^|\\s)stat:(\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString latin = QString::fromLatin1(text);
    // Values already set from the receipted_message_id and message_state parameters win; the text
    // only fills what they left empty.
    if (delivery.receiptedId.isEmpty())
        if (const auto m = id.match(latin); m.hasMatch())
            delivery.receiptedId = m.captured(1).toLatin1();
    if (!delivery.state)
        if (const auto m = stat.match(latin); m.hasMatch())
            delivery.state = receiptState(m.captured(1).toLatin1());
}

// The GSM 03.38 default alphabet, one septet an octet as SMSCs send it
// unpacked in short_message.
constexpr char16_t kGsmDefault[128] = {
    u'@', u'£', u'$', u'¥', u'è', u'é', u'ù', u'ì', u'ò', u'Ç', u'\n', u'Ø', u'ø', u'\r', u'Å', u'å',
    u'Δ', u'_', u'Φ', u'Γ', u'Λ', u'Ω', u'Π', u'Ψ', u'Σ', u'Θ', u'Ξ', 0x1B, u'Æ', u'æ', u'ß', u'É',
    u' ', u'!', u'"', u'#', u'¤', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'¡', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'Ä', u'Ö', u'Ñ', u'Ü', u'§',
    u'¿', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'ä', u'ö', u'ñ', u'ü', u'à'};

// The extension table, reached through the escape septet 0x1B.
char16_t gsmExtension(quint8 septet)
{
    switch (septet) {
    case 0x0A: return u'\f';
    case 0x14: return u'^';
    case 0x28: return u'{';
    case 0x29: return u'}';
    case 0x2F: return u'\\';
    case 0x3C: return u'[';
    case 0x3D: return u'~';
    case 0x3E: return u']';
    case 0x40: return u'|';
    case 0x65: return u'€';
    default: return 0; // unknown: the escape reads as a space, the septet as itself
    }
}

// Each octet is masked to 7 bits before lookup. An escape followed by a known septet gives one
// character and uses both octets. Example: 0x1B 0x65 0x41 gives "€A", but 0x1B 0x41 gives " A",
// because the 0x41 is read again on the next turn.
QString decodeGsm(QByteArrayView octets)
{
    QString text;
    text.reserve(octets.size());
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const quint8 septet = quint8(octets[i]) & 0x7F;
        if (septet != 0x1B) {
            text.append(QChar(kGsmDefault[septet]));
            continue;
        }
        if (i + 1 == octets.size()) {
            text.append(QLatin1Char(' '));
            break;
        }
        const quint8 next = quint8(octets[i + 1]) & 0x7F;
        if (const char16_t c = gsmExtension(next)) {
            text.append(QChar(c));
            ++i;
        } else {
            text.append(QLatin1Char(' '));
        }
    }
    return text;
}

} // namespace

// Writes system_id, password and system_type cut to 15, 8 and 12 octets, then interface_version
// 0x34 (SMPP 3.4), an unknown TON and NPI, and an empty address_range.
SmppPdu bindTransceiverPdu(quint32 sequence, QByteArrayView systemId, QByteArrayView password,
                           QByteArrayView systemType)
{
    SmppPdu pdu(smpp::BindTransceiver, sequence);
    pdu.appendCString(systemId, 16).appendCString(password, 9).appendCString(systemType, 13);
    pdu.appendByte(0x34).appendByte(TonUnknown).appendByte(NpiUnknown).appendCString({}, 41);
    return pdu;
}

SmppPdu submitPdu(quint32 sequence, const SubmitRequest &request)
{
    // A leading "+" is stripped and becomes TON international, so "+4912345" goes out as "4912345"
    // with TON 1. Any other number goes with TON unknown; NPI is ISDN in both cases.
    QByteArray destination = request.destination;
    const bool international = destination.startsWith('+');
    if (international)
        destination.remove(0, 1);
    const QByteArray text = ucs2(request.text);
    // UCS-2 doubles the length. A 70-character text is 140 octets and still fits short_message; 71
    // characters (142 octets) go to message_payload, with sm_length 0.
    const bool inPayload = text.size() > MaxShortMessage;

    SmppPdu pdu(smpp::SubmitSm, sequence);
    pdu.appendCString({}, 6); // service_type: the gateway's default
    pdu.appendByte(TonUnknown).appendByte(NpiUnknown).appendCString(request.source, MaxAddress);
    pdu.appendByte(international ? TonInternational : TonUnknown).appendByte(NpiIsdn);
    pdu.appendCString(destination, MaxAddress);
    pdu.appendByte(0).appendByte(0).appendByte(0); // esm_class, protocol_id, priority_flag
    pdu.appendCString(request.schedule, 17).appendCString({}, 17);
    pdu.appendByte(1); // registered_delivery: a receipt on the final outcome
    pdu.appendByte(0).appendByte(CodingUcs2).appendByte(0);
    pdu.appendByte(quint8(inPayload ? 0 : text.size()));
    if (inPayload)
        pdu.appendTlv(smpp::TagMessagePayload, text);
    else
        pdu.appendOctets(text);
    return pdu;
}

SmppPdu queryPdu(quint32 sequence, QByteArrayView messageId, QByteArrayView source)
{
    SmppPdu pdu(smpp::QuerySm, sequence);
    pdu.appendCString(messageId, 65).appendByte(TonUnknown).appendByte(NpiUnknown);
    pdu.appendCString(source, MaxAddress);
    return pdu;
}

std::optional<QByteArray> submittedMessageId(const SmppPdu &response)
{
    SmppPdu::Reader reader(response);
    QByteArray id = reader.cString();
    if (reader.failed())
        return std::nullopt;
    return id;
}

// message_id and final_date are skipped, then message_state is read; a state byte outside 1 to 8
// also gives nullopt.
std::optional<smpp::MessageState> queriedState(const SmppPdu &response)
{
    SmppPdu::Reader reader(response);
    reader.cString(); // message_id
    reader.cString(); // final_date
    const quint8 state = reader.byte();
    if (reader.failed())
        return std::nullopt;
    return stateFromByte(state);
}

// The 4-octet big-endian integer is reinterpreted as signed, so 0xFFFFFFFF reads as -1.
std::optional<qint32> balanceCount(const SmppPdu &response)
{
    SmppPdu::Reader reader(response);
    const quint32 count = reader.integer();
    if (reader.failed())
        return std::nullopt;
    return qint32(count);
}

std::optional<Delivery> parseDelivery(const SmppPdu &pdu)
{
    SmppPdu::Reader reader(pdu);
    Delivery delivery;
    reader.cString(); // service_type
    reader.byte();
    reader.byte();
    delivery.source = reader.cString();
    reader.byte();
    reader.byte();
    delivery.destination = reader.cString();
    const quint8 esmClass = reader.byte();
    reader.byte();     // protocol_id
    reader.byte();     // priority_flag
    reader.cString();  // schedule_delivery_time
    reader.cString();  // validity_period
    reader.byte();     // registered_delivery
    reader.byte();     // replace_if_present_flag
    const quint8 coding = reader.byte();
    reader.byte();     // sm_default_msg_id
    QByteArray octets = reader.octets(reader.byte());
    if (reader.failed())
        return std::nullopt;

    quint16 tag;
    QByteArray value;
    // Optional parameters may come in any order. message_payload is used only while octets are
    // still empty, receipted_message_id is cut at its first zero, and a message_state that is not
    // exactly one octet is ignored.
    while (reader.tlv(&tag, &value)) {
        if (tag == smpp::TagMessagePayload && octets.isEmpty())
            octets = value;
        else if (tag == smpp::TagReceiptedMessageId)
            delivery.receiptedId = value.left(value.indexOf('\0') < 0 ? value.size() : value.indexOf('\0'));
        else if (tag == smpp::TagMessageState && value.size() == 1)
            delivery.state = stateFromByte(quint8(value[0]));
    }
    // An optional parameter that runs past the end, or stray octets after
    // the last one: the PDU is broken, not an empty message.
    if (reader.failed() || !reader.atEnd())
        return std::nullopt;
    // For a receipt, the octets are searched for id and stat instead of being decoded, so
    // delivery.text stays empty.
    delivery.isReceipt = (esmClass & EsmTypeMask) == EsmReceipt;
    if (delivery.isReceipt)
        readReceiptText(octets, delivery);
    else
        delivery.text = decodeText(coding, octets);
    return delivery;
}

// An offset of +05:30 is 330 minutes, or 22 quarters, so the string ends in "022+" after the
// seconds; -03:00 gives "012-". The tenths-of-a-second digit is always 0.
QByteArray absoluteTime(const QDateTime &localTime)
{
    const int offsetMinutes = localTime.offsetFromUtc() / 60;
    const int quarters = qAbs(offsetMinutes) / 15;
    return localTime.toString(QStringLiteral("yyMMddHHmmss")).toLatin1() + '0'
           + QByteArray::number(quarters).rightJustified(2, '0') + (offsetMinutes < 0 ? '-' : '+');
}

// UCS-2 is read in big-endian pairs and an odd trailing octet is dropped: 0x00 0x48 0x00 0x69 0x00
// gives "Hi".
QString decodeText(quint8 dataCoding, QByteArrayView octets)
{
    QString text;
    if (dataCoding == CodingUcs2) {
        text.reserve(octets.size() / 2);
        for (qsizetype i = 0; i + 1 < octets.size(); i += 2)
            text.append(QChar(char16_t((quint8(octets[i]) << 8) | quint8(octets[i + 1]))));
    } else if (dataCoding == CodingDefault) {
        text = decodeGsm(octets);
    } else {
        // Latin-1 (3), and IA5 (1) and codings this client does not know
        // read as Latin-1 so that every octet stays visible.
        text = QString::fromLatin1(octets);
    }
    // Text goes on as zero-terminated strings: a stray NUL would end it there.
    text.remove(QChar(u'\0'));
    return text;
}

} // namespace sms
