/*
 * Builds the escaped HTML head for a printed message and splices it into the page right after the
 * body's opening tag.
 */
#include "mail/client/PrintHead.h"

#include "mail/client/CommaText.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TextFunctions.h"

QString BuildPrintHead(const mail::TMailMessage &message)
{
    // With a name, the sender reads "<name>address", all escaped; without one, the address stands
    // alone.
    const QString sender = message.fromName().isEmpty()
                               ? message.fromAddress()
                               : u'<' + message.fromName() + u'>' + message.fromAddress();
    const QString recipients = mail::StripTrailingComma(WriteCommaText(message.to()));
    return QStringLiteral("发件人: ") + sender.toHtmlEscaped() + QStringLiteral("<BR>\r\n") + QStringLiteral("收件人: ")
           + recipients.toHtmlEscaped() + QStringLiteral(" <BR>\r\n") + QStringLiteral("日期: ")
           + message.date().toHtmlEscaped() + QStringLiteral(" <BR>\r\n") + QStringLiteral("主题: ")
           + message.subject().toHtmlEscaped() + QStringLiteral(" <BR>\r\n") + QString(67, u'_')
           + QStringLiteral("<BR>\r\n");
}

QString PutPrintHead(const QString &source, const QString &head)
{
    // Searched in a lower-cased copy, so "<BODY" and "<Body bgcolor=x>" match; the head goes after
    // the first ">" that follows.
    const qsizetype body = source.toLower().indexOf(QLatin1String("<body"));
    const qsizetype close = body < 0 ? -1 : source.indexOf(u'>', body);
    // Also taken when "<body" is found but no ">" follows it.
    if (close < 0)
        return QStringLiteral("<HTML><BODY>") + head + source + QStringLiteral("</BODY></HTML>");
    return source.left(close + 1) + head + source.mid(close + 1);
}
