// What the gateway tests cannot reach with Net::SMPP: times west of UTC and
// receipts that tell their outcome only in TLVs.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "platform/sms/SmppMessages.h"

using namespace sms;

TEST(SmppMessages, AbsoluteTimeCarriesTheOffsetInQuarterHours)
{
    const QDate day(2027, 3, 4);
    const QTime time(5, 6, 7);
    EXPECT_EQ(absoluteTime(QDateTime(day, time, QTimeZone(8 * 3600))), "270304050607032+");
    EXPECT_EQ(absoluteTime(QDateTime(day, time, QTimeZone(-(3 * 3600 + 30 * 60)))), "270304050607014-");
    EXPECT_EQ(absoluteTime(QDateTime(day, time, QTimeZone(0))), "270304050607000+");
}

TEST(SmppMessages, ReceiptWithTlvsOnly)
{
    SmppPdu pdu(smpp::DeliverSm, 9);
    pdu.appendCString({}, 6).appendByte(1).appendByte(1).appendCString("8613800000001", 21);
    pdu.appendByte(0).appendByte(0).appendCString("1065", 21);
    pdu.appendByte(0x04).appendByte(0).appendByte(0).appendCString({}, 17).appendCString({}, 17);
    pdu.appendByte(0).appendByte(0).appendByte(0).appendByte(0).appendByte(0);
    pdu.appendTlv(smpp::TagReceiptedMessageId, QByteArray("A7\0", 3));
    pdu.appendTlv(smpp::TagMessageState, QByteArray(1, char(smpp::MessageState::Expired)));

    const auto delivery = parseDelivery(*SmppPdu::decode(pdu.encode()));
    ASSERT_TRUE(delivery);
    EXPECT_TRUE(delivery->isReceipt);
    EXPECT_EQ(delivery->receiptedId, "A7");
    EXPECT_EQ(delivery->state, smpp::MessageState::Expired);
}

TEST(SmppMessages, BrokenBodiesAreRefusedNotOverrun)
{
    SmppPdu pdu(smpp::DeliverSm, 1);
    pdu.appendCString({}, 6).appendByte(1).appendByte(1).appendOctets("13800000001"); // no terminating zero
    EXPECT_FALSE(parseDelivery(pdu));
    EXPECT_FALSE(SmppPdu::decode(QByteArray(15, '\0')));
    EXPECT_EQ(decodeText(8, QByteArray("\x4f\x60\x59", 3)), QStringLiteral("你")) << "an odd octet is dropped";
}
