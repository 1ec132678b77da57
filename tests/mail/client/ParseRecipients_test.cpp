#include "mail/client/ParseRecipients.h"

#include <gtest/gtest.h>

#include "mail/engine/TAddrList.h"

namespace {

void addContact(mail::TAddrList &book, const QString &name, const QString &email, const QString &group = {})
{
    mail::AddrRecord record(mail::TAddrList::FieldCount);
    record[mail::TAddrList::Name] = name;
    record[mail::TAddrList::Email] = email;
    record[mail::TAddrList::Group] = group;
    book.AddRecord(record);
}

} // namespace

TEST(ParseRecipientsTest, NamesGroupsAndAddressesGiveEachAddressOnce)
{
    mail::TAddrList book;
    addContact(book, "张三", "z@x.com");
    addContact(book, "m1", "m1@x.com", "客户组");
    addContact(book, "m2", "m2@x.com", "客户组");
    struct Case
    {
        const char16_t *text;
        QStringList expected;
    } cases[] = {
        {u"张三;a@b.com，客户组", {"z@x.com", "a@b.com", "m1@x.com", "m2@x.com"}},
        {u" a@b.com, A@B.com ,z@x.com;张三 ", {"a@b.com", "z@x.com"}},
        {u"a@b.com\r\nc@d.com\u0007", {"a@b.com", "c@d.com"}},
        {u"., ;;，", {}},
        {u".local", {".local"}},
        {u"王五 <wang@example.com>, 李四<li@example.com>;\"赵 \\\"六\\\"\" <z@x.com>",
         {"王五 <wang@example.com>", "李四 <li@example.com>", "赵 \"六\" <z@x.com>"}},
        {u"王五 <wang@example.com>; wang@example.com; 张三; \"张三\" <z@x.com>", {"王五 <wang@example.com>", "z@x.com"}},
        {u"王五 <not an address>", {}},
        {u"无名", {}},
        {u"", {}},
    };
    for (const Case &c : cases) {
        QStringList list{"stale@x.com"};
        ParseRecipients(QString::fromUtf16(c.text), list, book);
        EXPECT_EQ(list, c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}
