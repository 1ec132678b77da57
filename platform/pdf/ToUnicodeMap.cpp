/*
 * Reads and writes a PDF ToUnicode CMap as a table from 2-byte character codes to UTF-16 text.
 * tokens splits the CMap into hex strings, array brackets and words, dropping strings and
 * comments. parse walks those tokens, checks the code space ranges and fills m_texts from bfchar
 * and bfrange sections, ignoring every other operator. toCMap writes the table back as bfchar
 * sections under a fixed header that covers the full 2-byte code space.
 */
#include "platform/pdf/ToUnicodeMap.h"

#include <QtCore/QList>

namespace pdf {

namespace {

// A CMap token: a hex string, one of the array brackets, or any other run of characters.
struct Token
{
    enum Kind { Hex, Open, Close, Word } kind;
    QByteArray value; // Hex: the bytes; Word: the text
};

// PDF whitespace, including NUL.
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isDelimiter(char c) { return isSpace(c) || QByteArrayView("()<>[]{}/%").contains(c); }

// The tokens of a CMap, strings and comments left out; nothing on a broken
// hex string.
std::optional<QList<Token>> tokens(const QByteArray &text)
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const char c = text[i];
        if (isSpace(c)) {
            ++i;
        } else if (c == '%') {
            // A comment runs to the end of its line; the line break itself is then skipped as
            // whitespace.
            while (i < n && text[i] != '\n' && text[i] != '\r')
                ++i;
        } else if (c == '(') {
            // Nested parentheses are balanced and a backslash skips the next byte; depth reaches 1
            // on the opening '('. An unterminated string consumes the rest of the text.
            int depth = 0;
            for (; i < n; ++i) {
                if (text[i] == '\\')
                    ++i;
                else if (text[i] == '(')
                    ++depth;
                else if (text[i] == ')' && --depth == 0)
                    break;
            }
            // Steps past the closing ')'.
            ++i;
        } else if (c == '<' && i + 1 < n && text[i + 1] == '<') {
            // Dictionary brackets are checked before a single '<', so they are not taken for hex
            // strings.
            out.append(Token{Token::Word, "<<"});
            i += 2;
        } else if (c == '>' && i + 1 < n && text[i + 1] == '>') {
            out.append(Token{Token::Word, ">>"});
            i += 2;
        } else if (c == '<') {
            const qsizetype end = text.indexOf('>', i);
            if (end < 0)
                return std::nullopt;
            QByteArray digits = text.mid(i + 1, end - i - 1);
            // Whitespace inside the hex digits is removed, and an odd count is padded with a 0:
            // <4E3> gives the bytes 4E 30.
            digits.removeIf([](char d) { return isSpace(d); });
            for (char d : std::as_const(digits))
                if (!std::isxdigit(static_cast<unsigned char>(d)))
                    return std::nullopt;
            if (digits.size() % 2)
                digits.append('0');
            out.append(Token{Token::Hex, QByteArray::fromHex(digits)});
            i = end + 1;
        } else if (c == '[' || c == ']') {
            out.append(Token{c == '[' ? Token::Open : Token::Close, {}});
            ++i;
        } else {
            // The first character is taken even when it is a delimiter, so "/CMapName" becomes one
            // word and a lone ')' or '{' becomes a word of its own.
            const qsizetype start = i++;
            while (i < n && !isDelimiter(text[i]))
                ++i;
            out.append(Token{Token::Word, text.mid(start, i - start)});
        }
    }
    return out;
}

QString utf16Text(const QByteArray &bytes)
{
    QString s;
    // Big-endian pairs; an odd final byte is dropped, and no bytes give an empty string.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        s.append(QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
    return s;
}

std::optional<quint16> code(const Token &t)
{
    // Only 2-byte source codes are accepted, so a map whose entries use 1-byte codes fails to
    // parse.
    if (t.kind != Token::Hex || t.value.size() != 2)
        return std::nullopt;
    return quint16((uchar(t.value[0]) << 8) | uchar(t.value[1]));
}

} // namespace

