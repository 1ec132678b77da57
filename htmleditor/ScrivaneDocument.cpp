/*
 * Keeps the editor's rich text and decides which resources its layout may load. loadResource
 * passes data: URLs to the base loader. Other names go through localFileOf to a local path, and
 * the file is read only when mayUseFile accepts it; the result is cached with addResource.
 * setBaseFolder and addInsertedPicture fill the two lists that mayUseFile checks. A reference laid
 * out before its folder or picture is registered gets the placeholder picture. takeBodyBackground
 * and exportHtml carry the body's background attribute around the text model, which drops it.
 */
#include "htmleditor/ScrivaneDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Stands in for a picture the editor will not load, so that the text layout
// does not fall back to reading the file by itself.
QImage placeholderPicture()
{
    // A 16 by 16 transparent square with a grey border and a cross, so a refused picture still
    // takes visible space in the layout.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::gray);
    // A one-pixel pen from 0 to 15 covers the first and last pixel rows and columns, so the border
    // is the image's outer ring.
    painter.drawRect(0, 0, 15, 15);
    painter.drawLine(3, 3, 12, 12);
    painter.drawLine(12, 3, 3, 12);
    return image;
}

QString canonicalFolder(const QString &folder)
{
    // canonicalFilePath resolves links and "." parts and is empty for a folder that does not
    // exist, so a missing folder gives an empty string that mayUseFile skips.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The slash keeps the prefix test exact: without it "/a/b" would also accept "/a/bc/x.png"; a
    // root folder already ends in "/".
    if (canonical.isEmpty() || canonical.endsWith(u'/'))
        return canonical;
    return canonical + u'/';
}

} // namespace

ScrivaneDocument::ScrivaneDocument(QObject *parent)
    : QTextDocument(parent)
{
}

void ScrivaneDocument::setBaseFolder(const QString &folder)
{
    // Only a trailing backslash is swapped for "/", otherwise "/" is appended, so "C:/mail"
    // becomes "C:/mail/" and localFileOf can prepend it directly; an empty folder stays empty and
    // relative references then resolve to nothing.
    m_baseFolder = folder;
    if (m_baseFolder.endsWith(u'\\'))
        m_baseFolder.back() = u'/';
    else if (!m_baseFolder.isEmpty() && !m_baseFolder.endsWith(u'/'))
        m_baseFolder += u'/';
    // Allowed folders only accumulate: a later setBaseFolder adds to the list and never removes an
    // earlier folder, and the same string is not added twice.
    if (!m_baseFolder.isEmpty() && !m_allowedFolders.contains(m_baseFolder))
        m_allowedFolders.append(m_baseFolder);
}

void ScrivaneDocument::addInsertedPicture(const QString &path)
{
    // Stored in canonical form so mayUseFile matches the same file reached through another path or
    // link; a path that does not exist is ignored.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        m_insertedPictures.insert(canonical);
}

bool ScrivaneDocument::mayUseFile(const QString &path) const
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // Folders and missing files are refused before either list is checked.
    if (canonical.isEmpty() || !info.isFile())
        return false;
    if (m_insertedPictures.contains(canonical))
        return true;
    // Folders are resolved at each check: one may be made after it was given.
    for (const QString &folder : m_allowedFolders) {
        const QString allowed = canonicalFolder(folder);
        // Both sides are canonical, so a link inside an allowed folder is judged by its target:
        // "/base/x.png" linking to "/other/y.png" is not under "/base/".
        if (!allowed.isEmpty() && canonical.startsWith(allowed))
            return true;
    }
    return false;
}

QString ScrivaneDocument::localFileOf(const QUrl &name) const
{
    QString path;
    // The scheme is compared without regard to case, so "FILE:" counts; any other scheme, such as
    // http, gives empty and never reaches the file reader.
    if (name.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        path = name.toLocalFile();
    else if (name.scheme().isEmpty())
        path = name.path();
    else
        return {};
    if (path.isEmpty())
        return {};
    // E.g. base "/m/" and reference "img/a.png" give "/m/img/a.png"; with no base folder a
    // relative name gives empty rather than resolving against the working directory.
    if (QFileInfo(path).isRelative()) {
        if (m_baseFolder.isEmpty())
            return {};
        path.prepend(m_baseFolder);
    }
    return path;
}

void ScrivaneDocument::takeBodyBackground(const QString &html)
{
    // Only the first body tag is examined, and within it the first background attribute.
    static const QRegularExpression bodyTag(QStringLiteral("<body\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression background(
        QStringLiteral("\\sbackground\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Cleared first so HTML without a body tag or attribute leaves no background from the previous
    // text.
    m_bodyBackground.clear();
    const QRegularExpressionMatch body = bodyTag.match(html);
    if (!body.hasMatch())
        return;
    const QRegularExpressionMatch value = background.match(body.captured());
    if (value.hasMatch())
        m_bodyBackground = value.captured(1) + value.captured(2) + value.captured(3);
}

QString ScrivaneDocument::exportHtml() const
{
    QString html = toHtml();
    // toHtml's UTF-8 meta tag becomes a gb2312 declaration to match the GBK bytes callers encode
    // the page into; only this exact spelling of the tag is replaced.
    html.replace(QLatin1String("<meta charset=\"utf-8\" />"),
                 QLatin1String("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"));
    if (!m_bodyBackground.isEmpty()) {
        // Inserted right after the five characters of the first "<body", ahead of any attributes
        // toHtml wrote; double quotes in the value are escaped so the attribute stays closed.
        const qsizetype body = html.indexOf(QLatin1String("<body"));
        if (body >= 0) {
            QString value = m_bodyBackground;
            value.replace(u'"', QLatin1String("&quot;"));
            html.insert(body + 5, QStringLiteral(" background=\"") + value + u'"');
        }
    }
    return html;
}

QString ScrivaneDocument::innerText() const
{
    QString text = toPlainText();
    // Pictures appear in toPlainText as object replacement characters.
    text.remove(QChar::ObjectReplacementCharacter);
    // E.g. "a\nb" becomes "a\r\nb".
    text.replace(u'\n', QLatin1String("\r\n"));
    return text;
}

QVariant ScrivaneDocument::loadResource(int type, const QUrl &name)
{
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        // The base loader decodes data URLs without reading any file; a failed image decode gets
        // the placeholder, and other types return whatever the base gave.
        const QVariant decoded = QTextDocument::loadResource(type, name);
        if (!decoded.isNull() || type != ImageResource)
            return decoded;
        return placeholderPicture();
    }

    const QString path = localFileOf(name);
    // A file refused by policy, unreadable, or not decodable as an image falls through to the
    // placeholder for images or an empty variant otherwise, so the layout never reads the file by
    // itself.
    if (!path.isEmpty() && mayUseFile(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            QVariant resource;
            if (type == ImageResource) {
                const QImage image = QImage::fromData(bytes);
                if (!image.isNull())
                    resource = image;
            } else {
                resource = bytes;
            }
            if (resource.isValid()) {
                // Cached in the document, so the same name is not read from disk again.
                addResource(type, name, resource);
                return resource;
            }
        }
    }
    if (type == ImageResource)
        return placeholderPicture();
    return {};
}
