/*
 * Tests the address book against its TAB-separated, GBK-encoded file. It covers loading odd lines,
 * writing untouched lines back byte for byte, the UTF-8 fallback for names GBK lacks, group
 * matching, renaming and deleting, replace-on-add, address lookup, use counts, the
 * frequent-contacts list and CSV export. Helpers build expected file lines from field lists. Each
 * test gets a fresh fixture with its own temporary directory.
 */
#include "mail/engine/TAddrList.h"

#include "platform/win/Gbk.h"
#include "platform/win/ProgramFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

using namespace mail;

namespace {

// Uses the same platform GBK codec as the book, so the expected bytes compare exactly with what it
// writes.
QByteArray gbk(const QString &text)
{
    return win::Gbk::fromUnicode(text);
}

// A line of "Address.txt": every field followed by a TAB.
QByteArray line(const QStringList &fields)
{
    QByteArray out;
    // Every field, empty ones included, gets its TAB. A record of FieldCount fields therefore ends
    // with a TAB right before its line break.
    for (const QString &f : fields)
        out += gbk(f) + '\t';
    return out;
}

QStringList contact(const QString &name, const QString &email, const QString &group, const QString &count = {})
{
    // Starts from FieldCount empty fields, so only the four given columns are set. An empty count
    // string means the contact has no count.
    QStringList f(TAddrList::FieldCount);
    f[TAddrList::Name] = name;
    f[TAddrList::Email] = email;
    f[TAddrList::Group] = group;
    f[TAddrList::UseCount] = count;
    return f;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper only returns from this helper. The calling test carries on, and
    // its own checks then fail.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class TAddrListTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TAddrListTest, LoadsOddLinesAndWritesUnchangedLinesBackByteForByte)
{
    QStringList wide = contact(u"王五"_qs, u"w@x.cn"_qs, u"同事"_qs, u"2"_qs);
    wide << u"额外1"_qs << u"额外2"_qs; // 23 fields are kept
    const QByteArray zhang = line(contact(u"张三"_qs, u"zhang@example.cn"_qs, u"朋友.同学"_qs, u"7"_qs));
    const QByteArray li = line(contact(u"李四"_qs, u"li@example.cn"_qs, u"个人地址薄"_qs));
    // Five records load from six lines: the empty line is skipped. The fourth line has only four
    // fields, no trailing TAB and LF alone. The last line adds two extra fields and stray bytes.
    const QByteArray raw = zhang + "\r\n"
                           + li + "\r\n"
                           + "\r\n"                                        // empty line: skipped
                           + gbk(u"赵六\t男\t\tzhao@x.cn"_qs) + "\n"       // short, no trailing TAB, LF only
                           + line(contact(u"钱七"_qs, u"q@x.cn"_qs, u"  "_qs)) + "\r\n" // blank group
                           + line(wide) + "\xff\xfe" + "\r\n";            // bytes that are no GBK character
    writeAll(file("Address.txt"), raw);

    TAddrList list;
    ASSERT_TRUE(list.LoadFromFile(file("Address.txt")));
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.record(0)->at(TAddrList::Name), u"张三");
    EXPECT_EQ(list.record(0)->at(TAddrList::Group), u"朋友.同学");
    // The short line is padded to FieldCount fields. Its empty group, like the blank group of the
    // next record, becomes DefaultGroup.
    EXPECT_EQ(list.record(2)->size(), TAddrList::FieldCount);
    EXPECT_EQ(list.record(2)->at(TAddrList::Email), u"zhao@x.cn");
    EXPECT_EQ(list.record(2)->at(TAddrList::Group), TAddrList::DefaultGroup);
    EXPECT_EQ(list.record(3)->at(TAddrList::Group), TAddrList::DefaultGroup);
    // FieldCount is 21, so the wide record has 23 TAB-ended fields. The stray bytes after the last
    // TAB form a 24th field.
    EXPECT_EQ(list.record(4)->size(), 24);
    EXPECT_FALSE(list.isDirty());

    ASSERT_TRUE(list.SaveToFile(file("copy.txt")));
    // Splitting on LF gives six parts: the five CRLF lines plus the empty tail after the last
    // break. The skipped empty line is not written back.
    const QList<QByteArray> saved = readAll(file("copy.txt")).split('\n');
    ASSERT_EQ(saved.size(), 6);
    EXPECT_EQ(saved[0], zhang + "\r");
    EXPECT_EQ(saved[1], li + "\r");
    // The short line is written normalised as 4 given fields, 7 empty ones, the default group and
    // 9 more empty ones. That is 21 fields, each followed by a TAB.
    EXPECT_EQ(saved[2], line(QStringList{u"赵六"_qs, u"男"_qs, {}, u"zhao@x.cn"_qs} + QStringList(7) + QStringList{u"个人地址薄"_qs} + QStringList(9)) + "\r");
    // The stray bytes come back unchanged, now followed by their own TAB as the 24th field.
    EXPECT_EQ(saved[4], line(wide) + "\xff\xfe\t\r");
    EXPECT_EQ(saved[5], "");

    // A change touches only its own line.
    list.CountUse(u"li@example.cn"_qs);
    // CountUse on a contact with an empty count sets it to 1, which marks the book dirty.
    EXPECT_TRUE(list.isDirty());
    // Save writes to the file the book was loaded from, so this rewrites Address.txt and not
    // copy.txt.
    ASSERT_TRUE(list.Save());
    EXPECT_FALSE(list.isDirty());
    const QList<QByteArray> again = readAll(file("Address.txt")).split('\n');
    EXPECT_EQ(again[0], saved[0]);
    EXPECT_EQ(again[1], line(contact(u"李四"_qs, u"li@example.cn"_qs, u"个人地址薄"_qs, u"1"_qs)) + "\r");
    // All other lines, including the normalised short line, match the copy saved before the
    // change.
    EXPECT_EQ(again.mid(2), saved.mid(2));
}

TEST_F(TAddrListTest, MissingFileGivesAnEmptyBookAndSavingCreatesIt)
{
    TAddrList list;
    ASSERT_TRUE(list.LoadFromFile(file("Address.txt")));
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.Save()); // not dirty: nothing written
    EXPECT_FALSE(QFile::exists(file("Address.txt")));
    // The email field holds a TAB, a CR and an LF. The record has only four fields and is padded
    // to FieldCount when saved.
    list.AddRecord({u"甲"_qs, {}, {}, u"a\tb@c\r\n"_qs});
    // The file must still hold one line of 21 fields: the TAB turns into a blank, and the line
    // break does not reach the file.
    ASSERT_TRUE(list.Save());
    // A TAB or line break cannot stand in a field of the file.
    EXPECT_EQ(readAll(file("Address.txt")), line(QStringList{u"甲"_qs, {}, {}, u"a b@c"_qs} + QStringList(17)) + "\r\n");

