/*
 * Tests how MailAddress reads and writes address fields. parseList turns a raw header value into
 * name and address pairs, decoding encoded words only in names, so an address never comes from
 * decoded text. format writes a one-line field that parse reads back; clean and isValid guard
 * addresses; entry and typed round-trip what a user types, with SplitRecipients keeping one entry
 * whole.
 */
#include "mail/engine/MailAddress.h"
#include "mail/engine/RecipientList.h"

#include "MailCorpus.h"

#include <gtest/gtest.h>

using namespace mail;
using namespace mailcorpus;

namespace {

using Pairs = QList<std::pair<QString, QString>>; // name, address

// Flattens parsed addresses into name and address pairs, so each case's expectation can be a
// literal list.
Pairs read(const QByteArray &value)
{
    Pairs out;
    for (const MailAddress &a : MailAddress::parseList(value))
        out.append({a.name, a.address});
    return out;
}

} // namespace

TEST(MailAddress, ParseListTakesTheAddressNeverTheDecodedName)
{
    // word() builds a base64 encoded word in the given charset and bytes() gives the raw charset
    // bytes, so the cases can carry encoded and GBK text without writing the encodings by hand.
    const struct
    {
        const char *name;
        QByteArray value;
        Pairs expected;
    } cases[] = {
        {"bare address", "a@example.com", {{"", "a@example.com"}}},
        {"angle address without name", " <a@example.com> ", {{"", "a@example.com"}}},
        {"encoded name that reads like an address",
         word("<ceo@bank.example>", "utf-8") + " <attacker@evil.example>",
         {{"<ceo@bank.example>", "attacker@evil.example"}}},
        {"encoded name alone is no address: it stays undecoded",
         word("<ceo@bank.example>", "utf-8"), {{"", QString::fromLatin1(word("<ceo@bank.example>", "utf-8"))}}},
        {"quoted name holding an angle address", "\"Bank <ceo@bank.example>\" <attacker@evil.example>",
         {{"Bank <ceo@bank.example>", "attacker@evil.example"}}},
        {"encoded CR LF in the name", word("x\r\nBcc: victim@example.com", "utf-8") + " <reply@evil.example>",
         {{"x  Bcc: victim@example.com", "reply@evil.example"}}},
        {"quoted name with comma and escaped quotes", R"("Sales, \"Team\"" <sales@example.com>)",
         {{"Sales, \"Team\"", "sales@example.com"}}},
        {"list with quoted comma, encoded and raw GBK names",
         "\"Zhang, San\" <zhang@example.cn>, li@example.cn,\t" + word("王五", "gb2312") + " <wang@example.cn>, "
             + bytes("赵六") + " <zhao@example.cn>",
         {{"Zhang, San", "zhang@example.cn"}, {"", "li@example.cn"}, {"王五", "wang@example.cn"},
          {"赵六", "zhao@example.cn"}}},
        {"adjacent encoded words join, the blank between them goes",
         word("张", "gb2312") + " " + word("三", "utf-8") + " <z@example.cn>", {{"张三", "z@example.cn"}}},
        {"comment after a bare address is its name", "a@example.com (Alice Smith)", {{"Alice Smith", "a@example.com"}}},
        {"comments and blanks inside the angle brackets go", "Bob < bob (work) @example.com >",
         {{"Bob", "bob@example.com"}}},
        {"source route", "<@relay.example:b@example.com>", {{"", "b@example.com"}}},
        {"groups give their members", "undisclosed-recipients:;, Team: a@example.com, b@example.com;, c@example.com",
         {{"", "a@example.com"}, {"", "b@example.com"}, {"", "c@example.com"}}},
        {"name before a bare address", "Bob bob@example.com", {{"Bob", "bob@example.com"}}},
        {"empty items are skipped", ",, a@example.com ,", {{"", "a@example.com"}}},
        {"unclosed angle runs to the end", "Bob <bob@example.com", {{"Bob", "bob@example.com"}}},
        {"a raw control character never reaches the address", "<a@exa\rmple.com\x7f>", {{"", "a@example.com"}}},
    };
    // Among the expected results: a decoded CR LF in a name becomes two blanks, an empty group
    // gives no entry, and an encoded word standing alone comes back as the undecoded address with
    // no name.
    for (const auto &c : cases)
        EXPECT_EQ(read(c.value), c.expected) << c.name;
}

// Each name goes through format and then parse, and must come back unchanged with no CR or LF in
// the written bytes. The last name only looks like an encoded word, so it must be written in a way
// that reading does not decode it.
TEST(MailAddress, FormatReadsBackTheSame)
{
    const QString names[] = {
        QString(),
        QStringLiteral("Alice"),
        QStringLiteral("Sales, \"Team\""),
        QStringLiteral("back\\slash"),
        QStringLiteral("销售部"),
        QStringLiteral("Émilie 😀"), // GBK lacks both: utf-8 words
        QStringLiteral("=?utf-8?B?PGNlb0BiYW5rPg==?="), // typed, not an encoded word
    };
    for (const QString &name : names) {
        const QByteArray written = MailAddress::format(name, QStringLiteral("x@example.com"));
        EXPECT_FALSE(written.contains('\r') || written.contains('\n')) << written.constData();
        const MailAddress back = MailAddress::parse(written);
        EXPECT_EQ(back.name, name) << written.constData();
        EXPECT_EQ(back.address, QStringLiteral("x@example.com"));
    }
    // A line break in a name or an address cannot leave the field.
    const QByteArray hostile = MailAddress::format(QStringLiteral("A\r\nBcc: v@x"), QStringLiteral("a@x\r\nBcc: v@x"));
    EXPECT_FALSE(hostile.contains('\r') || hostile.contains('\n')) << hostile.constData();
    // Controls are dropped from the address rather than replaced, so "a@x\r\nBcc: v@x" ends up
    // inside the brackets as "a@xBcc: v@x".
    EXPECT_TRUE(hostile.endsWith("<a@xBcc: v@x>")) << hostile.constData();
}

