/*
 * Checks ParseRecipients, which reads a typed recipient line into a list of addresses, resolves
 * contact names and groups through the address book, and returns the entries it could not use.
 * Each case starts the list with a stale entry, so an equal result shows the list was replaced
 * rather than appended to. The second test also compares where mail::SplitRecipients breaks
 * entries. It then builds a message with TPostMail and parses its To header back, to confirm that
 * a quoted name holding a comma survives as one mailbox.
 */
#include "mail/client/ParseRecipients.h"

#include <gtest/gtest.h>

#include "mail/engine/MailAddress.h"
#include "mail/engine/RecipientList.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TPostMail.h"

namespace {

void addContact(mail::TAddrList &book, const QString &name, const QString &email, const QString &group = {})
{
    // A record is FieldCount strings indexed by the TAddrList field constants; fields not set stay
    // empty.
    mail::AddrRecord record(mail::TAddrList::FieldCount);
    record[mail::TAddrList::Name] = name;
    record[mail::TAddrList::Email] = email;
    record[mail::TAddrList::Group] = group;
    book.AddRecord(record);
}

} // namespace

TEST(ParseRecipientsTest, NamesGroupsAndAddressesGiveEachAddressOnceAndTheRestIsNamed)
{
    mail::TAddrList book;
    addContact(book, "张三", "z@x.com");
    addContact(book, "m1", "m1@x.com", "客户组");
    addContact(book, "m2", "m2@x.com", "客户组");
    // This group mixes an invalid address with a valid one, so naming the group yields the good
    // address and names the bad contact as "name <address>".
    addContact(book, "坏", "bad address", "旧组");
    addContact(book, "好", "ok@x.com", "旧组");
    // One contact holds two addresses joined by the enumeration comma; naming the contact yields
    // both.
    addContact(book, "多址", "a1@x.com、a2@x.com");
    struct Case
    {
        const char16_t *text;
        QStringList expected;
        QStringList invalid; // the entries named to the operator
    } cases[] = {
        {u"张三;a@b.com，客户组", {"z@x.com", "a@b.com", "m1@x.com", "m2@x.com"}, {}},
        {u" a@b.com, A@B.com ,z@x.com;张三 ", {"a@b.com", "z@x.com"}, {}},
        {u"a@b.com\r\nc@d.com\u0007", {"a@b.com", "c@d.com"}, {}},
        {u"., ;;，；", {}, {}},
        // The full-width semicolon and the enumeration comma separate as the
        // full-width comma does; inside quotes none of them does.
        {u"p@q.r；s@t.u, \"Li; Ming\" <lm@example.com>, <angle@example.com>",
         {"p@q.r", "s@t.u", "\"Li; Ming\" <lm@example.com>", "angle@example.com"}, {}},
        {u"p@q.r；s@t.u、\"Li；Ming\" <lm@example.com>，angle@example.com",
         {"p@q.r", "s@t.u", "\"Li；Ming\" <lm@example.com>", "angle@example.com"}, {}},
        {u"多址、\"王、五\" <w@x.com>", {"a1@x.com", "a2@x.com", "\"王、五\" <w@x.com>"}, {}},
        // An address in a display name outside quotes is refused, not
        // swallowed; quoted it is a name.
        {u"a@b.com, s@t.u \"Li；Ming\" <lm@example.com>; 李 s@t.u <lm@example.com>",
         {"a@b.com"},
         {"s@t.u \"Li；Ming\" <lm@example.com>", "李 s@t.u <lm@example.com>"}},
        {u"\"s@t.u\" <lm@example.com>", {"\"s@t.u\" <lm@example.com>"}, {}},
        {u"王五 <wang@example.com>, 李四<li@example.com>;\"赵 \\\"六\\\"\" <z@x.com>",
         {"王五 <wang@example.com>", "李四 <li@example.com>", "\"赵 \\\"六\\\"\" <z@x.com>"}, {}},
        {u"王五 <wang@example.com>; wang@example.com; 张三; \"张三\" <z@x.com>", {"王五 <wang@example.com>", "z@x.com"}, {}},
        // What is not one address and not known to the address book is named
        // as typed, while the rest is still read.
        {u"a@b.com, 王五 <not an address>, 无名", {"a@b.com"}, {"王五 <not an address>", "无名"}},
        {u"张@公司.cn; a@b@c.com; a b@c.com; a@-c.com; a@c..com; \"a\"@c.com",
         {},
         {"张@公司.cn", "a@b@c.com", "a b@c.com", "a@-c.com", "a@c..com", "\"a\"@c.com"}},
        {u".local, .客户组", {"m1@x.com", "m2@x.com"}, {".local"}},
        {u"旧组", {"ok@x.com"}, {"旧组 <bad address>"}},
        {u"", {}, {}},
    };
    for (const Case &c : cases) {
        // A failing case is reported with its input text.
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // No expected list holds this entry, so each call must clear the list first.
        QStringList list{"stale@x.com"};
        // The returned entries are compared in input order; a refused entry is returned as typed,
        // trimmed.
        EXPECT_EQ(ParseRecipients(QString::fromUtf16(c.text), list, book), c.invalid);
        EXPECT_EQ(list, c.expected);
    }
}

