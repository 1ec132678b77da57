/*
 * Tests building reply and template mail bodies: quoting a received message's headers, placing
 * them after the body tag, escaping received text and filling template macros. QuoteHeaders gives
 * the headers in an HTML form and a plain text form. QuotedHtmlDocument then inserts a greeting
 * plus the HTML headers into the original document.
 */
#include "mail/client/ComposeBody.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "mail/engine/TMailMessage.h"

using namespace composebody;

namespace {

// Builds a message from the given sender name and address, with fixed recipients, date and
// subject, and returns its quotation headers.
QuotationHeaders headersOf(const QString &name, const QString &address)
{
    mail::TMailMessage m;
    m.setFromName(name);
    m.setFromAddress(address);
    m.setTo({"a@x.com", "b@x.com"});
    m.setDate("2026-12-14 09:30:00");
    m.setSubject("S");
    return QuoteHeaders(m);
}

} // namespace

TEST(ComposeBody, AReplyQuotesRightAfterTheBodyTagWithGreetingAndSignature)
{
    const QuotationHeaders h = headersOf("N", "n@x.com");
    // The greeting is the name, a full-width colon and a break, then the signature with blanks
    // turned into &nbsp; and each CRLF into a break.
    const QString header = ReplyGreetingHtml("N", "张 三\r\n五金") + h.html;
    // The header goes right after the original body tag, whose attributes are kept, with an empty
    // break before the old content.
    EXPECT_EQ(QuotedHtmlDocument("<html><head></head><body bgcolor=x>Hi</body></html>", header),
              "<html><head></head><body bgcolor=x>N ：<BR>张&nbsp;三<BR>五金"
              "<BR>-------- Original Message --------<BR>From: \"N\" &lt;n@x.com&gt;<BR>"
              "To: a@x.com,b@x.com<BR>Date: 2026-12-14 09:30:00<BR>Subject: S<BR><BR>Hi</body></html>");
    // The text form wraps the recipient list in angle brackets and ends with an empty line.
    EXPECT_EQ(h.text, "-------- Original Message --------\r\nFrom: \"N\" <n@x.com>\r\nTo: <a@x.com,b@x.com>\r\n"
                      "Date: 2026-12-14 09:30:00\r\nSubject: S\r\n\r\n");
    // When the name equals the address, From shows only the address.
    const QuotationHeaders bare = headersOf("n@x.com", "n@x.com");
    EXPECT_TRUE(bare.html.contains("From: n@x.com<BR>"));
    EXPECT_TRUE(bare.text.contains("From: <n@x.com>\r\n"));
}

TEST(ComposeBody, ABodyTagFarInIsNotUsedAndOpeningTagsAreStripped)
{
    const QString far = "<html><head>" + QString(1000, u'x') + "</head><body a=1>Hi</body></html>";
    // With the body tag 1000 characters in, a new HTML and BODY opening comes first, and the
    // original html and body opening tags are removed while the head stays.
    EXPECT_EQ(QuotedHtmlDocument(far, "H"), "<HTML><BODY>H<head>" + QString(1000, u'x') + "</head>Hi</body></html>");
    // Removes every complete tag that starts with the prefix, in any case, but leaves one with no
    // closing bracket.
    EXPECT_EQ(StripOpeningTags("a<BODY x>b<body>c<body", u"<body"), "abc<body");
}

TEST(ComposeBody, TextsOfTheReceivedMailAreEscapedInHtml)
{
    const QuotationHeaders h = headersOf("<b>N</b>", "n&m@x.com");
    // The name and address from the received mail are escaped in the HTML header.
    EXPECT_TRUE(h.html.contains("From: \"&lt;b&gt;N&lt;/b&gt;\" &lt;n&amp;m@x.com&gt;<BR>"));
    EXPECT_EQ(ReplyGreetingHtml("<i>", ""), "&lt;i&gt; ：<BR>");
    TemplateMacros macros{"<b>N</b>", "me", "me@x.com", QDateTime::currentDateTime()};
    // The last argument selects whether the macro values are escaped.
    EXPECT_EQ(ReplaceTemplateMacros("Dear [收件人姓名]", macros, true), "Dear &lt;b&gt;N&lt;/b&gt;");
    EXPECT_EQ(ReplaceTemplateMacros("Dear [收件人姓名]", macros, false), "Dear <b>N</b>");
    macros.recipientName.clear(); // a new mail
    // An empty recipient name is replaced by nothing.
    EXPECT_EQ(ReplaceTemplateMacros("Dear [收件人姓名], [发件人姓名] [发件人信箱]", macros, true), "Dear , me me@x.com");
    // Escapes the markup characters and adds a break after each newline, keeping the newline
    // itself.
    EXPECT_EQ(TextAsHtml("a<b>&c\nd"), "a&lt;b&gt;&amp;c\n<BR>d");
}

TEST(ComposeBody, TemplatesAreTriedAsHtmHtmlThenTxt)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // With no file present, the bare name is returned.
    EXPECT_EQ(TemplatePath(folder, "biaojia"), folder + "biaojia");
    // Files are created in the order txt, html, htm, and each new one wins, so htm is preferred
    // over html and html over txt.
    for (const char *extension : {".txt", ".html", ".htm"}) {
        QFile(folder + "biaojia" + extension).open(QIODevice::WriteOnly);
        EXPECT_EQ(TemplatePath(folder, "biaojia"), folder + "biaojia" + extension);
    }
}

TEST(ComposeBody, AnHtmlTemplateTakesTheCurrentBodyBeforeItsClosingTag)
{
    // The current body text is escaped and placed, after a break, just before the template's
    // closing body tag.
    EXPECT_EQ(TemplateHtmlDocument("<html><body>T</body></html>", TemplateSeparator.toString(), {}, "x<y"),
              "<html><body>T<BR>x&lt;y</body></html>");
    // With an old HTML body instead, its content between the body tags follows the separator, and
    // the closing tag is matched in any case.
    EXPECT_EQ(TemplateHtmlDocument("<html><body>T</BODY></html>", TemplateSeparator.toString(),
                                   "<html><BODY class=a>old</BODY></html>", {}),
              "<html><body>T<BR><BR>-----------------------------<BR>old</BODY></html>");
}

TEST(ComposeBody, TheFourMacrosAreReplacedInOnePass)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 5, 7));
    const TemplateMacros macros{"R<[日期]>", "S", "s@x.com", now};
    // The date is the system locale's short date, a blank, then the long time.
    const QString date = QLocale::system().toString(now.date(), QLocale::ShortFormat) + ' '
                         + QLocale::system().toString(now.time(), QLocale::LongFormat);
    const QString text = "[收件人姓名]|[发件人姓名][发件人信箱]|[日期]|[收件人姓名|[x]";
    // Values are not scanned again, so the date macro inside the recipient name stays as written;
    // an unclosed or unknown bracket is left alone.
    EXPECT_EQ(ReplaceTemplateMacros(text, macros, false), "R<[日期]>|Ss@x.com|" + date + "|[收件人姓名|[x]");
    EXPECT_EQ(ReplaceTemplateMacros(text, macros, true), "R&lt;[日期]&gt;|Ss@x.com|" + date + "|[收件人姓名|[x]");
}
