/*
 * Encodes and decodes SMPP PDUs. The append functions grow the body in field order, encode() puts
 * the 16-octet big-endian header in front, with a length that counts header and body, and decode()
 * accepts only a buffer whose length field equals its size. Reader walks a body with a single
 * position. Each read checks bounds first, and on a short body it sets the failed flag and returns
 * zero or empty, so a parser can read every field and test failed() once.
 */
#include "platform/sms/SmppPdu.h"

#include <QtEndian>

namespace sms {

SmppPdu &SmppPdu::appendByte(quint8 value)
{
    m_body.append(char(value));
    return *this;
}

SmppPdu &SmppPdu::appendInt(quint32 value)
{
    char raw[4];
    qToBigEndian(value, raw);
    m_body.append(raw, 4);
    return *this;
}

// Text stops at an embedded zero and is then cut to maxLength - 1 octets, so the added zero still
// fits: "12345" with maxLength 4 writes "123" and a zero.
SmppPdu &SmppPdu::appendCString(QByteArrayView text, int maxLength)
{
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text = text.first(zero);
    m_body.append(text.first(qMin<qsizetype>(text.size(), maxLength - 1)));
    m_body.append('\0');
    return *this;
}

SmppPdu &SmppPdu::appendOctets(QByteArrayView octets)
{
    m_body.append(octets);
    return *this;
}

SmppPdu &SmppPdu::appendTlv(quint16 tag, QByteArrayView value)
{
    char raw[4];
    qToBigEndian(tag, raw);
    qToBigEndian(quint16(value.size()), raw + 2);
    m_body.append(raw, 4);
    m_body.append(value);
    return *this;
}

QByteArray SmppPdu::encode() const
{
    QByteArray wire(HeaderSize, Qt::Uninitialized);
    qToBigEndian(quint32(HeaderSize + m_body.size()), wire.data());
    qToBigEndian(m_commandId, wire.data() + 4);
    qToBigEndian(m_status, wire.data() + 8);
    qToBigEndian(m_sequence, wire.data() + 12);
    return wire + m_body;
}

quint32 SmppPdu::announcedLength(QByteArrayView header)
{
    return header.size() < 4 ? 0 : qFromBigEndian<quint32>(header.data());
}

std::optional<SmppPdu> SmppPdu::decode(QByteArrayView wire)
{
    if (wire.size() < HeaderSize || announcedLength(wire) != quint32(wire.size()))
        return std::nullopt;
    SmppPdu pdu(qFromBigEndian<quint32>(wire.data() + 4), qFromBigEndian<quint32>(wire.data() + 12),
                qFromBigEndian<quint32>(wire.data() + 8));
    pdu.m_body = wire.sliced(HeaderSize).toByteArray();
    return pdu;
}

quint8 SmppPdu::Reader::byte()
{
    if (m_pos + 1 > m_data.size()) {
        m_failed = true;
        return 0;
    }
    return quint8(m_data[m_pos++]);
}

quint32 SmppPdu::Reader::integer()
{
    if (m_pos + 4 > m_data.size()) {
        m_failed = true;
        return 0;
    }
    const quint32 value = qFromBigEndian<quint32>(m_data.data() + m_pos);
    m_pos += 4;
    return value;
}

QByteArray SmppPdu::Reader::cString()
{
    // The search starts at the current position, so the zero that ended the previous string is not
    // found again. On failure the position moves to the end, so every later read fails too.
    const qsizetype zero = m_pos < m_data.size() ? m_data.indexOf('\0', m_pos) : -1;
    if (zero < 0) {
        m_failed = true;
        m_pos = m_data.size();
        return {};
    }
    QByteArray text = m_data.sliced(m_pos, zero - m_pos).toByteArray();
    m_pos = zero + 1;
    return text;
}

QByteArray SmppPdu::Reader::octets(int count)
{
    if (count < 0 || m_pos + count > m_data.size()) {
        m_failed = true;
        m_pos = m_data.size();
        return {};
    }
    QByteArray data = m_data.sliced(m_pos, count).toByteArray();
    m_pos += count;
    return data;
}

bool SmppPdu::Reader::tlv(quint16 *tag, QByteArray *value)
{
    // After an earlier failure no TLV is read, so a caller's loop ends with failed() still true. A
    // header that announces more value than remains also fails the reader.
    if (m_failed || m_pos + 4 > m_data.size())
        return false;
    const quint16 length = qFromBigEndian<quint16>(m_data.data() + m_pos + 2);
    if (m_pos + 4 + length > m_data.size()) {
        m_failed = true;
        return false;
    }
    *tag = qFromBigEndian<quint16>(m_data.data() + m_pos);
    *value = m_data.sliced(m_pos + 4, length).toByteArray();
    m_pos += 4 + length;
    return true;
}

} // namespace sms
