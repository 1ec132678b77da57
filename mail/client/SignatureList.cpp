/*
 * Keeps signature.txt as a list of raw "name=content" lines. load decodes the file from GBK and
 * splits it into lines, the lookup and edit methods find a line by the text before its first "=",
 * and save writes the lines back in GBK. Line breaks in content stay as one character in the lines
 * and become CR LF only when content is read.
 */
#include "mail/client/SignatureList.h"

#include <QFile>
#include <QSaveFile>

#include "platform/win/Gbk.h"

namespace {

// The character that byte 0xFF decodes to through win::Gbk.
const QChar kLineBreak = win::Gbk::rawByte(0xFF);

// A line without "=" is its own name.
QString nameOf(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? line : line.left(equals);
}

} // namespace

bool SignatureList::load(const QString &path)
{
    m_lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = win::Gbk::toUnicode(file.readAll());
    // Splitting on LF and chopping a trailing CR reads both CR LF and LF files.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        m_lines.append(line);
    }
    // A final line break leaves one empty piece, which is dropped here.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    return true;
}

bool SignatureList::save(const QString &path) const
{
    QByteArray bytes;
    for (const QString &line : m_lines)
        bytes += win::Gbk::fromUnicode(line) + "\r\n";
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, which is reached only when every byte was
    // written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QStringList SignatureList::names() const
{
    QStringList names;
    for (const QString &line : m_lines)
        names.append(nameOf(line));
    return names;
}

qsizetype SignatureList::indexOfName(const QString &name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].contains(u'=') && nameOf(m_lines[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString SignatureList::content(const QString &name) const
{
    const qsizetype i = indexOfName(name);
    return i < 0 ? QString() : fromStored(m_lines[i].mid(m_lines[i].indexOf(u'=') + 1));
}

void SignatureList::setContent(const QString &name, const QString &content)
{
    if (name.isEmpty())
        return;
    const qsizetype i = indexOfName(name);
    if (content.isEmpty()) {
        if (i >= 0)
            m_lines.removeAt(i);
    } else if (i >= 0) {
        // Keeps the stored name's case; only the content changes.
        m_lines[i] = nameOf(m_lines[i]) + u'=' + toStored(content);
    } else {
        m_lines.append(name + u'=' + toStored(content));
    }
}

void SignatureList::removeAt(qsizetype index)
{
    if (index >= 0 && index < m_lines.size())
        m_lines.removeAt(index);
}

QString SignatureList::toStored(const QString &text)
{
    QString stored = text;
    // CR LF is replaced before lone LF so it becomes one break, not a CR followed by a break.
    stored.replace(QStringLiteral("\r\n"), QString(kLineBreak));
    stored.replace(u'\n', kLineBreak);
    return stored;
}

QString SignatureList::fromStored(const QString &stored)
{
    QString text = stored;
    return text.replace(kLineBreak, QStringLiteral("\r\n"));
}
