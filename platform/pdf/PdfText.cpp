/*
 * Rewrites the ToUnicode maps in a PDF written by Qt so that each glyph reads back as its best
 * character. mendedText parses the bytes into a PdfFile through its single classic cross-reference
 * table. For each Type0 font it parses the ToUnicode stream with ToUnicodeMap, finds the installed
 * font through the name table of the embedded FontFile2, and changes single-character texts
 * through readAs. Changed maps become new uncompressed streams, and write lays the objects out
 * again with fresh offsets. mendTextLayer applies this to a file on disk and finishPrint calls it
 * after a PDF print; printFont and usePrintFonts set PreferNoShaping beforehand.
 */
#include "platform/pdf/PdfText.h"

#include "platform/pdf/GlyphAliases.h"
#include "platform/pdf/ToUnicodeMap.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>
#include <QtGui/QFont>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>

#include <algorithm>

namespace pdf {

namespace {

// A PDF with one classic cross-reference table, as Qt writes it: its
// objects by number, each object's bytes running from its offset to the
// next object (or the table), and a rewrite with some objects replaced.
class PdfFile
{
public:
    // Rejects anything but a single classic table whose in-use entries all point at objects that
    // begin with their own number.
    static std::optional<PdfFile> parse(const QByteArray &data);

    // The dictionary of an object (its text before "stream"), empty when
    // there is no such object.
    [[nodiscard]] QByteArray dictionary(int object) const;
    // The decoded data of a stream object: unfiltered or FlateDecode.
    [[nodiscard]] std::optional<QByteArray> streamData(int object) const;
    [[nodiscard]] QList<int> objects() const { return m_spans.keys(); }

    void replaceStream(int object, const QByteArray &data);
    [[nodiscard]] QByteArray write() const;

private:
    // One line of the table; free entries keep their stored offset, while used entries get new
    // offsets in write.
    struct Entry
    {
        qint64 offset;
        int generation;
        bool used;
    };
    // The byte range [begin, end) of an object in m_data; end is the next object's offset, or the
    // table's.
    struct Span
    {
        qsizetype begin;
        qsizetype end;
    };

