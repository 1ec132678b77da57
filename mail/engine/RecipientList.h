#pragma once

// How a recipient list reads as people type it: in the compose window, in the
// address book and in the host program's trader files, whose e-mail field may
// hold several addresses. The host program includes this header too (it links
// nothing else of the library), so everything here is inline.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace mail {

// The characters that part the entries of a recipient list outside quotes and
// angle brackets: ",", ";", the full-width "，" and "；" and the enumeration
// comma "、". A line break parts them anywhere.
inline constexpr QStringView kRecipientSeparators = u",;\uFF0C\uFF1B\u3001";

[[nodiscard]] inline bool IsRecipientSeparator(QChar c)
{
    return kRecipientSeparators.contains(c);
}

// The entries of a recipient text, split at the separators except inside a
// quoted name ("Müller, Hans" <m@x.de>) or angle brackets. A group's display
// name ("Team: a@x.com, b@x.com;") is left out, its members stay. Entries are
// trimmed and kept as typed (quotes included); empty ones are dropped.
[[nodiscard]] inline QStringList SplitRecipients(QStringView text)
{
    QStringList entries;
    QString current;
    bool quoted = false;
    int angle = 0;
    const auto flush = [&] {
        if (const QString entry = current.trimmed(); !entry.isEmpty())
            entries.append(entry);
        current.clear();
        quoted = false;
        angle = 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            flush();
            continue;
        }
        if (quoted) {
            current += c;
            if (c == u'\\' && i + 1 < text.size() && text[i + 1] != u'\r' && text[i + 1] != u'\n')
                current += text[++i];
            else if (c == u'"')
                quoted = false;
            continue;
        }
        if (angle == 0 && IsRecipientSeparator(c)) {
            flush();
            continue;
        }
        if (angle == 0 && c == u':' && !current.contains(u'@')) {
            current.clear(); // "group name:" names no mailbox
            continue;
        }
        if (c == u'"')
            quoted = true;
        else if (c == u'<')
            ++angle;
        else if (c == u'>' && angle > 0)
            --angle;
        current += c;
    }
    flush();
    return entries;
}

} // namespace mail