    // Load() without a path reads Address.txt from the program folder. Pointing that folder at the
    // temporary directory finds the file just saved, and the previous path is restored afterwards.
    const QString previous = win::ProgramFolder::path();
    win::ProgramFolder::setPath(m_dir.path());
    TAddrList fromProgramFolder;
    EXPECT_TRUE(fromProgramFolder.Load());
    EXPECT_EQ(fromProgramFolder.count(), 1);
    win::ProgramFolder::setPath(previous);
}

// A name GBK lacks is written so that it reads back whole (UTF-8 after a
// byte-order mark); a book that GBK holds stays GBK byte for byte. Saved,
// the book is readable by its owner only.
TEST_F(TAddrListTest, ANameOutsideGbkSurvivesSavingAndTheFileIsTheOwnersAlone)
{
    // The book starts from a missing file, so nothing forces GBK yet. A Hangul name and an emoji
    // in a group cannot be encoded in GBK.
    TAddrList korean;
    ASSERT_TRUE(korean.LoadFromFile(file("Address.txt")));
    korean.AddRecord(contact(u"김철수"_qs, u"kim@example.kr"_qs, u"客户"_qs));
    korean.AddRecord(contact(u"张三"_qs, u"z@x.cn"_qs, u"朋友 😀"_qs));
    ASSERT_TRUE(korean.Save());
    const QByteArray bytes = readAll(file("Address.txt"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // No '?' in the bytes means no character was replaced on encoding.
    EXPECT_FALSE(bytes.contains('?'));
    // The user bits are masked out of the comparison. What remains must be exactly owner read and
    // write, with no group or other access.
    EXPECT_EQ(QFile::permissions(file("Address.txt")) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    TAddrList read;
    ASSERT_TRUE(read.LoadFromFile(file("Address.txt")));
    ASSERT_EQ(read.count(), 2);
    EXPECT_EQ(*read.record(0), *korean.record(0));
    EXPECT_EQ(*read.record(1), *korean.record(1));

    // Back to what GBK holds: GBK again, as the file always was.
    read.DeleteRecord(read.record(0));
    // The record is edited in place, which the book cannot notice. setDirty is needed, because a
    // book that is not dirty writes nothing on Save.
    read.record(0)->replace(TAddrList::Group, u"朋友"_qs);
    read.setDirty();
    ASSERT_TRUE(read.Save());
    // Everything fits GBK again, so the file is plain GBK with no byte-order mark.
    EXPECT_EQ(readAll(file("Address.txt")), line(contact(u"张三"_qs, u"z@x.cn"_qs, u"朋友"_qs)) + "\r\n");
}

TEST_F(TAddrListTest, IsInGroup)
{
    // Each case gives a group field, a group path, whether only an exact path match counts, and
    // the expected result.
    struct Case { const char16_t *field, *path; bool exact, in; };
    // A field holds several paths parted by ';', and each path has levels parted by '.'. Blanks
    // and empty levels are ignored on both sides: " .朋友. " matches "朋友", while a path of only a
    // blank and a dot matches nothing.
    const Case cases[] = {
        {u"朋友", u"朋友", false, true},
        {u"朋友.同学", u"朋友", false, true},      // a sub-group belongs to its parent
        {u"朋友.同学", u"朋友", true, false},
        {u"朋友们", u"朋友", false, false},        // only beginning with the parent's name
        {u"同事;朋友.同学", u"朋友", false, true},
        {u"朋友们;朋友", u"朋友", true, true},     // every path of the field counts
        {u" .朋友. ", u"朋友", true, true},
        {u"朋友", u".朋友.", true, true},
        {u"", u"朋友", false, false},
        {u"朋友", u" . ", false, false},
        {u"a.b.c", u"a.b", false, true},
        {u"a.bc", u"a.b", false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsInGroup(c.field, c.path, c.exact), c.in)
            << QString::fromUtf16(c.field).toStdString() << " / " << QString::fromUtf16(c.path).toStdString();
}

TEST_F(TAddrListTest, AddReplacesTheSameNameInTheSameGroupOnly)
{
    TAddrList list;
    list.AddRecord(contact(u"张三"_qs, u"old@x"_qs, u"朋友"_qs));
    list.AddRecord(contact(u"张三"_qs, u"other@x"_qs, u"同事"_qs));
    // After trimming, the name and group equal the first record's, so that record is removed. The
    // replacement is appended after the record of the other group.
    list.AddRecord(contact(u" 张三 "_qs, u"new@x"_qs, u" 朋友 "_qs));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.record(0)->at(TAddrList::Email), u"other@x");
    EXPECT_EQ(list.record(1)->at(TAddrList::Email), u"new@x");

    TAddrList imported;
    imported.AddRecord(contact(u"李四"_qs, u"li@x"_qs, u"同事"_qs));
    // A one-field record. AddAll moves every imported record out, leaving imported empty, and pads
    // this one to FieldCount.
    imported.AddRecord({u"王五"_qs});
    list.AddAll(imported);
    EXPECT_EQ(imported.count(), 0);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.record(3)->size(), TAddrList::FieldCount);

    list.DeleteRecord(list.record(3));
    EXPECT_EQ(list.count(), 3);
}

TEST_F(TAddrListTest, ReplacingKeepsTheOrderAndSeesRecordsEditedInPlace)
{
    TAddrList list;
    for (int i = 0; i < 6; ++i)
        list.AddRecord(contact(QStringLiteral("c%1").arg(i), QStringLiteral("c%1@x").arg(i), u"同事"_qs));
    // A window edits a contact in place: it is then found under its new name.
    (*list.record(1))[TAddrList::Name] = u"renamed"_qs;
    // The book is told of the in-place rename, so the next add finds this record under its new
    // name.
    list.setDirty();
    // Adding "renamed" replaces the edited c1 record. It returns a pointer to the stored record,
    // which is then edited again.
    AddrRecord *added = list.AddRecord(contact(u"renamed"_qs, u"r@x"_qs, u"同事"_qs));
    (*added)[TAddrList::Name] = u"edited"_qs; // through the pointer AddRecord gave
    // This replaces the record renamed through that pointer, so of the three added records only
    // e@x remains.
    list.AddRecord(contact(u"edited"_qs, u"e@x"_qs, u"同事"_qs));

    // An import that replaces contacts in the middle and adds new ones.
    TAddrList imported;
    imported.AddRecord(contact(u"c3"_qs, u"new3@x"_qs, u"同事"_qs));
    imported.AddRecord(contact(u"c0"_qs, u"new0@x"_qs, u"同事"_qs));
    imported.AddRecord(contact(u"c9"_qs, u"c9@x"_qs, u"同事"_qs));
    imported.AddRecord(contact(u"c9"_qs, u"c9b@x"_qs, u"同事"_qs));
    list.AddAll(imported);

    QStringList emails;
    for (qsizetype i = 0; i < list.count(); ++i)
        emails.append(list.record(i)->at(TAddrList::Email));
    // Trace: after the two replacements the order is c0, c2, c3, c4, c5, e@x. The imported list
    // had already merged its own two c9 records into c9b. Each import removes its match and
    // appends: c3 goes to the end as new3, then c0 as new0, then c9b is appended.
    EXPECT_EQ(emails, QStringList({"c2@x", "c4@x", "c5@x", "e@x", "new3@x", "new0@x", "c9b@x"}));
    // The lookup ignores the case of the address and returns the contact's name.
    EXPECT_EQ(list.NameOfAddress(u"NEW3@x"_qs), u"c3"_qs);
}

// A file can hold one contact twice; adding it again replaces both, and
// nothing of another group or name.
TEST_F(TAddrListTest, AContactTheFileHoldsTwiceIsReplacedOnce)
{
    const QString path = file(u"Address.txt"_qs);
    writeAll(path, line(contact(u"张三"_qs, u"a@x"_qs, u"朋友"_qs)) + "\r\n" + line(contact(u"李四"_qs, u"b@x"_qs, u"朋友"_qs))
                       + "\r\n" + line(contact(u"张三"_qs, u"c@x"_qs, u"朋友"_qs)) + "\r\n"
                       + line(contact(u"张三"_qs, u"d@x"_qs, u"同事"_qs)) + "\r\n");
    TAddrList list;
    ASSERT_TRUE(list.LoadFromFile(path));
    ASSERT_EQ(list.count(), 4);
    // Both copies with this name in this group are removed and one new record is appended. The
    // next add replaces that record, leaving b@x, d@x and newer@x.
    list.AddRecord(contact(u"张三"_qs, u"new@x"_qs, u"朋友"_qs));
    list.AddRecord(contact(u"张三"_qs, u"newer@x"_qs, u"朋友"_qs));
    QStringList emails;
    for (qsizetype i = 0; i < list.count(); ++i)
        emails.append(list.record(i)->at(TAddrList::Email));
    EXPECT_EQ(emails, QStringList({"b@x", "d@x", "newer@x"}));
}

TEST_F(TAddrListTest, GroupsAreDeletedAndRenamedWithTheirSubGroups)
{
    TAddrList list;
    list.AddRecord(contact(u"a"_qs, u"a@x"_qs, u"朋友"_qs));
    list.AddRecord(contact(u"b"_qs, u"b@x"_qs, u"朋友.同学"_qs));
    list.AddRecord(contact(u"c"_qs, u"c@x"_qs, u"朋友们"_qs));
    list.AddRecord(contact(u"d"_qs, u"d@x"_qs, u"同事;朋友.同学"_qs));

    // Renaming rewrites the leading part of each path that starts with the old group or one of its
    // sub-groups. A group whose name merely begins with the same characters is left alone.
    list.RenameGroup(u"朋友"_qs, u"好友"_qs);
    EXPECT_EQ(list.record(0)->at(TAddrList::Group), u"好友");
    EXPECT_EQ(list.record(1)->at(TAddrList::Group), u"好友.同学");
    EXPECT_EQ(list.record(2)->at(TAddrList::Group), u"朋友们");
    EXPECT_EQ(list.record(3)->at(TAddrList::Group), u"同事;好友.同学"); // the other path stays

    // GroupAddresses appends, in record order, the addresses not yet in the list and returns
    // whether it added any. b@x is already present, so only a@x and d@x are added.
    QStringList addresses{u"b@x"_qs};
    EXPECT_TRUE(list.GroupAddresses(u"好友"_qs, addresses));
    EXPECT_EQ(addresses, (QStringList{u"b@x"_qs, u"a@x"_qs, u"d@x"_qs}));
    EXPECT_FALSE(list.GroupAddresses(u"好友.同学"_qs, addresses)); // nothing new
    // Blanks around the argument are ignored when it matches a contact's name instead of a group.
    EXPECT_TRUE(list.GroupAddresses(u" c "_qs, addresses));         // a contact's name
    EXPECT_EQ(addresses.last(), u"c@x");

    // Deleting a group removes every contact that has any path in it or in a sub-group. Three of
    // the four records go, including the one whose other path is in another group.
    list.DeleteGroup(u"好友"_qs);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.record(0)->at(TAddrList::Name), u"c");
}

// A contact's e-mail field may list several addresses, parted as in a
// recipient list; each of them is his.
TEST_F(TAddrListTest, NameOfAddressAndCountUseFindAnyAddressOfAContactIgnoringCase)
{
    TAddrList list;
    list.AddRecord(contact(u" 张三 "_qs, u" Zhang@Example.CN "_qs, u"朋友"_qs));
    // The addresses are parted by '、' and '；'. The comma inside the quoted display name does not
    // split it, and the address inside the angle brackets is the one used.
    list.AddRecord(contact(u"李四"_qs, u"li@a.cn、\"Li, Si\" <Si@B.cn>；li3@c.cn"_qs, u"朋友"_qs));
    // Blanks and case are ignored, but a mere prefix such as "li" and an empty address find no
    // name.
    for (const auto &[address, name] : std::initializer_list<std::pair<QString, QString>>{
             {u"zhang@example.cn"_qs, u"张三"_qs}, {u"ZHANG@EXAMPLE.CN"_qs, u"张三"_qs}, {u"li@a.cn"_qs, u"李四"_qs},
             {u"si@b.cn"_qs, u"李四"_qs}, {u" li3@c.cn "_qs, u"李四"_qs}, {u"li"_qs, {}}, {u"nobody@x"_qs, {}}, {{}, {}}})
        EXPECT_EQ(list.NameOfAddress(address), name) << address.toStdString();

    // Both addresses belong to the same contact, so its count reaches 2. An unknown address
    // changes nothing.
    list.CountUse(u"si@b.cn"_qs);
    list.CountUse(u"li3@c.cn"_qs);
    list.CountUse(u"nobody@x"_qs);
    EXPECT_EQ(list.record(1)->at(TAddrList::UseCount), u"2");
    // value() is used because the first contact's count field stays empty: it was never counted.
    EXPECT_EQ(list.record(0)->value(TAddrList::UseCount), u"");
}

TEST_F(TAddrListTest, FrequentContactsByUsageCount)
{
    TAddrList list;
    list.AddRecord(contact(u"张三"_qs, u"z@x"_qs, u"g1"_qs, u"3"_qs));
    // "abc" is no number, so counting from it starts at 0, and two uses give 2.
    list.AddRecord(contact(u"Li"_qs, u"l@x"_qs, u"g1"_qs, u"abc"_qs));
    list.AddRecord(contact(u"王五"_qs, u"w@x"_qs, u"g1"_qs, u"12"_qs));
    // A second record with an address already listed and a record with a blank name are left out,
    // which leaves three entries.
    list.AddRecord(contact(u"张三"_qs, u"z@x"_qs, u"g2"_qs, u"1"_qs)); // same address again
    list.AddRecord(contact(u"  "_qs, u"n@x"_qs, u"g1"_qs, u"99"_qs));  // no name

    list.CountUse(u"l@x"_qs);
    list.CountUse(u"l@x"_qs);
    EXPECT_EQ(list.record(1)->at(TAddrList::UseCount), u"2");

    const auto entries = list.FrequentEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].text, u"王五          12"); // name 4 bytes + 10 blanks + 2 digits = 16
    // Entries are sorted by count, highest first. Each text is 16 GBK bytes wide with the count at
    // the right: two-byte-per-character name 4 bytes + 11 blanks + 1 digit here, and the 2-byte
    // Latin name + 13 blanks + 1 digit below.
    EXPECT_EQ(entries[1].text, u"张三           3");
    EXPECT_EQ(entries[2].text, u"Li             2");
    EXPECT_EQ(entries[1].record, list.record(0));

    QListWidget view;
    list.FillFrequentList(); // nothing remembered yet
    list.FillFrequentList(&view);
    ASSERT_EQ(view.count(), 3);
    // Called without an argument, FillFrequentList refills the widget it was last given. The new
    // contact with count 50 comes first, and its item carries the address as user data.
    list.AddRecord(contact(u"新人"_qs, u"new@x"_qs, u"g1"_qs, u"50"_qs));
    list.FillFrequentList(); // the remembered list
    ASSERT_EQ(view.count(), 4);
    EXPECT_EQ(view.item(0)->data(Qt::UserRole).toString(), u"new@x");

    TAddrList longName;
    longName.AddRecord(contact(u"一个非常长的名字啊"_qs, u"x@x"_qs, u"g"_qs, u"123"_qs));
    // Nine characters take 18 GBK bytes, more than the width of 16, so the count follows after the
    // minimum of two blanks.
    EXPECT_EQ(longName.FrequentEntries().at(0).text, u"一个非常长的名字啊  123"); // at least two blanks
}

