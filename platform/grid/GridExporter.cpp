/*
 * Writes a GridSnapshot as tab-separated text, CSV, HTML or RTF, and hands the Xls format to
 * XlsWorkbook::write. Every text writer streams through Out, which collects text and writes it to
 * the device as UTF-8 blocks. Each writer walks the rows with eachRow, which calls the progress
 * callback as it goes. GridExporter::write picks the writer and records why it failed. writeFile
 * wraps write in a QSaveFile, so the target file changes only after a complete export.
 */
#include "platform/grid/GridExporter.h"

#include "platform/grid/GridSnapshot.h"
#include "platform/grid/XlsWorkbook.h"

#include <QtCore/QIODevice>
#include <QtCore/QSaveFile>

namespace grid {

namespace {

// Progress is reported after every 4096th row and once more with the total, so a grid of 10000
// rows reports 4096, 8192 and 10000.
constexpr int kProgressStep = 4096;

// Buffers text and hands it to the device in large UTF-8 blocks.
class Out
{
public:
    explicit Out(QIODevice &device) : m_device(device) {}
    // Text collects in a QString and is converted and written once it passes 65536 UTF-16 units,
    // so each device write carries a large block.
    Out &operator<<(QStringView s)
    {
        m_buffer += s;
        if (m_buffer.size() > 1 << 16)
            flush();
        return *this;
    }
    Out &operator<<(const QString &s) { return *this << QStringView(s); }
    Out &operator<<(const char *s) { return *this << QString::fromUtf8(s); }
    // Writes and empties the buffer. A short write clears m_ok for good, so every later flush, and
    // the final result, report failure.
    bool flush()
    {
        const QByteArray bytes = m_buffer.toUtf8();
        m_buffer.clear();
        if (m_device.write(bytes) != bytes.size())
            m_ok = false;
        return m_ok;
    }
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    QIODevice &m_device;
    QString m_buffer;
    bool m_ok = true;
};

// Runs `row(r)` for every row, reporting progress; false when stopped.
template<typename RowFn>
bool eachRow(const GridSnapshot &s, const GridExporter::Progress &progress, RowFn row)
{
    // A stop inside the loop returns at once. The last call, with the full row count, can also
    // stop the export, so a callback that refuses at the end still makes it fail. With no callback
    // the result is true.
    for (int r = 0; r < s.rowCount(); ++r) {
        row(r);
        if (progress && (r + 1) % kProgressStep == 0 && !progress(r + 1))
            return false;
    }
    return !progress || progress(s.rowCount());
}

// Only a cell holding a comma, quote, CR or LF is quoted, with inner quotes doubled: say "hi"
// becomes "say ""hi""", while 12.5 stays bare.
QString csvField(QStringView cell)
{
    if (!cell.contains(u',') && !cell.contains(u'"') && !cell.contains(u'\n') && !cell.contains(u'\r'))
        return cell.toString();
    QString quoted = cell.toString();
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A cell of a text line: line breaks and TABs would split the line.
QString textField(QStringView cell)
{
    QString s = cell.toString();
    for (QChar &c : s)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

// Writes a byte-order mark, a caption line, one line per row and, when there is one, a footer
// line, all ending in CRLF. A footer shorter than the column list is padded with empty cells.
// rowKind is not consulted, so group rows go out like data rows.
bool writeDelimited(const GridSnapshot &s, QIODevice &device, bool csv, const GridExporter::Progress &progress)
{
    Out out(device);
    out << QStringView(u"\uFEFF");
    const QString sep = csv ? QStringLiteral(",") : QStringLiteral("\t");
    auto field = [csv](QStringView c) { return csv ? csvField(c) : textField(c); };
    auto line = [&](auto cellAt) {
        for (int c = 0; c < s.columnCount(); ++c) {
            if (c)
                out << sep;
            out << field(cellAt(c));
        }
        out << u"\r\n";
    };
    line([&](int c) { return QStringView(s.columns.at(c).title); });
    const bool done = eachRow(s, progress, [&](int r) { line([&](int c) { return s.cell(r, c); }); });
    if (!s.footer.isEmpty())
        line([&](int c) { return c < s.footer.size() ? QStringView(s.footer.at(c)) : QStringView(); });
    // The buffer is flushed even after a stop, so the device holds the rows written so far. The
    // result is false if either the write or the progress callback failed.
    return out.flush() && done;
}

// An empty cell becomes &nbsp; so that the cell still has content.
QString htmlEscaped(QStringView cell)
{
    QString out = cell.toString().toHtmlEscaped();
    return out.isEmpty() ? QStringLiteral("&nbsp;") : out;
}

// A group row becomes one bold cell spanning every column, with the first cell's text. Group
// footer rows carry a class and data rows none, and both use per-column alignment. Column widths
// go on the header cells, and the footer goes in tfoot.
bool writeHtml(const GridSnapshot &s, QIODevice &device, const GridExporter::Progress &progress)
{
    Out out(device);
    out << "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>" << s.title.toHtmlEscaped()
        << "</title>\r\n</head>\r\n<body>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n<thead>\r\n<tr>";
    for (const auto &col : s.columns)
        out << "<th width=\"" << QString::number(col.width) << "\">" << htmlEscaped(col.title) << "</th>";
    out << "</tr>\r\n</thead>\r\n<tbody>\r\n";
    const QString span = QString::number(s.columnCount());
    const bool done = eachRow(s, progress, [&](int r) {
        switch (s.rowKind(r)) {
        case GridSnapshot::RowKind::Group:
            out << "<tr class=\"group\"><td colspan=\"" << span << "\"><b>" << htmlEscaped(s.cell(r, 0))
                << "</b></td></tr>\r\n";
            return;
        case GridSnapshot::RowKind::GroupFooter: out << "<tr class=\"groupfooter\">"; break;
        case GridSnapshot::RowKind::Data: out << "<tr>"; break;
        }
        for (int c = 0; c < s.columnCount(); ++c)
            out << (s.columns.at(c).alignRight ? "<td align=\"right\">" : "<td>") << htmlEscaped(s.cell(r, c)) << "</td>";
        out << "</tr>\r\n";
    });
    out << "</tbody>\r\n";
    if (!s.footer.isEmpty()) {
        out << "<tfoot>\r\n<tr>";
        for (int c = 0; c < s.columnCount(); ++c)
            out << (s.columns.at(c).alignRight ? "<td align=\"right\">" : "<td>")
                << htmlEscaped(c < s.footer.size() ? QStringView(s.footer.at(c)) : QStringView()) << "</td>";
        out << "</tr>\r\n</tfoot>\r\n";
    }
    out << "</table>\r\n</body>\r\n</html>\r\n";
    return out.flush() && done;
}

QString rtfEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += ch;
        } else if (c == u'\r' || c == u'\n') {
            out += QStringLiteral("\\line ");
        } else if (c < 0x80) {
            out += ch;
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(c));
        }
    }
    return out;
}

