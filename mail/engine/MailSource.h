#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <vector>

namespace mail {

// The source of a message: its bytes exactly as they are (or will be) in the
// message file, with a table of the lines they hold.
//
// A line ends at LF; a CR right before the LF belongs to the line end, a lone
// CR stays in its line. Offsets are byte positions in the source, so a part's
// body offset is also its position in the file, whatever line ends the file
// uses. The last line may lack a line end.
class MailSource
{
public:
    MailSource() = default;
    explicit MailSource(QByteArray bytes);
    // The lines (without line ends) each followed by CR LF: the form the
    // system writes message files in.
    [[nodiscard]] static MailSource fromLines(const QList<QByteArray> &lines);
    // The lines each followed by CR LF.
    [[nodiscard]] static QByteArray joinLines(const QList<QByteArray> &lines);

    [[nodiscard]] bool isEmpty() const { return m_bytes.isEmpty(); }
    void clear();

    [[nodiscard]] const QByteArray &bytes() const { return m_bytes; }
    [[nodiscard]] qsizetype lineCount() const { return qsizetype(m_starts.size()); }
    [[nodiscard]] QByteArrayView line(qsizetype i) const
    {
        return QByteArrayView(m_bytes.constData() + m_starts[size_t(i)], m_lengths[size_t(i)]);
    }
    [[nodiscard]] qint64 lineStart(qsizetype i) const { return m_starts[size_t(i)]; }
    // Just after the line's last byte, before its line end.
    [[nodiscard]] qint64 lineEnd(qsizetype i) const { return m_starts[size_t(i)] + m_lengths[size_t(i)]; }
    // Just after the line end: the next line's start, or the size of the source.
    [[nodiscard]] qint64 lineEndWithBreak(qsizetype i) const
    {
        return size_t(i + 1) < m_starts.size() ? m_starts[size_t(i + 1)] : qint64(m_bytes.size());
    }

    // lines[first..last] (clamped) as byte arrays that share the source's
    // memory: valid only while this source lives unchanged.
    [[nodiscard]] QList<QByteArray> linesView(qsizetype first, qsizetype last) const;
    // Every line as an owned copy.
    [[nodiscard]] QList<QByteArray> toLines() const;

private:
    void index();

    QByteArray m_bytes;
    std::vector<qint64> m_starts;
    std::vector<int> m_lengths;
};

} // namespace mail
