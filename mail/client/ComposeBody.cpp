/*
 * Builds the HTML and plain-text pieces of a compose body: quotation headers from a source
 * message, a quoted HTML document, a reply greeting, and mail templates that are located by
 * extension, filled with macro values and wrapped around the current body. Each function stands
 * alone and works only on its arguments.
 */
#include "mail/client/ComposeBody.h"

#include <QFileInfo>
#include <QLocale>

#include "mail/client/CommaText.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TextFunctions.h"

namespace composebody {

namespace {

QString toList(const mail::TMailMessage &source)
{
    return mail::StripTrailingComma(WriteCommaText(source.to()));
}

// The position of needle in text found without case, -1 when absent.
qsizetype findNoCase(const QString &text, QStringView needle, qsizetype from = 0)
{
    return text.indexOf(needle, from, Qt::CaseInsensitive);
}

} // namespace

QuotationHeaders QuoteHeaders(const mail::TMailMessage &source)
{
    const QString address = source.fromAddress(), name = source.fromName();
    const QString to = toList(source);
    QuotationHeaders h;
    h.html = QStringLiteral("<BR>") + OriginalMessageLine + QStringLiteral("<BR>");
    // A name that differs from the address gives the form "name" <address>; otherwise the From
    // line carries only the address.
    if (name != address)
        h.html += QStringLiteral("From: \"") + name.toHtmlEscaped() + QStringLiteral("\" &lt;") + address.toHtmlEscaped()
                  + QStringLiteral("&gt;<BR>");
    else
        h.html += QStringLiteral("From: ") + address.toHtmlEscaped() + QStringLiteral("<BR>");
    h.html += QStringLiteral("To: ") + to.toHtmlEscaped() + QStringLiteral("<BR>") + QStringLiteral("Date: ")
              + source.date().toHtmlEscaped() + QStringLiteral("<BR>") + QStringLiteral("Subject: ")
              + source.subject().toHtmlEscaped() + QStringLiteral("<BR><BR>");

    // The plain-text copy repeats the same headers unescaped, with CR LF line ends and an empty
    // line after Subject.
    h.text = OriginalMessageLine + QStringLiteral("\r\n");
    if (name != address)
        h.text += QStringLiteral("From: \"") + name + QStringLiteral("\" <") + address + QStringLiteral(">\r\n");
    else
        h.text += QStringLiteral("From: <") + address + QStringLiteral(">\r\n");
    h.text += QStringLiteral("To: <") + to + QStringLiteral(">\r\n") + QStringLiteral("Date: ") + source.date()
              + QStringLiteral("\r\n") + QStringLiteral("Subject: ") + source.subject() + QStringLiteral("\r\n\r\n");
    return h;
}

QString TextAsHtml(const QString &text)
{
    QString html = text.toHtmlEscaped();
    // toHtmlEscaped also turns " into &quot;, and this undoes that. A line feed is kept and
    // followed by <BR>, so a\nb becomes a\n<BR>b.
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(u'\n', QStringLiteral("\n<BR>"));
    return html;
}

QString StripOpeningTags(const QString &text, QStringView tag)
{
    QString result;
    qsizetype from = 0;
    for (;;) {
        // Each match is dropped through its next >, and the text between matches is copied. With
        // tag <body, the text <body id=1>hi<BODY> becomes hi.
        const qsizetype at = findNoCase(text, tag, from);
        if (at < 0)
            break;
        const qsizetype close = text.indexOf(u'>', at);
        if (close < 0)
            break;
        result += text.mid(from, at - from);
        from = close + 1;
    }
    return result + text.mid(from);
}

QString ReplyGreetingHtml(const QString &senderName, const QString &signatureBlock)
{
    QString signature = signatureBlock;
    // Only CR LF pairs become <BR>; a lone line feed stays as it is.
    signature.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    signature.replace(u' ', QStringLiteral("&nbsp;"));
    return senderName.toHtmlEscaped() + QStringLiteral(" ：<BR>") + signature;
}

QString QuotedHtmlDocument(const QString &sourceHtml, const QString &header)
{
    constexpr qsizetype FarthestTag = 1000;
    // An html tag is the insertion point only when the document has no body tag.
    qsizetype at = findNoCase(sourceHtml, u"<body");
    if (at < 0)
        at = findNoCase(sourceHtml, u"<html");
    // A tag found past the first 1000 characters counts as absent, and the whole source is wrapped
    // in new html and body tags.
    if (at > FarthestTag)
        at = -1;
    // Opening html and body tags are removed from what follows the header, so no second opening
    // tag comes after it.
    const auto stripped = [](const QString &html) {
        return StripOpeningTags(StripOpeningTags(html, u"<html"), u"<body");
    };
    if (at < 0)
        return QStringLiteral("<HTML><BODY>") + header + stripped(sourceHtml);
    qsizetype close = sourceHtml.indexOf(u'>', at);
    // With no > after the tag, the whole source stays ahead of the header. For <html><body>x,
    // close is 11, so the header goes after <body> and before x.
    if (close < 0)
        close = sourceHtml.size() - 1;
    return sourceHtml.left(close + 1) + header + stripped(sourceHtml.mid(close + 1));
}

QString TemplatePath(const QString &folder, const QString &name)
{
    const QString path = folder + name;
    // The extensions are tried in this order, so an .htm file wins over .html and .txt files of
    // the same name.
    for (const char *extension : {".htm", ".html", ".txt"})
        if (QFileInfo::exists(path + QLatin1String(extension)))
            return path + QLatin1String(extension);
    return path;
}

QString ReplaceTemplateMacros(const QString &text, const TemplateMacros &macros, bool html)
{
    const auto value = [html](const QString &v) { return html ? v.toHtmlEscaped() : v; };
    const QLocale locale = QLocale::system();
    // The date macro holds the system locale's short date and long time, separated by one blank.
    const QString now = locale.toString(macros.now.date(), QLocale::ShortFormat) + u' '
                        + locale.toString(macros.now.time(), QLocale::LongFormat);
    const std::pair<QStringView, QString> values[] = {
        {u"[收件人姓名]", value(macros.recipientName)},
        {u"[发件人姓名]", value(macros.senderName)},
        {u"[发件人信箱]", value(macros.senderAddress)},
        {u"[日期]", value(now)},
    };
    // One pass from left to right: a value that looks like a macro stays as
    // it is.
    QString result;
    qsizetype from = 0;
    // Only the template text is scanned, so a replacement value is never scanned again. Setting at
    // to from - 1 resumes the search right after the macro. A [ that starts no macro is left in
    // place.
    for (qsizetype at = text.indexOf(u'['); at >= 0; at = text.indexOf(u'[', at + 1)) {
        for (const auto &[macro, replacement] : values) {
            if (QStringView(text).mid(at).startsWith(macro)) {
                result += QStringView(text).mid(from, at - from) + replacement;
                from = at + macro.size();
                at = from - 1;
                break;
            }
        }
    }
    return result + QStringView(text).mid(from);
}

QString TemplateHtmlDocument(const QString &templateText, const QString &htmlHeader, const QString &currentHtml,
                             const QString &currentText)
{
    // Only the all-capital and all-small closing tags are looked for. Without either, the current
    // body is appended at the end of the template.
    qsizetype w = templateText.indexOf(QLatin1String("</BODY"));
    if (w < 0)
        w = templateText.indexOf(QLatin1String("</body"));
    if (w < 0)
        w = templateText.size();
    QString middle;
    if (!currentHtml.isEmpty()) {
        qsizetype start = currentHtml.indexOf(QLatin1String("<BODY"));
        if (start < 0)
            start = currentHtml.indexOf(QLatin1String("<body"));
        // With no body tag, or no > after it (-1 plus 1 gives 0), the body starts at the
        // beginning.
        start = start < 0 ? 0 : currentHtml.indexOf(u'>', start) + 1;
        qsizetype end = currentHtml.indexOf(QLatin1String("</BODY"));
        if (end < 0)
            end = currentHtml.indexOf(QLatin1String("</body"));
        // If the closing tag is missing or lies before the start, the body runs to the end of the
        // current HTML.
        if (end < start)
            end = currentHtml.size();
        middle = htmlHeader + currentHtml.mid(start, end - start);
    } else {
        // Plain text gets no htmlHeader.
        middle = TextAsHtml(currentText);
    }
    return templateText.left(w) + QStringLiteral("<BR>") + middle + templateText.mid(w);
}

} // namespace composebody
