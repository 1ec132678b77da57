#pragma once

#include <QSet>
#include <QString>
#include <QTextBrowser>

class QPrinter;

namespace mail {
class TMailMessage;
}

// The browser of the mail windows: the preview, the message window and
// printing show a message here.
//
// Mail is shown, never run: no script, nothing remote is loaded, and of the
// local files only those written into the cache for the message shown
// (TMailMessage::HtmlForDisplay, TMimeMessage::SaveToCache) resolve; every
// other reference stays empty. Links are not followed.
class MailViewer : public QTextBrowser
{
    Q_OBJECT

public:
    explicit MailViewer(QWidget *parent = nullptr);

    // Where the message's parts are written for display.
    void setCacheFolder(const QString &folder) { m_cacheFolder = folder; }

    // Shows the parsed message: its text body with the pictures among its
    // attachments below it when asHtml is off and there is a text body,
    // otherwise its HTML part (with the same pictures before the body's end),
    // or an empty page when it has none.
    void RenderMessage(mail::TMailMessage &message, bool asHtml);
    // The message's HTML part with extra before its body's end; an empty
    // page without one.
    void ShowHtml(mail::TMailMessage &message, const QString &extra);
    // The pictures among message's attachments, decoded into the cache: each
    // "<br><br>" + file name + "<br><img src=\"path\">" CR LF.
    [[nodiscard]] QString PicturesHtml(mail::TMailMessage &message);
    // html as the page, with title (an empty title keeps the page's own).
    void WriteHtmlDocument(const QString &html, const QString &title);
    void LoadHtmlIntoBrowser(const QString &html);
    // A page the cache holds for the message shown; "" or "about:blank"
    // shows an empty page.
    void Navigate(const QString &location);
    // Prints the page shown on printer; a PDF file gets its text layer
    // mended, as every print of the program does.
    void printPage(QPrinter *printer);

    // The text size of "Sys.ini" FontSize: 0 smallest to 4 largest, 2 the
    // browser's own; two points a step.
    void setFontSizeStep(int fontSize);

    [[nodiscard]] static bool IsPictureName(const QString &fileName);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void allowFolderOf(const QString &path);
    [[nodiscard]] bool isAllowed(const QString &canonicalPath) const;

    QString m_cacheFolder;
    QSet<QString> m_allowedFolders; // canonical folders of the message shown
    int m_zoom = 0;
};
