/*
 * Keeps an address book as records of FieldCount text fields, read from and written to a
 * tab-separated file in GBK, or in UTF-8 when the file starts with the UTF-8 mark. AddRecord
 * replaces records with the same group and name. Replaced records become null holes in m_records,
 * counted by m_holes, and compact removes them before any method that walks or indexes by
 * position. Duplicates are found through a lazily built index: an open-addressed slot table maps
 * each key hash to the newest position with that hash, and m_sameHashBefore chains the older
 * positions. Every change other than AddRecord drops the index, and ensureIndex rebuilds it on the
 * next AddRecord. Group fields are ";"-separated dotted paths tested by IsInGroup.
 */
#include "mail/engine/TAddrList.h"

#include "mail/engine/MailAddress.h"
#include "mail/engine/RecipientList.h"
#include "mail/engine/TextFunctions.h"

#include "platform/win/Gbk.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace mail {
namespace {

// A group path as IsInGroup compares it: trimmed, one leading and one
// trailing "." removed.
QStringView normalizedPath(QStringView path)
{
    // For example " .a.b. " becomes "a.b"; only one dot is removed at each end.
    QStringView p = Trimmed(path);
    if (p.startsWith(u'.'))
        p = p.sliced(1);
    if (p.endsWith(u'.'))
        p.chop(1);
    return p;
}

// Whether a record's e-mail field, which may list several addresses,
// holds `address` (letter case aside).
bool HoldsAddress(const QString &field, QStringView address)
{
    // Each entry is parsed on its own and only its address part is compared, so a display name
    // never matches.
    for (const QString &entry : SplitRecipients(field))
        if (QStringView(MailAddress::typed(entry).address).compare(address, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void pad(AddrRecord &record)
{
    // After padding, every field constant is a valid index into the record.
    while (record.size() < TAddrList::FieldCount)
        record.append(QString());
}

// What a field can hold in the file: no TAB (the separator), no line break.
QString storable(const QString &field)
{
    // Returns the same string when there is nothing to change; otherwise line breaks go through
    // RemoveLineBreaks and each TAB becomes a blank.
    if (!field.contains(u'\t') && !field.contains(u'\r') && !field.contains(u'\n'))
        return field;
    QString out = RemoveLineBreaks(field);
    out.replace(u'\t', u' ');
    return out;
}

// Lines of a file split at CR LF, CR or LF, as a text list reads them.
QList<QByteArrayView> fileLines(QByteArrayView all)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != '\r' && all[i] != '\n')
            continue;
        lines.append(all.sliced(start, i - start));
        // A CR LF pair counts as one break, so "a\r\n\r\nb" gives "a", "" and "b"; a break at the
        // very end adds no empty last line.
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        lines.append(all.sliced(start));
    return lines;
}

// Writes the text as GbkOrUtf8 gives it; ownerOnly: readable by the owner
// only, from the first byte on.
bool writeFile(const QString &path, const QString &text, bool ownerOnly = false)
{
    const QByteArray bytes = GbkOrUtf8(text);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure
    // leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The permissions are set before any byte is written, so the address data is never readable by
    // others, not even briefly.
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

int usageCount(const AddrRecord &record)
{
    if (record.size() <= TAddrList::UseCount)
        return 0;
    bool ok = false;
    // A missing or non-numeric count reads as 0; " 7 " reads as 7.
    const int n = Trimmed(record.at(TAddrList::UseCount)).toInt(&ok);
    return ok ? n : 0;
}

// Byte order of the GBK form with ASCII letters folded, as the system's
// sorted lists order texts.
bool gbkLess(const QByteArray &a, const QByteArray &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
        // Only ASCII lower-case letters are folded, and bytes compare as unsigned, so GBK lead
        // bytes (0x81 and up) sort after all ASCII.
        return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
    });
}

} // namespace

const QString TAddrList::DefaultGroup = QStringLiteral("个人地址薄");

const QStringList &TAddrList::FieldTitles()
{
    // The column titles, in field order; ExportCsv writes them as its header line.
    static const QStringList titles = QStringLiteral(
        "姓名,性别,生日,电子信箱,个人主页,家庭住址,家庭邮政编码,手机,家庭电话,Lirrat,QQ,所属组,备注,公司,公司地址,职务,"
        "公司邮政编码,公司电话,公司传真,公司网址,使用频率").split(u',');
    return titles;
}

