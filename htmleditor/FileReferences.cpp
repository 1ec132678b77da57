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

// Walks every value of the attribute; replace(value) gives the text that
// takes the place of the whole value (quotes and surrounding blanks included)
// or nothing to leave it.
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
        qsizetype j = start;
        for (; j < n && html.at(j) != u'>'; ++j) {
            const QChar c = html.at(j);
            if ((c == u'"' && ++doubleQuotes == 2) || (c == u'\'' && ++singleQuotes == 2)) {
                stop = j + 1;
                break;
            }
            if (isBlank(c)) {
                const QString soFar = html.sliced(start, j - start).trimmed();
                if (!soFar.isEmpty() && !FileReferences::resolve(soFar, baseFolder).isEmpty()) {
                    stop = j;
                    break;
                }
            }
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
