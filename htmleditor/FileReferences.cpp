#include "htmleditor/FileReferences.h"

#include <QFileInfo>

#include <optional>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Whether some text read further may still name a file: every "/" of the
// text so far must end a folder that exists, no name between two "/" may be
// longer than a file name can be, nor the whole longer than a path. Checked
// as the scan goes, so that a long unclosed value costs one look per folder
// and a few per blank, never a copy and a look for every blank of it.
class ValueProbe
{
public:
    ValueProbe(const QString &html, const QString &baseFolder) : m_html(html), m_base(baseFolder) {}

    // Called for each character of the value, in order; position is its index.
    void advance(qsizetype position)
    {
        const QChar c = m_html.at(position);
        if (m_first < 0) {
            if (c.isSpace())
                return;
            m_first = position;
            m_componentStart = position;
            m_absolute = QFileInfo(QString(c)).isAbsolute() || c == u'/';
            m_possible = m_absolute || !m_base.isEmpty();
        }
        if (!m_possible)
            return;
        if (position - m_first > kMaxPath) {
            m_possible = false;
        } else if (c == u'/') {
            m_componentStart = position + 1;
            m_possible = QFileInfo(pathTo(position + 1)).isDir();
        } else if (position - m_componentStart >= kMaxName && !isBlank(c)) {
            m_possible = false;
        }
    }

    // Whether the trimmed text up to position (not included) names a file.
    [[nodiscard]] bool namesFileBefore(qsizetype position) const
    {
        if (!m_possible || m_first < 0)
            return false;
        const QString soFar = m_html.sliced(m_first, position - m_first).trimmed();
        return !soFar.isEmpty() && !FileReferences::resolve(soFar, m_base).isEmpty();
    }

private:
    static constexpr qsizetype kMaxName = 255;
    static constexpr qsizetype kMaxPath = 4096;

    QString pathTo(qsizetype end) const
    {
        const QString text = m_html.sliced(m_first, end - m_first);
        return m_absolute ? text : m_base + text;
    }

    const QString &m_html;
    const QString &m_base;
    qsizetype m_first = -1; // the value's first non-blank character
    qsizetype m_componentStart = 0;
    bool m_absolute = false;
    bool m_possible = false;
};

// Walks every value of the attribute; replace(value) gives the text that
// takes the place of the whole value (quotes and surrounding blanks included)
// or nothing to leave it. Linear in the text.
template<class Replace>
QString rewrite(const QString &html, QStringView attribute, const QString &baseFolder, Replace replace)
{
    const qsizetype n = html.size();
    const qsizetype len = attribute.size();
    if (n == 0 || len == 0)
        return html;

    QString out;
    qsizetype copy = 0;
    qsizetype i = len;
    while (i < n) {
        if (html.at(i) != u'=' || QStringView(html).sliced(i - len, len).compare(attribute, Qt::CaseInsensitive) != 0) {
            ++i;
            continue;
        }
        const qsizetype start = i + 1;
        qsizetype stop = -1;
        int doubleQuotes = 0;
        int singleQuotes = 0;
        ValueProbe probe(html, baseFolder);
        qsizetype j = start;
        for (; j < n && html.at(j) != u'>'; ++j) {
            const QChar c = html.at(j);
            if ((c == u'"' && ++doubleQuotes == 2) || (c == u'\'' && ++singleQuotes == 2)) {
                stop = j + 1;
                break;
            }
            if (isBlank(c) && probe.namesFileBefore(j)) {
                stop = j;
                break;
            }
            probe.advance(j);
        }
        if (stop < 0)
            stop = j;

        QString value = html.sliced(start, stop - start).trimmed();
        if (!value.isEmpty() && isQuote(value.front()))
            value.remove(0, 1);
        if (!value.isEmpty() && isQuote(value.back()))
            value.chop(1);
        if (!value.isEmpty()) {
            if (const std::optional<QString> replacement = replace(value)) {
                out += QStringView(html).sliced(copy, start - copy);
                out += *replacement;
                copy = stop;
            }
        }
        i = std::max(stop, i + 1);
    }
    out += QStringView(html).sliced(copy);
    return out;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

QString FileReferences::resolve(const QString &value, const QString &baseFolder)
{
    const QFileInfo itself(value);
    if (itself.isAbsolute())
        return itself.isFile() ? value : QString();
    // A relative name is only ever taken relative to the base folder, never to
    // the process's working folder.
    if (baseFolder.isEmpty())
        return {};
    const QString joined = baseFolder + value;
    return QFileInfo(joined).isFile() ? joined : QString();
}

QString FileReferences::makeAbsolute(const QString &html, const QString &baseFolder, QStringView attribute)
{
    return rewrite(html, attribute, baseFolder, [&](const QString &value) -> std::optional<QString> {
        if (baseFolder.isEmpty() || QFileInfo(value).isAbsolute() || !QFileInfo(baseFolder + value).isFile())
            return std::nullopt;
        return quoted(baseFolder + value);
    });
}

QString FileReferences::toContentIds(const QString &html, const QString &baseFolder, QStringView attribute,
                                     const QString &domain, QStringList *files, const FilePolicy &mayInline)
{
    QStringList scratch;
    QStringList &list = files ? *files : scratch;
    return rewrite(html, attribute, baseFolder, [&](const QString &value) -> std::optional<QString> {
        const QString path = resolve(value, baseFolder);
        if (path.isEmpty() || (mayInline && !mayInline(path)))
            return std::nullopt;
        const QString id = QStringLiteral("cid:") + QString::number(list.size()) + u'@' + domain;
        list.append(path);
        return quoted(id);
    });
}
