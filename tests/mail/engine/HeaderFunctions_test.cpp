/*
 * Tests the header-line helpers over lists of raw header lines. FindHeaderValue searches a range
 * of lines for a field name and joins its folded continuation lines. The other helpers tidy
 * parameter values, take text between delimiters, cut a listing at its lone dot line and count
 * bytes with line ends.
 */
#include "mail/engine/HeaderFunctions.h"

#include <gtest/gtest.h>

using namespace mail;

namespace {

const QList<QByteArray> kPart = {
    "X-Mailer-Content-Type: fake",
    "Content-Type: multipart/mixed;",
    "\tboundary=\"----=_NextPart_000\"",
    "Subject: =?gb2312?B?xOO6ww==?=",
    "  continued, with a comma: and a colon",
    "To: a@b.c",
    "",
    "body: not a header",
};

} // namespace

TEST(HeaderFunctions, FindHeaderValue)
{
    // first and last are inclusive indices clamped to the list, and first greater than last gives
    // empty. With atStart the name must begin the line; it is matched without case and after
    // trimming blanks from the name. The value is the rest of the line plus each continuation
    // line, joined with its leading blanks kept.
    struct Case { const char *name; qsizetype first, last; bool atStart; const char *value; };
    const Case cases[] = {
        {"Content-Type:", 1, 99, false, " multipart/mixed;\tboundary=\"----=_NextPart_000\""},
        {"boundary=", 0, 99, false, "\"----=_NextPart_000\""},
        {"content-type:", 0, 99, true, " multipart/mixed;\tboundary=\"----=_NextPart_000\""},
        {"content-type:", 0, 99, false, " fake"},  // anywhere in a line: the X- field first
        {"  SUBJECT:  ", 0, 99, true, " =?gb2312?B?xOO6ww==?=  continued, with a comma: and a colon"},
        {"To:", 0, 99, true, " a@b.c"},
        {"To:", 0, 4, true, ""},                    // outside the range
        {"body:", 0, 99, true, " not a header"},
        {"charset=", 0, 99, false, ""},
        {"Content-Type:", 5, 2, false, ""},
        {"Content-Type:", -3, 1, true, " multipart/mixed;"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindHeaderValue(kPart, c.first, c.last, c.name, c.atStart), QByteArray(c.value)) << c.name;
}

TEST(HeaderFunctions, AFoldedLineIsNeverAFieldOfItsOwn)
{
    const QList<QByteArray> lines = {"Subject: Invoice", " From: ceo@bank.example", "\tTo: boss@bank.example",
                                     "From: attacker@evil.example", "To: clerk@example.cn"};
    // Lines starting with a blank or tab belong to Subject, so the From and To inside them are not
    // fields; the later unindented ones are.
    EXPECT_EQ(FindHeaderValue(lines, 0, 4, "From:", true), " attacker@evil.example");
    EXPECT_EQ(FindHeaderValue(lines, 0, 4, "To:", true), " clerk@example.cn");
    EXPECT_EQ(FindHeaderValue(lines, 0, 4, "Subject:", true), " Invoice From: ceo@bank.example\tTo: boss@bank.example");
}

TEST(HeaderFunctions, FindHeaderValueCutsTheFirstLineAt1024Bytes)
{
    const QList<QByteArray> lines = {"Subject: " + QByteArray(3000, 'x'), " more"};
    const QByteArray v = FindHeaderValue(lines, 0, 1, "subject:", true);
    // The value on the first line is cut to 1024 bytes (the blank plus 1023 x's), while the
    // continuation line is appended in full.
    EXPECT_EQ(v, " " + QByteArray(1023, 'x') + " more");
}

TEST(HeaderFunctions, CleanParamValueAndTextBetween)
{
    // The value is trimmed, cut at the first ';' and stripped of its quotes, then trimmed again
    // inside them.
    EXPECT_EQ(CleanParamValue(" \"----=_Next\"; charset=x "), "----=_Next");
    EXPECT_EQ(CleanParamValue("  "), "");
    EXPECT_EQ(CleanParamValue("\" a b \""), "a b");

    struct Case { const char *text; char open, close; const char *out; };
    // TextBetween returns what lies between open and close, trimmed. A missing open means from the
    // start and a missing close means to the end, so " 3 (Normal)" gives "3"; close before open
    // gives empty.
    const Case cases[] = {
        {" Name <a@b.c> ", '<', '>', "a@b.c"},
        {"a@b.c", '<', '>', "a@b.c"},
        {"<a@b.c", '<', '>', "a@b.c"},
        {"a@b.c>", '<', '>', "a@b.c"},
        {"x> <y", '<', '>', ""},
        {" 3 (Normal)", ':', '(', "3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextBetween(c.text, c.open, c.close), QByteArray(c.out)) << c.text;
}

TEST(HeaderFunctions, CutAtDotLine)
{
    // CutAtDotLine drops the first line that is exactly "." and everything after it. A dot with
    // blanks, or a doubled dot, does not end the list.
    QList<QByteArray> lines{"a", ".", ""};
    CutAtDotLine(lines);
    EXPECT_EQ(lines, QList<QByteArray>{"a"});

    lines = {"a", " . ", "b", ".", "c"};
    CutAtDotLine(lines);
    EXPECT_EQ(lines, (QList<QByteArray>{"a", " . ", "b"}));

    lines = {"a", "..", "b"};
    CutAtDotLine(lines);
    EXPECT_EQ(lines, (QList<QByteArray>{"a", "..", "b"}));
}

TEST(HeaderFunctions, LinesByteSize)
{
    const QList<QByteArray> lines{"abc", "", "de"};
    // Each line counts its bytes plus 2 for CRLF: (3+2)+(0+2)+(2+2) = 11. The range is inclusive
    // and clamped, and empty when first is past last.
    EXPECT_EQ(LinesByteSize(lines, 0, 2), 5 + 2 + 4);
    EXPECT_EQ(LinesByteSize(lines, -5, 99), 11);
    EXPECT_EQ(LinesByteSize(lines, 1, 1), 2);
    EXPECT_EQ(LinesByteSize(lines, 2, 1), 0);
}