bool IsInGroup(QStringView groupField, QStringView groupPath, bool exact)
{
    const QStringView field = normalizedPath(groupField);
    const QStringView path = normalizedPath(groupPath);
    if (field.isEmpty() || path.isEmpty())
        return false;
    // The leading ";" on both sides lets a match start only at the beginning of an entry. With
    // field "a.b;c": path "a" is followed by "." and so matches only when exact is false; path "c"
    // reaches the end and matches; path "a.b" against "a.bc" is followed by "c" and fails.
    const QString haystack = u';' + field.toString();
    const QString needle = u';' + path.toString();
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) {
        const qsizetype after = at + needle.size();
        if (after == haystack.size() || haystack[after] == u';' || (!exact && haystack[after] == u'.'))
            return true;
    }
    return false;
}

TAddrList::TAddrList() = default;
TAddrList::~TAddrList() = default;

// The trimmed text, sharing the original's data when there is nothing to trim.
static QString trimmedCopy(const QString &text)
{
    const QStringView trimmed = Trimmed(text);
    // Returns the original string when it has nothing to trim, which avoids a copy.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

quint32 TAddrList::keyHash(const QString &group, const QString &name)
{
    const size_t h = qHashMulti(QHashSeed::globalSeed(), group, name);
    // The 64-bit hash is folded to the 32 bits the index slots store.
    return quint32(h ^ (h >> 32));
}

void TAddrList::compact() const
{
    if (m_holes == 0)
        return;
    // Removing holes shifts positions, so the remembered last-added position and the whole index
    // become wrong and are dropped.
    std::erase_if(m_records, [](const auto &record) { return !record; });
    m_holes = 0;
    m_lastAdded = -1;
    dropIndex();
}

void TAddrList::ensureIndex() const
{
    // The record AddRecord gave out last may have been edited through it.
    if (m_indexValid && m_lastAdded >= 0 && m_records[size_t(m_lastAdded)]) {
        const AddrRecord &last = *m_records[size_t(m_lastAdded)];
        // The caller may have changed the group or name of the last added record through the
        // pointer it was given, which would make its stored hash stale. Records handed out by
        // record() are covered because record() itself drops the index.
        if (last.value(Group) != m_lastAddedGroup || last.value(Name) != m_lastAddedName)
            dropIndex();
    }
    if (m_indexValid)
        return;
    m_slots.clear();
    m_usedSlots = 0;
    // Positions are linked in ascending order, so each chain runs from the newest record to the
    // oldest.
    reserveIndex(qsizetype(m_records.size()));
    m_sameHashBefore.assign(m_records.size(), -1);
    for (size_t i = 0; i < m_records.size(); ++i)
        if (const auto &record = m_records[i])
            linkRecord(keyHash(record->value(Group), record->value(Name)), qint32(i));
    m_indexValid = true;
}

void TAddrList::reserveIndex(qsizetype hashes) const
{
    size_t size = std::max<size_t>(m_slots.size(), 16);
    // The table size is a power of two of at least 16 and at least twice the number of hashes, so
    // probing always reaches a free slot. With 20 hashes: 16, then 32, then 64. The table never
    // shrinks.
    while (size < size_t(hashes) * 2)
        size *= 2;
    if (size == m_slots.size())
        return;
    std::vector<IndexSlot> old(size);
    old.swap(m_slots);
    const size_t mask = size - 1;
    for (const IndexSlot &slot : old) {
        if (slot.last == kFreeSlot)
            continue;
        // Rehashing uses the new mask and linear probing; the chains store positions, not slots,
        // so they need no change.
        size_t i = slot.hash & mask;
        while (m_slots[i].last != kFreeSlot)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

qint32 *TAddrList::lastOf(quint32 hash, bool add) const
{
    if (add)
        reserveIndex(m_usedSlots + 1);
    if (m_slots.empty())
        return nullptr;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        IndexSlot &slot = m_slots[i];
        if (slot.last == kFreeSlot) {
            if (!add)
                return nullptr;
            // A new slot starts with an empty chain (-1). m_usedSlots counts distinct hashes, not
            // records.
            slot = {hash, -1};
            ++m_usedSlots;
            return &slot.last;
        }
        if (slot.hash == hash)
            return &slot.last;
    }
}

void TAddrList::linkRecord(quint32 hash, qint32 position) const
{
    qint32 *last = lastOf(hash, true);
    // The new position points back at the previous newest position for the same hash, and then
    // becomes the head.
    m_sameHashBefore[size_t(position)] = *last;
    *last = position;
}

qsizetype TAddrList::count() const
{
    // count excludes holes; record() compacts first, so indices 0..count()-1 match.
    return qsizetype(m_records.size()) - m_holes;
}

AddrRecord *TAddrList::record(qsizetype index) const
{
    compact();
    // The caller may edit the record through the returned pointer, so the index is dropped. The
    // pointer stays valid until that record is deleted or replaced, because records live on the
    // heap.
    dropIndex();
    return m_records.at(size_t(index)).get();
}

void TAddrList::setDirty()
{
    m_dirty = true;
    dropIndex();
}

bool TAddrList::Load()
{
    const QString path = win::ProgramFolder::resolve(u"Address.txt")
                             .value_or(QDir(win::ProgramFolder::path()).filePath(QStringLiteral("Address.txt")));
    return LoadFromFile(path);
}

bool TAddrList::LoadFromFile(const QString &path)
{
    m_fileName = path;
    // The book is emptied before the file is opened. A missing file gives an empty book and true;
    // a file that cannot be opened gives false with the book already empty.
    m_records.clear();
    m_holes = 0;
    dropIndex();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QByteArrayView body;
    const bool utf8 = StartsWithUtf8Mark(bytes, &body);
    for (QByteArrayView line : fileLines(body)) {
        if (line.isEmpty())
            continue;
        const QString text = utf8 ? QString::fromUtf8(line) : win::Gbk::toUnicode(line);
        auto record = std::make_unique<AddrRecord>(text.split(u'\t'));
        // Saved lines end with a TAB, so splitting yields an empty last field, which is removed
        // here; padding restores the full count.
        if (record->last().isEmpty())
            record->removeLast();
        pad(*record);
        // A blank group is replaced by DefaultGroup, so every record belongs to some group.
        if (Trimmed((*record)[Group]).isEmpty())
            (*record)[Group] = DefaultGroup;
        m_records.push_back(std::move(record));
    }
    return true;
}

bool TAddrList::SaveToFile(const QString &path) const
{
    return writeFile(path, bookText());
}

QString TAddrList::bookText() const
{
    // Compacting first is required because the loop dereferences every entry.
    compact();
    QString text;
    for (const auto &record : m_records) {
        for (const QString &field : *record) {
            text += storable(field);
            // Every field, the last one included, is followed by a TAB; LoadFromFile strips the
            // resulting empty field.
            text += u'\t';
        }
        text += QLatin1String("\r\n");
    }
    return text;
}

bool TAddrList::Save()
{
    // When the save fails, m_dirty stays set, so a later Save writes again.
    if (!m_dirty)
        return true;
    // The book holds other people's addresses and numbers.
    if (!writeFile(m_fileName, bookText(), true))
        return false;
    m_dirty = false;
    return true;
}

bool TAddrList::ExportCsv(const QString &path) const
{
    compact();
    // Lines in the order of their GBK bytes, as the system's sorted lists.
    QList<std::pair<QByteArray, QString>> lines;
    lines.reserve(qsizetype(m_records.size()));
    for (const auto &record : m_records) {
        AddrRecord fields = *record;
        pad(fields);
        for (QString &field : fields)
            field = storable(field);
        // Only one trailing comma is removed; for example, a record whose last two fields are
        // empty still ends with one comma.
        QString line = Trimmed(fields.join(u',')).toString();
        if (line.endsWith(u','))
            line.chop(1);
        lines.append({win::Gbk::fromUnicode(line), line});
    }
    // A stable sort keeps book order among lines with equal GBK bytes.
    std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return gbkLess(a.first, b.first); });
    QString text = FieldTitles().join(u',') + QLatin1String("\r\n");
    for (const auto &line : std::as_const(lines))
        text += line.second + QLatin1String("\r\n");
    return writeFile(path, text);
}

