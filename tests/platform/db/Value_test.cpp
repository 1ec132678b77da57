/*
 * Tests db::Value when it holds a date-time: it is built from a QDateTime or from a date and a
 * time, and read back as date, time, QDateTime, QVariant and text. The tests also cover conversion
 * to the Timestamp and Date field types and the three-way compare. A leap day and a time with
 * milliseconds make a lost day or lost milliseconds show.
 */
#include "platform/db/Value.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

const QDate LeapDay(2024, 2, 29);
// The 125 ms let equality tell values 1 ms apart, while the text form keeps whole seconds only.
const QTime Late(23, 59, 58, 125);

} // namespace

TEST(ValueDateTime, KeepsTheDateAndTimeOfDayAndGivesBackLocalTime)
{
    const Value v(QDateTime(LeapDay, Late));
    EXPECT_EQ(v.type(), Value::Type::DateTime);
    EXPECT_EQ(v.toDate(), LeapDay);
    EXPECT_EQ(v.toTime(), Late);
    EXPECT_EQ(v.toDateTime(), QDateTime(LeapDay, Late));
    EXPECT_EQ(v.toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(v.toVariant(), QVariant(QDateTime(LeapDay, Late)));
    // The 125 ms are left out of the text, although equality on the next lines still tells a 1 ms
    // difference.
    EXPECT_EQ(v.toString(), "2024-02-29 23:59:58");
    EXPECT_TRUE(v == Value(LeapDay, Late));
    EXPECT_FALSE(v == Value(LeapDay, Late.addMSecs(1)));
    // A timestamp column has no zone: a date-time given in UTC keeps its
    // wall-clock reading, as it is bound.
    EXPECT_EQ(Value(QDateTime(LeapDay, Late, Qt::UTC)).toDateTime(), QDateTime(LeapDay, Late));
    // An invalid QDateTime gives empty text and an invalid date-time back.
    EXPECT_EQ(Value(QDateTime()).toString(), "");
    EXPECT_FALSE(Value(QDateTime()).toDateTime().isValid());
}

TEST(ValueDateTime, ConvertsAndOrdersByDateThenTimeOfDay)
{
    EXPECT_TRUE(Value("2024-02-29 23:59:58.125").convertedTo(FieldType::Timestamp) == Value(LeapDay, Late));
    // A date alone converts to a timestamp at midnight, 00:00.
    EXPECT_TRUE(Value(LeapDay).convertedTo(FieldType::Timestamp) == Value(LeapDay, QTime(0, 0)));
    EXPECT_TRUE(Value(LeapDay, Late).convertedTo(FieldType::Timestamp) == Value(LeapDay, Late));
    EXPECT_TRUE(Value(LeapDay, Late).convertedTo(FieldType::Date) == Value(LeapDay));

    // Each case gives the expected sign of compare(a, b), and the loop also checks that the
    // swapped pair gives the opposite sign; a bare date orders like its midnight, equal to 00:00
    // and below 00:00:00.001.
    const struct
    {
        Value a, b;
        int order;
    } cases[] = {
        {Value(LeapDay), Value(LeapDay, QTime(0, 0)), 0},
        {Value(LeapDay), Value(LeapDay, QTime(0, 0, 0, 1)), -1},
        {Value(LeapDay.addDays(1)), Value(LeapDay, Late), 1},
        {Value(LeapDay, Late), Value(LeapDay, Late.addMSecs(1)), -1},
        {Value(QDate(2023, 12, 31), QTime(23, 0)), Value(QDate(2024, 1, 1), QTime(1, 0)), -1},
        {Value(LeapDay, Late), Value(LeapDay, Late), 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Value::compare(c.a, c.b), c.order) << c.a.toString().toStdString() << " / " << c.b.toString().toStdString();
        EXPECT_EQ(Value::compare(c.b, c.a), -c.order);
    }
    // A date-time compared with an empty Value has no order, so compare returns nullopt rather
    // than a number.
    EXPECT_EQ(Value::compare(Value(LeapDay, Late), Value()), std::nullopt);
}
