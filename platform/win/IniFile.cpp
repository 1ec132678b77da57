/*
 * Keeps an INI file in memory as sections of entries that remember their raw bytes, so lines that
 * are never changed are written back exactly as read. The constructor reads the file and parse()
 * splits it into Data::sections. Lookups go through a case-folded index from a section name to
 * every position holding that name, so duplicate sections are searched in file order. A write
 * either edits a found entry and re-encodes its line, adds a key to the first section of that
 * name, or appends a new section, and each of these sets modified. save() serializes with CR LF
 * line ends through QSaveFile, and every public method locks the mutex in Data.
 */
#include "platform/win/IniFile.h"

#include "platform/win/Gbk.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSaveFile>

#include <limits>
#include <optional>

namespace win {

namespace {

struct Entry
{
    QByteArray raw; // the line as read or last written, without its line end
    QString key;    // key lines only
    QString value;
    // Only parseLine and write set this; lines without "=", comment lines and lines before the
    // first header keep it false and carry only raw.
    bool isKey = false;
};

struct Section
{
    QByteArray headerRaw; // empty for the lines before the first section
    // The text between the brackets, trimmed, with its spelling kept; lookups fold it.
    QString name;
    QList<Entry> entries;
};

// Trims as Windows does: blanks, tabs and other control characters, but not
// the ideographic space that GBK text may hold.
QString trimmed(QStringView s)
{
    // Every code unit up to U+0020 counts as blank, so "  a\t" gives "a".
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    return s.sliced(b, e - b).toString();
}

// A written text must stay on its line.
QString oneLine(QStringView s)
{
    QString out = s.toString();
    // "a\r\nb" becomes "a  b"; the inner blanks stay and only the ends are trimmed.
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return trimmed(out);
}

// Section names and keys are stored trimmed and on one line; lookups use the
// same form.
QString fold(QStringView s)
{
    // " Main\n" and "MAIN" both fold to "main", so they share one index slot.
    return oneLine(s).toCaseFolded();
}

bool sameName(QStringView a, QStringView b)
{
    // Keys are compared with this while scanning entries, because only section names are indexed.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<int> parseInteger(QStringView text)
{
    // The sign comes off first and the hex prefix second, so "-$10" gives -16 and "$-10" is
    // rejected.
    QString t = trimmed(text);
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    // Rejects an empty remainder and one that starts with a second sign, a blank or another
    // non-alphanumeric, such as "--5" or "0x-1".
    if (t.isEmpty() || !t[0].isLetterOrNumber())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong s = negative ? -v : v;
    // Unsigned hex up to 32 bits wraps into int, so "0x80000000" gives INT_MIN.
    if (base == 16 && !negative && v <= 0xFFFFFFFFLL)
        return int(quint32(v)); // "$FFFFFFFF" is -1 as on Windows
    // Decimal values and negative hex must fit int: "2147483648" gives nullopt, so readInteger
    // falls back to its default.
    if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(s);
}

} // namespace

// All the state behind the IniFile handle; the mutex is mutable so that const readers can lock it
// too.
struct IniFile::Data
{
    QString path;
    QList<Section> sections; // [0] holds the lines before the first section
    // rebuildIndex() fills this after parse and eraseSection, and appendSection adds to it
    // directly; positions are in ascending order, so first() is the earliest section.
    QHash<QString, QList<qsizetype>> index; // folded name -> positions in sections
    // Set only when parse finds a byte-order mark; it chooses the codec for every line that is
    // decoded or encoded.
    bool utf8 = false;
    bool modified = false;
    // Set when an existing file could not be opened or read; save() then refuses.
    bool loadError = false;
    mutable QMutex mutex;

    QString decode(const QByteArray &raw) const { return utf8 ? QString::fromUtf8(raw) : Gbk::toUnicode(raw); }
    QByteArray encode(const QString &text) const { return utf8 ? text.toUtf8() : Gbk::fromUnicode(text); }

    void reset()
    {
        // Always leaves the unnamed head section at [0], so the lines before any header have a
        // place and named sections start at 1.
        sections = {Section{}};
        index.clear();
    }

    void rebuildIndex()
    {
        index.clear();
        // Starts at 1 so the head section is never found by name.
        for (qsizetype i = 1; i < sections.size(); ++i)
            index[fold(sections[i].name)].append(i);
    }

    void parse(const QByteArray &data)
    {
        reset();
        QByteArrayView rest(data);
        // The mark is stripped here and remembered, so serialize() writes it back.
        if (rest.startsWith("\xEF\xBB\xBF")) {
            utf8 = true;
            rest = rest.sliced(3);
        }
        while (!rest.isEmpty()) {
            // A line ends at LF and a trailing CR is chopped, so CR LF and LF both work. A last
            // line without an end is still taken, and a final "\n" adds no empty line because the
            // loop stops when nothing is left.
            const qsizetype nl = rest.indexOf('\n');
            QByteArrayView line = nl < 0 ? rest : rest.first(nl);
            rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            parseLine(line.toByteArray());
        }
        rebuildIndex();
    }