AddrRecord *TAddrList::AddRecord(AddrRecord record)
{
    // The key is trimmed; it is compared exactly with the stored group and name fields.
    const QString name = trimmedCopy(record.value(Name));
    const QString group = trimmedCopy(record.value(Group));
    const quint32 hash = keyHash(group, name);
    ensureIndex();
    // Looking up without adding means a key seen for the first time does not grow the table here.
    if (qint32 *last = lastOf(hash, false)) {
        // Unlinks and drops the records of this group and name; others that
        // share the hash stay linked.
        for (qint32 *link = last; *link >= 0;) {
            // link points either at the slot's head or at the m_sameHashBefore entry of a newer
            // record. Writing the dropped record's predecessor into it splices that record out,
            // and the loop then reads the same link again. A dropped record becomes a null hole.
            const qint32 i = *link;
            auto &old = m_records[size_t(i)];
            if (old && old->value(Group) == group && old->value(Name) == name) {
                old.reset();
                ++m_holes;
                *link = m_sameHashBefore[size_t(i)];
            } else {
                link = &m_sameHashBefore[size_t(i)];
            }
        }
    }
    pad(record);
    m_records.push_back(std::make_unique<AddrRecord>(std::move(record)));
    // The chain entry is pushed here so that linkRecord can overwrite it at the new position.
    m_sameHashBefore.push_back(-1);
    m_dirty = true;
    const AddrRecord &added = *m_records.back();
    // These are remembered so that ensureIndex can detect a later edit made through the returned
    // pointer.
    m_lastAdded = qsizetype(m_records.size()) - 1;
    m_lastAddedGroup = added.value(Group);
    m_lastAddedName = added.value(Name);
    // Most records come trimmed, and then the hash looked up is the hash stored.
    linkRecord(m_lastAddedGroup == group && m_lastAddedName == name ? hash
                                                                    : keyHash(m_lastAddedGroup, m_lastAddedName),
               qint32(m_lastAdded));
    return m_records.back().get();
}

