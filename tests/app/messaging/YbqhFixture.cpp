/*
 * Builds byte-exact images of the postcode data for the tests. Records are fixed width, with
 * length-prefixed GBK texts and little-endian integers. An image is wrapped into the file form: a
 * 4-byte stated length followed by a zlib stream. statedLength and inflated read that form back,
 * and writeData and savedData move it to and from the data file path. A directory record is 36
 * bytes and an entry record 48.
 */
#include "YbqhFixture.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include "platform/win/Gbk.h"

namespace ybqhtest {

namespace {

// Returns a field of width bytes holding the GBK length in byte 0, then the bytes, then zero
// padding; for 北京 at width 26 that is 4, four bytes and 21 zeros.
QByteArray text(const QString &value, int width)
{
    const QByteArray bytes = win::Gbk::fromUnicode(value);
    QByteArray field(width, '\0');
    field[0] = char(bytes.size());
    field.replace(1, bytes.size(), bytes);
    return field.left(width);
}

} // namespace

QByteArray int32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray directory(const QString &name, qint32 level, qint32 id)
{
    // A 26-byte name, 2 zero bytes, then level and id: 36 bytes.
    return text(name, 26) + QByteArray(2, '\0') + int32(level) + int32(id);
}

QByteArray entry(const QString &name, qint32 directoryId, const QString &postcode, const QString &areaCode)
{
    // 26 + 2 + 4 + 9 + 6 + 1 = 48 bytes.
    return text(name, 26) + QByteArray(2, '\0') + int32(directoryId) + text(postcode, 9) + text(areaCode, 6)
         + QByteArray(1, '\0');
}

QByteArray smallImage()
{
    // Directories at 0 and 36, the level -1 closing record at 72, an initials count of 0 at 108
    // and the entry at 112: 160 bytes in all.
    return directory(QStringLiteral("北京"), 0, 1) + directory(QStringLiteral("海淀"), 1, 2) + directory({}, -1, 2)
         + int32(0) + entry(QStringLiteral("中关村"), 2, QStringLiteral("100080"), QStringLiteral("010"));
}

// The stated length is a separate argument so a test can write a header that disagrees with the
// stream.
QByteArray dataFile(const QByteArray &image, quint32 statedLength)
{
    // compressBound gives room for the worst case; compress2 at level 9 reports the real size, and
    // the buffer is cut to it.
    uLongf size = compressBound(uLong(image.size()));
    QByteArray stream(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(stream.data()), &size, reinterpret_cast<const Bytef *>(image.constData()),
              uLong(image.size()), 9);
    stream.truncate(qsizetype(size));
    return int32(qint32(statedLength)) + stream;
}

QByteArray dataFile(const QByteArray &image)
{
    return dataFile(image, quint32(image.size()));
}

quint32 statedLength(const QByteArray &file)
{
    // A file shorter than the header reads as length 0.
    return file.size() < 4 ? 0 : qFromLittleEndian<quint32>(file.constData());
}

QByteArray inflated(const QByteArray &file)
{
    // The buffer is sized by the stated length; a stream that does not fit in it or fails to
    // inflate gives an empty array.
    uLongf size = statedLength(file);
    QByteArray image(qsizetype(size), '\0');
    if (uncompress(reinterpret_cast<Bytef *>(image.data()), &size,
                   reinterpret_cast<const Bytef *>(file.constData() + 4), uLong(file.size() - 4))
        != Z_OK)
        return {};
    image.truncate(qsizetype(size));
    return image;
}

void YbqhFixture::writeData(const QByteArray &file)
{
    QFile out(dataPath());
    // Asserting the byte count catches a short write before a test reads a partial file.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(file), file.size());
}

QByteArray YbqhFixture::savedData() const
{
    QFile in(dataPath());
    // A missing or unreadable file reads as empty.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace ybqhtest