    void parseLine(const QByteArray &raw)
    {
        const QString t = trimmed(decode(raw));
        if (t.startsWith(QLatin1Char('['))) {
            // A line ending in "]" closes there, otherwise at the first "]": "[a]b]" names "a]b"
            // and "[a] ;x" names "a". "[" alone gives -1 and falls through to an entry; "[]" names
            // an empty section.
            const qsizetype close = t.endsWith(QLatin1Char(']')) ? t.size() - 1 : t.indexOf(QLatin1Char(']'));
            if (close > 0) {
                sections.append(Section{raw, trimmed(QStringView(t).sliced(1, close - 1)), {}});
                return;
            }
        }
        Entry e{raw, {}, {}, false};
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // Only lines inside a named section become keys, and ";" lines stay comments even when
        // they hold "=".
        if (sections.size() > 1 && eq >= 0 && !t.startsWith(QLatin1Char(';'))) {
            e.isKey = true;
            // The split is at the first "=", so "a = b=c" gives key "a" and value "b=c".
            e.key = trimmed(QStringView(t).first(eq));
            e.value = trimmed(QStringView(t).sliced(eq + 1));
        }
        sections.last().entries.append(std::move(e));
    }

    QByteArray serialize() const
    {
        QByteArray out;
        if (utf8)
            out = "\xEF\xBB\xBF";
        for (const Section &s : sections) {
            // The head section's header is null and writes no line; every other line, the last one
            // included, gets CR LF.
            if (!s.headerRaw.isNull())
                out.append(s.headerRaw).append("\r\n");
            for (const Entry &e : s.entries)
                out.append(e.raw).append("\r\n");
        }
        return out;
    }

    const QList<qsizetype> *positions(QStringView section) const
    {
        auto it = index.constFind(fold(section));
        // The pointer points into index and stays valid only until index changes.
        return it == index.constEnd() ? nullptr : &*it;
    }

    Entry *find(QStringView section, QStringView key)
    {
        if (const auto *pos = positions(section)) {
            const QString k = oneLine(key);
            // Same-named sections are searched in file order; the first matching key wins.
            for (qsizetype p : *pos)
                for (Entry &e : sections[p].entries)
                    if (e.isKey && sameName(e.key, k))
                        return &e;
        }
        return nullptr;
    }

    const Entry *find(QStringView section, QStringView key) const
    {
        // The mutable lookup is reused; find itself changes nothing.
        return const_cast<Data *>(this)->find(section, key);
    }

    void appendSection(QStringView section, QList<Entry> entries)
    {
        // A new section goes at the end, after a blank line.
        Section &last = sections.last();
        // The last line is the last entry of the last section, or its header when it has none; for
        // an empty store this is the head's null header, so no blank line is added.
        const QByteArray &lastLine = last.entries.isEmpty() ? last.headerRaw : last.entries.last().raw;
        // A blank line is added only after a line with text, so repeated appends do not stack
        // blank lines.
        if (!lastLine.trimmed().isEmpty())
            last.entries.append(Entry{QByteArray(""), {}, {}, false});
        const QString name = oneLine(section);
        sections.append(Section{encode(QLatin1Char('[') + name + QLatin1Char(']')), name, std::move(entries)});
        index[fold(name)].append(sections.size() - 1);
        modified = true;
    }

    void write(QStringView section, QStringView key, const QString &value)
    {
        const QString v = oneLine(value);
        if (Entry *e = find(section, key)) {
            // An equal value leaves raw and modified untouched, so rewriting a value neither
            // dirties the store nor reformats its line.
            if (e->value != v) {
                e->value = v;
                // The line is rebuilt as key=value with the file's key spelling; the original
                // spacing is not kept.
                e->raw = encode(e->key + QLatin1Char('=') + v);
                modified = true;
            }
            return;
        }
        const QString k = oneLine(key);
        Entry entry{encode(k + QLatin1Char('=') + v), k, v, true};
        modified = true;
        if (const auto *pos = positions(section)) {
            QList<Entry> &entries = sections[pos->first()].entries;
            qsizetype at = entries.size();
            // The key goes before the section's trailing blank lines: for entries "a=1", "", "" it
            // is inserted at 1, so the blank line that separates the next section stays last.
            while (at > 0 && trimmed(decode(entries[at - 1].raw)).isEmpty())
                --at;
            entries.insert(at, std::move(entry));
            return;
        }
        appendSection(section, {std::move(entry)});
    }
};

IniFile::IniFile(const QString &path) : d(std::make_unique<Data>())
{
    d->path = path;
    d->reset();
    QFile f(path);
    // A missing file is not an error: the store starts empty and save() creates the file.
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        // The store stays empty, and loadError makes save() refuse to replace the unreadable file.
        d->loadError = true;
        return;
    }
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        d->loadError = true;
        return;
    }
    d->parse(data);
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile &&) noexcept = default;
IniFile &IniFile::operator=(IniFile &&) noexcept = default;

