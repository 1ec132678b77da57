/*
 * Tests importing contacts from a two-file address book, an index file and a box file, into the
 * program's address list. BookWriter lays out both files; ReadFoxmailBook parses them into
 * entries, and FoxmailToAddressRecords turns those into address records. The import finds the
 * book's folder through a registry value and merges the records into the list.
 */
#include "mail/client/FoxmailBook.h"

#include <QtEndian>

#include "MailClientFixture.h"
#include "mail/client/MailModuleState.h"
#include "platform/win/Gbk.h"
#include "platform/win/Registry.h"

using mail::TAddrList;

namespace {

// A Foxmail book written the way the program lays it out: the index's
// 64-byte head with the book's name at 18, then 176 bytes per entry.
struct BookWriter
{
    // The index head is 64 zero bytes until the book's name is written into it in GBK at offset
    // 18.
    QByteArray index = QByteArray(64, '\0');
    QByteArray box;

    explicit BookWriter(const QString &name) { index.replace(18, win::Gbk::fromUnicode(name).size(), win::Gbk::fromUnicode(name)); }

    // Appends one 176-byte index record, and appends its text to the box. lengthBeyond makes the
    // stated length reach past the end of the box.
    void add(quint32 number, const QByteArray &name, const QString &text, bool group = false, bool deleted = false,
             int lengthBeyond = 0)
    {
        const QByteArray bytes = win::Gbk::fromUnicode(text);
        QByteArray record(176, '\0');
        // Record layout: entry number at 0 as little-endian 32 bits, deleted flag at 4, the text's
        // offset in the box at 5, its length at 9, group flag at 17, name length at 18, then up to
        // 157 name bytes from 19.
        qToLittleEndian<quint32>(number, record.data());
        record[4] = deleted ? 1 : 0;
        qToLittleEndian<quint32>(quint32(box.size()), record.data() + 5);
        qToLittleEndian<quint32>(quint32(bytes.size() + lengthBeyond), record.data() + 9);
        record[17] = group ? 1 : 0;
        // The length byte keeps the full name size, so a 158-byte name claims one byte more than
        // the record holds.
        record[18] = char(quint8(name.size()));
        record.replace(19, std::min<qsizetype>(name.size(), 157), name.left(157));
        index += record;
        box += bytes;
    }
};

} // namespace

class FoxmailBookTest : public MailClientFixture
{
protected:
    QString write(const BookWriter &book, const QString &title)
    {
        // Writes both files under the program folder's Address folder and returns that folder with
        // a trailing slash.
        writeFile(programFile("Address/" + title + ".IND"), book.index);
        writeFile(programFile("Address/" + title + ".Box"), book.box);
        return programFile("Address/");
    }
};

TEST_F(FoxmailBookTest, ContactsGroupsNotesAndSkippedEntries)
{
    BookWriter book("朋友");
    book.add(1, win::Gbk::fromUnicode(u"张三"), "Emails:z@x.com\r\nSex:2\r\nMobile: 139 \r\n\r\nline1\r\nline2");
    book.add(2, "Li", "Emails:l@x.com\r\nSex:1");
    book.add(3, "Team", "M1:1\r\nTitle:abc", true);                      // a group naming entry 1
    book.add(4, "Gone", "Emails:g@x.com", false, true);                  // deleted
    book.add(5, QByteArray(158, 'n'), "Emails:long@x.com");              // a name too long for its record
    book.add(6, "Past", "Emails:p@x.com", false, false, 1);              // text past the end of the .Box
    book.index += QByteArray(100, '\x7f'); // a tail shorter than a record is not one

    const QString folder = write(book, "b1");
    const QList<mail::AddrRecord> records =
        foxmail::FoxmailToAddressRecords(foxmail::ReadFoxmailBook(folder + "b1.IND", folder + "b1.Box"));
    // Only entries 1 and 2 give contacts: the group, the deleted entry, the overlong name and the
    // out-of-range text give none, and the trailing 100 bytes are not read as a record.
    ASSERT_EQ(records.size(), 2);
    const mail::AddrRecord &zhang = records[0];
    EXPECT_EQ(zhang[TAddrList::Name], "张三");
    EXPECT_EQ(zhang[TAddrList::Email], "z@x.com");
    // Sex code 2 gives this value, and code 1 gives the one checked below for Li.
    EXPECT_EQ(zhang[TAddrList::Sex], "女");
    // Field values are trimmed of blanks.
    EXPECT_EQ(zhang[TAddrList::Mobile], "139");
    // The group path joins a fixed root, the book's name, and the name of any group entry that
    // lists the contact, here through M1 naming entry 1.
    EXPECT_EQ(zhang[TAddrList::Group], "Foxmail地址薄.朋友.Team");
    const QChar ff = win::Gbk::rawByte(0xFF);
    // Lines after the first empty line form the remark, each followed by the raw 0xFF character.
    EXPECT_EQ(zhang[TAddrList::Remark], QString("line1") + ff + "line2" + ff);
    EXPECT_EQ(records[1][TAddrList::Sex], "男");
    EXPECT_EQ(records[1][TAddrList::Group], "Foxmail地址薄.朋友");
}

TEST_F(FoxmailBookTest, ImportFindsTheFolderInTheRegistryAndReplacesSameContacts)
{
    MailModuleState &state = startModule();
    TAddrList &addresses = *state.AddressBook;
    // Without the registry value, no folder is found.
    EXPECT_EQ(foxmail::GetFoxmailFolder(), "");

    BookWriter book("");
    book.add(1, "Li", "Emails:new@x.com");
    const QString folder = write(book, "b2");
    win::Registry registry(win::Registry::Root::LocalMachine);
    ASSERT_TRUE(registry.openKey(u"Software\\Aerofox\\Foxmail", true));
    // The folder is taken as the executable's folder plus Address/.
    ASSERT_TRUE(registry.writeString(u"Executable", programFile("Foxmail.exe")));
    EXPECT_EQ(foxmail::GetFoxmailFolder(), folder);

    mail::AddrRecord old(TAddrList::FieldCount);
    old[TAddrList::Name] = "Li";
    old[TAddrList::Email] = "old@x.com";
    old[TAddrList::Group] = "Foxmail地址薄";
    addresses.AddRecord(old);
    // The imported Li replaces the old Li of the same group instead of adding a second record, so
    // the count stays at one and the email is the new one.
    EXPECT_EQ(foxmail::ImportFoxmailAddressBook(addresses, folder), 1);
    ASSERT_EQ(addresses.count(), 1);
    EXPECT_EQ(addresses.record(0)->value(TAddrList::Email), "new@x.com");
}
