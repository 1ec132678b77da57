#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "app/messaging/PinyinInitials.h"

// A directory of the postcode tool: a province, a city and the like.
struct YbqhDirectory
{
    QString name;
    int level = 0; // 0 at the top, else the depth below it
    int id = 0;
};

// A place with its postcode and telephone area code. A deleted entry keeps
// its record with the negated directory id until the data is compressed.
struct YbqhEntry
{
    QString name;
    int directoryId = 0;
    QString postcode;
    QString areaCode;
};

// The postcode tool's data, "INIFile\ybqh.dat": a 4-byte little-endian
// length, then one zlib stream of that many bytes, the image. The image holds
// the directory records (36 bytes each, tree pre-order, closed by an end
// record of level -1 that carries the last id given out), the initials table
// (a 32-bit count and 5-byte records) and the entry records (48 bytes each)
// to its end. Texts are GBK with a length byte; whatever is written is cut at
// a character boundary to the field's size.
//
// Entries are addressed by the offset of their record in the image; the
// offsets hold until the directory or initials section is rewritten.
class YbqhImage
{
public:
    static constexpr int DirectorySize = 36;
    static constexpr int InitialSize = 5;
    static constexpr int EntrySize = 48;
    static constexpr int NameBytes = 25;
    static constexpr int PostcodeBytes = 8;
    static constexpr int AreaCodeBytes = 5;
    // A file stating a larger image is refused unread.
    static constexpr quint32 MaxImageSize = 64u << 20;

    // The image of a data file, or nullopt when the file is not one: too
    // short, stating more than MaxImageSize, a stream that does not inflate to
    // exactly the stated length, or an image whose sections do not fit.
    [[nodiscard]] static std::optional<YbqhImage> fromFile(const QByteArray &file);
    [[nodiscard]] static std::optional<YbqhImage> fromImage(QByteArray image);
    // An image of the sections and no entries.
    [[nodiscard]] static YbqhImage make(const QList<YbqhDirectory> &directories, int lastId,
                                        const QList<PinyinInitials::Entry> &initials);

    // The length and the image compressed at level 9.
    [[nodiscard]] QByteArray fileBytes() const;
    [[nodiscard]] const QByteArray &bytes() const { return m_image; }

    // The sections as they stand in the image.
    [[nodiscard]] const QList<YbqhDirectory> &directories() const { return m_directories; }
    [[nodiscard]] int lastId() const { return m_lastId; }
    [[nodiscard]] const QList<PinyinInitials::Entry> &initials() const { return m_initials; }
    [[nodiscard]] qsizetype entriesStart() const { return m_entriesStart; }

    // Rewrites the directory and initials sections before the entry section,
    // which stays byte for byte; every entry offset moves.
    void replaceSections(const QList<YbqhDirectory> &directories, int lastId,
                         const QList<PinyinInitials::Entry> &initials);
    // Drops the records of deleted entries; the offsets of the others move.
    void dropDeletedEntries();

    [[nodiscard]] QList<qsizetype> entryOffsets() const;
    [[nodiscard]] YbqhEntry entry(qsizetype offset) const;
    [[nodiscard]] int entryDirectory(qsizetype offset) const;
    void setEntry(qsizetype offset, const YbqhEntry &entry);
    void setEntryDirectory(qsizetype offset, int directoryId);
    // Returns the new record's offset.
    qsizetype appendEntry(const YbqhEntry &entry);

private:
    YbqhImage() = default;

    QByteArray m_image;
    QList<YbqhDirectory> m_directories;
    int m_lastId = 0;
    QList<PinyinInitials::Entry> m_initials;
    qsizetype m_entriesStart = 0;
};
