/*
 * Converts between a string list and one line of comma-separated items, quoting any item that
 * would otherwise split or vanish, and reads such a line back into items.
 */
#include "mail/client/CommaText.h"

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

bool needsQuotes(const QString &item)
{
    // An empty item is quoted so it is written as "" and reads back as one empty item instead of
    // nothing.
    if (item.isEmpty())
        return true;
    for (QChar c : item)
        if (isBlank(c) || c == u',' || c == u'"')
            return true;
    return false;
}

} // namespace

QString WriteCommaText(const QStringList &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const QString &item : items) {
        if (needsQuotes(item))
            parts.append(u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"');
        else
            parts.append(item);
    }
    return parts.join(u',');
}

QStringList ReadCommaText(QStringView text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            // A quoted item runs to the first lone quote, or to the end of the text when no quote
            // closes it.
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            // Unquoted, a blank also ends the item, so a b reads as two items, and a comma right
            // at the start, as in ,b, yields an empty first item.
            while (i < n && !isBlank(text[i]) && text[i] != u',')
                ++i;
            item = text.sliced(start, i - start).toString();
        }
        items.append(item);
        skipBlanks();
        // A trailing comma adds no item: a, reads as one item.
        if (i < n && text[i] == u',') {
            ++i;
            skipBlanks();
        }
    }
    return items;
}