TEST_F(TAddrListTest, ExportCsvSortsTheLinesUnderTheHeader)
{
    TAddrList list;
    list.AddRecord(contact(u"zeta"_qs, u"z@x"_qs, u"g"_qs, u"5"_qs));
    list.AddRecord(contact(u"Alpha"_qs, u"a@x"_qs, u"g"_qs));
    list.AddRecord(contact(u"啊"_qs, u"c@x"_qs, u"g"_qs));
    list.AddRecord(contact(u"beta"_qs, u"b@x"_qs, u"g"_qs));
    ASSERT_TRUE(list.ExportCsv(file("地址薄.csv")));
    const QList<QByteArray> lines = readAll(file("地址薄.csv")).split('\n');
    // The header, four records and the empty tail after the last CRLF make six parts.
    ASSERT_EQ(lines.size(), 6);
    // The header is the field titles joined by commas, GBK encoded and ended with CRLF.
    EXPECT_EQ(lines[0], gbk(TAddrList::FieldTitles().join(u',')) + "\r");
    EXPECT_EQ(TAddrList::FieldTitles().size(), TAddrList::FieldCount);
    EXPECT_EQ(lines[1], "Alpha,,,a@x,,,,,,,,g,,,,,,,,\r"); // the trailing "," of the empty count goes
    EXPECT_EQ(lines[2], "beta,,,b@x,,,,,,,,g,,,,,,,,\r");
    // The lines below the header are sorted: Alpha, beta, zeta, then the name in Chinese
    // characters.
    EXPECT_EQ(lines[3], "zeta,,,z@x,,,,,,,,g,,,,,,,,,5\r");
    EXPECT_EQ(lines[4], gbk(u"啊,,,c@x,,,,,,,,g,,,,,,,,\r"_qs));
}
