/*
 * Tests db::Decimal, a fixed-point number whose limits here are those of a signed 64-bit count of
 * units at a scale. It covers parsing and printing, rounding half away from zero, the scales of
 * sums, products and quotients, overflow reported as SQL code -802, comparison by value and
 * conversion from double. d() parses with fromString, which throws a DbError with -413 for text
 * that is not a number.
 */
#include "platform/db/Decimal.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using db::Decimal;

namespace {

Decimal d(const char *text) { return Decimal::fromString(QString::fromLatin1(text)); }

} // namespace

TEST(Decimal, TextRoundTripKeepsEveryDigit)
{
    // A places value of -1 prints the value with its own places; any other count rounds or pads to
    // it, as with 1.005 to 1.01 and 7 to 7.000.
    const struct { const char *in; int places; const char *out; } cases[] = {
        {"0", -1, "0"},
        {"-0.5", -1, "-0.5"},
        {"123456789012345678", -1, "123456789012345678"},
        {"-9.223372036854775807", -1, "-9.223372036854775807"},
        {"0.000001", -1, "0.000001"},
        {" +12.50 ", -1, "12.50"},
        {".5", 2, "0.50"},
        {"12.", 0, "12"},
        {"1.005", 2, "1.01"},   // half away from zero
        {"-1.005", 2, "-1.01"},
        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},
        {"2.4999", 0, "2"},
        {"7", 3, "7.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(d(c.in).toString(c.places), QString::fromLatin1(c.out)) << c.in << " @" << c.places;
}

TEST(Decimal, RejectsTextThatIsNotANumber)
{
    // Exponents, commas, lone signs and empty text are all refused; parse signals failure by
    // returning no value, while fromString throws.
    for (const char *bad : {"", "-", "1.2.3", "abc", "1e5", "12a", "1,5"}) {
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad))) << bad;
        try {
            d(bad);
            ADD_FAILURE() << bad;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.sqlCode(), -413) << bad;
        }
    }
}

TEST(Decimal, ArithmeticFollowsTheScaleRules)
{
    // A sum keeps the larger scale (2 and 3 give 3) and a product the sum of the scales (5), so no
    // digit is lost.
    EXPECT_EQ((d("1.10") + d("2.005")).toString(), "3.105");
    EXPECT_EQ((d("1.10") - d("2.005")).toString(), "-0.905");
    EXPECT_EQ((d("1.10") * d("2.005")).toString(), "2.20550");
    // Each quotient here carries six places more than its dividend: 10 gives 3.333333 and -10.00
    // gives eight places, rounded half away from zero as in 0.666667.
    EXPECT_EQ((d("10") / d("3")).toString(), "3.333333");
    EXPECT_EQ((d("-10.00") / d("3")).toString(), "-3.33333333");
    EXPECT_EQ((d("2") / d("3")).toString(), "0.666667");
    EXPECT_EQ(d("10").divided(d("4"), 0).toString(), "3"); // 2.5 rounds away from zero
    EXPECT_EQ(d("0.1") * d("0.2") + d("0.7"), d("0.72"));
    // A large quotient gives up places rather than failing.
    EXPECT_EQ((d("1000000000000") / d("1")).toString(), "1000000000000.000000");
    EXPECT_EQ((d("9000000000000000000") / d("1")).toString(), "9000000000000000000");
}

TEST(Decimal, OverflowIsNeverSilent)
{
    const Decimal big = d("9223372036854775807");
    const auto expectOverflow = [](auto f) {
        try {
            f();
            ADD_FAILURE() << "no overflow reported";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.sqlCode(), -802);
        }
    };
    expectOverflow([&] { (void)(big + Decimal(1)); });
    expectOverflow([&] { (void)(-big - Decimal(2)); });
    expectOverflow([&] { (void)(big * Decimal(2)); });
    // 92233720368547758.07 at three places would need 92233720368547758070 units, beyond the
    // 64-bit range.
    expectOverflow([&] { (void)d("92233720368547758.07").rounded(3); });
    // Division by zero reports the same -802.
    expectOverflow([&] { (void)(Decimal(1) / Decimal(0)); });
    // Text too large to hold is an overflow, not a parse error.
    expectOverflow([&] { (void)d("99999999999999999999"); });
}