    QByteArray m_data;
    // Subsections in table order, so write emits the same object numbering and counts.
    std::vector<std::pair<int, std::vector<Entry>>> m_sections; // first object, entries
    QMap<int, Span> m_spans;
    // The full replacement text of an object, keyed by object number, used by write in place of
    // the original bytes.
    QHash<int, QByteArray> m_replaced;
    qsizetype m_xref = 0;
    QByteArray m_trailer; // "trailer" up to "startxref"
};

// Requires begin <= end <= data.size().
QByteArrayView objectBody(const QByteArray &data, qsizetype begin, qsizetype end)
{
    return QByteArrayView(data).sliced(begin, end - begin);
}

std::optional<PdfFile> PdfFile::parse(const QByteArray &data)
{
    PdfFile file;
    file.m_data = data;
    // The last startxref is taken; its offset is the text between the 9-character keyword and
    // %%EOF.
    const qsizetype start = data.lastIndexOf("startxref");
    if (start < 0 || data.indexOf("%%EOF", start) < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 xref = data.mid(start + 9, data.indexOf("%%EOF", start) - start - 9).trimmed().toLongLong(&ok);
    // The table must lie before startxref and begin with the keyword "xref".
    if (!ok || xref <= 0 || xref >= start || !QByteArrayView(data).sliced(xref).startsWith("xref"))
        return std::nullopt;
    file.m_xref = xref;
    const qsizetype trailer = data.indexOf("trailer", xref);
    if (trailer < 0 || trailer > start)
        return std::nullopt;
    file.m_trailer = data.mid(trailer, start - trailer);
    // Updates appended to the file or a table kept in a stream: not Qt's.
    if (file.m_trailer.contains("/Prev") || file.m_trailer.contains("/XRefStm") || file.m_trailer.contains("/Encrypt"))
        return std::nullopt;
    // The words between "xref" (4 characters) and "trailer", for example "0 3 0000000000 65535 f
    // 0000000015 00000 n ...": a first number and count, then triples of offset, generation and
    // kind.
    const QList<QByteArray> words = data.mid(xref + 4, trailer - xref - 4).simplified().split(' ');
    qsizetype w = 0;
    auto number = [&](qint64 *out) {
        if (w >= words.size())
            return false;
        bool good = false;
        *out = words[w++].toLongLong(&good);
        return good;
    };
    std::vector<qint64> offsets;
    // An empty table simplifies to one empty word, which ends the loop.
    while (w < words.size() && !words[w].isEmpty()) {
        qint64 first = 0, count = 0;
        // Checks that count triples fit in the remaining words before reading them.
        if (!number(&first) || !number(&count) || first < 0 || count < 0 || w + count * 3 > words.size())
            return std::nullopt;
        std::vector<Entry> entries;
        for (qint64 i = 0; i < count; ++i) {
            qint64 offset = 0, generation = 0;
            if (!number(&offset) || !number(&generation))
                return std::nullopt;
            const QByteArray &kind = words[w++];
            if (kind != "n" && kind != "f")
                return std::nullopt;
            entries.push_back({offset, int(generation), kind == "n"});
            if (kind == "n") {
                // In-use offsets must lie between the file start and the table, which is what the
                // span slicing below relies on.
                if (offset <= 0 || offset >= xref)
                    return std::nullopt;
                // The end of each span is filled in only once every offset is known and sorted.
                file.m_spans.insert(int(first + i), {qsizetype(offset), 0});
                offsets.push_back(offset);
            }
        }
        file.m_sections.emplace_back(int(first), std::move(entries));
    }
    std::sort(offsets.begin(), offsets.end());
    for (auto it = file.m_spans.begin(); it != file.m_spans.end(); ++it) {
        // The end is the next larger offset of any in-use object: objects at 15, 80 and 200 with
        // the table at 500 give the spans [15,80), [80,200) and [200,500).
        const auto next = std::upper_bound(offsets.begin(), offsets.end(), qint64(it->begin));
        it->end = next == offsets.end() ? xref : qsizetype(*next);
        const QByteArray head = QByteArray::number(it.key()) + ' ';
        // Each span must open with its object number and a space, as in "12 0 obj"; otherwise the
        // table and the bytes disagree and the file is rejected.
        if (!objectBody(data, it->begin, it->end).startsWith(head))
            return std::nullopt;
    }
    return file;
}

QByteArray PdfFile::dictionary(int object) const
{
    const auto span = m_spans.constFind(object);
    if (span == m_spans.cend())
        return {};
    const QByteArrayView body = objectBody(m_data, span->begin, span->end);
    // The dictionary text includes the "n g obj" header; an object without a stream ends at
    // "endobj".
    qsizetype end = body.indexOf("stream");
    if (end < 0)
        end = body.indexOf("endobj");
    return (end < 0 ? body : body.first(end)).toByteArray();
}

std::optional<QByteArray> PdfFile::streamData(int object) const
{
    const auto span = m_spans.constFind(object);
    if (span == m_spans.cend())
        return std::nullopt;
    const QByteArray dict = dictionary(object);
    // Matches a direct length "/Length 1234" or an indirect one "/Length 9 0 R".
    static const QRegularExpression lengthRe(QStringLiteral("/Length\\s+(\\d+)(\\s+(\\d+)\\s+R)?"));
    const auto m = lengthRe.match(QString::fromLatin1(dict));
    if (!m.hasMatch())
        return std::nullopt;
    qint64 length = m.captured(1).toLongLong();
    if (m.hasCaptured(2)) {
        // An indirect length: "n 0 obj\n<length>\nendobj".
        const QByteArray target = dictionary(int(length));
        // "9 0 obj 1234" simplifies to four words, and the fourth is the length.
        const QList<QByteArray> parts = target.simplified().split(' ');
        bool ok = false;
        length = parts.size() >= 4 ? parts[3].toLongLong(&ok) : -1;
        if (!ok)
            return std::nullopt;
    }
    // dict.size() counts the bytes up to "stream", and 6 skips the keyword; an optional CR and
    // then an LF end that line.
    qsizetype at = span->begin + dict.size() + 6; // after "stream"
    if (at < m_data.size() && m_data[at] == '\r')
        ++at;
    if (at < m_data.size() && m_data[at] == '\n')
        ++at;
    // The stream must end inside its own object's span.
    if (length < 0 || at + length > span->end)
        return std::nullopt;
    const QByteArray raw = m_data.mid(at, length);
    if (!dict.contains("/Filter"))
        return raw;
    // Only plain FlateDecode without predictor parameters is decoded; any other filter fails.
    if (!dict.contains("/FlateDecode") || dict.contains("/DecodeParms"))
        return std::nullopt;
    // qUncompress wants the size first; it grows its buffer when the guess is short.
    static const QRegularExpression sizeRe(QStringLiteral("/Length1\\s+(\\d+)"));
    const auto size = sizeRe.match(QString::fromLatin1(dict));
    // A FontFile2's Length1 is its uncompressed size; without it, four times the compressed size
    // is guessed. The guess is kept at 1 or more.
    const quint32 guess = size.hasMatch() ? size.captured(1).toUInt() : quint32(raw.size()) * 4;
    QByteArray prefixed(4, '\0');
    qToBigEndian(std::max<quint32>(guess, 1), prefixed.data());
    const QByteArray inflated = qUncompress(prefixed + raw);
    // An empty result counts as failure, so an empty compressed stream is rejected too.
    if (inflated.isEmpty())
        return std::nullopt;
    return inflated;
}

void PdfFile::replaceStream(int object, const QByteArray &data)
{
    // The generation comes from the object's table entry, or 0 when the table does not list the
    // object.
    const int generation = [&] {
        for (const auto &[first, entries] : m_sections)
            if (object >= first && object < first + int(entries.size()))
                return entries[size_t(object - first)].generation;
        return 0;
    }();
    // The new dictionary has only /Length, so the stream is written uncompressed and any old
    // /Filter is dropped.
    m_replaced.insert(object, QByteArray::number(object) + ' ' + QByteArray::number(generation) + " obj\n<< /Length "
                                  + QByteArray::number(data.size()) + " >>\nstream\n" + data
                                  + "\nendstream\nendobj\n");
}

QByteArray PdfFile::write() const
{
    // Objects in file order, each at its new offset.
    std::vector<std::pair<Span, int>> order;
    for (auto it = m_spans.cbegin(); it != m_spans.cend(); ++it)
        order.push_back({*it, it.key()});
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first.begin < b.first.begin; });
    // Bytes before the first object (header and comment lines) are kept as they are; without
    // objects, everything up to the table is kept.
    QByteArray out = m_data.left(order.empty() ? m_xref : order.front().first.begin);
    QHash<int, qint64> moved;
    for (const auto &[span, object] : order) {
        // The offset is taken before appending; the bytes between objects belong to the preceding
        // span, so they move along with it.
        moved.insert(object, out.size());
        const auto replaced = m_replaced.constFind(object);
        out += replaced != m_replaced.cend() ? *replaced : m_data.mid(span.begin, span.end - span.begin);
    }
    const qint64 xref = out.size();
    out += "xref\n";
    for (const auto &[first, entries] : m_sections) {
        out += QByteArray::number(first) + ' ' + QByteArray::number(qsizetype(entries.size())) + '\n';
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry &e = entries[i];
            const qint64 offset = e.used ? moved.value(first + int(i)) : e.offset;
            // Each entry is 20 bytes: a 10-digit offset, a 5-digit generation, the kind, a space
            // and an LF.
            out += QByteArray::number(offset).rightJustified(10, '0') + ' '
                   + QByteArray::number(e.generation).rightJustified(5, '0') + (e.used ? " n \n" : " f \n");
        }
    }
    // The old trailer is reused; since no object number is added, its /Size still holds.
    out += m_trailer + "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// The object number of a reference "/Key n 0 R" in a dictionary, 0 without.
int reference(const QByteArray &dict, const char *key)
{
    // Also matches the first element of an array, as in "/DescendantFonts [7 0 R]".
    const QRegularExpression re(QStringLiteral("/%1\\s*\\[?\\s*(\\d+)\\s+\\d+\\s+R").arg(QLatin1String(key)));
    const auto m = re.match(QString::fromLatin1(dict));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The 'name' table of an sfnt font program, empty without one.
QByteArray nameTable(const QByteArray &font)
{
    if (font.size() < 12)
        return {};
    // The sfnt header holds the table count at offset 4; the records follow from offset 12, each
    // 16 bytes long (tag, checksum, offset, length).
    const quint16 tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (quint16 i = 0; i < tables; ++i) {
        const qsizetype rec = 12 + qsizetype(i) * 16;
        if (rec + 16 > font.size())
            break;
        if (font.mid(rec, 4) != "name")
            continue;
        const quint32 offset = qFromBigEndian<quint32>(font.constData() + rec + 8);
        const quint32 length = qFromBigEndian<quint32>(font.constData() + rec + 12);
        if (qsizetype(offset) + qsizetype(length) > font.size())
            return {};
        return font.mid(offset, length);
    }
    return {};
}

// The name table of the font program behind a Type0 font, empty when the
// chain Type0 → CIDFont → descriptor → FontFile2 breaks.
QByteArray embeddedNameTable(const PdfFile &file, const QByteArray &type0)
{
    // Each missing link gives 0, which stops the chain and ends in an empty table.
    const int cidFont = reference(type0, "DescendantFonts");
    const int descriptor = cidFont ? reference(file.dictionary(cidFont), "FontDescriptor") : 0;
    const int program = descriptor ? reference(file.dictionary(descriptor), "FontFile2") : 0;
    const auto font = program ? file.streamData(program) : std::nullopt;
    return font ? nameTable(*font) : QByteArray();
}

// The text of a glyph that Qt's map gives the code point `shown`.
QString readAs(char16_t shown, const GlyphAliases *aliases)
{
    // Without aliases (the font is not installed), only the ligature expansion applies.
    const char16_t c = aliases ? aliases->preferred(shown) : shown;
    // A Latin ligature (ﬀ ﬁ ﬂ ﬃ ﬄ ﬅ ﬆ) is drawn for the letters it joins.
    if (c >= 0xFB00 && c <= 0xFB06)
        return QChar(c).decomposition();
    return QString(QChar(c));
}

} // namespace

std::optional<QByteArray> mendedText(const QByteArray &pdf)
{
    auto file = PdfFile::parse(pdf);
    if (!file)
        return std::nullopt;
    bool changed = false;
    // Every object is scanned; those whose dictionary text lacks "/Type0" are skipped.
    for (int object : file->objects()) {
        const QByteArray dict = file->dictionary(object);
        if (!dict.contains("/Type0"))
            continue;
        const int toUnicode = reference(dict, "ToUnicode");
        const auto cmap = toUnicode ? file->streamData(toUnicode) : std::nullopt;
        auto map = cmap ? ToUnicodeMap::parse(*cmap) : std::nullopt;
        // A font without a ToUnicode map, or with one that cannot be parsed, is left as it is.
        if (!map)
            continue;
        const auto aliases = GlyphAliases::forNameTable(embeddedNameTable(*file, dict));
        bool mapChanged = false;
        for (const auto &[code, text] : map->texts()) {
            // Only single UTF-16 units are reconsidered; longer texts, surrogate pairs among them,
            // stay as they are.
            if (text.size() != 1)
                continue;
            const QString better = readAs(text[0].unicode(), aliases.get());
            if (better != text) {
                // For example, a code mapped to "ﬁ" becomes "fi", and one mapped to a radical
                // becomes the unified ideograph that shares its glyph.
                map->setText(code, better);
                mapChanged = true;
            }
        }
        if (mapChanged) {
            file->replaceStream(toUnicode, map->toCMap());
            changed = true;
        }
    }
    // Nothing is returned when nothing changed, so the caller leaves the file untouched.
    if (!changed)
        return std::nullopt;
    return file->write();
}

bool mendTextLayer(const QString &path, QString *error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    const auto mended = mendedText(in.readAll());
    in.close();
    // A file with nothing to mend, or one not understood, counts as success.
    if (!mended)
        return true;
    QSaveFile out(path);
    // Lets QSaveFile write to the file itself when it cannot create a temporary file beside it.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly) || out.write(*mended) != mended->size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

QFont printFont(QFont font)
{
    // Adds PreferNoShaping while keeping the font's other strategy flags.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

void usePrintFonts(QTextDocument &document)
{
    // The default font covers text without a format of its own; the merge below adds the strategy
    // to every fragment and leaves their families and sizes alone.
    document.setDefaultFont(printFont(document.defaultFont()));
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextCharFormat unshaped;
    unshaped.setFontStyleStrategy(QFont::PreferNoShaping);
    all.mergeCharFormat(unshaped);
}

void finishPrint(const QPrinter &printer)
{
    // Only output to a named PDF file is mended, and the result of mendTextLayer is not checked.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        mendTextLayer(printer.outputFileName());
}

} // namespace pdf
