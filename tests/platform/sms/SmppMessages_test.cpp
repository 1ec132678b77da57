// What the gateway tests cannot reach with Net::SMPP: times west of UTC,
// receipts that tell their outcome only in TLVs, the codings of received text.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "platform/sms/SmppMessages.h"

using namespace sms;

TEST(SmppMessages, AbsoluteTimeCarriesTheOffsetInQuarterHours)
{
    // Absolute times are YYMMDDhhmmss, a tenths digit, two digits of quarter hours from UTC and a
    // sign; UTC+8 is 28800 / 900 = 32 quarters, giving 032+.
    const QDate day(2027, 3, 4);
    const QTime time(5, 6, 7);
    EXPECT_EQ(absoluteTime(QDateTime(day, time, QTimeZone(8 * 3600))), "270304050607032+");
    // Three and a half hours west is 12600 / 900 = 14 quarters with a minus sign; a zero offset is
    // written 000+.
    EXPECT_EQ(absoluteTime(QDateTime(day, time, QTimeZone(-(3 * 3600 + 30 * 60)))), "270304050607014-");
    EXPECT_EQ(absoluteTime(QDateTime(day, time, QTimeZone(0))), "270304050607000+");
}

TEST(SmppMessages, ReceiptWithTlvsOnly)
{
    SmppPdu pdu(smpp::DeliverSm, 9);
    // The mandatory deliver_sm fields in SMPP order: empty service type, source TON and NPI,
    // source address, then destination TON, NPI and address.
    pdu.appendCString({}, 6).appendByte(1).appendByte(1).appendCString("8613800000001", 21);
    pdu.appendByte(0).appendByte(0).appendCString("1065", 21);
    // esm_class 0x04 marks a delivery receipt; the two empty C-strings are the schedule and
    // validity times.
    pdu.appendByte(0x04).appendByte(0).appendByte(0).appendCString({}, 17).appendCString({}, 17);
    // Registered delivery, replace flag, data coding, default message id and a zero sm_length, so
    // the short message is empty and the outcome lives only in the TLVs.
    pdu.appendByte(0).appendByte(0).appendByte(0).appendByte(0).appendByte(0);
    // The receipted id carries its terminating zero, which the parser must drop.
    pdu.appendTlv(smpp::TagReceiptedMessageId, QByteArray("A7\0", 3));
    pdu.appendTlv(smpp::TagMessageState, QByteArray(1, char(smpp::MessageState::Expired)));

    // Encoding then decoding runs the parser on a PDU as it would come off the wire.
    const auto delivery = parseDelivery(*SmppPdu::decode(pdu.encode()));
    ASSERT_TRUE(delivery);
    EXPECT_TRUE(delivery->isReceipt);
    EXPECT_EQ(delivery->receiptedId, "A7");
    EXPECT_EQ(delivery->state, smpp::MessageState::Expired);
}

TEST(SmppMessages, BrokenBodiesAreRefusedNotOverrun)
{
    SmppPdu pdu(smpp::DeliverSm, 1);
    // The source address runs to the end of the body without its zero, which parseDelivery must
    // refuse rather than read past.
    pdu.appendCString({}, 6).appendByte(1).appendByte(1).appendOctets("13800000001"); // no terminating zero
    EXPECT_FALSE(parseDelivery(pdu));
    // Fifteen octets are fewer than the sixteen of an SMPP header.
    EXPECT_FALSE(SmppPdu::decode(QByteArray(15, '\0')));
    EXPECT_EQ(decodeText(8, QByteArray("\x4f\x60\x59", 3)), QStringLiteral("你")) << "an odd octet is dropped";
}

TEST(SmppMessages, TextsOfEachCodingKeepEverySign)
{
    struct Case { const char *name; quint8 coding; QByteArray octets; QString text; };
    const Case cases[] = {
        {"default alphabet: @ is 0x00, £ 0x01, € by the escape",
         0, QByteArray("x\x00y.com \x1b\x65" "5 \x01" "3 \x1b\x3c\x1b\x3e", 19), QStringLiteral("x@y.com €5 £3 []")},
        {"default alphabet: an unknown escape reads as a space", 0, QByteArray("a\x1b\x41", 3), QStringLiteral("a A")},
        {"Latin-1", 3, QByteArray("caf\xe9 \xa3" "1", 7), QStringLiteral("café £1")},
        {"UCS-2", 8, QByteArray("\x4f\x60\x59\x7d", 4), QStringLiteral("你好")},
        {"a zero octet never ends the text", 3, QByteArray("a\x00" "b", 3), QStringLiteral("ab")},
    };
    // Each case names itself in the failure output; coding 0 is the default alphabet, 3 Latin-1
    // and 8 UCS-2.
    for (const Case &c : cases)
        EXPECT_EQ(decodeText(c.coding, c.octets), c.text) << c.name;
}

TEST(SmppMessages, AnOptionalParameterRunningPastTheEndBreaksTheDelivery)
{
    // Builds a deliver_sm with an empty short message and the given bytes as its tail of optional
    // parameters.
    const auto delivery = [](const QByteArray &tail) {
        SmppPdu pdu(smpp::DeliverSm, 3);
        pdu.appendCString({}, 6).appendByte(1).appendByte(1).appendCString("13800000001", 21);
        pdu.appendByte(0).appendByte(0).appendCString("1065", 21);
        pdu.appendByte(0).appendByte(0).appendByte(0).appendCString({}, 17).appendCString({}, 17);
        pdu.appendByte(0).appendByte(0).appendByte(0).appendByte(0).appendByte(0); // no short_message
        pdu.appendOctets(tail);
        return parseDelivery(*SmppPdu::decode(pdu.encode()));
    };
    // Tag 0x0424 with length 2 and two octets is complete; a length of 0x32 claims 50 octets, and
    // two octets alone are only half of the four-octet tag and length header.
    EXPECT_TRUE(delivery(QByteArray("\x04\x24\x00\x02hi", 6)));
    EXPECT_FALSE(delivery(QByteArray("\x04\x24\x00\x32hi", 6))) << "50 octets announced, 2 there";
    EXPECT_FALSE(delivery(QByteArray("\x04\x24", 2))) << "half a parameter header";
}
