/*
 * Writes a grid snapshot as one stream of little-endian records and wraps it in a compound file
 * under the name "Workbook". XlsWorkbook::write passes every snapshot row through one SheetWriter,
 * which starts a new sheet each time a sheet reaches 65536 rows. All sheets share one
 * SharedStrings table that keeps each distinct text once. The globals part (fonts, number formats,
 * cell styles, one record per sheet, then the shared strings) is built after the sheets, because
 * the sheet records hold the sheets' byte offsets, and those are patched in once the globals' size
 * is known. Cells that read as plain numbers or dates become number records, and every other cell
 * becomes an index into the shared strings.
 */
#include "platform/grid/XlsWorkbook.h"

#include "platform/grid/CompoundFile.h"
#include "platform/grid/GridSnapshot.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QIODevice>
#include <QtCore/QStringList>
#include <QtCore/QtEndian>

#include <cstring>
#include <optional>
#include <vector>

namespace grid {

namespace {

// The shared strings never let a record body grow past this many bytes; they go on in continuation
// records instead.
constexpr int kMaxBody = 8224;
// Rows per sheet, titles included. write() starts a new sheet once a sheet has this many, and row
// numbers stay within the u16 they are written as.
constexpr int kSheetRows = 65536;
// Indexes of the cell-style records written after the 15 style records 0..14: plain, bold,
// right-aligned, date, and date with time.
constexpr quint16 kXfCell = 15, kXfBold = 16, kXfRight = 17, kXfDate = 18, kXfDateTime = 19;
// The workbook's own number formats: dates as the program shows them.
constexpr quint16 kFormatDate = 164, kFormatDateTime = 165;

// Builds a record body by appending values in little-endian order. Each setter returns the object,
// so calls chain.
class Bytes
{
public:
    Bytes &u8(quint8 v) { m_b.append(char(v)); return *this; }
    Bytes &u16(quint16 v) { char c[2]; qToLittleEndian(v, c); m_b.append(c, 2); return *this; }
    Bytes &u32(quint32 v) { char c[4]; qToLittleEndian(v, c); m_b.append(c, 4); return *this; }
    // The double's bits are copied into an integer so that its 8 bytes are written little-endian
    // whatever the host order.
    Bytes &f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char c[8];
        qToLittleEndian(bits, c);
        m_b.append(c, 8);
        return *this;
    }
    // Writes only the UTF-16 code units, with no length and no terminator; callers write the
    // length themselves.
    Bytes &utf16(QStringView s)
    {
        for (QChar ch : s)
            u16(ch.unicode());
        return *this;
    }
    [[nodiscard]] const QByteArray &data() const { return m_b; }
    [[nodiscard]] qsizetype size() const { return m_b.size(); }

private:
    QByteArray m_b;
};

// A record is its 2-byte id and its 2-byte body length, then the body itself.
void record(QByteArray &out, quint16 id, const QByteArray &body)
{
    Bytes h;
    h.u16(id).u16(quint16(body.size()));
    out += h.data();
    out += body;
}
void record(QByteArray &out, quint16 id, const Bytes &body) { record(out, id, body.data()); }

// A double holds every decimal of up to 15 significant digits faithfully
// (it reads back as the same decimal), and Excel shows no more.
constexpr int kFaithfulDigits = 15;

// "-1234.5", "1,234.50", "1000.000000000000": a number as Excel should hold
// it. What counts is the significant digits, from the first digit that is
// not 0 to the last: leading zeros and a fraction's trailing zeros only
// write the same value longer. A number with more (a long code of digits)
// stays text, which keeps every digit.
std::optional<double> plainNumber(QStringView text)
{
    QString s = text.trimmed().toString();
    // Commas are dropped wherever they stand, so "1,234.50" reads as 1234.50.
    s.remove(u',');
    if (s.isEmpty())
        return std::nullopt;
    // One leading minus is allowed. Any character other than ASCII digits and a single point
    // rejects the text.
    int i = s.startsWith(u'-') ? 1 : 0;
    int digits = 0, points = 0;
    qsizetype firstSignificant = -1, lastSignificant = -1, point = -1;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // Only ASCII digits count; other characters that isDigit accepts keep the text as text.
        if (c.isDigit() && c.unicode() < 0x80) {
            ++digits;
            if (c != u'0') {
                if (firstSignificant < 0)
                    firstSignificant = i;
                lastSignificant = i;
            }
        } else if (c == u'.' && ++points == 1) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // An all-zero text such as "0.000" has no significant digit, so it skips the count.
    if (firstSignificant >= 0) {
        // The point takes a place only between the first and last significant digit. "0012.50"
        // spans indexes 2 to 5 less the point, giving 3 digits. "1000.000000000000" gives 1.
        const bool pointBetween = point > firstSignificant && point < lastSignificant;
        if (lastSignificant - firstSignificant + 1 - (pointBetween ? 1 : 0) > kFaithfulDigits)
            return std::nullopt;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// "2024-03-05", "2024-03-05 14:07:09": a date as Excel holds it (days since
// 1899-12-30, the time as a fraction of a day), and whether it has a time.
std::optional<std::pair<double, bool>> plainDate(QStringView text)
{
    const QString s = text.trimmed().toString();
    // Each date form is tried with no time, with seconds and with minutes. The first one that
    // parses wins, and the bool tells whether a time form matched.
    static const QStringList dates = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd"),
                                      QStringLiteral("dd.MM.yyyy")};
    static const QStringList times = {QString(), QStringLiteral(" hh:mm:ss"), QStringLiteral(" hh:mm")};
    // The time of day adds its share of a day: 12:00 adds 43200000 / 86400000 = 0.5 to the day
    // count.
    static const QDate epoch(1899, 12, 30);
    for (const QString &d : dates)
        for (const QString &t : times) {
            const QDateTime at = QDateTime::fromString(s, d + t);
            if (at.isValid())
                return std::pair(double(epoch.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0,
                                 !t.isEmpty());
        }
    return std::nullopt;
}

// Keeps each distinct text once, in first-seen order, and counts every use. A cell stores the
// index that add returns.
class SharedStrings
{
public:
    quint32 add(QStringView text)
    {
        ++m_total;
        // Texts are cut to 32767 characters before lookup, so two texts that agree that far share
        // one entry, and every length fits its u16.
        const QString key = text.left(32767).toString();
        auto it = m_index.constFind(key);
        if (it != m_index.cend())
            return *it;
        const quint32 i = quint32(m_strings.size());
        m_index.insert(key, i);
        m_strings.append(key);
        return i;
    }

    // SST with its CONTINUE records, then EXTSST; `at` is the stream offset
    // where the SST record starts.
    [[nodiscard]] QByteArray records(qint64 at) const
    {
        const int unique = int(m_strings.size());
        // Every perBucket-th string gets an entry in the trailing index record. There are at least
        // 8 strings per bucket; 3000 strings give (3000+127)/128 = 24 per bucket and 125 entries.
        const int perBucket = qMax(8, (unique + 127) / 128);
        QByteArray out;
        Bytes body;
        quint16 id = 0x00FC;
        // The first body opens with the count of all uses, duplicates included, and the count of
        // distinct strings.
        body.u32(m_total).u32(quint32(unique));
        struct Ext { quint32 pos; quint16 offset; };
        std::vector<Ext> ext;
        // Writes the pending body under the current id, then sets the id for the next body. The
        // final flush(0) leaves that id unused.
        auto flush = [&](quint16 nextId) {
            record(out, id, body);
            body = Bytes();
            id = nextId;
        };
        for (int i = 0; i < unique; ++i) {
            const QString &s = m_strings.at(i);
            // A string's 3-byte header and its first 2-byte character must fit in the current
            // record; otherwise the string starts in a continuation record, so a header is never
            // split from its text.
            if (body.size() + 3 + 2 > kMaxBody)
                flush(0x003C);
            if (i % perBucket == 0)
                ext.push_back({quint32(at + out.size() + 4 + body.size()), quint16(4 + body.size())});
            body.u16(quint16(s.size())).u8(1);
            qsizetype done = 0;
            while (done < s.size()) {
                // A string longer than the room left is cut at a character boundary. Its rest goes
                // on in a continuation record, which opens with the flag byte again.
                const qsizetype room = (kMaxBody - body.size()) / 2;
                if (room <= 0) {
                    flush(0x003C);
                    body.u8(1);
                    continue;
                }
                const qsizetype n = qMin(room, s.size() - done);
                body.utf16(QStringView(s).mid(done, n));
                done += n;
            }
        }
        flush(0);
        Bytes extsst;
        extsst.u16(quint16(perBucket));
        for (const Ext &e : ext)
            extsst.u32(e.pos).u16(e.offset).u16(0);
        record(out, 0x00FF, extsst);
        return out;
    }

private:
    QHash<QString, quint32> m_index;
    QList<QString> m_strings;
    quint32 m_total = 0;
};

// Opens a substream; write passes one type for the globals, and SheetWriter passes another for
// each sheet.
Bytes bof(quint16 type)
{
    Bytes b;
    b.u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
    return b;
}

Bytes font(bool bold)
{
    static const QString name = QStringLiteral("宋体");
    Bytes b;
    b.u16(200).u16(0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(134).u8(0);
    b.u8(quint8(name.size())).u8(1).utf16(name);
    return b;
}

// alc: 0 general, 3 right. Style records have fStyle set and no parent.
Bytes xf(quint16 fontIndex, bool style, quint8 alc, quint16 format = 0)
{
    Bytes b;
    b.u16(fontIndex).u16(format);
    b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(quint8(alc | 0x20)).u8(0).u8(0);
    b.u8(style ? 0xF4 : format ? 0xFC : 0xF8); // a cell's own number format counts only with its flag
    b.u32(0).u32(0).u16(0x20C0);
    return b;
}

// Writes one sheet. begin() writes the column widths, a dimensions placeholder and a bold title
// line; line() writes one row of cells; end() fills in the dimensions and closes the sheet. One
// writer is reused for every sheet, since begin() clears its buffer and row count.
class SheetWriter
{
public:
    SheetWriter(const GridSnapshot &s, SharedStrings &sst) : m_s(s), m_sst(sst) {}

    void begin()
    {
        m_out.clear();
        m_row = 0;
        record(m_out, 0x0809, bof(0x0010));
        for (int c = 0; c < m_s.columnCount(); ++c) {
            Bytes ci;
            // Pixel width times 256/7, kept within 1..65535. The default 64 pixels gives 2340.
            const int width = qBound(1, m_s.columns.at(c).width * 256 / 7, 0xFFFF);
            ci.u16(quint16(c)).u16(quint16(c)).u16(quint16(width)).u16(kXfCell).u16(0).u16(0);
            record(m_out, 0x007D, ci);
        }
        // The dimensions record is written with zeros, and its offset is kept so that end() can
        // write over them the row count, which is known only after the last line.
        m_dimensionsAt = m_out.size();
        record(m_out, 0x0200, Bytes().u32(0).u32(0).u16(0).u16(0).u16(0));
        // Titles are row 0 of every sheet, so each continued sheet repeats them.
        line([&](int c) { return QStringView(m_s.columns.at(c).title); }, kXfBold, Cells::Texts);
    }

    [[nodiscard]] bool full() const { return m_row >= kSheetRows; }

    // What a line's cells are: texts alone (titles, group rows), the values
    // of data rows, or totals (group footers, the footer).
    enum class Cells { Texts, Values, Totals };

    template<typename CellAt>
    void line(CellAt cellAt, quint16 xfText, Cells cells)
    {
        // Title and group lines stay text; values and totals may become numbers or dates.
        const bool numbers = cells != Cells::Texts;
        for (int c = 0; c < m_s.columnCount(); ++c) {
            const QStringView text = cellAt(c);
            // An empty cell writes no record, but the row still advances below, so empty rows keep
            // their place.
            if (text.isEmpty())
                continue;
            // Only plain cells of right-aligned columns take the right style; bold lines stay
            // bold.
            const quint16 xfIndex = xfText == kXfCell && m_s.columns.at(c).alignRight ? kXfRight : xfText;
            // Totals become numbers wherever totalsAreNumbers allows, so a sum under an all-empty
            // column is still a number. Values become numbers only under numeric columns.
            if (cells == Cells::Totals ? m_s.totalsAreNumbers(c) : numbers && m_s.columns.at(c).numeric) {
                // A text that fails plainNumber (a letter, a percent sign, too many significant
                // digits) falls through to the date check or to text.
                if (const auto v = plainNumber(text)) {
                    record(m_out, 0x0203, Bytes().u16(quint16(m_row)).u16(quint16(c)).u16(xfIndex).f64(*v));
                    continue;
                }
            }
            // A date uses the date style that matches whether it has a time, in place of the
            // column's alignment.
            if (numbers && m_s.columns.at(c).date) {
                if (const auto d = plainDate(text)) {
                    record(m_out, 0x0203,
                           Bytes().u16(quint16(m_row)).u16(quint16(c)).u16(d->second ? kXfDateTime : kXfDate).f64(d->first));
                    continue;
                }
            }
            record(m_out, 0x00FD, Bytes().u16(quint16(m_row)).u16(quint16(c)).u16(xfIndex).u32(m_sst.add(text)));
        }
        ++m_row;
    }

    QByteArray end()
    {
        Bytes dim;
        // The row range is 0 to m_row, titles included, and the column range is 0 to the column
        // count.
        dim.u32(0).u32(quint32(m_row)).u16(0).u16(quint16(m_s.columnCount())).u16(0);
        std::memcpy(m_out.data() + m_dimensionsAt + 4, dim.data().constData(), size_t(dim.size()));
        record(m_out, 0x023E, Bytes().u16(0x06B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0));
        // A record with an empty body ends the sheet, as one ends the globals.
        record(m_out, 0x000A, QByteArray());
        return m_out;
    }

private:
    const GridSnapshot &m_s;
    SharedStrings &m_sst;
    QByteArray m_out;
    qsizetype m_dimensionsAt = 0;
    int m_row = 0;
};

} // namespace

bool XlsWorkbook::write(const GridSnapshot &s, QIODevice &device, const Progress &progress)
{
    SharedStrings sst;
    QList<QByteArray> sheets;
    SheetWriter sheet(s, sst);
    sheet.begin();
    for (int r = 0; r < s.rowCount(); ++r) {
        // The check comes before each row, so a new sheet begins only when another row follows; a
        // full sheet at the end gets no empty sheet after it.
        if (sheet.full()) {
            sheets.append(sheet.end());
            sheet.begin();
        }
        const auto kind = s.rowKind(r);
        // A group row writes its one text in the first column, in bold.
        if (kind == GridSnapshot::RowKind::Group)
            sheet.line([&](int c) { return c == 0 ? s.cell(r, 0) : QStringView(); }, kXfBold, SheetWriter::Cells::Texts);
        else if (kind == GridSnapshot::RowKind::Data)
            sheet.line([&](int c) { return s.cell(r, c); }, kXfCell, SheetWriter::Cells::Values);
        else
            sheet.line([&](int c) { return s.cell(r, c); }, kXfBold, SheetWriter::Cells::Totals);
        // Progress is reported every 4096 rows. A false return stops the export before anything is
        // written to the device.
        if (progress && (r + 1) % 4096 == 0 && !progress(r + 1))
            return false;
    }
    // The footer, if any, is one more line of totals, on a new sheet if the last one is full.
    if (!s.footer.isEmpty()) {
        if (sheet.full()) {
            sheets.append(sheet.end());
            sheet.begin();
        }
        sheet.line([&](int c) { return c < s.footer.size() ? QStringView(s.footer.at(c)) : QStringView(); }, kXfBold,
                   SheetWriter::Cells::Totals);
    }
    // The last sheet is always appended, so an empty snapshot still gives one sheet with its
    // titles.
    sheets.append(sheet.end());

    // Workbook globals; the sheet offsets are patched once the size is known.
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    record(globals, 0x00E1, Bytes().u16(0x04B0));
    record(globals, 0x00C1, Bytes().u16(0));
    record(globals, 0x00E2, QByteArray());
    record(globals, 0x0042, Bytes().u16(0x04B0)); // CODEPAGE: UTF-16
    record(globals, 0x0161, Bytes().u16(0));
    Bytes tabs;
    for (int i = 0; i < sheets.size(); ++i)
        tabs.u16(quint16(i + 1));
    record(globals, 0x013D, tabs);
    record(globals, 0x009C, Bytes().u16(0x0E));
    for (quint16 id : {quint16(0x0019), quint16(0x0012), quint16(0x0013), quint16(0x01AF), quint16(0x01BC),
                       quint16(0x0040), quint16(0x008D)})
        record(globals, id, Bytes().u16(0));
    record(globals, 0x003D, Bytes().u16(0x0168).u16(0x001E).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258));
    record(globals, 0x0022, Bytes().u16(0));
    record(globals, 0x000E, Bytes().u16(1));
    record(globals, 0x01B7, Bytes().u16(0));
    record(globals, 0x00DA, Bytes().u16(0));
    // Five regular fonts come first, so the bold font after them is read as index 5, the index the
    // bold cell style names.
    for (int i = 0; i < 5; ++i)
        record(globals, 0x0031, font(false));
    record(globals, 0x0031, font(true)); // font index 5 (index 4 does not exist)
    // The two date formats take indexes 164 and 165, which the date cell styles refer to.
    for (const auto &[index, pattern] : {std::pair{kFormatDate, QStringLiteral("yyyy-mm-dd")},
                                         std::pair{kFormatDateTime, QStringLiteral("yyyy-mm-dd hh:mm:ss")}})
        record(globals, 0x041E, Bytes().u16(index).u16(quint16(pattern.size())).u8(1).utf16(pattern));
    // Fifteen style records come first (font 0 for the first, font 1 for the rest), so the cell
    // styles begin at index 15, matching kXfCell.
    for (int i = 0; i < 15; ++i)
        record(globals, 0x00E0, xf(i == 0 ? 0 : 1, true, 0));
    record(globals, 0x00E0, xf(0, false, 0)); // 15 cells
    record(globals, 0x00E0, xf(5, false, 0)); // 16 bold
    record(globals, 0x00E0, xf(0, false, 3)); // 17 right
    record(globals, 0x00E0, xf(0, false, 0, kFormatDate));     // 18 dates
    record(globals, 0x00E0, xf(0, false, 0, kFormatDateTime)); // 19 dates with a time
    record(globals, 0x0293, Bytes().u16(0x8000).u8(0).u8(0xFF));
    // Each sheet record starts with its sheet's stream offset, written as 0 here. offsetAt keeps
    // where that field lies, past the 4-byte record header, for patching below.
    std::vector<qsizetype> offsetAt;
    for (int i = 0; i < sheets.size(); ++i) {
        const QString name = QStringLiteral("Sheet%1").arg(i + 1);
        offsetAt.push_back(globals.size() + 4);
        record(globals, 0x0085, Bytes().u32(0).u16(0).u8(quint8(name.size())).u8(1).utf16(name));
    }
    // The shared strings follow the sheet records and need their own start offset for their index
    // entries.
    globals += sst.records(globals.size());
    record(globals, 0x000A, QByteArray());

    // Sheets follow the globals in order: with globals of 5000 bytes and a first sheet of 12000,
    // the second sheet starts at 17000.
    qint64 at = globals.size();
    for (int i = 0; i < sheets.size(); ++i) {
        qToLittleEndian(quint32(at), globals.data() + offsetAt[size_t(i)]);
        at += sheets.at(i).size();
    }
    QByteArray stream = globals;
    for (const QByteArray &sh : sheets)
        stream += sh;
    // One last progress call with the full row count lets a caller cancel before the device is
    // touched.
    if (progress && !progress(s.rowCount()))
        return false;
    // The stream is stored in a compound file, and write returns that call's result.
    return CompoundFile::write(device, QStringLiteral("Workbook"), stream);
}

} // namespace grid
