/*
 * Splits a structured header field into its leading value and a list of name/value parameters in a
 * single pass of the constructor. Each parameter name is stored lower case with its RFC 2231
 * section number and extended flag taken off. The lookups bytes() and text() first ask
 * extendedValue() to join the extended forms and only then fall back to a plain name=. text() also
 * turns the bytes into a QString through the charset, GBK or encoded-word decoding.
 */
#include "mail/engine/HeaderParams.h"

#include "mail/engine/EncodedWord.h"
#include "mail/engine/QuotedPrintable.h"
#include "mail/engine/TextFunctions.h"

#include "platform/win/Charset.h"
#include "platform/win/Gbk.h"

#include <algorithm>

namespace mail {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArray percentDecoded(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        // A "%" is decoded only when two more bytes follow and both give a hex digit value.
        // Otherwise it is copied as is, so "50%" stays "50%" and "a%20b" becomes "a b".
        if (text[k] == '%' && k + 2 < text.size() && HexDigitValue(text[k + 1]) >= 0
            && HexDigitValue(text[k + 2]) >= 0) {
            out += char(HexDigitValue(text[k + 1]) * 16 + HexDigitValue(text[k + 2]));
            k += 2;
        } else {
            out += text[k];
        }
    }
    return out;
}

} // namespace

HeaderParams::HeaderParams(QByteArrayView field)
{
    const qsizetype n = field.size();
    qsizetype at = 0;
    // The value itself ends at the first ";" outside quotes.
    bool quoted = false;
    // A backslash inside quotes skips the next byte, so \" does not end the quoted string. A
    // trailing backslash can push at to n + 1, which is why the slice below uses std::min(at, n).
    for (; at < n && (quoted || field[at] != ';'); ++at) {
        if (field[at] == '\\' && quoted)
            ++at;
        else if (field[at] == '"')
            quoted = !quoted;
    }
    m_value = Trimmed(field.first(std::min(at, n))).toByteArray();

    // Each pass reads one name=value pair, starting after any ";" and blanks.
    while (at < n) {
        while (at < n && (field[at] == ';' || isBlank(field[at])))
            ++at;
        const qsizetype nameStart = at;
        while (at < n && field[at] != '=' && field[at] != ';')
            ++at;
        // The scan stopped at ";" or at the end, so the next pass skips the ";" and moves on. This
        // keeps the loop advancing.
        if (at >= n || field[at] != '=')
            continue; // a word without "=" is no parameter
        QByteArray name = Trimmed(field.sliced(nameStart, at - nameStart)).toByteArray().toLower();
        ++at;
        while (at < n && isBlank(field[at]))
            ++at;
        QByteArray value;
        if (at < n && field[at] == '"') {
            // The value is unquoted while it is read, and a backslash takes the following byte
            // literally.
            for (++at; at < n && field[at] != '"'; ++at) {
                if (field[at] == '\\' && at + 1 < n)
                    ++at;
                value += field[at];
            }
            // This steps over the closing quote. If the quote is missing, at passes n and the
            // outer loop ends.
            ++at;
            while (at < n && field[at] != ';') // anything after the closing quote
                ++at;
        } else {
            const qsizetype start = at;
            while (at < n && field[at] != ';')
                ++at;
            value = Trimmed(field.sliced(start, at - start)).toByteArray();
        }
        // An empty name, as in "=x", is dropped only after its value has been consumed, so the
        // scan stays aligned.
        if (name.isEmpty())
            continue;

        Param p;
        // For example, "filename*" gives an extended value with no section. "filename*1*" gives an
        // extended section 1, and "filename*2" gives section 2 as plain text.
        const qsizetype star = name.indexOf('*');
        if (star >= 0) {
            QByteArrayView rest = QByteArrayView(name).sliced(star + 1);
            p.extended = rest.endsWith('*') || rest.isEmpty();
            if (rest.endsWith('*'))
                rest.chop(1);
            if (!rest.isEmpty()) {
                bool ok = false;
                const int section = rest.toInt(&ok);
                // A section that is not a number, or is outside 0 to 999, drops the whole
                // parameter.
                if (!ok || section < 0 || section > 999)
                    continue;
                p.section = section;
            }
            name.truncate(star);
        }
        p.name = std::move(name);
        p.value = std::move(value);
        m_params.append(std::move(p));
    }
}

