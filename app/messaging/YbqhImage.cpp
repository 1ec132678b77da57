/*
 * Reads, edits and writes the postcode tool's data file. fromFile inflates the stored stream, and
 * fromImage walks the image to split it into directory records, the initials table and entry
 * records, keeping parsed copies of the first two and the byte offset where entries begin. Entry
 * reads and writes go straight into the raw image at record offsets. Any change to the directories
 * or initials instead rebuilds the leading bytes with sections() and reparses them through
 * fromImage, which moves every entry offset. fileBytes compresses the image back behind its
 * length.
 */
#include "app/messaging/YbqhImage.h"

#include <QtEndian>

#include <zlib.h>

#include "platform/win/Gbk.h"

namespace {

// Field offsets inside the records.
constexpr int DirLevelAt = 28, DirIdAt = 32;
// A name takes a length byte and NameBytes bytes, 26 in all, so both record kinds put their first
// integer at 28; in an entry the postcode field spans 32 to 40 and the area code 41 to 46, inside
// the 48-byte record.
constexpr int EntryDirAt = 28, EntryPostcodeAt = 32, EntryAreaCodeAt = 41;

// The caller keeps at + 4 within the image.
qint32 readInt(const QByteArray &image, qsizetype at)
{
    return qFromLittleEndian<qint32>(image.constData() + at);
}

void writeInt(QByteArray &image, qsizetype at, qint32 value)
{
    qToLittleEndian(value, image.data() + at);
}

// A length-prefixed text of at most maxBytes; a length byte beyond the field
// is taken as the field's size.
QString readText(const QByteArray &image, qsizetype at, int maxBytes)
{
    // The quint8 cast reads a length byte of 200 as 200, not as a negative number; with maxBytes
    // 25 it is then cut to 25.
    const int length = qMin(int(quint8(image[at])), maxBytes);
    return win::Gbk::toUnicode(QByteArrayView(image).sliced(at + 1, length));
}

// Writes the length byte and the text, cut at a character boundary, and
// clears the rest of the field.
void writeText(QByteArray &image, qsizetype at, int maxBytes, const QString &text)
{
    const QByteArray bytes = win::Gbk::leftBytes(win::Gbk::fromUnicode(text), maxBytes);
    // bytes.size() is at most maxBytes, so it fits the length byte.
    image[at] = char(bytes.size());
    char *field = image.data() + at + 1;
    std::copy(bytes.cbegin(), bytes.cend(), field);
    // Zeroing the tail keeps no byte of a longer earlier text in the field.
    std::fill(field + bytes.size(), field + maxBytes, '\0');
}

QByteArray sections(const QList<YbqhDirectory> &directories, int lastId, const QList<PinyinInitials::Entry> &initials)
{
    // Room for each directory, the end record, the 4-byte count and the initials: 2 directories
    // and 3 initials take 3*36 + 4 + 15 = 127 bytes, all zero until written.
    QByteArray out((directories.size() + 1) * YbqhImage::DirectorySize + 4 + initials.size() * YbqhImage::InitialSize,
                   '\0');
    qsizetype at = 0;
    for (const YbqhDirectory &d : directories) {
        writeText(out, at, YbqhImage::NameBytes, d.name);
        writeInt(out, at + DirLevelAt, d.level);
        writeInt(out, at + DirIdAt, d.id);
        at += YbqhImage::DirectorySize;
    }
    // fromImage stops at the first negative level, and takes lastId from this record.
    writeInt(out, at + DirLevelAt, -1);
    writeInt(out, at + DirIdAt, lastId);
    at += YbqhImage::DirectorySize;
    writeInt(out, at, qint32(initials.size()));
    at += 4;
    for (const PinyinInitials::Entry &e : initials) {
        // fromImage reads back only bytes 1 and 2 (the character) and byte 4 (the initial); a
        // character not of two bytes is stored as zeros.
        out[at] = 2;
        out[at + 1] = e.character.size() == 2 ? e.character[0] : '\0';
        out[at + 2] = e.character.size() == 2 ? e.character[1] : '\0';
        out[at + 3] = 1;
        out[at + 4] = e.initial;
        at += YbqhImage::InitialSize;
    }
    return out;
}

// Exactly `length` bytes from the zlib stream, or nullopt.
std::optional<QByteArray> inflateExactly(QByteArrayView stream, quint32 length)
{
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    // All input and all output room are given at once, so one Z_FINISH call either ends the stream
    // or runs out of room.
    int result = inflate(&z, Z_FINISH);
    // The stream may end exactly where the buffer does; one more byte of
    // room tells a stream that ends there from one that goes on.
    if (result != Z_STREAM_END && z.avail_out == 0) {
        char spare;
        z.next_out = reinterpret_cast<Bytef *>(&spare);
        z.avail_out = 1;
        result = inflate(&z, Z_FINISH);
        // If the spare byte was filled, the stream goes on past length and is refused.
        if (z.avail_out == 0)
            result = Z_DATA_ERROR;
    }
    // A stream that ends early fails too: length 100 inflating to 90 bytes gives Z_STREAM_END but
    // total_out 90. Bytes after the end of the stream are not looked at.
    const bool exact = result == Z_STREAM_END && z.total_out == length;
    inflateEnd(&z);
    if (!exact)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<YbqhImage> YbqhImage::fromFile(const QByteArray &file)
{
    if (file.size() < 4)
        return std::nullopt;
    const quint32 length = qFromLittleEndian<quint32>(file.constData());
    // Checked before inflateExactly allocates length bytes.
    if (length > MaxImageSize)
        return std::nullopt;
    std::optional<QByteArray> image = inflateExactly(QByteArrayView(file).sliced(4), length);
    if (!image)
        return std::nullopt;
    return fromImage(std::move(*image));
}

std::optional<YbqhImage> YbqhImage::fromImage(QByteArray image)
{
    YbqhImage result;
    qsizetype at = 0;
    for (;; at += DirectorySize) {
        // A section that runs out before an end record leaves no image.
        if (at + DirectorySize > image.size())
            return std::nullopt;
        const qint32 level = readInt(image, at + DirLevelAt);
        const qint32 id = readInt(image, at + DirIdAt);
        if (level < 0) {
            result.m_lastId = id;
            at += DirectorySize;
            break;
        }
        result.m_directories.append({readText(image, at, NameBytes), level, id});
    }
    if (at + 4 > image.size())
        return std::nullopt;
    const qint32 count = readInt(image, at);
    at += 4;
    // Bounding count by the bytes left keeps the loop below inside the image; a negative count is
    // refused.
    if (count < 0 || count > (image.size() - at) / InitialSize)
        return std::nullopt;
    for (qint32 i = 0; i < count; ++i, at += InitialSize)
        result.m_initials.append({image.mid(at + 1, 2), image[at + 4]});
    // Only whole entry records may follow; zero entries are allowed.
    if ((image.size() - at) % EntrySize != 0)
        return std::nullopt;
    result.m_entriesStart = at;
    result.m_image = std::move(image);
    return result;
}

YbqhImage YbqhImage::make(const QList<YbqhDirectory> &directories, int lastId,
                          const QList<PinyinInitials::Entry> &initials)
{
    // The dereference rests on fromImage accepting what sections() writes: an end record, a count
    // that matches its table, and no entry bytes.
    return *fromImage(sections(directories, lastId, initials));
}

QByteArray YbqhImage::fileBytes() const
{
    // compressBound gives the worst-case size; compress2 lowers size to the bytes it wrote, and
    // the truncation drops the rest.
    uLongf size = compressBound(uLong(m_image.size()));
    QByteArray out(4 + qsizetype(size), Qt::Uninitialized);
    qToLittleEndian(quint32(m_image.size()), out.data());
    compress2(reinterpret_cast<Bytef *>(out.data() + 4), &size,
              reinterpret_cast<const Bytef *>(m_image.constData()), uLong(m_image.size()), Z_BEST_COMPRESSION);
    out.truncate(4 + qsizetype(size));
    return out;
}

void YbqhImage::replaceSections(const QList<YbqhDirectory> &directories, int lastId,
                                const QList<PinyinInitials::Entry> &initials)
{
    *this = *fromImage(sections(directories, lastId, initials) + m_image.sliced(m_entriesStart));
}

void YbqhImage::dropDeletedEntries()
{
    // The sections are kept as they are, so m_entriesStart still holds.
    QByteArray kept = m_image.first(m_entriesStart);
    for (qsizetype at : entryOffsets())
        if (entryDirectory(at) >= 0)
            kept += m_image.sliced(at, EntrySize);
    m_image = std::move(kept);
}

QList<qsizetype> YbqhImage::entryOffsets() const
{
    QList<qsizetype> offsets;
    offsets.reserve((m_image.size() - m_entriesStart) / EntrySize);
    // fromImage has made the entry section a whole number of records.
    for (qsizetype at = m_entriesStart; at + EntrySize <= m_image.size(); at += EntrySize)
        offsets.append(at);
    return offsets;
}

YbqhEntry YbqhImage::entry(qsizetype offset) const
{
    return {readText(m_image, offset, NameBytes), entryDirectory(offset),
            readText(m_image, offset + EntryPostcodeAt, PostcodeBytes),
            readText(m_image, offset + EntryAreaCodeAt, AreaCodeBytes)};
}

int YbqhImage::entryDirectory(qsizetype offset) const
{
    return readInt(m_image, offset + EntryDirAt);
}

void YbqhImage::setEntry(qsizetype offset, const YbqhEntry &entry)
{
    writeText(m_image, offset, NameBytes, entry.name);
    writeInt(m_image, offset + EntryDirAt, entry.directoryId);
    writeText(m_image, offset + EntryPostcodeAt, PostcodeBytes, entry.postcode);
    writeText(m_image, offset + EntryAreaCodeAt, AreaCodeBytes, entry.areaCode);
}

void YbqhImage::setEntryDirectory(qsizetype offset, int directoryId)
{
    writeInt(m_image, offset + EntryDirAt, directoryId);
}

qsizetype YbqhImage::appendEntry(const YbqhEntry &entry)
{
    // The entry section runs to the end of the image, so appending there extends it; an image of
    // 127 bytes puts its first entry at 127.
    const qsizetype at = m_image.size();
    m_image.append(EntrySize, '\0');
    setEntry(at, entry);
    return at;
}
