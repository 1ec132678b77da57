#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>
#include <memory>
#include <vector>

class QListWidget;

namespace mail {

// A contact: its fields in the order of TAddrList::Field, at least FieldCount
// of them (more are kept and written back).
using AddrRecord = QStringList;

// Whether a contact's group field (paths separated by ";", levels by ".")
// holds groupPath, or (not exact) a sub-group of it. Both are trimmed and lose
// one leading and one trailing "."; false when either is then empty. Every
// path of the field is looked at.
[[nodiscard]] bool IsInGroup(QStringView groupField, QStringView groupPath, bool exact = false);

// The personal address book: "Address.txt" in the program folder, GBK with
// CR LF, one contact a line, every field followed by one TAB; a book holding a
// character GBK lacks is written in UTF-8 after a byte-order mark, and both
// are read. Save() writes the file readable by its owner only. The list owns its
// records; a record's address stays valid until the record is deleted. Every
// change sets the dirty flag; only Save() clears it. Main thread only.
class TAddrList
{
public:
    enum Field {
        Name, Sex, Birthday, Email, HomePage, HomeAddress, HomePostcode, Mobile, HomePhone, Lirrat, QQ,
        Group, Remark, Company, CompanyAddress, Position, CompanyPostcode, CompanyPhone, CompanyFax, CompanyWeb,
        UseCount,
        FieldCount
    };
    // The group of a contact whose group field is empty.
    static const QString DefaultGroup; // "个人地址薄"
    // The field names, the header line of the comma-separated export.
    [[nodiscard]] static const QStringList &FieldTitles();

    TAddrList();
    ~TAddrList();
    TAddrList(const TAddrList &) = delete;
    TAddrList &operator=(const TAddrList &) = delete;

    // LoadFromFile of "Address.txt" in the program folder.
    bool Load();
    // Replaces the contents by the file's contacts and remembers path. A
    // missing file gives an empty list (saving creates it); false when the file
    // exists but cannot be read. Lines are padded to FieldCount fields (a
    // trailing empty field is not kept), an empty group becomes DefaultGroup,
    // empty lines are skipped. Does not change the dirty flag.
    bool LoadFromFile(const QString &path);
    // Writes every contact (TABs and line breaks inside fields become blanks
    // and vanish respectively, as the format cannot hold them). false when the
    // file cannot be written; the old file then stays.
    bool SaveToFile(const QString &path) const;
    // When dirty, writes as SaveToFile() to the remembered path (mode 0600)
    // and clears the flag.
    bool Save();
    // The comma-separated export: the header line, then one line per contact
    // (fields joined by ",", trimmed, one trailing "," removed) sorted.
    bool ExportCsv(const QString &path) const;

    // Replaces every contact of the same trimmed name and group, pads the new
    // one to FieldCount fields and appends it.
    AddrRecord *AddRecord(AddrRecord record);
    // AddRecord() for each contact of other, in order; other ends empty.
    void AddAll(TAddrList &other);
    // Removes and frees the contact (ignored when not in the list).
    void DeleteRecord(const AddrRecord *record);
    // Removes every contact of the group and its sub-groups.
    void DeleteGroup(const QString &groupPath);
    // Moves the group and its sub-groups: in every path of a contact's group
    // field that is oldPath or below it, oldPath is replaced by newPath.
    void RenameGroup(const QString &oldPath, const QString &newPath);
    // Adds to addresses (when not held yet) the trimmed non-empty e-mail of
    // every contact in the group or whose trimmed name is the argument; true
    // when anything was added.
    bool GroupAddresses(const QString &groupOrName, QStringList &addresses) const;
    // The trimmed name of the first contact whose trimmed e-mail equals the
    // address without case; empty when none (or the address is empty).
    [[nodiscard]] QString NameOfAddress(const QString &address) const;
    // Adds 1 to the usage count of every contact whose e-mail field is the
    // address (a count that is not a number counts as 0).
    void CountUse(const QString &address);

    // One line of the frequent-contacts display.
    struct FrequentEntry
    {
        QString text;           // name, blanks to column 16, usage count
        const AddrRecord *record;
    };
    // Contacts with a name by usage count, highest first (ties in list order),
    // each e-mail once.
    [[nodiscard]] QList<FrequentEntry> FrequentEntries() const;
    // Fills target (remembered; null: the one remembered before, nothing when
    // none) with FrequentEntries(): item text, e-mail under Qt::UserRole.
    void FillFrequentList(QListWidget *target = nullptr);

    [[nodiscard]] qsizetype count() const;
    // A record to read or edit in place (then call setDirty()).
    [[nodiscard]] AddrRecord *record(qsizetype index) const;
    [[nodiscard]] QString fileName() const { return m_fileName; }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    // For windows that edit a record in place.
    void setDirty();

private:
    // AddRecord() runs in time independent of the book's size, so that an
    // import of tens of thousands of contacts takes well under a second: the
    // contacts of each (group, name) are looked up in an index, and the ones
    // replaced leave holes (null) that compact() closes before the list is
    // read. The index is rebuilt whenever a record may have been changed
    // through a pointer handed out.
    void compact() const;
    // The file's text: every contact, its fields each followed by a TAB.
    [[nodiscard]] QString bookText() const;
    void ensureIndex() const;
    void dropIndex() const { m_indexValid = false; }
    // The last position of a hash, null when none; with add, a new hash gets
    // a slot holding -1 (no record yet).
    qint32 *lastOf(quint32 keyHash, bool add) const;
    // Makes the record at position its hash's last, linked to the one before.
    void linkRecord(quint32 keyHash, qint32 position) const;
    void reserveIndex(qsizetype hashes) const;
    [[nodiscard]] static quint32 keyHash(const QString &group, const QString &name);

    mutable std::vector<std::unique_ptr<AddrRecord>> m_records;
    mutable qsizetype m_holes = 0;
    // The index, by the hash of a record's (group, name) as stored: each
    // hash's last position, in a table of open addressing at most half full
    // (one memory line read per look-up, and no text read to grow it), and
    // for every position the one before it with the same hash (-1 for none).
    struct IndexSlot
    {
        quint32 hash = 0;
        qint32 last = kFreeSlot;
    };
    static constexpr qint32 kFreeSlot = std::numeric_limits<qint32>::min();
    mutable std::vector<IndexSlot> m_slots; // a power of two of them, or none
    mutable qsizetype m_usedSlots = 0;
    mutable std::vector<qint32> m_sameHashBefore;
    mutable bool m_indexValid = false;
    mutable qsizetype m_lastAdded = -1; // the record AddRecord handed out last, with its
    mutable QString m_lastAddedGroup, m_lastAddedName; // group and name when it was added
    QString m_fileName;
    bool m_dirty = false;
    QPointer<QListWidget> m_frequentTarget;
};

} // namespace mail
