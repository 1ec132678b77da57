/*
 * Imports contacts from binary address books. ReadFoxmailBook walks fixed-size index records that
 * point into a data file, turns each entry's GBK text into key=value lines, copies each group's
 * name into the contacts it lists by number, then drops the groups. FoxmailToAddressRecords maps
 * those lines onto address-record fields. ImportFoxmailAddressBook pairs every index file in a
 * folder with its data file and runs both steps, and GetFoxmailFolder finds the folder through the
 * registry.
 */
#include "mail/client/FoxmailBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "platform/win/Gbk.h"
#include "platform/win/Registry.h"

namespace foxmail {

namespace {

using mail::TAddrList;

constexpr qsizetype IndexHeader = 64;  // the book name lives in it, at 18
constexpr qsizetype RecordSize = 176;
// The book name field ends exactly where the records begin: 18 + 46 = 64.
constexpr qsizetype BookNameAt = 18, BookNameMax = 46;
// 19 + 157 = 176, so a name never reads past its record.
constexpr int NameMax = 157; // the longest name a record can hold after its 19 bytes

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 u32(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

QString beforeZero(QByteArrayView bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return win::Gbk::toUnicode(zero < 0 ? bytes : bytes.first(zero));
}

// The value of key in "key=value" lines, without case; null when absent.
QString valueOf(const QStringList &lines, QStringView key)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).first(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void setValue(QStringList &lines, const QString &key, const QString &value)
{
    for (QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).first(eq).compare(key, Qt::CaseInsensitive) == 0) {
            // An existing key is rewritten in place with the spelling of key given here; a missing
            // key is appended.
            line = key + u'=' + value;
            return;
        }
    }
    lines << key + u'=' + value;
}

struct Entry
{
    QStringList lines;
    bool group = false;
};

// An entry's text: its header lines as "key=value"; a contact's lines after
// the first empty line become its note.
QStringList entryLines(const QString &text, bool group)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    const qsizetype blank = lines.indexOf(QString());
    QStringList result;
    for (qsizetype i = 0; i < (blank < 0 ? lines.size() : blank); ++i)
        result << QString(lines[i]).replace(u':', u'=');
    if (!group && blank >= 0) {
        QString note;
        for (qsizetype i = blank + 1; i < lines.size(); ++i)
            note += lines[i] + win::Gbk::rawByte(0xFF);
        result << QStringLiteral("Note=") + note;
    }
    return result;
}

} // namespace

QString GetFoxmailFolder()
{
    win::Registry registry(win::Registry::Root::LocalMachine);
    if (!registry.openKey(u"Software\\Aerofox\\Foxmail", false))
        return {};
    const QString executable = registry.readString(u"Executable").left(260);
    const qsizetype slash = std::max(executable.lastIndexOf(u'/'), executable.lastIndexOf(u'\\'));
    if (executable.isEmpty() || slash < 0)
        return {};
    // The folder keeps the executable's own separator and ends with it: C:\App\prog.exe gives
    // C:\App\Address\.
    return executable.left(slash + 1) + QStringLiteral("Address") + executable[slash];
}

