/*
 * Holds a message's bytes and, on construction, indexes them into parallel vectors of line starts
 * and content lengths, which every line accessor reads. linesView hands out arrays over the same
 * memory, while toLines and joinLines produce owned copies.
 */
#include "mail/engine/MailSource.h"

#include <cstring>

namespace mail {

MailSource::MailSource(QByteArray bytes) : m_bytes(std::move(bytes))
{
    index();
}

MailSource MailSource::fromLines(const QList<QByteArray> &lines)
{
    return MailSource(joinLines(lines));
}

QByteArray MailSource::joinLines(const QList<QByteArray> &lines)
{
    qsizetype size = 0;
    // Two bytes per line for the CR LF appended below.
    for (const QByteArray &l : lines)
        size += l.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QByteArray &l : lines)
        bytes.append(l).append("\r\n");
    return bytes;
}

void MailSource::clear()
{
    m_bytes.clear();
    m_starts.clear();
    m_lengths.clear();
}

void MailSource::index()
{
    m_starts.clear();
    m_lengths.clear();
    const char *const base = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    // About 70 bytes a line in mail; reserving avoids most regrowth.
    m_starts.reserve(size_t(size / 64 + 1));
    m_lengths.reserve(size_t(size / 64 + 1));
    qsizetype at = 0;
    while (at < size) {
        const void *nl = std::memchr(base + at, '\n', size_t(size - at));
        const qsizetype end = nl ? static_cast<const char *>(nl) - base : size;
        qsizetype contentEnd = end;
        // The CR is dropped only before an LF: "ab\r\ncd" gives starts 0 and 4, lengths 2 and 2.
        if (nl && contentEnd > at && base[contentEnd - 1] == '\r')
            --contentEnd;
        m_starts.push_back(at);
        m_lengths.push_back(int(contentEnd - at));
        // A source ending in a line end gets no empty last line, as the loop stops at size.
        at = nl ? end + 1 : size;
    }
}

QList<QByteArray> MailSource::linesView(qsizetype first, qsizetype last) const
{
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, lineCount() - 1);
    QList<QByteArray> out;
    // A range wholly outside the lines, or reversed, gives an empty list.
    if (last < first)
        return out;
    out.reserve(last - first + 1);
    for (qsizetype i = first; i <= last; ++i) {
        const QByteArrayView l = line(i);
        out.append(QByteArray::fromRawData(l.data(), l.size()));
    }
    return out;
}

QList<QByteArray> MailSource::toLines() const
{
    QList<QByteArray> out;
    out.reserve(lineCount());
    for (qsizetype i = 0; i < lineCount(); ++i)
        out.append(line(i).toByteArray());
    return out;
}

} // namespace mail
