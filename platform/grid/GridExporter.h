#pragma once

#include <QtCore/QString>

#include <functional>

class QIODevice;

namespace grid {

class GridSnapshot;

// Writes a grid snapshot to a file in one of the export formats:
//   Text  captions, rows and footer, one line each, cells separated by TAB
//   Csv   the same as comma-separated values (RFC 4180 quoting)
//   Html  one table; group rows span the table, the footer is its last row
//   Rtf   one table, readable by word processors
//   Xls   an Excel 97-2003 workbook (BIFF8 in a compound document), texts as
//         UTF-16; numeric columns hold numbers, date columns dates, a sheet holds at most 65536
//         rows, so longer grids continue on further sheets
// Text and CSV are UTF-8 with a byte-order mark, which Windows programs and
// Excel recognise; HTML declares UTF-8; RTF escapes every non-ASCII character.
//
// Safe on any thread: it touches only the snapshot and the device.
class GridExporter
{
public:
    enum class Format { Text, Csv, Html, Rtf, Xls };

    // Called every few thousand rows with the rows written; returning false
    // stops the export (write() then returns false).
    using Progress = std::function<bool(int rowsDone)>;

    // The usual extension of the format, lower case without the dot.
    [[nodiscard]] static QString extension(Format format);

    // False when the device fails or the progress callback stopped it;
    // errorString() tells why.
    bool write(const GridSnapshot &snapshot, QIODevice &device, Format format, const Progress &progress = {});
    // Writes through a temporary file that replaces `path` only when complete.
    bool writeFile(const GridSnapshot &snapshot, const QString &path, Format format, const Progress &progress = {});
    [[nodiscard]] QString errorString() const { return m_error; }

private:
    QString m_error;
};

} // namespace grid