bool HeaderParams::contains(QByteArrayView name) const
{
    const QByteArray key = name.toByteArray().toLower();
    return std::any_of(m_params.begin(), m_params.end(), [&](const Param &p) { return p.name == key; });
}

bool HeaderParams::extendedValue(QByteArrayView name, QByteArray &bytes, QByteArray &charset) const
{
    const QByteArray key = name.toByteArray().toLower();
    // name*= on its own, else the sections name*0, name*1, ... in order.
    QList<const Param *> sections;
    // The first unsectioned name*= wins alone and replaces any sections gathered so far. A
    // repeated section number keeps only its first occurrence, and a plain name= is not considered
    // here.
    for (const Param &p : m_params) {
        if (p.name != key)
            continue;
        if (p.section < 0 && p.extended) {
            sections = {&p};
            break;
        }
        if (p.section >= 0 && std::none_of(sections.begin(), sections.end(),
                                           [&](const Param *s) { return s->section == p.section; }))
            sections.append(&p);
    }
    if (sections.isEmpty())
        return false;
    // Sections are joined in number order, whatever order they appeared in. A gap in the numbering
    // is not filled.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Param *a, const Param *b) { return a->section < b->section; });
    bytes.clear();
    charset.clear();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const Param &p = *sections[i];
        // A section without "*" is plain text and is appended without percent-decoding.
        if (!p.extended) {
            bytes += p.value;
            continue;
        }
        QByteArrayView v(p.value);
        // Only the first section can carry charset'language'. Text before the first quote is the
        // charset, and the language between the quotes is discarded. For example, "UTF-8''a%20b"
        // gives charset "UTF-8" and bytes "a b".
        if (i == 0) {
            const qsizetype q1 = v.indexOf('\'');
            const qsizetype q2 = q1 < 0 ? -1 : v.indexOf('\'', q1 + 1);
            // Without two quotes, the whole value is percent-decoded and the charset stays empty.
            if (q2 >= 0) {
                charset = v.first(q1).toByteArray();
                v = v.sliced(q2 + 1);
            }
        }
        bytes += percentDecoded(v);
    }
    return true;
}

QByteArray HeaderParams::bytes(QByteArrayView name) const
{
    QByteArray bytes;
    QByteArray charset;
    if (extendedValue(name, bytes, charset))
        return bytes;
    // This fallback is reached only when no extended or sectioned form exists. The first plain
    // name= is returned.
    const QByteArray key = name.toByteArray().toLower();
    for (const Param &p : m_params)
        if (p.name == key && p.section < 0 && !p.extended)
            return p.value;
    return {};
}

QString HeaderParams::text(QByteArrayView name) const
{
    QByteArray bytes;
    QByteArray charset;
    if (extendedValue(name, bytes, charset)) {
        // An empty charset, or one that Charset::decode cannot handle, falls back to GBK.
        if (!charset.isEmpty())
            if (const std::optional<QString> text = win::Charset::decode(bytes, charset))
                return *text;
        return win::Gbk::toUnicode(bytes);
    }
    const QByteArray plain = this->bytes(name);
    // A plain value goes through encoded-word decoding. An absent or empty one gives a null
    // QString.
    return plain.isEmpty() ? QString() : DecodeHeaderText(plain);
}

// For example, a"b becomes "a\"b".
QByteArray HeaderParams::quote(QByteArrayView value)
{
    QByteArray out;
    out.reserve(value.size() + 2);
    out += '"';
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace mail
