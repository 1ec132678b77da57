/*
 * Provides byte-level helpers over header lines that are stored without line ends. FindHeaderValue
 * lowers its key once and compares it with startsWithNoCase or indexOfNoCase, which fold only the
 * line's ASCII letters. It then uses startsField to decide where a field's continuation lines
 * stop. The remaining functions trim, cut or measure the same line lists.
 */
#include "mail/engine/HeaderFunctions.h"

#include "mail/engine/TextFunctions.h"

#include <algorithm>

namespace mail {
namespace {

inline char asciiLower(char c)
{
    // Only A to Z are folded. Bytes above 0x7F, which may be negative as char, pass through
    // unchanged and so never match a lowered letter by accident.
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Index of the first occurrence of lowerNeedle in hay, ASCII letters compared
// without case (GBK bytes above 0x7F compare as they are); -1 when absent.
qsizetype indexOfNoCase(QByteArrayView hay, QByteArrayView lowerNeedle)
{
    // Only hay is folded, so the needle must already be lower case. An empty needle matches at 0.
    const qsizetype n = hay.size();
    const qsizetype m = lowerNeedle.size();
    if (m == 0)
        return 0;
    // This is a plain scan at every start position. The bound i + m <= n keeps the comparison
    // inside hay.
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && asciiLower(hay[i + k]) == lowerNeedle[k])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

bool startsWithNoCase(QByteArrayView line, QByteArrayView lowerName)
{
    if (line.size() < lowerName.size())
        return false;
    for (qsizetype k = 0; k < lowerName.size(); ++k)
        if (asciiLower(line[k]) != lowerName[k])
            return false;
    return true;
}

// A line that starts the next header field: its ":" stands before the first
// blank, TAB, ",", ";" or ".".
bool startsField(QByteArrayView line)
{
    // "Subject: x" starts a field. A folded line such as "\tname=a" does not, because TAB comes
    // first. A continuation like "x:y" would still count as a new field.
    for (char c : line) {
        if (c == ':')
            return true;
        if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '.')
            return false;
    }
    return false;
}

} // namespace

QByteArray FindHeaderValue(const QList<QByteArray> &lines, qsizetype first, qsizetype last, QByteArrayView name,
                           bool atLineStart)
{
    constexpr qsizetype kMaxValue = 1024;
    // Both bounds are clamped, so an empty list gives last = -1 and an empty result.
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, lines.size() - 1);
    if (last < first)
        return {};
    // The key is lowered because both matchers compare it against the folded bytes of the line.
    const QByteArray key = Trimmed(name).toByteArray().toLower();
    if (key.isEmpty())
        return {};
    // A trailing ":" selects field mode, which gathers continuation lines. Any other key returns
    // only the matching line's remainder.
    const bool isField = key.endsWith(':');

    for (qsizetype i = first; i <= last; ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype at = atLineStart ? (startsWithNoCase(line, key) ? 0 : -1) : indexOfNoCase(line, key);
        if (at < 0)
            continue;
        // For the key "content-type:" on "Content-Type: text/plain", the value is " text/plain"
        // with its leading blank kept. The 1024-byte cap applies only to this first line.
        QByteArray value = line.sliced(at + key.size()).left(kMaxValue);
        if (!isField)
            return value;
        for (qsizetype j = i + 1; j <= last; ++j) {
            const QByteArray &next = lines.at(j);
            // An empty line ends the header block. A line that starts a field begins the next
            // field.
            if (next.isEmpty() || startsField(next))
                break;
            // Continuation lines are joined without any separator, and each keeps its own leading
            // blank.
            value += next;
        }
        return value;
    }
    return {};
}

QByteArray CleanParamValue(QByteArrayView value)
{
    QByteArrayView v = Trimmed(value);
    // For the input ` "utf-8"; format=flowed`, the value is trimmed, cut to `"utf-8"` and unquoted
    // to utf-8.
    const qsizetype semicolon = v.indexOf(';');
    if (semicolon >= 0)
        v = v.first(semicolon);
    QByteArray out = v.toByteArray();
    // Every double quote is removed, including any inside the value.
    out.replace('"', QByteArrayView());
    return Trimmed(out).toByteArray();
}

QByteArray TextBetween(QByteArrayView text, char opening, char closing)
{
    const QByteArrayView t = Trimmed(text);
    const qsizetype open = t.indexOf(opening);
    // Both bytes are searched from the start independently. "Bob <b@x>" gives "b@x", while in
    // "x>y<z" the close comes first and the result is empty.
    const qsizetype close = t.indexOf(closing);
    const qsizetype from = open < 0 ? 0 : open + 1;
    const qsizetype to = close < 0 ? t.size() : close;
    if (to < from)
        return {};
    return Trimmed(t.sliced(from, to - from)).toByteArray();
}

void CutAtDotLine(QList<QByteArray> &lines)
{
    // The search runs from the end, so the last dot line is the one cut. resize(i) drops it
    // together with every line after it.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (Trimmed(lines.at(i)) == ".") {
            lines.resize(i);
            return;
        }
    }
}

qint64 LinesByteSize(const QList<QByteArray> &lines, qsizetype first, qsizetype last)
{
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, lines.size() - 1);
    qint64 size = 0;
    // Each line counts 2 extra bytes for CR LF, so three 10-byte lines make 36.
    for (qsizetype i = first; i <= last; ++i)
        size += lines.at(i).size() + 2;
    return size;
}

} // namespace mail