std::optional<ToUnicodeMap> ToUnicodeMap::parse(const QByteArray &cmap)
{
    const auto list = tokens(cmap);
    if (!list)
        return std::nullopt;
    const QList<Token> &t = *list;
    ToUnicodeMap map;
    bool codeSpace = false;
    qsizetype i = 0;
    // Returns null past the end, so the lookaheads below never index outside the list.
    auto at = [&](qsizetype k) -> const Token * { return k < t.size() ? &t[k] : nullptr; };
    while (i < t.size()) {
        // A non-word token yields an empty word and matches no section.
        const QByteArray &word = t[i].kind == Token::Word ? t[i].value : QByteArray();
        ++i;
        if (word == "begincodespacerange") {
            // Ranges are only checked to be 2-byte pairs; their values are not kept, because
            // toCMap always writes <0000> <FFFF>.
            for (; at(i) && at(i)->kind == Token::Hex; i += 2) {
                const Token *high = at(i + 1);
                if (t[i].value.size() != 2 || !high || high->kind != Token::Hex || high->value.size() != 2)
                    return std::nullopt;
            }
            codeSpace = true;
        } else if (word == "beginbfchar") {
            for (; at(i) && at(i)->kind == Token::Hex; i += 2) {
                const auto c = code(t[i]);
                const Token *dst = at(i + 1);
                if (!c || !dst || dst->kind != Token::Hex)
                    return std::nullopt;
                // A later entry for the same code replaces an earlier one.
                map.m_texts[*c] = utf16Text(dst->value);
            }
        } else if (word == "beginbfrange") {
            while (at(i) && at(i)->kind == Token::Hex) {
                const auto low = code(t[i]);
                const auto high = at(i + 1) ? code(t[i + 1]) : std::nullopt;
                const Token *dst = at(i + 2);
                // For example, <0003> <0005> <0041> maps codes 3, 4 and 5 to "A", "B" and "C"; a
                // range whose high end is below its low end is rejected.
                if (!low || !high || *high < *low || !dst)
                    return std::nullopt;
                i += 3;
                if (dst->kind == Token::Hex) {
                    QByteArray bytes = dst->value;
                    if (bytes.isEmpty())
                        return std::nullopt;
                    // quint32 lets a range ending at 0xFFFF terminate.
                    for (quint32 c = *low; c <= *high; ++c) {
                        map.m_texts[quint16(c)] = utf16Text(bytes);
                        // Only the last byte of the destination is incremented for each following
                        // code.
                        bytes.back() = char(uchar(bytes.back()) + 1);
                    }
                } else if (dst->kind == Token::Open) {
                    // The array form gives one hex string per code of the range, followed by ']'.
                    for (quint32 c = *low; c <= *high; ++c, ++i) {
                        if (!at(i) || at(i)->kind != Token::Hex)
                            return std::nullopt;
                        map.m_texts[quint16(c)] = utf16Text(t[i].value);
                    }
                    if (!at(i) || at(i)->kind != Token::Close)
                        return std::nullopt;
                    ++i;
                } else {
                    // Any other kind of destination rejects the whole map.
                    return std::nullopt;
                }
            }
        }
    }
    // A map without a codespacerange section is rejected, even when it has mappings.
    if (!codeSpace)
        return std::nullopt;
    return map;
}

QByteArray ToUnicodeMap::toCMap() const
{
    // The header is fixed and does not reuse the parsed map's name or system info.
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n"
                     "<0000> <FFFF>\n"
                     "endcodespacerange\n";
    auto hex = [](const QString &text) {
        QByteArray bytes;
        for (QChar c : text) {
            bytes.append(char(c.unicode() >> 8));
            bytes.append(char(c.unicode() & 0xff));
        }
        // Each UTF-16 unit becomes four uppercase hex digits, so "fi" becomes 00660069.
        return bytes.toHex().toUpper();
    };
    auto it = m_texts.begin();
    while (it != m_texts.end()) {
        QByteArray section;
        int count = 0;
        // Entries are written in sections of at most 100, so 250 entries give sections of 100, 100
        // and 50; an empty map gives no section.
        for (; it != m_texts.end() && count < 100; ++it, ++count)
            section += '<' + QByteArray::number(it->first, 16).rightJustified(4, '0').toUpper() + "> <"
                       + hex(it->second) + ">\n";
        out += QByteArray::number(count) + " beginbfchar\n" + section + "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

} // namespace pdf
