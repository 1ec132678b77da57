/*
 * Finds, for an installed font, which characters of the basic plane share a glyph, and which of
 * them a shared glyph should be read as. forNameTable identifies the installed face by comparing
 * whole 'name' tables, builds the tables for it under a mutex and caches them by that table. The
 * constructor fills m_glyphOf (character to glyph) and m_best (glyph to its best-ranked
 * character). preferred then combines the two lookups through rank.
 */
#include "platform/pdf/GlyphAliases.h"

#include <QtCore/QMutex>
#include <QtCore/QtEndian>
#include <QtGui/QFont>

#include <utility>

namespace pdf {

namespace {

// Lower is better: the kind of character a shared glyph is read as.
int rank(char16_t c)
{
    // Ranks: unified ideographs 0, extension A 1, compatibility ideographs 2, any other character
    // 3, control characters 4. For example, U+2F00 ranks 3 while U+4E00 ranks 0, so a glyph shared
    // by both is read as U+4E00.
    if (c >= 0x4E00 && c <= 0x9FFF)
        return 0;
    if (c >= 0x3400 && c <= 0x4DBF)
        return 1;
    if (c >= 0xF900 && c <= 0xFAFF)
        return 2;
    if (QChar::category(char32_t(c)) == QChar::Other_Control)
        return 4;
    return 3;
}

// Reads a big-endian 16-bit value at `at`; the caller must make sure that at + 2 does not pass the
// end of `b`.
quint16 u16(const QByteArray &b, qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); }

// A name of an sfnt 'name' table (1 family, 2 style, 16 typographic family,
// 17 typographic style), in American English where the font has it.
QString fontName(const QByteArray &table, quint16 nameId)
{
    // The header holds format, record count (offset 2) and string storage offset (offset 4);
    // anything shorter than 6 bytes has no header.
    if (table.size() < 6)
        return {};
    const quint16 count = u16(table, 2);
    const quint16 strings = u16(table, 4);
    QString found;
    int foundScore = 0;
    for (quint16 i = 0; i < count; ++i) {
        // Each name record is 12 bytes: platform, encoding, language, name id, string length, and
        // string offset relative to the string storage.
        const qsizetype rec = 6 + qsizetype(i) * 12;
        if (rec + 12 > table.size())
            break;
        const quint16 platform = u16(table, rec), encoding = u16(table, rec + 2), language = u16(table, rec + 4);
        if (u16(table, rec + 6) != nameId)
            continue;
        const qsizetype length = u16(table, rec + 8), at = strings + qsizetype(u16(table, rec + 10));
        // A string that runs past the table is skipped rather than read in part.
        if (at + length > table.size())
            continue;
        const QByteArray bytes = table.mid(at, length);
        int score = 0;
        QString text;
        if (platform == 3 || platform == 0) {
            // Windows US English (platform 3, language 0x409) scores 3, other Windows or Unicode
            // records score 2, and Mac Roman scores 1. The Unicode and Windows platforms use
            // UTF-16BE, and a trailing odd byte is dropped.
            score = platform == 3 && language == 0x409 ? 3 : 2;
            for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
                text.append(QChar(u16(bytes, k)));
        } else if (platform == 1 && encoding == 0) {
            score = 1;
            text = QString::fromLatin1(bytes);
        }
        // Only a strictly higher score replaces, so the first record of the best score wins;
        // records of any other platform score 0 and are never taken.
        if (score > foundScore) {
            found = text;
            foundScore = score;
        }
    }
    return found;
}

} // namespace

std::shared_ptr<const GlyphAliases> GlyphAliases::forNameTable(const QByteArray &nameTable)
{
    if (nameTable.isEmpty())
        return nullptr;
    // The lock is held through the whole build, so each name table is built at most once even
    // under concurrent calls. Failures are not cached, so an unmatched table is searched again on
    // the next call.
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const GlyphAliases>> known;
    const QMutexLocker lock(&mutex);
    if (const auto found = known.constFind(nameTable); found != known.cend())
        return *found;
    // Typographic family and style (16, 17) are tried first, then legacy family and style (1, 2);
    // the first whose installed font has an identical 'name' table wins.
    for (const auto &[familyId, styleId] : {std::pair<quint16, quint16>{16, 17}, {1, 2}}) {
        const QString family = fontName(nameTable, familyId);
        if (family.isEmpty())
            continue;
        QFont font(family);
        const QString style = fontName(nameTable, styleId);
        if (!style.isEmpty())
            font.setStyleName(style);
        const QRawFont raw = QRawFont::fromFont(font);
        // A family that is not installed comes back as another font; only
        // the same 'name' table proves the same face.
        if (raw.isValid() && raw.fontTable("name") == nameTable) {
            std::shared_ptr<const GlyphAliases> aliases(new GlyphAliases(raw));
            known.insert(nameTable, aliases);
            return aliases;
        }
    }
    return nullptr;
}

// 65536 zeros: glyph 0 marks a character the font does not draw.
GlyphAliases::GlyphAliases(const QRawFont &font) : m_glyphOf(0x10000, 0)
{
    // Every character of the basic plane but the surrogates, in one call.
    QList<QChar> chars;
    // 0x10000 - 0x800 = 63488 characters, because the 2048 surrogates D800..DFFF are left out.
    chars.reserve(0x10000 - 0x800);
    for (char32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            chars.append(QChar(char16_t(c)));
    std::vector<quint32> glyphs(chars.size(), 0);
    int count = int(glyphs.size());
    // On failure every entry stays 0, so preferred returns each character unchanged.
    if (!font.glyphIndexesForChars(chars.constData(), int(chars.size()), glyphs.data(), &count))
        return;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char16_t c = chars[i].unicode();
        const quint32 glyph = glyphs[size_t(i)];
        if (glyph == 0)
            continue;
        m_glyphOf[c] = glyph;
        const auto best = m_best.constFind(glyph);
        // Only a strictly better rank replaces the stored character, so among equals the lowest
        // code point, which is seen first, stays.
        if (best == m_best.cend() || rank(c) < rank(*best))
            m_best.insert(glyph, c);
    }
}

char16_t GlyphAliases::preferred(char16_t shown) const
{
    // A char16_t is at most 0xFFFF, so it always indexes inside the 65536 entries.
    const quint32 glyph = m_glyphOf[shown];
    if (glyph == 0)
        return shown;
    const char16_t best = m_best.value(glyph, shown);
    // Switches only to a strictly better kind; at equal rank the shown character is kept.
    return rank(best) < rank(shown) ? best : shown;
}

} // namespace pdf
