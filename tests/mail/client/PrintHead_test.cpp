/*
 * Checks how a print head is built from a message's fields and put into HTML for printing.
 */
#include "mail/client/PrintHead.h"

#include <gtest/gtest.h>

#include "mail/engine/TMailMessage.h"

TEST(PrintHead, TheHeadFollowsTheBodyTagOrWrapsTheSource)
{
    // The head goes straight after the opening BODY tag, found without case and with its
    // attributes kept; without a BODY tag, the source is wrapped in HTML and BODY.
    EXPECT_EQ(PutPrintHead("<html><BODY bgcolor=red>x</BODY></html>", "H"), "<html><BODY bgcolor=red>Hx</BODY></html>");
    EXPECT_EQ(PutPrintHead("plain <b>x</b>", "H"), "<HTML><BODY>Hplain <b>x</b></BODY></HTML>");
}

TEST(PrintHead, TheMessagesTextsAreEscaped)
{
    mail::TMailMessage message;
    message.setFromName("<b>N</b>");
    message.setFromAddress("n@x.com");
    message.setTo({"a@x.com", "b&c@x.com"});
    message.setDate("2026-12-14 10:00");
    message.setSubject("1 < 2");
    // Each message text is HTML-escaped, the name is written inside <> before the address, and the
    // head ends with a rule of 67 underscores.
    EXPECT_EQ(BuildPrintHead(message),
              "发件人: &lt;&lt;b&gt;N&lt;/b&gt;&gt;n@x.com<BR>\r\n"
              "收件人: a@x.com,b&amp;c@x.com <BR>\r\n"
              "日期: 2026-12-14 10:00 <BR>\r\n"
              "主题: 1 &lt; 2 <BR>\r\n"
                  + QString(67, u'_') + "<BR>\r\n");
}
