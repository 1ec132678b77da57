/*
 * Rewrites a statement's named parameters into positional "?" marks in one left-to-right scan. It
 * keeps the original text, the rewritten text and the list of names in step: the k-th entry of
 * names() belongs to the k-th "?" in positional(). Quoted text, quoted names and both comment
 * forms are copied as they stand, so a colon inside them never becomes a parameter.
 * quoteIdentifier works apart from the scan and turns a field name into an identifier the server
 * reads as that exact name.
 */
#include "platform/db/NamedSql.h"

#include <QtCore/QRegularExpression>

namespace db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

NamedSql::NamedSql(const QString &text) : m_original(text)
{
    m_positional.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        // Quoted text and names: copied up to the closing quote ('' and "" stay inside).
        if (c == u'\'' || c == u'"') {
            // The scan steps over a doubled quote, so 'it''s' is copied as one piece. An unclosed
            // quote runs to the end: j stops at n, and mid copies the rest of the text.
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            m_positional += text.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            const qsizetype end = text.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            m_positional += text.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            m_positional += text.mid(i, stop - i);
            i = stop;
            continue;
        }
        // A colon counts only when a name character follows it, so "::" or ": x" are copied as
        // they are. ":old_code" adds OLD_CODE to the names and one "?" to the text.
        if (c == u':' && i + 1 < n && isNameChar(text[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            m_names << text.mid(i + 1, j - i - 1).toUpper();
            m_positional += u'?';
            i = j;
            continue;
        }
        m_positional += c;
        ++i;
    }
}

QString NamedSql::quoteIdentifier(const QString &name)
{
    // Only a name that is already plain upper case goes out unquoted. "Code" becomes "Code" in
    // double quotes, and a double quote inside a name is doubled.
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

} // namespace db