void TAddrList::AddAll(TAddrList &other)
{
    const qsizetype added = other.count();
    m_records.reserve(m_records.size() + size_t(added));
    ensureIndex();
    // Room is made once for up to `added` new hashes, so the AddRecord calls below rarely rehash.
    reserveIndex(m_usedSlots + added);
    m_sameHashBefore.reserve(m_records.capacity());
    for (auto &record : other.m_records)
        if (record)
            AddRecord(std::move(*record));
    // The moved-from entries are cleared, leaving other empty and marked as changed.
    other.m_records.clear();
    other.m_holes = 0;
    other.dropIndex();
    other.m_dirty = true;
}

void TAddrList::DeleteRecord(const AddrRecord *record)
{
    compact();
    // Records are found by address. A pointer that is not in the book removes nothing, but the
    // book is still marked dirty.
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [record](const auto &owned) { return owned.get() == record; });
    if (it != m_records.end())
        m_records.erase(it);
    dropIndex();
    m_dirty = true;
}

void TAddrList::DeleteGroup(const QString &groupPath)
{
    compact();
    m_dirty = true;
    // A matching record is deleted as a whole, even when its group field also names other groups.
    std::erase_if(m_records, [&](const auto &record) { return IsInGroup(record->value(Group), groupPath); });
    dropIndex();
}

void TAddrList::RenameGroup(const QString &oldPath, const QString &newPath)
{
    compact();
    m_dirty = true;
    dropIndex();
    const QStringView from = normalizedPath(oldPath);
    // An empty old path renames nothing, although the book is already marked dirty.
    if (from.isEmpty())
        return;
    for (const auto &record : m_records) {
        QString &field = (*record)[Group];
        if (!IsInGroup(field, oldPath))
            continue;
        QStringList paths = field.split(u';');
        for (QString &path : paths) {
            const QStringView p = normalizedPath(path);
            // An entry is renamed when it equals the old path or continues it after a ".".
            // Renaming "a" to "x" turns "a.b" into "x.b" and leaves "ab" alone. Entries rewritten
            // this way lose the outer blanks and dots that normalizedPath drops.
            if (p == from || (p.startsWith(from) && p.sliced(from.size()).startsWith(u'.')))
                path = newPath + p.sliced(from.size());
        }
        field = paths.join(u';');
    }
}