QList<QStringList> ReadFoxmailBook(const QString &indexPath, const QString &boxPath)
{
    const QByteArray index = readAll(indexPath);
    const QByteArray box = readAll(boxPath);
    // A missing data file reads as empty, so every entry then fails the bounds check and is
    // skipped.
    if (index.size() < IndexHeader)
        return {};
    const QString bookName = beforeZero(QByteArrayView(index).sliced(BookNameAt, BookNameMax));

    QList<Entry> entries;
    // Only whole records are counted, so each record's 176 bytes lie inside the index.
    const qsizetype count = (index.size() - IndexHeader) / RecordSize;
    for (qsizetype i = 0; i < count; ++i) {
        const char *record = index.constData() + IndexHeader + i * RecordSize;
        // The record holds the entry number at 0, a deleted flag at 4, the little-endian offset at
        // 5 and length at 9, a group flag at 17, the name length at 18 and the name from 19.
        const quint32 number = u32(record);
        const bool deleted = record[4] != 0;
        const quint32 offset = u32(record + 5);
        const quint32 length = u32(record + 9);
        const bool group = record[17] != 0;
        const int nameLength = quint8(record[18]);
        // The 64-bit sum keeps offset + length from wrapping, so the slice taken below lies inside
        // the data file.
        if (deleted || length == 0 || nameLength > NameMax || quint64(offset) + length > quint64(box.size()))
            continue;
        Entry entry;
        entry.group = group;
        entry.lines = entryLines(win::Gbk::toUnicode(QByteArrayView(box).sliced(offset, length)), group);
        entry.lines.prepend(QStringLiteral("Name=") + win::Gbk::toUnicode(QByteArrayView(record + 19, nameLength)));
        if (!group)
            entry.lines << QStringLiteral("Seq=") + QString::number(number);
        entries << entry;
    }

    // A group names its members by entry number.
    for (const Entry &group : std::as_const(entries)) {
        if (!group.group)
            continue;
        const QString groupName = valueOf(group.lines, u"Name");
        for (qsizetype l = 1; l < group.lines.size(); ++l) {
            // A value counts as a member number when it parses as an integer; a line with no = is
            // taken whole.
            const QString value = group.lines[l].mid(group.lines[l].indexOf(u'=') + 1).trimmed();
            bool isNumber = false;
            value.toLongLong(&isNumber);
            if (!isNumber)
                continue;
            const QString seq = QStringLiteral("Seq=") + value;
            for (Entry &contact : entries)
                if (!contact.group && contact.lines.indexOf(seq, 1) > 0)
                    setValue(contact.lines, QStringLiteral("GroupName"), groupName);
        }
    }

    QList<QStringList> contacts;
    for (Entry &entry : entries) {
        if (entry.group)
            continue;
        // For book Work and group Team, the result is this prefix followed by .Work.Team; empty
        // parts are left out.
        QString field = QStringLiteral("Foxmail地址薄");
        if (!bookName.isEmpty())
            field += u'.' + bookName;
        const QString former = valueOf(entry.lines, u"GroupName").trimmed();
        if (!former.isEmpty())
            field += u'.' + former;
        setValue(entry.lines, QStringLiteral("GroupName"), field);
        contacts << entry.lines;
    }
    return contacts;
}

QList<mail::AddrRecord> FoxmailToAddressRecords(const QList<QStringList> &entries)
{
    static constexpr struct
    {
        int field;
        const char16_t *key;
    } keys[] = {{TAddrList::Name, u"Name"},
                {TAddrList::Birthday, u"Birthday"},
                {TAddrList::Email, u"Emails"},
                {TAddrList::HomePage, u"HomePage"},
                {TAddrList::HomeAddress, u"FmStreetAddr"},
                {TAddrList::HomePostcode, u"FmPostcode"},
                {TAddrList::Mobile, u"Mobile"},
                {TAddrList::HomePhone, u"HomeTel"},
                {TAddrList::QQ, u"QICQ"},
                {TAddrList::Group, u"GroupName"},
                {TAddrList::Remark, u"Note"},
                {TAddrList::Company, u"Company"},
                {TAddrList::CompanyAddress, u"HomeAddress"},
                {TAddrList::Position, u"OfPosition"},
                {TAddrList::CompanyPostcode, u"PostCode"},
                {TAddrList::CompanyPhone, u"OfficeTel"},
                {TAddrList::CompanyFax, u"Fax"},
                {TAddrList::CompanyWeb, u"OfHomePage"}};
    QList<mail::AddrRecord> records;
    for (const QStringList &lines : entries) {
        mail::AddrRecord record(TAddrList::UseCount);
        for (const auto &key : keys)
            record[key.field] = valueOf(lines, key.key).trimmed();
        // Only the value 2 gives 女; any other value, including a missing key, gives 男.
        record[TAddrList::Sex] = valueOf(lines, u"Sex").trimmed() == u"2" ? QStringLiteral("女") : QStringLiteral("男");
        records << record;
    }
    return records;
}

int ImportFoxmailAddressBook(mail::TAddrList &book, const QString &folder)
{
    QDir dir(QString(folder).replace(u'\\', u'/'));
    // Name filters match without case unless told otherwise.
    const QStringList indexes = dir.entryList({QStringLiteral("*.ind")}, QDir::Files | QDir::Hidden, QDir::Name);
    int added = 0;
    for (const QString &indexName : indexes) {
        const QString title = QFileInfo(indexName).completeBaseName();
        QString boxName;
        // The name filter matches without case, so Book.ind pairs with Book.Box. If several files
        // match, the last one listed is used.
        for (const QString &candidate : dir.entryList({title + QStringLiteral(".box")}, QDir::Files | QDir::Hidden))
            boxName = candidate;
        if (boxName.isEmpty())
            continue;
        // added counts the records read, not how many of them were new to book.
        TAddrList read;
        for (const mail::AddrRecord &record :
             FoxmailToAddressRecords(ReadFoxmailBook(dir.filePath(indexName), dir.filePath(boxName)))) {
            read.AddRecord(record);
            ++added;
        }
        book.AddAll(read);
    }
    return added;
}

} // namespace foxmail