QString IniFile::path() const
{
    QMutexLocker lock(&d->mutex);
    return d->path;
}

bool IniFile::isModified() const
{
    QMutexLocker lock(&d->mutex);
    return d->modified;
}

bool IniFile::hasLoadError() const
{
    QMutexLocker lock(&d->mutex);
    return d->loadError;
}

QString IniFile::readString(QStringView section, QStringView key, const QString &def) const
{
    QMutexLocker lock(&d->mutex);
    const Entry *e = d->find(section, key);
    return e ? e->value : def;
}

int IniFile::readInteger(QStringView section, QStringView key, int def) const
{
    QMutexLocker lock(&d->mutex);
    const Entry *e = d->find(section, key);
    if (!e)
        return def;
    // A value that is not a number, such as "abc" or "12a", gives def.
    return parseInteger(e->value).value_or(def);
}

bool IniFile::readBool(QStringView section, QStringView key, bool def) const
{
    // def passes through as 1 or 0, so an unparsable value returns def; "0x0" is false and "-3" is
    // true.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(QStringView section, QStringView key, const QString &value)
{
    QMutexLocker lock(&d->mutex);
    d->write(section, key, value);
}

void IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::sections() const
{
    QMutexLocker lock(&d->mutex);
    QStringList out;
    for (qsizetype i = 1; i < d->sections.size(); ++i) {
        const QString &name = d->sections[i].name;
        // A name held by several sections is listed once, at its first position and with its first
        // spelling.
        if (d->index.value(fold(name)).first() == i)
            out.append(name);
    }
    return out;
}

QStringList IniFile::keys(QStringView section) const
{
    QMutexLocker lock(&d->mutex);
    QStringList out;
    if (const auto *pos = d->positions(section)) {
        for (qsizetype p : *pos)
            for (const Entry &e : d->sections[p].entries)
                if (e.isKey && !out.contains(e.key, Qt::CaseInsensitive))
                    out.append(e.key);
    }
    return out;
}

bool IniFile::sectionExists(QStringView section) const
{
    QMutexLocker lock(&d->mutex);
    return d->positions(section) != nullptr;
}

bool IniFile::valueExists(QStringView section, QStringView key) const
{
    QMutexLocker lock(&d->mutex);
    return d->find(section, key) != nullptr;
}

void IniFile::addSection(QStringView section)
{
    QMutexLocker lock(&d->mutex);
    if (!d->positions(section))
        d->appendSection(section, {});
}

void IniFile::eraseSection(QStringView section)
{
    QMutexLocker lock(&d->mutex);
    const auto *pos = d->positions(section);
    if (!pos)
        return;
    // The positions are copied because removeAt and rebuildIndex invalidate the index. Removal
    // runs from the back so that earlier indices stay valid, and every section of that name goes.
    const QList<qsizetype> doomed = *pos;
    for (auto it = doomed.crbegin(); it != doomed.crend(); ++it)
        d->sections.removeAt(*it);
    d->rebuildIndex();
    d->modified = true;
}

void IniFile::deleteKey(QStringView section, QStringView key)
{
    QMutexLocker lock(&d->mutex);
    const auto *pos = d->positions(section);
    if (!pos)
        return;
    const QString k = oneLine(key);
    for (qsizetype p : *pos) {
        // Every matching line in every same-named section is removed, duplicates included.
        const auto removed = d->sections[p].entries.removeIf(
            [&](const Entry &e) { return e.isKey && sameName(e.key, k); });
        if (removed)
            d->modified = true;
    }
}

void IniFile::clear()
{
    QMutexLocker lock(&d->mutex);
    // An already empty store stays unmodified; the UTF-8 choice is kept for the next save.
    if (d->sections.size() > 1 || !d->sections.first().entries.isEmpty())
        d->modified = true;
    d->reset();
}

namespace {

bool writeAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels, so the old file stays as it was.
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    // QSaveFile writes a temporary file, and commit() renames it over path only when everything
    // was written.
    return f.commit();
}

} // namespace

bool IniFile::save()
{
    QMutexLocker lock(&d->mutex);
    // modified stays set when saving fails, so the store still reports unsaved changes.
    if (d->loadError || !writeAtomically(d->path, d->serialize()))
        return false;
    d->modified = false;
    return true;
}

bool IniFile::saveAs(const QString &path) const
{
    QMutexLocker lock(&d->mutex);
    // Ignores loadError and leaves modified as it is.
    return writeAtomically(path, d->serialize());
}

} // namespace win
