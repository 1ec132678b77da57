#pragma once

#include <QByteArray>
#include <QString>

#include "support/ProgramFolderFixture.h"

namespace ybqhtest {

// Records of the postcode tool's data file written out by hand, so that the
// tests check the layout byte for byte.
QByteArray int32(qint32 value);
QByteArray directory(const QString &name, qint32 level, qint32 id);
QByteArray entry(const QString &name, qint32 directoryId, const QString &postcode, const QString &areaCode);
// The 160-byte image: 北京 (level 0, id 1) > 海淀 (level 1, id 2), the end
// record with id 2, no initials, one entry 中关村 under 2 with "100080" and
// "010".
QByteArray smallImage();
// A data file: the stated length, then the image compressed at level 9.
QByteArray dataFile(const QByteArray &image, quint32 statedLength);
QByteArray dataFile(const QByteArray &image);
// The stated length and the inflated image of a data file.
quint32 statedLength(const QByteArray &file);
QByteArray inflated(const QByteArray &file);

// A program folder whose "INIFile/ybqh.dat" holds an image.
class YbqhFixture : public testsupport::ProgramFolderFixture
{
protected:
    void writeData(const QByteArray &file);
    [[nodiscard]] QByteArray savedData() const;
    [[nodiscard]] QString dataPath() const { return programFile(QStringLiteral("INIFile/ybqh.dat")); }
};

} // namespace ybqhtest