bool writeRtf(const GridSnapshot &s, QIODevice &device, const GridExporter::Progress &progress)
{
    Out out(device);
    out << "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n\\f0\\fs20\r\n";
    // Cell right edges in twips (15 a pixel).
    QString cells, spanCell;
    // Right edges accumulate: widths 100 and 80 give \cellx1500 and \cellx2700. qMax keeps each
    // edge at least 15 twips past the previous one, even for a width of 0.
    int right = 0;
    for (const auto &col : s.columns) {
        right += qMax(1, col.width) * 15;
        cells += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1").arg(right);
    }
    // spanCell is one cell as wide as all columns together, used for group rows.
    spanCell = QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1").arg(right);
    // Each row restates the cell definitions after \trowd, as RTF table rows require. The caption
    // and footer rows are bold.
    auto row = [&](auto cellAt, bool bold) {
        out << "\\trowd\\trgaph60" << cells << "\r\n";
        for (int c = 0; c < s.columnCount(); ++c) {
            out << (s.columns.at(c).alignRight ? "\\pard\\intbl\\qr " : "\\pard\\intbl\\ql ");
            out << (bold ? "{\\b " : "{") << rtfEscaped(cellAt(c)) << "}\\cell\r\n";
        }
        out << "\\row\r\n";
    };
    row([&](int c) { return QStringView(s.columns.at(c).title); }, true);
    const bool done = eachRow(s, progress, [&](int r) {
        // A group row gets one full-width cell holding the bold first-cell text. Group footer rows
        // fall through to an ordinary, non-bold row.
        if (s.rowKind(r) == GridSnapshot::RowKind::Group) {
            out << "\\trowd\\trgaph60" << spanCell << "\r\n\\pard\\intbl\\ql {\\b " << rtfEscaped(s.cell(r, 0))
                << "}\\cell\r\n\\row\r\n";
            return;
        }
        row([&](int c) { return s.cell(r, c); }, false);
    });
    if (!s.footer.isEmpty())
        row([&](int c) { return c < s.footer.size() ? QStringView(s.footer.at(c)) : QStringView(); }, true);
    out << "\\pard\\par\r\n}\r\n";
    return out.flush() && done;
}

} // namespace

QString GridExporter::extension(Format format)
{
    switch (format) {
    case Format::Text: return QStringLiteral("txt");
    case Format::Csv: return QStringLiteral("csv");
    case Format::Html: return QStringLiteral("htm");
    case Format::Rtf: return QStringLiteral("rtf");
    case Format::Xls: return QStringLiteral("xls");
    }
    return {};
}

// Wraps the callback so that a false answer from it is remembered. A failed writer then reports a
// cancelled export, and any other failure reports the device's error string. The error from a
// previous call is cleared first.
bool GridExporter::write(const GridSnapshot &snapshot, QIODevice &device, Format format, const Progress &progress)
{
    m_error.clear();
    bool stopped = false;
    const Progress watch = [&](int rows) {
        if (progress && !progress(rows)) {
            stopped = true;
            return false;
        }
        return true;
    };
    bool ok = false;
    switch (format) {
    case Format::Text: ok = writeDelimited(snapshot, device, false, watch); break;
    case Format::Csv: ok = writeDelimited(snapshot, device, true, watch); break;
    case Format::Html: ok = writeHtml(snapshot, device, watch); break;
    case Format::Rtf: ok = writeRtf(snapshot, device, watch); break;
    case Format::Xls: ok = XlsWorkbook::write(snapshot, device, watch); break;
    }
    if (!ok)
        m_error = stopped ? QStringLiteral("export cancelled") : device.errorString();
    return ok;
}

// QSaveFile writes to a temporary file. cancelWriting discards it after a failed or cancelled
// export, so path keeps its old content, and only a successful commit replaces path. The error
// that write() set is kept.
bool GridExporter::writeFile(const GridSnapshot &snapshot, const QString &path, Format format, const Progress &progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    if (!write(snapshot, file, format, progress)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

} // namespace grid
