#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QIODevice;

namespace grid {

// Writes a compound document (version 3, 512-byte sectors) that holds one
// stream in its root storage: the container of Excel 97-2003 workbooks. A
// stream shorter than 4096 bytes is padded to that size, so it never needs
// the mini stream; large streams get the extra allocation-table index
// sectors the format asks for beyond 109 table sectors.
struct CompoundFile
{
    static bool write(QIODevice &device, const QString &streamName, const QByteArray &stream);
};

} // namespace grid
