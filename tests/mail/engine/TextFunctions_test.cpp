/*
 * Checks the mail engine's text helpers with fixed inputs and expected outputs, on both byte and
 * UTF-16 text. The cases pin down edge behaviour: empty patterns, empty fields, length caps, both
 * slash styles in paths, and case-insensitive caption matches.
 */
#include "mail/engine/TextFunctions.h"

#include <gtest/gtest.h>

using namespace mail;

TEST(TextFunctions, ReplaceAll)
{
    // Matches do not overlap: aaaa holds two aa matches, not three.
    EXPECT_EQ(ReplaceAll(QByteArrayView("aaaa"), "aa", "b"), "bb");
    // Matching is case-sensitive.
    EXPECT_EQ(ReplaceAll(QByteArrayView("aAa"), "a", "x"), "xAx");
    // An empty pattern leaves the text unchanged instead of matching everywhere.
    EXPECT_EQ(ReplaceAll(QByteArrayView("abc"), "", "x"), "abc");
    EXPECT_EQ(ReplaceAll(u"cid:1 cid:1", u"cid:1", u"/tmp/p.gif"), u"/tmp/p.gif /tmp/p.gif");
    EXPECT_EQ(ReplaceAll(u"abc", u"", u"x"), u"abc");
}

TEST(TextFunctions, SplitToList)
{
    struct Case { const char *text, *sep; QList<QByteArray> items; };
    // A space separator collapses runs and drops outer spaces. A comma separator keeps an empty
    // field between two commas but drops the trailing one. An empty separator splits at line
    // breaks.
    const Case cases[] = {
        {"  Wed, 01  Dec 2004 ", " ", {"Wed,", "01", "Dec", "2004"}},
        {"a,,b,", ",", {"a", "", "b"}},
        {"a@b.c, d@e.f", ",", {"a@b.c", " d@e.f"}},
        {"", ",", {}},
        {"one\r\ntwo", "", {"one", "two"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitToList(QByteArrayView(c.text), QByteArrayView(c.sep)), c.items) << c.text;
    EXPECT_EQ(SplitToList(u" 张三  李四 ", u" "), (QStringList{u"张三"_qs, u"李四"_qs}));
}

TEST(TextFunctions, SmallTextHelpers)
{
    EXPECT_EQ(TextBeforeParen(u"收件箱(3)"), u"收件箱");
    EXPECT_EQ(TextBeforeParen(u"收件箱"), u"收件箱");

    QString name, value;
    EXPECT_FALSE(SplitNameValue(u"no equals", name, value));
    ASSERT_TRUE(SplitNameValue(u"a=b=c", name, value));
    EXPECT_EQ(name, u"a");
    EXPECT_EQ(value, u"b=c");
    // The 1200-character value is cut to 1000 characters.
    const QString longText = QStringLiteral("k=") + QString(1200, QChar(u'v'));
    ASSERT_TRUE(SplitNameValue(longText, name, value));
    EXPECT_EQ(value.size(), 1000);

    // Outer spaces go, and only the last comma is removed.
    EXPECT_EQ(StripTrailingComma(u" a,b,, "), u"a,b,");
    EXPECT_EQ(StripTrailingComma(u"a"), u"a");

    // An address needs text before its first @ and something after it; a second @ is allowed.
    const std::pair<const char16_t *, bool> emails[] = {
        {u"a@b", true}, {u"@b", false}, {u"a@", false}, {u"ab", false}, {u"a@b@", true}, {u"", false}};
    for (const auto &[text, ok] : emails)
        EXPECT_EQ(IsEmailAddress(text), ok) << QString::fromUtf16(text).toStdString();

    // The CRLF is dropped, not replaced, so the space after it remains.
    EXPECT_EQ(RemoveLineBreaks(u"主题\r\n 续"), u"主题 续");
    EXPECT_EQ(RemoveLineBreaks(QByteArrayView("a\nb\r")), "ab");
}

TEST(TextFunctions, IsValidFileName)
{
    const std::pair<const char16_t *, bool> cases[] = {
        {u"收件箱", true}, {u"my box", true}, {u"a.b", true}, {u"...", true},
        {u"", false},      {u"   ", false},   {u".", false},  {u" .. ", false},
        {u"a\\b", false},  {u"a/b", false},   {u"a:b", false}, {u"a*", false}, {u"a?", false},
        {u"a\"", false},   {u"<a", false},    {u"a>", false}, {u"a|b", false}, {u"a\tb", false},
        {u"a\nb", false},
    };
    for (const auto &[name, ok] : cases)
        EXPECT_EQ(IsValidFileName(name), ok) << QString::fromUtf16(name).toStdString();
}

TEST(TextFunctions, FileTitle)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"a.b.htm", u"a.b"}, {u".htm", u".htm"}, {u"name", u"name"},
        {u"C:\\Mail\\box\\12.eml", u"12"}, {u"/tmp/x/信.txt", u"信"}, {u"dir.d/file", u"file"},
    };
    for (const auto &[path, title] : cases)
        EXPECT_EQ(FileTitle(path), QString::fromUtf16(title));
}

TEST(TextFunctions, CaptionNames)
{
    const QStringList captions{u"收件箱(3)"_qs, u"Work"_qs};
    // HasChildNamed compares whole captions case-insensitively, so 收件箱(3) does not match.
    // HasChildBoxNamed drops the count in parentheses first but still needs the whole name.
    EXPECT_TRUE(HasChildNamed(captions, u"work"));
    EXPECT_FALSE(HasChildNamed(captions, u"收件箱"));
    EXPECT_TRUE(HasChildBoxNamed(captions, u"收件箱"));
    EXPECT_TRUE(HasChildBoxNamed(captions, u"WORK"));
    EXPECT_FALSE(HasChildBoxNamed(captions, u"Wor"));
}