// Lists split at commas and semicolons outside quotes and angle brackets: a
// quoted name keeps its comma, and the entry the header gets from it reads
// back as the one mailbox it was.
TEST(ParseRecipientsTest, QuotedNamesAngleBracketsAndGroupsSplitWhereTheyShould)
{
    mail::TAddrList book;
    addContact(book, "m1", "m1@x.com", "客户组");
    struct Case
    {
        // entries is the plain split before any address-book lookup or validation; expected is the
        // list after ParseRecipients.
        const char16_t *text;
        QStringList entries;  // mail::SplitRecipients
        QStringList expected; // ParseRecipients
    } cases[] = {
        {u"\"Müller, Hans\" <mueller@example.de>",
         {"\"Müller, Hans\" <mueller@example.de>"},
         {"\"Müller, Hans\" <mueller@example.de>"}},
        {u"\"Doe; John\" <j@x.com>; a@b.com , \"x\\\"y, z\" <xyz@x.com>",
         {"\"Doe; John\" <j@x.com>", "a@b.com", "\"x\\\"y, z\" <xyz@x.com>"},
         {"\"Doe; John\" <j@x.com>", "a@b.com", "\"x\\\"y, z\" <xyz@x.com>"}},
        {u"Hans <h,ans@x.com>, b@x.com", {"Hans <h,ans@x.com>", "b@x.com"}, {"b@x.com"}},
        {u"Team: a@x.com, b@x.com; c@x.com", {"a@x.com", "b@x.com", "c@x.com"}, {"a@x.com", "b@x.com", "c@x.com"}},
        {u"undisclosed-recipients:;", {}, {}},
        {u"a@x.com\r\n\"b, c\" <bc@x.com>", {"a@x.com", "\"b, c\" <bc@x.com>"}, {"a@x.com", "\"b, c\" <bc@x.com>"}},
        {u"客户组, Müller <m@x.de>", {"客户组", "Müller <m@x.de>"}, {"m1@x.com", "Müller <m@x.de>"}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(mail::SplitRecipients(text), c.entries);
        QStringList list;
        // The returned entries are ignored here; only the resulting list is checked.
        ParseRecipients(text, list, book);
        EXPECT_EQ(list, c.expected);
    }

    // The header: one mailbox, its name whole.
    mail::TPostMail post;
    post.fromAddress = "sales@tarvo.cn";
    // post.to is filled directly from the typed line.
    ParseRecipients(u"\"Müller, Hans\" <mueller@example.de>, b@x.com"_qs, post.to, book);
    post.subject = "s";
    post.textBody = "b";
    ASSERT_TRUE(post.Build());
    const QByteArray source = post.source();
    // 6 skips the CRLF and "To: ", so value starts at the header's first character.
    const qsizetype to = source.indexOf("\r\nTo: ") + 6;
    QByteArray value;
    // Collects the header value across folded lines: a CRLF followed by a space or tab continues
    // it, any other CRLF ends it, and the line breaks themselves are left out.
    for (qsizetype at = to; at < source.size(); ++at) {
        if (source.mid(at, 2) == "\r\n" && source.mid(at + 2, 1) != " " && source.mid(at + 2, 1) != "\t")
            break;
        if (source[at] != '\r' && source[at] != '\n')
            value += source[at];
    }
    // The unfolded value must parse to exactly two mailboxes, the first keeping its comma inside
    // the name.
    const QList<mail::MailAddress> mailboxes = mail::MailAddress::parseList(value);
    ASSERT_EQ(mailboxes.size(), 2);
    EXPECT_EQ(mailboxes[0].name, QStringLiteral("Müller, Hans"));
    EXPECT_EQ(mailboxes[0].address, QStringLiteral("mueller@example.de"));
    EXPECT_EQ(mailboxes[1].address, QStringLiteral("b@x.com"));
}