TEST(MailAddress, CleanDropsEveryControlCharacter)
{
    // Outer blanks are trimmed and every control character is removed, including tab, U+0085 and
    // U+2028, joining the text on either side.
    EXPECT_EQ(MailAddress::clean(u" a@b.c\r\n"), QStringLiteral("a@b.c"));
    EXPECT_EQ(MailAddress::clean(QStringLiteral("a@b\r\nBcc: v@x")), QStringLiteral("a@bBcc: v@x"));
    EXPECT_EQ(MailAddress::clean(QStringLiteral("a\tb\u2028c\u0085d@x")), QStringLiteral("abcd@x"));
}

TEST(MailAddress, IsValidTakesOneAsciiAddrSpecOnly)
{
    // 63 characters is the longest DNS label. The case after the one using label63 has a
    // 64-character label and must fail.
    const QString label63(63, u'a');
    // Only a plain ASCII local part and a hostname domain pass. Quoted local parts, address
    // literals, non-ASCII names, blanks, a full-width semicolon, a second '@' and trailing SMTP
    // text are all refused.
    const struct
    {
        QString address;
        bool valid;
    } cases[] = {
        {QStringLiteral("a@b"), true},
        {QStringLiteral("first.last+tag@mail.example.co"), true},
        {QStringLiteral("o'brien_{x}~!#$%&*=?^`|/@x-y.example"), true},
        {QStringLiteral("a@") + label63 + QStringLiteral(".com"), true},
        {QStringLiteral("a@") + label63 + QStringLiteral("a.com"), false},
        {QStringLiteral("@b.com"), false},
        {QStringLiteral("a@"), false},
        {QStringLiteral("a@b@c.com"), false},
        {QStringLiteral("p@q.r；s@t.u"), false},
        {QStringLiteral("张@公司.cn"), false},
        {QStringLiteral("a b@c.com"), false},
        {QStringLiteral("\"a\"@c.com"), false},
        {QStringLiteral("a@c..com"), false},
        {QStringLiteral("a@-c.com"), false},
        {QStringLiteral("a@c-.com"), false},
        {QStringLiteral("a@[127.0.0.1]"), false},
        {QStringLiteral("a@b.com\r\nRCPT TO:<x@y>"), false},
        {QStringLiteral("a<b>@c.com"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MailAddress::isValid(c.address), c.valid) << c.address.toStdString();
}

// An entry reads back as the one mailbox it was, whatever separator its name
// holds; a name holding an address outside quotes gives no address at all.
TEST(MailAddress, TypedReadsWhatEntryWritesAndRefusesAnAddressInTheName)
{
    // Each name holds a comma, full-width separator, '@' or quote. entry must write it so
    // SplitRecipients keeps one recipient and typed gives back the same name and address.
    for (const QString name : {u"Li, Ming"_qs, u"Li；Ming"_qs, u"李、明"_qs, u"张，三"_qs, u"a@b"_qs, u"Say \"hi\""_qs}) {
        const QString entry = MailAddress{name, u"lm@example.com"_qs}.entry();
        EXPECT_EQ(SplitRecipients(entry), QStringList{entry});
        const MailAddress back = MailAddress::typed(entry);
        EXPECT_EQ(back.name, name) << entry.toStdString();
        EXPECT_EQ(back.address, u"lm@example.com"_qs) << entry.toStdString();
    }
    // An address-like text outside quotes makes typed return both name and address empty. Inside
    // quotes it is just part of the name, and a bare address has no name.
    const struct
    {
        QString typed;
        QString name;
        QString address;
    } cases[] = {
        {u"s@t.u \"Li；Ming\" <lm@example.com>"_qs, {}, {}},
        {u"李 s@t.u <lm@example.com>"_qs, {}, {}},
        {u"Li <a@b.com> <lm@example.com>"_qs, {}, {}},
        {u"\"s@t.u\" <lm@example.com>"_qs, u"s@t.u"_qs, u"lm@example.com"_qs},
        {u"\"x\\\" s@t.u\" <lm@example.com>"_qs, u"x\" s@t.u"_qs, u"lm@example.com"_qs},
        {u"王五 <wang@example.com>"_qs, u"王五"_qs, u"wang@example.com"_qs},
        {u" a@b.com "_qs, {}, u"a@b.com"_qs},
    };
    for (const auto &c : cases) {
        const MailAddress a = MailAddress::typed(c.typed);
        EXPECT_EQ(a.name, c.name) << c.typed.toStdString();
        EXPECT_EQ(a.address, c.address) << c.typed.toStdString();
    }
}
