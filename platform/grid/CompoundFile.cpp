/*
 * Builds a compound document in memory and writes it in one pass: a header sector, the padded
 * stream as a chain of sectors, one directory sector, the allocation table, and any extra
 * table-index sectors. write() first pads the stream, then sizes the table by repeating the count
 * until it settles, since table sectors must list themselves too. Sector numbers follow the write
 * order, so the data starts at sector 0 and the directory comes right after it. The header's
 * index, continued by the extra index sectors, points at the table sectors.
 */
#include "platform/grid/CompoundFile.h"

#include <QtCore/QIODevice>
#include <QtCore/QtEndian>

#include <vector>

namespace grid {

namespace {

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr int kSector = 512;
// Each 512-byte sector holds 128 four-byte sector numbers.
constexpr int kPerSector = kSector / 4;
constexpr int kHeaderDifat = 109;
constexpr qsizetype kMiniCutoff = 4096;

void put16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray &b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    // Names are cut to 31 UTF-16 units so the terminating zero still fits in the 64 name bytes;
    // the stored length counts that zero, so "Root Entry" gives 22.
    QByteArray e(128, '\0');
    const QString n = name.left(31);
    for (int i = 0; i < n.size(); ++i)
        put16(e, i * 2, n.at(i).unicode());
    put16(e, 64, quint16((n.size() + 1) * 2));
    e[66] = char(type);
    e[67] = 1; // black
    // No left or right sibling; the root has this one entry as its only child.
    put32(e, 68, kFree);
    put32(e, 72, kFree);
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

} // namespace

bool CompoundFile::write(QIODevice &device, const QString &streamName, const QByteArray &stream)
{
    QByteArray data = stream;
    // Padding to the cutoff keeps the stream out of the mini stream, so the header's mini-stream
    // fields stay empty; 100 bytes become 4096, eight sectors.
    if (data.size() < kMiniCutoff)
        data.append(QByteArray(kMiniCutoff - data.size(), '\0'));
    const quint32 dataSectors = quint32((data.size() + kSector - 1) / kSector);
    data.append(QByteArray(qsizetype(dataSectors) * kSector - data.size(), '\0'));

    // Sectors: data, one directory sector, the allocation table, its index.
    quint32 fatSectors = 0, difatSectors = 0;
    // Table and index sectors count toward the total they must cover, so the counts are recomputed
    // until they stop changing. With 8 data sectors the total is 9, which needs one table sector;
    // the new total of 10 still needs one, so the loop stops.
    for (;;) {
        const quint32 total = dataSectors + 1 + fatSectors + difatSectors;
        const quint32 needFat = (total + kPerSector - 1) / kPerSector;
        // The header lists the first 109 table sectors; each index sector lists 127 more and uses
        // its last slot to link to the next.
        const quint32 needDifat = needFat > kHeaderDifat ? (needFat - kHeaderDifat + kPerSector - 2) / (kPerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 dirSector = dataSectors;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    // Entries follow sector order: data sectors chain to the next one, the directory is a
    // one-sector chain, table and index sectors are marked as such, and the rest stay free.
    std::vector<quint32> fat(size_t(fatSectors) * kPerSector, kFree);
    for (quint32 i = 0; i < dataSectors; ++i)
        fat[i] = i + 1 < dataSectors ? i + 1 : kEndOfChain;
    fat[dirSector] = kEndOfChain;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSector;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifatSector;

    QByteArray header(kSector, '\0');
    static const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), header.begin());
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, fatSectors);
    put32(header, 48, dirSector);
    put32(header, 56, quint32(kMiniCutoff));
    put32(header, 60, kEndOfChain);
    put32(header, 64, 0);
    // The header names a first index sector only when there is one.
    put32(header, 68, difatSectors ? firstDifat : kEndOfChain);
    put32(header, 72, difatSectors);
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(header, 76 + i * 4, quint32(i) < fatSectors ? firstFat + quint32(i) : kFree);

    QByteArray directory;
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    // Short streams record the padded length, so the size matches the 4096 bytes actually stored.
    directory += directoryEntry(streamName, 2, kFree, 0, quint32(stream.size() < kMiniCutoff ? kMiniCutoff : stream.size()));
    // Two empty entries fill the 512-byte directory sector, with no siblings and no child.
    QByteArray unused(128, '\0');
    put32(unused, 68, kFree);
    put32(unused, 72, kFree);
    put32(unused, 76, kFree);
    directory += unused;
    directory += unused;

    QByteArray table(qsizetype(fat.size()) * 4, '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        put32(table, int(i * 4), fat[i]);

    QByteArray difat(qsizetype(difatSectors) * kSector, '\0');
    for (quint32 s = 0; s < difatSectors; ++s) {
        for (int k = 0; k < kPerSector - 1; ++k) {
            const quint32 fatIndex = kHeaderDifat + s * (kPerSector - 1) + quint32(k);
            put32(difat, int(s * kSector + k * 4), fatIndex < fatSectors ? firstFat + fatIndex : kFree);
        }
        // The last slot of each index sector links to the next index sector, and holds
        // end-of-chain on the last one.
        put32(difat, int(s * kSector + (kPerSector - 1) * 4), s + 1 < difatSectors ? firstDifat + s + 1 : kEndOfChain);
    }

    // Parts are written in sector order; a short write fails the whole call, and parts already
    // written stay on the device.
    for (const QByteArray *part : {&header, &data, &directory, &table, &difat})
        if (device.write(*part) != part->size())
            return false;
    return true;
}

} // namespace grid