bool TAddrList::GroupAddresses(const QString &groupOrName, QStringList &addresses) const
{
    compact();
    const QStringView wanted = Trimmed(groupOrName);
    bool added = false;
    // Seeding with the caller's addresses prevents repeats. The result is true only when something
    // new was appended; a record matches by group or by its trimmed name.
    QSet<QString> held(addresses.begin(), addresses.end());
    for (const auto &record : m_records) {
        if (!IsInGroup(record->value(Group), groupOrName) && Trimmed(record->value(Name)) != wanted)
            continue;
        const QString address = Trimmed(record->value(Email)).toString();
        if (!address.isEmpty() && !held.contains(address)) {
            held.insert(address);
            addresses.append(address);
            added = true;
        }
    }
    return added;
}

// Read-only and without compacting: the message parser consults it from the
// transfer workers.
QString TAddrList::NameOfAddress(const QString &address) const
{
    // The first record in book order whose e-mail field holds the address wins. Holes are skipped,
    // since nothing is compacted here.
    const QStringView wanted = Trimmed(address);
    if (wanted.isEmpty())
        return {};
    for (const auto &record : m_records)
        if (record && HoldsAddress(record->value(Email), wanted))
            return Trimmed(record->value(Name)).toString();
    return {};
}

void TAddrList::CountUse(const QString &address)
{
    compact();
    const QStringView used = Trimmed(address);
    if (used.isEmpty())
        return;
    for (const auto &record : m_records) {
        if (!HoldsAddress(record->value(Email), used))
            continue;
        pad(*record);
        (*record)[UseCount] = QString::number(usageCount(*record) + 1);
    }
    m_dirty = true;
}

QList<TAddrList::FrequentEntry> TAddrList::FrequentEntries() const
{
    compact();
    std::vector<std::pair<int, const AddrRecord *>> order;
    order.reserve(m_records.size());
    for (const auto &record : m_records)
        order.emplace_back(usageCount(*record), record.get());
    // A stable sort gives counts in descending order, with ties kept in book order.
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });

    constexpr qsizetype kColumn = 16;
    QList<FrequentEntry> entries;
    QSet<QString> taken;
    for (const auto &[uses, record] : order) {
        const QString name = Trimmed(record->value(Name)).toString();
        const QString email = record->value(Email);
        // The same e-mail field is shown only once, under its most used record. Records with three
        // fields or fewer, or without a name, are left out.
        if (record->size() <= 3 || name.isEmpty() || taken.contains(email))
            continue;
        taken.insert(email);
        const QString count = record->size() > UseCount ? record->at(UseCount) : QString();
        // The count is aligned at column 16 measured in GBK bytes, with at least two blanks: name
        // "张三" (4 bytes) and count "12" (2 bytes) give 10 blanks.
        const qsizetype blanks =
            std::max<qsizetype>(2, kColumn - win::Gbk::byteLength(name) - win::Gbk::byteLength(count));
        entries.append({name + QString(blanks, u' ') + count, record});
    }
    return entries;
}

void TAddrList::FillFrequentList(QListWidget *target)
{
    // The widget is remembered, so a later call with null refills the same list.
    if (target)
        m_frequentTarget = target;
    if (!m_frequentTarget)
        return;
    const QList<FrequentEntry> entries = FrequentEntries();
    // Repainting is held off while the list is cleared and refilled. Each item carries its
    // record's whole e-mail field.
    m_frequentTarget->setUpdatesEnabled(false);
    m_frequentTarget->clear();
    for (const FrequentEntry &entry : entries) {
        auto *item = new QListWidgetItem(entry.text);
        item->setData(Qt::UserRole, entry.record->value(Email));
        m_frequentTarget->addItem(item);
    }
    m_frequentTarget->setUpdatesEnabled(true);
}

} // namespace mail