// Products and sums are exact as far as a NUMERIC(18,s) column holds them,
// rounded once to the column's places; beyond that they are refused.
TEST(Decimal, ProductsAndSumsAreExactUpToTheColumnsRange)
{
    const char *overflow = nullptr;
    const struct {
        const char *what, *a, *b;
        char op;     // '*' a product, 'm' multiplied() to `places`, '+' a sum
        int places;
        const char *result; // nullptr: refused
    } cases[] = {
        {"100 x 100000 at 6 places each", "100.000000", "100000.000000", '*', 0, "10000000"},
        {"the same into an amount", "100.000000", "100000.000000", 'm', 4, "10000000.0000"},
        {"about 9.2 million", "9223372.036855", "1.000000", 'm', 4, "9223372.0369"},
        {"just above 9.2 million", "9223373.000000", "1.000000", '*', 0, "9223373"},
        {"10^12 as quantity x price", "1000000.000000", "1000000.000000", 'm', 4, "1000000000000.0000"},
        {"10^12 keeps its places", "1000000.123456", "1000000.000000", '*', 0, "1000000123456"},
        {"half away from zero, once", "0.000050", "1.000000", 'm', 4, "0.0001"},
        {"negative half", "-0.000050", "1.000000", 'm', 4, "-0.0001"},
        {"the largest NUMERIC(18,4)", "922337203685477.5807", "1", 'm', 4, "922337203685477.5807"},
        {"beyond the largest NUMERIC(18,4)", "922337203685477.5807", "1.0001", 'm', 4, overflow},
        {"a 13-digit quantity into NUMERIC(18,6)", "9999999999999", "1", 'm', 6, overflow},
        {"12 digits fit NUMERIC(18,6)", "999999999999", "1", 'm', 6, "999999999999.000000"},
        {"sum to the largest NUMERIC(18,4)", "922337203685477.5800", "0.0007", '+', 0, "922337203685477.5807"},
        {"sum beyond it", "922337203685477.5807", "0.0001", '+', 0, overflow},
        {"a product beyond any scale", "9223372036854775807", "2", '*', 0, overflow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // '*' may drop places to fit, so its result is compared by value only; 'm' rounds once
            // to the given places and must also print exactly.
            const Decimal r = c.op == '*' ? d(c.a) * d(c.b)
                              : c.op == '+' ? d(c.a) + d(c.b)
                                            : d(c.a).multiplied(d(c.b), c.places);
            ASSERT_TRUE(c.result) << "not refused: " << r.toString().toStdString();
            EXPECT_EQ(r, d(c.result)) << r.toString().toStdString();
            if (c.op == 'm')
                EXPECT_EQ(r.toString(), QString::fromLatin1(c.result));
        } catch (const db::DbError &e) {
            EXPECT_FALSE(c.result) << e.what();
            EXPECT_EQ(e.sqlCode(), -802);
        }
    }
    // The exact product keeps every place that fits.
    EXPECT_EQ((d("1.5") * d("0.000001")).toString(), "0.0000015");
    // 10^7 at 11 places is 10^18 units; 12 places would need 10^19, which does not fit.
    EXPECT_EQ((d("100000.000000") * d("100.000000")).scale(), 11);
}

TEST(Decimal, ComparesValuesNotRepresentations)
{
    EXPECT_EQ(d("1.50"), d("1.5"));
    EXPECT_LT(d("-0.01"), d("0"));
    EXPECT_GT(d("100"), d("99.999999"));
    // normalized drops trailing zeros; truncated cuts toward zero, so -3.99 gives -3, not -4.
    EXPECT_EQ(d("3.1400").normalized().toString(), "3.14");
    EXPECT_EQ(d("-3.99").truncated(0).toString(), "-3");
}

TEST(Decimal, FromDoubleTakesTheShortestExactText)
{
    // The shortest text that reads back as the same double is used, so 0.1 is exactly 0.1, and no
    // exponent appears even for 1e-7 or 1e15.
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(-1234.5678).toString(), "-1234.5678");
    EXPECT_EQ(Decimal::fromDouble(1e-7).toString(), "0.0000001");
    EXPECT_EQ(Decimal::fromDouble(1e15).toString(), "1000000000000000");
}
