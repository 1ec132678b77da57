/*
 * Shows mail in a QTextBrowser that resolves only local files inside folders registered for the
 * current message. RenderMessage clears that set, then PicturesHtml and ShowHtml add the folders
 * of the cache files they write. Navigate and loadResource refuse any canonical path whose parent
 * folder is not in the set. Plain-text mail is wrapped as HTML with the pictures appended.
 * Otherwise the HTML part is loaded from the cache through Navigate.
 */
#include "mail/client/MailViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

#include <memory>

#include "mail/engine/TMailMessage.h"
#include "platform/pdf/PdfText.h"
#include "platform/ui/RefusedResource.h"
#include "mail/engine/TMimeMessage.h"

namespace {

// Compared with the lower-cased last suffix, so "Photo.JPG" and "a.tar.png" both count.
const QStringList kPictureSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                      QStringLiteral("bmp"), QStringLiteral("ico"),  QStringLiteral("emf"),
                                      QStringLiteral("wmf"), QStringLiteral("psd"),  QStringLiteral("png")};

// The local file a reference names: a file URL, or a bare path as the pages
// written here hold them; "" for anything else (http, data, ...).
QString localPathOf(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme().isEmpty() && url.path().startsWith(u'/'))
        return url.path();
    return {};
}

} // namespace

MailViewer::MailViewer(QWidget *parent) : QTextBrowser(parent)
{
    // With link opening off, a click only emits anchorClicked and the page never changes.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

bool MailViewer::IsPictureName(const QString &fileName)
{
    return kPictureSuffixes.contains(QFileInfo(fileName).suffix().toLower());
}

QString MailViewer::PicturesHtml(mail::TMailMessage &message)
{
    QString pictures;
    for (const auto &part : message.attachments()) {
        if (!IsPictureName(part->fileName()))
            continue;
        const QString path = part->SaveToCache(true, m_cacheFolder);
        allowFolderOf(path);
        // Names come from the mail: escaped, so "a<b.png" reads as written.
        pictures += QStringLiteral("<br><br>") + part->fileName().toHtmlEscaped() + QStringLiteral("<br><img src=\"")
                    + path.toHtmlEscaped() + QStringLiteral("\">\r\n");
    }
    return pictures;
}

void MailViewer::RenderMessage(mail::TMailMessage &message, bool asHtml)
{
    // Cleared first, so the previous message's folders stop resolving before the new ones are
    // added.
    m_allowedFolders.clear();
    const QString pictures = PicturesHtml(message);
    if (!message.text().isEmpty() && !asHtml) {
        LoadHtmlIntoBrowser(mail::InsertBeforeBodyEnd(message.TextAsHtml(), pictures));
        return;
    }
    ShowHtml(message, pictures);
}

void MailViewer::ShowHtml(mail::TMailMessage &message, const QString &extra)
{
    const QString location = message.HtmlForDisplay(extra, m_cacheFolder);
    allowFolderOf(location);
    Navigate(location);
}

void MailViewer::printPage(QPrinter *printer)
{
    // A copy in print fonts; as the document's child it reads the pictures
    // the viewer has loaded.
    const std::unique_ptr<QTextDocument> copy(document()->clone(document()));
    pdf::usePrintFonts(*copy);
    copy->print(printer);
    pdf::finishPrint(*printer);
}

void MailViewer::WriteHtmlDocument(const QString &html, const QString &title)
{
    // The source is reset first because loadResource resolves relative names against source();
    // otherwise the old page's file would still serve as their base.
    setSource(QUrl());
    setHtml(html);
    if (!title.isEmpty())
        document()->setMetaInformation(QTextDocument::DocumentTitle, title);
}

void MailViewer::LoadHtmlIntoBrowser(const QString &html)
{
    WriteHtmlDocument(html, {});
}

void MailViewer::Navigate(const QString &location)
{
    if (location.isEmpty() || location == QLatin1String("about:blank")) {
        setSource(QUrl());
        clear();
        return;
    }
    // A missing file canonicalises to empty and is refused, just like a file outside the allowed
    // folders.
    const QString canonical = QFileInfo(location).canonicalFilePath();
    if (canonical.isEmpty() || !isAllowed(canonical)) {
        clear();
        return;
    }
    setSource(QUrl::fromLocalFile(canonical), QTextDocument::HtmlResource);
}

void MailViewer::setFontSizeStep(int fontSize)
{
    // Each step is 2 points away from step 2, so step 4 gives 4 and step 0 gives -4. zoomIn is
    // relative, so only the difference is applied: going from 4 to step 1 (-2) zooms by -6.
    const int zoom = (fontSize - 2) * 2;
    zoomIn(zoom - m_zoom);
    m_zoom = zoom;
}

void MailViewer::allowFolderOf(const QString &path)
{
    if (path.isEmpty())
        return;
    // Taking the folder of the canonical path means links and ".." reach the real folder. A
    // missing file yields an empty or "." folder, which is not added.
    const QString folder = QFileInfo(QFileInfo(path).canonicalFilePath()).path();
    if (!folder.isEmpty() && folder != QLatin1String("."))
        m_allowedFolders.insert(folder);
}

bool MailViewer::isAllowed(const QString &canonicalPath) const
{
    // The parent folder must match exactly: with "/c/m1" allowed, "/c/m1/a.png" loads but
    // "/c/m1/sub/a.png" does not.
    return m_allowedFolders.contains(QFileInfo(canonicalPath).path());
}

QVariant MailViewer::loadResource(int type, const QUrl &name)
{
    // A refused reference is answered, never left null (see refusedResource).
    const auto refused = [type] { return ui::refusedResource(type); };
    // A relative reference is resolved only against a local page's source. Otherwise it is read as
    // given, and since it has no leading "/" it yields "" and is refused.
    const QString path = localPathOf(name.isRelative() && source().isLocalFile() ? source().resolved(name) : name);
    if (path.isEmpty())
        return refused();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || !isAllowed(canonical))
        return refused();
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly))
        return refused();
    // Other resource types get the file's raw bytes. Images are decoded, and a file that does not
    // decode is refused.
    if (type != QTextDocument::ImageResource)
        return file.readAll();
    const QImage picture = QImage::fromData(file.readAll());
    return picture.isNull() ? refused() : QVariant(picture);
}
