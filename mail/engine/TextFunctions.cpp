/*
 * Small text helpers, each given for both byte views and UTF-16 views. The templates in the
 * unnamed namespace carry one body for both kinds: code() turns either character into an unsigned
 * number, and owned() turns either view into its owning string. The public functions forward to
 * those templates or work on a copy. SplitToList trims the text, turns each separator into "\n",
 * and then leaves the cutting to splitLines.
 */
#include "mail/engine/TextFunctions.h"

#include "platform/win/Gbk.h"

#include <QLocale>

#include <algorithm>
#include <type_traits>

namespace mail {
namespace {

// The cast through unsigned char keeps bytes from 0x80 up above 0x20, so trimming never strips
// them as if they were negative.
inline unsigned code(char c) { return static_cast<unsigned char>(c); }
inline unsigned code(QChar c) { return c.unicode(); }
inline QByteArray owned(QByteArrayView v) { return v.toByteArray(); }
inline QString owned(QStringView v) { return v.toString(); }

// Each character up to 0x20 counts as blank, control characters included. For example, " \tab\n"
// gives from 2 and to 4, so the view is "ab". All-blank text gives an empty view.
template<typename View>
View trimmedView(View text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && code(text[from]) <= 0x20)
        ++from;
    while (to > from && code(text[to - 1]) <= 0x20)
        --to;
    return text.sliced(from, to - from);
}

// Splits at CR LF, CR or LF; a break at the very end makes no empty item.
template<typename String, typename View>
QList<String> splitLines(View text, bool dropEmpty)
{
    QList<String> items;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Keeps the item from start to end unless dropEmpty is set and the item is empty. With
    // dropEmpty false, "a\n\nb" gives "a", "", "b".
    auto add = [&](qsizetype end) {
        if (!dropEmpty || end > start)
            items.append(owned(text.sliced(start, end - start)));
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (code(text[i]) != '\r' && code(text[i]) != '\n')
            continue;
        add(i);
        // CR LF counts as one break. For "a\r\nb\n": i=1 adds "a" and skips the LF, so start is 3;
        // i=4 adds "b", so start is 5; then start equals n, so nothing more is added.
        if (code(text[i]) == '\r' && i + 1 < n && code(text[i + 1]) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        add(n);
    return items;
}

template<typename String, typename View>
QList<String> splitToList(View text, View separator)
{
    const View t = trimmedView(text);
    // A separator that trims to empty (" ", or an empty one) turns on dropping empty items, so "a
    // b" split on " " gives just "a" and "b".
    const bool blank = trimmedView(separator).isEmpty();
    if (separator.isEmpty())
        return splitLines<String>(t, blank);
    // Each separator becomes "\n" in a copy, so real line breaks in the text split it as well.
    // With "," the text "a,,b" gives "a", "", "b", because "," is not blank.
    String joined = owned(t);
    if constexpr (std::is_same_v<String, QString>)
        joined.replace(separator.toString(), QStringLiteral("\n"));
    else
        joined.replace(separator, "\n");
    return splitLines<String>(View(joined), blank);
}

} // namespace

QByteArrayView Trimmed(QByteArrayView text)
{
    return trimmedView(text);
}

QStringView Trimmed(QStringView text)
{
    return trimmedView(text);
}

QByteArray ReplaceAll(QByteArrayView text, QByteArrayView search, QByteArrayView replacement)
{
    QByteArray out = text.toByteArray();
    if (!search.isEmpty())
        out.replace(search, replacement);
    return out;
}

QString ReplaceAll(QStringView text, QStringView search, QStringView replacement)
{
    QString out = text.toString();
    if (!search.isEmpty())
        out.replace(search.toString(), replacement.toString());
    return out;
}

QList<QByteArray> SplitToList(QByteArrayView text, QByteArrayView separator)
{
    return splitToList<QByteArray>(text, separator);
}

QStringList SplitToList(QStringView text, QStringView separator)
{
    return splitToList<QString>(text, separator);
}

QString TextBeforeParen(QStringView text)
{
    const qsizetype paren = text.indexOf(u'(');
    return (paren < 0 ? text : text.first(paren)).toString();
}

bool SplitNameValue(QStringView text, QString &name, QString &value)
{
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return false;
    name = text.first(eq).toString();
    // Only the value is capped, by left(1000), and nothing marks the cut. The name keeps its full
    // length.
    value = text.sliced(eq + 1).left(1000).toString();
    return true;
}

QString StripTrailingComma(QStringView text)
{
    QStringView t = Trimmed(text);
    if (t.endsWith(u','))
        t.chop(1);
    return t.toString();
}

QByteArray GbkOrUtf8(QStringView text)
{
    // The whole text is checked first; a single character GBK cannot hold sends all of it to UTF-8
    // with the mark in front.
    return win::Gbk::canEncode(text) ? win::Gbk::fromUnicode(text) : "\xEF\xBB\xBF" + text.toUtf8();
}

bool StartsWithUtf8Mark(QByteArrayView bytes, QByteArrayView *body)
{
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    if (body)
        *body = marked ? bytes.sliced(3) : bytes;
    return marked;
}

bool IsEmailAddress(QStringView text)
{
    const qsizetype at = text.indexOf(u'@');
    // at must be at least 1 and below the last index: "@x" and "a@" both fail, while "a@b" passes.
    return at > 0 && at < text.size() - 1;
}

QString RemoveLineBreaks(QStringView text)
{
    QString out = text.toString();
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

QByteArray RemoveLineBreaks(QByteArrayView text)
{
    QByteArray out = text.toByteArray();
    out.replace('\r', QByteArrayView());
    out.replace('\n', QByteArrayView());
    return out;
}

QString RemoveBidiControls(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)))
            out += c;
    }
    return out;
}

bool IsValidFileName(QStringView name)
{
    const QStringView t = Trimmed(name);
    if (t.isEmpty() || t == u"." || t == u"..")
        return false;
    // The characters are checked on the untrimmed name, so a control character at either end is
    // refused even though trimming would have removed it.
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(kInvalidFileNameChars).contains(c))
            return false;
    }
    return true;
}

QString FileTitle(QStringView path)
{
    // Takes whichever separator comes later. With neither present, both searches give -1, so
    // slicing starts at 0 and the whole path is the name.
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QStringView name = path.sliced(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 keeps ".profile" whole, while "a.tar.gz" gives "a.tar".
    return (dot > 0 ? name.first(dot) : name).toString();
}

bool HasChildNamed(const QStringList &captions, QStringView name)
{
    for (const QString &caption : captions)
        if (QStringView(caption).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HasChildBoxNamed(const QStringList &captions, QStringView name)
{
    for (const QString &caption : captions)
        if (QStringView(TextBeforeParen(caption)).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString SizeNumberText(double value, bool whole)
{
    QLocale c = QLocale::c();
    // QLocale::c() leaves out group separators by default; resetting the options brings them back.
    c.setNumberOptions(QLocale::DefaultNumberOptions); // "," between thousands
    if (whole)
        return c.toString(qRound64(value));
    // One decimal, and a trailing ".0" is dropped. For example, 1023 bytes is 0.999, which prints
    // "1.0" and becomes "1".
    QString text = c.toString(value, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

QString SizeInKilobytes(qint64 bytes)
{
    // Below 1024 bytes the value keeps one decimal, so 512 bytes gives "0.5K". From 1024 up it is
    // rounded whole, so 1536000 bytes is 1500 and gives "1,500K".
    return SizeNumberText(double(bytes) / 1024.0, bytes >= 1024) + u'K';
}

} // namespace mail
