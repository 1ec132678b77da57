#pragma once

#include <QDateTime>
#include <QString>

namespace mail {
class TMailMessage;
}

// The texts a compose window builds its body from: the quotation of the
// message replied to or forwarded, mail templates with their macros, and
// plain text shown as HTML. Texts of a received mail that go into HTML are
// escaped, so a "<" or "&" in a name or subject shows as written.
namespace composebody {

// The line that opens a quotation; a signature goes above it.
inline constexpr QStringView OriginalMessageLine = u"-------- Original Message --------";
// What separates the current body from a template applied over it.
inline constexpr QStringView TemplateSeparator = u"<BR>-----------------------------<BR>";

struct QuotationHeaders
{
    QString html, text;
};
// The headers above a quoted message: sender, To list, date and subject.
[[nodiscard]] QuotationHeaders QuoteHeaders(const mail::TMailMessage &source);

// Plain text as HTML: "&", "<" and ">" escaped, each line feed followed by
// "<BR>".
[[nodiscard]] QString TextAsHtml(const QString &text);

// text without its opening tags of tag ("<body", found without case): each
// occurrence through the next ">" goes; one without a ">" after it ends the
// removal and the rest stays.
[[nodiscard]] QString StripOpeningTags(const QString &text, QStringView tag);

// The greeting of a reply in HTML: the sender's name, " ：<BR>", then the
// signature block with its line breaks as "<BR>" and blanks as "&nbsp;".
[[nodiscard]] QString ReplyGreetingHtml(const QString &senderName, const QString &signatureBlock);

// The document quoting sourceHtml under header: right after the opening body
// tag (or html tag) when it lies within the first 1000 characters, with the
// source's further opening html and body tags removed; else
// "<HTML><BODY>" + header + the source without them.
[[nodiscard]] QString QuotedHtmlDocument(const QString &sourceHtml, const QString &header);

// The template file of name in folder: name + ".htm", ".html" or ".txt",
// the first that exists; the path without extension when none does.
[[nodiscard]] QString TemplatePath(const QString &folder, const QString &name);

// The values of the four macros of a template.
struct TemplateMacros
{
    QString recipientName; // the sender of the message replied to; empty otherwise
    QString senderName, senderAddress;
    QDateTime now;
};
// The template's text with "[收件人姓名]", "[发件人姓名]", "[发件人信箱]" and
// "[日期]" replaced; an HTML template gets the values escaped.
[[nodiscard]] QString ReplaceTemplateMacros(const QString &text, const TemplateMacros &macros, bool html);

// The document of an HTML template applied over the current body: the
// template up to its closing body tag, "<BR>", htmlHeader and the current
// HTML's body (or, without current HTML, the current text as HTML), then the
// template's closing body tag and the rest.
[[nodiscard]] QString TemplateHtmlDocument(const QString &templateText, const QString &htmlHeader,
                                           const QString &currentHtml, const QString &currentText);

} // namespace composebody
