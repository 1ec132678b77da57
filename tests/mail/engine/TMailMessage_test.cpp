/*
 * Checks the mail parser end to end. Each test gives a TMailMessage raw message bytes, either in
 * memory through setSource or from a file through setFile. It then calls ParseHeader or Parse and
 * compares the decoded subject, sender, body, HTML part, related parts and attachments with
 * expected values. Messages are built inline with the corpus helpers (crlf, word, bytes,
 * base64Lines) or read from the data folder. Later tests cover date normalization, the
 * address-book fallback for sender names, HTML written into a per-message cache folder, the virus
 * warning and the read flags. Real-world and hostile messages are also compared with the readings
 * of Python and GMime when those are installed.
 */
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TMimeMessage.h"

#include "MailCorpus.h"
#include "platform/win/Gbk.h"
#include "support/DialogsFixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace mail;
using namespace mailcorpus;
using testsupport::DialogsFixture;
using Button = ui::DialogService::Button;

namespace {

// Separator expected between two plain-text parts that the parser joins into one body: CR LF, 53
// dashes, CR LF. So the parts "first" and "second" become "first" + this + "second".
const QString kDashes = QStringLiteral("\r\n") + QString(53, u'-') + QStringLiteral("\r\n");

// Reads a fixture from the source tree's data folder. An unreadable file yields an empty array,
// which then fails the row's expectations instead of failing here.
QByteArray dataFile(const char *name)
{
    QFile f(QStringLiteral(TARVO_SOURCE_DIR "/tests/mail/engine/data/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// File names of the given parts in list order, empty names included, so an unnamed part still
// holds its place in the comparison.
QStringList names(const TMailMessage::PartList &parts)
{
    QStringList out;
    for (const auto &p : parts)
        out.append(p->fileName());
    return out;
}

// Decoded body of a part: it is loaded for the call and freed again, so the part ends unloaded, as
// it began.
QByteArray decoded(TMimeMessage &part)
{
    part.LoadData();
    QByteArray data = part.data();
    part.FreeData();
    return data;
}

// One row of ParsesTheCorpus: the raw message and everything the parse should yield from it.
struct ParseCase
{
    // Given to SCOPED_TRACE so that a failure names its row.
    const char *name;
    QByteArray source;
    QString subject;
    QString fromName;
    QString fromAddress;
    // Expected result of text(), with CR LF line ends and joined parts as the parser returns them.
    QString text;
    QString htmlContains;      // empty: no HTML part
    QStringList attachments;   // file names in order
    QStringList relatedNames;  // named parts after the HTML part
    // Whether facePart() should return a part.
    bool hasFace = false;
};

// Dialogs go through DialogsFixture, so a test must announce a notice it expects before the code
// shows it.
class TMailMessageTest : public DialogsFixture
{
protected:
    // Scratch folder for messages written to disk and for the HTML cache; QTemporaryDir removes it
    // when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// Our reading of a message in the form the other readers' is given.
Reading ourReading(const TMailMessage &m)
{
    // Fills the same fields the other readers report. replyTo is replyAddress(), which a receipt
    // request can override (see HeaderFieldsOfTheFullParse).
    Reading r;
    r.fromName = m.fromName();
    r.fromAddress = m.fromAddress();
    r.replyTo = m.replyAddress();
    r.subject = m.subject();
    r.body = m.text();
    // Related parts come first, then attachments. Parts with an empty file name are skipped, so
    // only named files are compared; callers sort the list, so the order does not matter.
    for (const auto *list : {&m.relatedParts(), &m.attachments()})
        for (const auto &p : *list)
            if (!p->fileName().isEmpty())
                r.attachments.append(p->fileName());
    return r;
}

// Makes bodies comparable across readers: CR LF becomes LF and outer whitespace is trimmed, so
// "devis. \n" and "devis." compare equal.
QString flatBody(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
}

} // namespace

// Parses each row from memory and checks every header and part result, and checks that size()
// equals the byte count of the source.
TEST_F(TMailMessageTest, ParsesTheCorpus)
{
    // PNG signature followed by filler bytes, so the picture part begins like a real image.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x07');
    // A whole message carried as a message/rfc822 part. Its gb2312-encoded subject is what names
    // the attachment "原始邮件.eml" in the forwarding row.
    const QByteArray inner = crlf("From: a@example.com\nSubject: " + word("原始邮件", "gb2312")
                                  + "\nContent-Type: text/plain\n\ninner text\n");
    // Rows worth noting. Without a Content-Type the body is one text part, and the sender's name
    // falls back to the address. Raw GBK bytes with no charset still decode. A picture with no
    // HTML page is an attachment, while the tambrelface part is kept apart as facePart(). Hostile
    // names are cut down: "../../etc/passwd" gives "passwd", ".." gives "attachment", and a drive
    // path with a control byte and a colon gives "ab_c.txt". A boundary the body never uses leaves
    // the whole body as text.
    const std::vector<ParseCase> cases = {
        {"no content type is one text part",
         crlf("From: plain@example.com\nTo: sales@example.com\nSubject: hello\n\nline one\nline two\n"),
         "hello", "plain@example.com", "plain@example.com", "line one\r\nline two", {}, {}, {}},
        {"gb2312 subject and base64 body",
         crlf("From: " + word("张三", "gb2312") + " <zhang@example.cn>\nSubject: " + word("报价单", "gb2312")
              + "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=\"gb2312\"\n"
                "Content-Transfer-Encoding: base64\n\n")
             + base64Lines(bytes("您好，附上报价。", "gb2312")),
         "报价单", "张三", "zhang@example.cn", "您好，附上报价。", {}, {}, {}},
        {"raw GBK header and body, no charset anywhere",
         crlf("From: " + bytes("李经理") + " <li@example.cn>\nSubject: " + bytes("五金配件到货") + "\n\n"
              + bytes("货已发出。") + "\n"),
         "五金配件到货", "李经理", "li@example.cn", "货已发出。", {}, {}, {}},
        {"big5 subject, UTF-8 sender, quoted-printable UTF-8 body",
         crlf("From: " + word("陳大文", "utf-8") + " <chan@example.hk>\nSubject: " + word("貨品清單", "big5")
              + "\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
                "=E4=BD=A0=E5=A5=BD=\n world\n"),
         "貨品清單", "陳大文", "chan@example.hk", "你好 world", {}, {}, {}},
        {"HTML only",
         crlf("From: h@example.com\nSubject: html\nContent-Type: text/html; charset=gbk\n\n<p>"
              + bytes("价格") + "</p>\n"),
         "html", "h@example.com", "h@example.com", "", "<p>价格</p>", {}, {}},
        {"alternative text and HTML",
         crlf("From: a@example.com\nSubject: alt\nContent-Type: multipart/alternative; boundary=\"alt\"\n\n"
              "preamble\n--alt\nContent-Type: text/plain; charset=us-ascii\n\nplain version\n"
              "--alt\nContent-Type: text/html; charset=us-ascii\n\n<b>rich version</b>\n--alt--\nepilogue\n"),
         "alt", "a@example.com", "a@example.com", "plain version", "<b>rich version</b>", {}, {}},
        {"mixed: two texts joined, attachments with encoded and RFC 2231 names",
         crlf("From: m@example.com\nSubject: " + word("附件", "utf-8")
              + "\nContent-Type: multipart/mixed;\n\tboundary=\"mix\"\n\n--mix\nContent-Type: text/plain\n\nfirst\n"
                "--mix\nContent-Type: application/pdf; name=\"" + word("报价单.pdf", "gb2312")
              + "\"\nContent-Disposition: attachment; filename=\"" + word("报价单.pdf", "gb2312")
              + "\"\nContent-Transfer-Encoding: base64\n\n")
             + base64Lines("PDF") + crlf("--mix\nContent-Type: text/plain\n\nsecond\n--mix\nContent-Type: "
                                         "application/octet-stream\nContent-Disposition: attachment;\n"
                                         " filename*=UTF-8''%E4%B8%AD%E6%96%87.txt\n\nxyz\n--mix--\n"),
         "附件", "m@example.com", "m@example.com", "first" + kDashes + "second", {},
         {"报价单.pdf", "中文.txt"}, {}},
        {"nested alternative with related pictures and an attachment",
         crlf("From: n@example.com\nSubject: nested\nContent-Type: multipart/mixed; boundary=\"outer\"\n\n"
              "--outer\nContent-Type: multipart/alternative; boundary=\"alt\"\n\n--alt\nContent-Type: text/plain\n\n"
              "see picture\n--alt\nContent-Type: multipart/related; boundary=\"rel\"\n\n--rel\n"
              "Content-Type: text/html\n\n<img src=\"cid:pic1\">\n--rel\nContent-Type: image/png; name=\"pic.png\"\n"
              "Content-Transfer-Encoding: base64\nContent-ID: <pic1>\n\n")
             + base64Lines(picture)
             + crlf("--rel--\n--alt--\n--outer\nContent-Type: application/zip; name=\"a.zip\"\n"
                    "Content-Disposition: attachment; filename=\"a.zip\"\n\nZIP\n--outer--\n"),
         "nested", "n@example.com", "n@example.com", "see picture", "cid:pic1", {"a.zip"}, {"pic.png"}},
        {"forwarded message without a name is kept as an attachment",
         crlf("From: f@example.com\nSubject: fw\nContent-Type: multipart/mixed; boundary=\"fw\"\n\n--fw\n"
              "Content-Type: text/plain\n\nforwarding\n--fw\nContent-Type: message/rfc822\n\n")
             + inner + crlf("--fw--\n"),
         "fw", "f@example.com", "f@example.com", "forwarding", {}, {"原始邮件.eml"}, {}},
        {"a picture without an HTML page becomes an attachment; the face part is kept apart",
         crlf("From: p@example.com\nSubject: pic\nContent-Type: multipart/mixed; boundary=\"p\"\n\n--p\n"
              "Content-Type: image/gif; name=\"x.gif\"\n\nGIF\n--p\nContent-Type: image/bmp\n"
              "Content-Disposition: tambrelface; filename=\"face.bmp\"\n\nBMP\n--p--\n"),
         "pic", "p@example.com", "p@example.com", "", {}, {"x.gif"}, {}, true},
        {"names from the message never leave the folder they are saved in",
         crlf("From: x@example.com\nSubject: names\nContent-Type: multipart/mixed; boundary=\"n\"\n\n--n\n"
              "Content-Type: application/octet-stream\nContent-Disposition: attachment; "
              "filename=\"../../etc/passwd\"\n\nA\n--n\nContent-Type: application/octet-stream\n"
              "Content-Disposition: attachment; filename=\"..\"\n\nB\n--n\nContent-Type: text/plain; "
              "name=\"C:\\\\Temp\\\\a\x01" "b:c.txt\"\nContent-Disposition: attachment\n\nC\n--n--\n"),
         "names", "x@example.com", "x@example.com", "", {}, {"passwd", "attachment", "ab_c.txt"}, {}},
        {"a boundary the body never uses shows the body as text", dataFile("broken-boundary.eml"), "报价单",
         "李四", "li@example.cn",
         "--other-boundary\r\nContent-Type: text/plain\r\n\r\nThe parts are cut with a boundary the header does "
         "not name.\r\n--other-boundary--",
         {}, {}, {}},
        {"a download cut off in an attachment keeps what arrived", dataFile("truncated.eml"), "price list",
         "wang@example.cn", "wang@example.cn", "See the attached list.", {}, {"list.pdf"}, {}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        TMailMessage m;
        m.setSource(c.source);
        // Parse(false) is used with the source in memory; the tests that use setFile pass true.
        m.Parse(false);
        EXPECT_EQ(m.subject(), c.subject);
        EXPECT_EQ(m.fromName(), c.fromName);
        EXPECT_EQ(m.fromAddress(), c.fromAddress);
        EXPECT_EQ(m.text(), c.text);
        TMimeMessage *html = m.HtmlPart();
        // An HTML part must exist exactly when the row names text it should contain.
        EXPECT_EQ(html != nullptr, !c.htmlContains.isEmpty());
        if (html) {
            html->LoadData();
            // The HTML bytes keep their own charset, so the check accepts the text in either UTF-8
            // or GBK; the "HTML only" row, for one, is GBK.
            EXPECT_TRUE(QString::fromUtf8(html->data()).contains(c.htmlContains)
                        || win::Gbk::toUnicode(html->data()).contains(c.htmlContains));
            html->FreeData();
            // The first related part is taken to be the HTML page itself; only the named parts
            // after it are compared.
            QStringList related = names(m.relatedParts());
            related.removeFirst();
            EXPECT_EQ(related, c.relatedNames);
        }
        EXPECT_EQ(names(m.attachments()), c.attachments);
        // hasAttachment() must agree with whether the attachment list is non-empty.
        EXPECT_EQ(m.hasAttachment(), !c.attachments.isEmpty());
        EXPECT_EQ(m.facePart() != nullptr, c.hasFace);
        // size() is the length of the raw source; for the truncated download, that is what
        // arrived.
        EXPECT_EQ(m.size(), c.source.size());
    }
}

// Writes a message with LF line ends to disk and parses it from the file, so part bodies are read
// back from their byte offsets in that file, not from memory.
TEST_F(TMailMessageTest, PartBodiesAreReadFromTheFileAtTheirOffsets)
{
    // LF line ends, as a message copied in by hand may have: offsets are
    // those of the file, not counted as if every line ended in CR LF.
    const QByteArray payload = QByteArray("\x00\x01\xFF binary \r\n", 13).repeated(20);
    QByteArray source = "From: o@example.com\nSubject: offsets\nContent-Type: multipart/mixed; boundary=\"o\"\n\n--o\n"
                        "Content-Type: text/plain\n\nbody\n--o\nContent-Type: application/octet-stream\n"
                        "Content-Disposition: attachment; filename=\"b.bin\"\nContent-Transfer-Encoding: base64\n\n";
    // toBase64 writes the payload as one unbroken line.
    source += payload.toBase64() + "\n--o\nContent-Type: application/octet-stream\n"
                                   "Content-Disposition: attachment; filename=\"raw.txt\"\n\nraw 8bit body\n--o--\n";
    const QString path = m_dir.filePath(QStringLiteral("1.eml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(source);
    f.close();

    TMailMessage m;
    m.setFile(path);
    m.Parse(true);
    // A parse from a file keeps no copy of the raw message in source().
    EXPECT_TRUE(m.source().isEmpty());
    ASSERT_EQ(m.attachments().size(), 2u);
    // The base64 attachment must decode back to the exact 260 bytes.
    EXPECT_EQ(decoded(*m.attachments()[0]), payload);
    // The line end before a delimiter belongs to the delimiter.
    EXPECT_EQ(decoded(*m.attachments()[1]), QByteArray("raw 8bit body"));

    const QString saved = m_dir.filePath(QStringLiteral("out.bin"));
    // SaveToFile writes the decoded bytes, and the part is left unloaded afterwards, as the last
    // check shows.
    EXPECT_TRUE(m.attachments()[0]->SaveToFile(saved));
    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), payload);
    EXPECT_FALSE(m.attachments()[0]->isLoaded());
}

// Nesting deeper than kMaxNesting is not followed. Multipart parts that name no boundary raise a
// notice, but the rest of the message is still read.
TEST_F(TMailMessageTest, NestingIsBoundedAndBrokenMultipartsAreTold)
{
    // Both depths go through the same ternary, so the expectation follows kMaxNesting: at or under
    // it the innermost text is found, and above it text() is empty.
    for (const int depth : {30, 5000}) {
        SCOPED_TRACE(depth);
        TMailMessage m;
        m.setSource(nestedMessage(depth));
        m.Parse(false);
        EXPECT_EQ(m.text(), depth <= TMailMessage::kMaxNesting ? QStringLiteral("innermost") : QString());
    }

    // Announced before Parse because the notice is shown during parsing. The message quotes the
    // multipart/mixed Content-type line and is answered with Ok.
    dialogs.expectMessage(Button::Ok,
                          QStringLiteral("此邮件有错误，不能解析，请在原始信息中查看下列标识\r\n"
                                         "Content-type: multipart/mixed; boundary="),
                          QStringLiteral("提示"));
    TMailMessage m;
    // The alternative and related parts name no boundary; the plain part after them must still be
    // read.
    m.setSource(crlf("From: b@example.com\nContent-Type: multipart/mixed; boundary=\"b\"\n\n--b\n"
                     "Content-Type: multipart/alternative\n\nno boundary\n--b\nContent-Type: multipart/related\n\n"
                     "nor here\n--b\nContent-Type: text/plain\n\nreadable\n--b--\n"));
    m.Parse(false);
    EXPECT_EQ(m.text(), QStringLiteral("readable"));
}

// NormalizeMailDate turns a date field into "yyyy-MM-dd HH:mm:ss" in the local zone. Anything it
// cannot read comes back unchanged, as the last three rows show.
TEST_F(TMailMessageTest, NormalizeMailDateGivesTheInstantInLocalTime)
{
    // Example: "10:00:00 -0500" is 15:00 UTC, so 23:00 in Shanghai and 10:00 in New York.
    // "04:00:00 CST" is read as UTC-6, so 10:00 UTC and 18:00 in Shanghai. Two-digit years 04 and
    // 99 become 2004 and 1999, and a time without seconds gets ":00". The asctime form without a
    // zone is taken as local time, so both columns agree for it.
    const struct
    {
        const char *in;
        const char *shanghai; // UTC+8
        const char *newYork;  // UTC-5 in winter, UTC-4 in summer
    } cases[] = {
        {"Wed, 01 Dec 2004 10:00:00 +0000", "2004-12-01 18:00:00", "2004-12-01 05:00:00"},
        {"Wed, 01 Dec 2004 10:00:00 -0500", "2004-12-01 23:00:00", "2004-12-01 10:00:00"},
        {"01 Dec 04 10:00:00 +0800", "2004-12-01 10:00:00", "2004-11-30 21:00:00"},
        {"Wed, 01 Dec 2004 10:00:00 GMT", "2004-12-01 18:00:00", "2004-12-01 05:00:00"},
        {"Wed 1 Dec 2004 10:00:00 +0530", "2004-12-01 12:30:00", "2004-11-30 23:30:00"},
        {"Sat, 31 Dec 2004 20:00:00 -0800 (PST)", "2005-01-01 12:00:00", "2004-12-31 23:00:00"},
        {"Mon, 7 Mar 2005 9:05 +0800", "2005-03-07 09:05:00", "2005-03-06 20:05:00"},
        {"Fri, 1 Jul 2005 12:00:00 EDT", "2005-07-02 00:00:00", "2005-07-01 12:00:00"},
        {"Fri, 1 Jul 2005 12:00:00 PDT", "2005-07-02 03:00:00", "2005-07-01 15:00:00"},
        {"Wed, 1 Dec 2004 10:00:00 UT", "2004-12-01 18:00:00", "2004-12-01 05:00:00"},
        {"Wed, 1 Dec 2004 04:00:00 CST", "2004-12-01 18:00:00", "2004-12-01 05:00:00"},
        {"Wed Dec  1 10:00:00 2004", "2004-12-01 10:00:00", "2004-12-01 10:00:00"}, // asctime: local
        {"Wed Dec  1 10:00:00 MST 2004", "2004-12-02 01:00:00", "2004-12-01 12:00:00"},
        {"1 Dec 99 10:00:00 +0000", "1999-12-01 18:00:00", "1999-12-01 05:00:00"},
        {"2004-12-01 10:00:00", "2004-12-01 10:00:00", "2004-12-01 10:00:00"},
        {"Dec 2004", "Dec 2004", "Dec 2004"},
        {"not a date", "not a date", "not a date"},
        {"", "", ""},
    };
    for (const char *zone : {"Asia/Shanghai", "America/New_York"}) {
        const ScopedTimeZone tz(zone);
        // Picks the column by the zone name's first two letters, "As" for Asia/Shanghai.
        const bool shanghai = zone[0] == 'A' && zone[1] == 's';
        for (const auto &c : cases)
            EXPECT_EQ(NormalizeMailDate(QString::fromLatin1(c.in)),
                      QString::fromLatin1(shanghai ? c.shanghai : c.newYork))
                << zone << ": " << c.in;
    }
}

// The date comes from a Received field's trailing date when that date parses and is not in the
// future; otherwise the Date field is used. In Shanghai time, 01:00 +0000 on 2 Dec becomes 09:00,
// and the fallback "10:00 +0800" stays 10:00.
TEST_F(TMailMessageTest, DateComesFromReceivedUnlessThatLiesInTheFuture)
{
    const ScopedTimeZone tz("Asia/Shanghai");
    // Two days after the current UTC time, so this Received date lies in the future and must be
    // passed over.
    const QString future = QDateTime::currentDateTimeUtc().addDays(2).toString(
        QStringLiteral("ddd, dd MMM yyyy HH:mm:ss +0000"));
    const struct
    {
        QByteArray received;
        const char *expected;
    } cases[] = {
        {"Received: from mx by example.com;\n\tThu, 02 Dec 2004 01:00:00 +0000\n", "2004-12-02 09:00:00"},
        {"Received: from mx (envelope-from <a@b>; x) by y; Thu, 02 Dec 2004 01:00:00 +0000\n", "2004-12-02 09:00:00"},
        {"Received: from mx; " + future.toLatin1() + "\n", "2004-12-01 10:00:00"},
        {"Received: from mx (no date)\n", "2004-12-01 10:00:00"},
        // Only a Received field counts, not a line that mentions one.
        {"Subject: received: x; Thu, 02 Dec 2004 01:00:00 +0000\n", "2004-12-01 10:00:00"},
    };
    for (const auto &c : cases) {
        TMailMessage m;
        // The Date field is the same in every row, so the fallback result is always "2004-12-01
        // 10:00:00".
        m.setSource(crlf(c.received + "From: d@example.com\nDate: Wed, 01 Dec 2004 10:00:00 +0800\n\nbody\n"));
        // Only the header is parsed; date() does not need the body.
        m.ParseHeader();
        EXPECT_EQ(m.date(), QLatin1String(c.expected)) << c.received.constData();
    }
}

// Each row is written to its own file, parsed from it and checked against the expected reading.
// Then Python and GMime read the same files, and every reader must agree with ours on address,
// reply address, subject and body. They must also agree on sender name and file names, unless the
// row says otherwise.
TEST_F(TMailMessageTest, HostileAndRealWorldMessagesReadAsOtherReadersReadThem)
{
    // The same fake picture as in ParsesTheCorpus, with fewer filler bytes.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(120, '\x05');
    struct Expected
    {
        QString fromName, fromAddress, replyTo, subject, body;
        QStringList attachments;
    };
    const struct Row
    {
        const char *name;
        QByteArray source;
        Expected expected;
        // False where we cut down names that the others keep, such as a dropped character or a
        // path reduced to its last part.
        bool othersSameNames = true;  // the other readers give the same file names
        // False where our sender name differs, such as falling back to the address or keeping the
        // folded From text in the subject.
        bool othersSameSender = true; // ... and the same sender's name
    } rows[] = {
        {"a spoofed sender in an encoded display name",
         crlf("From: " + word("<ceo@bank.example>", "utf-8") + " <attacker@evil.example>\nTo: clerk@example.cn\n"
              "Subject: pay now\nContent-Type: text/plain; charset=us-ascii\n\ntransfer today\n"),
         {"<ceo@bank.example>", "attacker@evil.example", "", "pay now", "transfer today", {}}},
        {"a folded From inside the subject is part of the subject",
         crlf("Subject: Invoice\n From: ceo@bank.example\nFrom: attacker@evil.example\n"
              "Content-Type: text/plain; charset=us-ascii\n\nx\n"),
         {"attacker@evil.example", "attacker@evil.example", "", "Invoice From: ceo@bank.example", "x", {}},
         true, false},
        {"an encoded CR LF and Bcc in Reply-To stay in its display name",
         crlf("From: Alice <a@example.com>\nReply-To: " + word("x\r\nBcc: victim@example.com", "utf-8")
              + " <reply@evil.example>\nSubject: r\nContent-Type: text/plain; charset=us-ascii\n\nx\n"),
         {"Alice", "a@example.com", "reply@evil.example", "r", "x", {}}},
        {"a quoted name holding an address, a comma and escaped quotes",
         crlf("From: \"Bank <ceo@bank.example>, \\\"HQ\\\"\" <attacker@evil.example>\nSubject: q\n"
              "Content-Type: text/plain; charset=us-ascii\n\nx\n"),
         {"Bank <ceo@bank.example>, \"HQ\"", "attacker@evil.example", "", "q", "x", {}}},
        {"boundary= in the subject does not split the body",
         crlf("Subject: see boundary=\"evil\"\nX-Note: boundary=evil\nFrom: a@example.com\nMIME-Version: 1.0\n"
              "Content-Type: multipart/mixed; boundary=\"good\"\n\n--evil\nContent-Type: text/plain\n\nwrong\n"
              "--good\nContent-Type: text/plain; charset=us-ascii\n\nright\n--good\n"
              "Content-Type: application/pdf\nContent-Disposition: attachment; filename=\"a.pdf\"\n\nPDF\n"
              "--good--\n"),
         {"a@example.com", "a@example.com", "", "see boundary=\"evil\"", "right", {"a.pdf"}}, true, false},
        {"parameters: quoted semicolon, RFC 2231 continuations over name=, a value on the next line",
         crlf("From: a@example.com\nSubject: p\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"p\"\n\n"
              "--p\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n正文\n"
              "--p\nContent-Type: application/octet-stream; name=\"a;b.txt\"\n"
              "Content-Disposition: attachment; filename=\"a;b.txt\"\n\n1\n"
              "--p\nContent-Type: application/octet-stream; name=\"wrong.txt\"\nContent-Disposition: attachment;\n"
              " filename*0*=utf-8''%E4%B8%AD;\n filename*1*=%E6%96%87.txt\n\n2\n"
              "--p\nContent-Type: application/octet-stream; name=\"plain.txt\"\n"
              "Content-Disposition: attachment; filename*=UTF-8''%E6%8A%A5%E4%BB%B7.pdf\n\n3\n"
              "--p\nContent-Type: application/octet-stream\nContent-Disposition: attachment;\n filename=\n"
              " \"folded.txt\"\n\n4\n--p--\n"),
         {"a@example.com", "a@example.com", "", "p", "正文", {"a;b.txt", "中文.txt", "报价.pdf", "folded.txt"}},
         true, false},
        {"names that pose as another file or path are cut down",
         crlf("From: a@example.com\nSubject: n\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"n\"\n\n"
              "--n\nContent-Type: text/plain; charset=us-ascii\n\nsee\n"
              "--n\nContent-Type: application/octet-stream\n"
              "Content-Disposition: attachment; filename*=utf-8''invoice%E2%80%AEfdp.exe\n\nMZ\n"
              "--n\nContent-Type: application/octet-stream\n"
              "Content-Disposition: attachment; filename=\"C:\\\\Users\\\\x\\\\report.pdf\"\n\nPDF\n"
              "--n\nContent-Type: application/octet-stream\n"
              "Content-Disposition: attachment; filename=\"a\\\\b.txt\"\n\nB\n--n--\n"),
         {"a@example.com", "a@example.com", "", "n", "see", {"invoicefdp.exe", "report.pdf", "a\\b.txt"}},
         false, false},
        {"Outlook: gb2312 alternative with a related picture and an encoded attachment name",
         crlf("From: " + word("王经理", "gb2312") + " <wang@example.cn>\nTo: <sales@example.com>\nSubject: "
              + word("五金报价", "gb2312") + "\nMIME-Version: 1.0\nContent-Type: multipart/mixed;\n"
              "\tboundary=\"----=_NextPart_000_0001_01D0\"\n\nThis is a multi-part message in MIME format.\n\n"
              "------=_NextPart_000_0001_01D0\nContent-Type: multipart/related;\n\ttype=\"multipart/alternative\";\n"
              "\tboundary=\"----=_NextPart_001_0002_01D0\"\n\n\n------=_NextPart_001_0002_01D0\n"
              "Content-Type: multipart/alternative;\n\tboundary=\"----=_NextPart_002_0003_01D0\"\n\n\n"
              "------=_NextPart_002_0003_01D0\nContent-Type: text/plain;\n\tcharset=\"gb2312\"\n"
              "Content-Transfer-Encoding: base64\n\n")
             + base64Lines(bytes("请查收报价。", "gb2312"))
             + crlf("\n------=_NextPart_002_0003_01D0\nContent-Type: text/html;\n\tcharset=\"gb2312\"\n"
                    "Content-Transfer-Encoding: quoted-printable\n\n<p><img src=3D\"cid:image001.png@01D0\"></p>\n\n"
                    "------=_NextPart_002_0003_01D0--\n\n------=_NextPart_001_0002_01D0\n"
                    "Content-Type: image/png;\n\tname=\"image001.png\"\nContent-Transfer-Encoding: base64\n"
                    "Content-ID: <image001.png@01D0>\n\n")
             + base64Lines(picture)
             + crlf("\n------=_NextPart_001_0002_01D0--\n\n------=_NextPart_000_0001_01D0\n"
                    "Content-Type: application/vnd.ms-excel;\n\tname=\"" + word("报价单.xls", "gb2312") + "\"\n"
                    "Content-Transfer-Encoding: base64\nContent-Disposition: attachment;\n\tfilename=\""
                    + word("报价单.xls", "gb2312") + "\"\n\n")
             + base64Lines("XLS") + crlf("\n------=_NextPart_000_0001_01D0--\n"),
         {"王经理", "wang@example.cn", "", "五金报价", "请查收报价。", {"image001.png", "报价单.xls"}}},
        {"Thunderbird: UTF-8 flowed text and an RFC 2231 name beside the plain one",
         crlf("Date: Tue, 1 Dec 2026 10:00:00 +0100\nFrom: =?UTF-8?Q?=C3=89milie_Dupont?= <emilie@example.fr>\n"
              "Subject: =?UTF-8?Q?Devis_pour_charni=C3=A8res?=\nMIME-Version: 1.0\n"
              "Content-Type: multipart/mixed; boundary=\"------------Xy12\"\n\nThis is a multi-part message in "
              "MIME format.\n--------------Xy12\nContent-Type: text/plain; charset=UTF-8; format=flowed\n"
              "Content-Transfer-Encoding: 8bit\n\nBonjour, voici le devis. \n--------------Xy12\n"
              "Content-Type: application/pdf; name=\"=?UTF-8?Q?devis_charni=C3=A8res.pdf?=\"\n"
              "Content-Disposition: attachment;\n filename*=UTF-8''devis%20charni%C3%A8res.pdf\n"
              "Content-Transfer-Encoding: base64\n\nUERG\n--------------Xy12--\n"),
         {"Émilie Dupont", "emilie@example.fr", "", "Devis pour charnières", "Bonjour, voici le devis.",
          {"devis charnières.pdf"}}},
        {"Apple Mail: an unquoted inline picture name",
         crlf("From: Bob <bob@example.com>\nSubject: pic\nMIME-Version: 1.0 (Mac OS X Mail 16.0)\n"
              "Content-Type: multipart/mixed; boundary=Apple-Mail-1\n\n--Apple-Mail-1\n"
              "Content-Transfer-Encoding: 7bit\nContent-Type: text/plain; charset=us-ascii\n\nphoto attached\n"
              "--Apple-Mail-1\nContent-Disposition: inline; filename=IMG_0001.jpg\nContent-Type: image/jpeg; "
              "name=IMG_0001.jpg\nContent-Transfer-Encoding: base64\n\n/9j/\n--Apple-Mail-1--\n"),
         {"Bob", "bob@example.com", "", "pic", "photo attached", {"IMG_0001.jpg"}}},
    };

    // paths keeps the file order, so the Python readings line up with rows by index.
    QStringList paths;
    std::vector<Reading> ours;
    for (qsizetype i = 0; i < qsizetype(std::size(rows)); ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(row.name);
        const QString path = m_dir.filePath(QString::number(i) + QStringLiteral(".eml"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(row.source);
        f.close();
        paths.append(path);

        TMailMessage m;
        m.setFile(path);
        m.Parse(true);
        const Reading r = ourReading(m);
        EXPECT_EQ(r.fromName, row.expected.fromName);
        EXPECT_EQ(r.fromAddress, row.expected.fromAddress);
        EXPECT_EQ(r.replyTo, row.expected.replyTo);
        EXPECT_EQ(r.subject, row.expected.subject);
        EXPECT_EQ(flatBody(r.body), row.expected.body);
        QStringList names = r.attachments;
        names.sort();
        QStringList expected = row.expected.attachments;
        expected.sort();
        EXPECT_EQ(names, expected);
        // Neither address may hold CR, LF or a space, so an encoded display name never ends up
        // inside an address.
        for (const QString &a : {r.fromAddress, r.replyTo})
            EXPECT_FALSE(a.contains(u'\r') || a.contains(u'\n') || a.contains(u' ')) << a.toStdString();
        ours.push_back(r);
    }

    bool python = false;
    // pythonReadings reads all files in one call and sets the flag when python3 ran; value(i)
    // gives an empty Reading if a row is missing.
    const QList<Reading> pythons = pythonReadings(paths, &python);
    for (qsizetype i = 0; i < qsizetype(std::size(rows)); ++i) {
        const Row &row = rows[i];
        const Reading &our = ours[size_t(i)];
        std::vector<std::pair<const char *, Reading>> others;
        if (python)
            others.emplace_back("Python", pythons.value(i));
        bool gmime = false;
        // GMime is asked file by file and joins the comparison only when it is available.
        const Reading g = gmimeReading(paths[i], &gmime);
        if (gmime)
            others.emplace_back("GMime", g);
        for (const auto &[reader, their] : others) {
            SCOPED_TRACE(std::string(row.name) + " / " + reader);
            // A reader's error ends the whole test, since its other fields would mean nothing.
            ASSERT_TRUE(their.error.isEmpty()) << their.error.toStdString();
            EXPECT_EQ(their.fromAddress, our.fromAddress);
            EXPECT_EQ(their.replyTo, our.replyTo);
            EXPECT_EQ(their.subject, our.subject);
            EXPECT_EQ(flatBody(their.body), flatBody(our.body));
            if (row.othersSameSender) {
                EXPECT_EQ(their.fromName, our.fromName);
            }
            if (row.othersSameNames) {
                QStringList a = their.attachments, b = our.attachments;
                a.sort();
                b.sort();
                EXPECT_EQ(a, b);
            }
        }
    }
    // The skip comes after all checks, so our own reading and any GMime comparison still count; it
    // only marks the run as partial.
    if (!python)
        GTEST_SKIP() << "python3 is not installed: only our own reading was checked";
}

// A full parse also yields the To and Cc address lists, the reply address, a receipt request and
// the priority.
TEST_F(TMailMessageTest, HeaderFieldsOfTheFullParse)
{
    TMailMessage m;
    m.setSource(crlf("From: s@example.com\nTo: \"Zhang, San\" <zhang@example.cn>, li@example.cn,\n"
                     " " + word("王五", "gb2312") + " <wang@example.cn>\nCc: c1@example.com,,c2@example.com\n"
                     "Reply-To: Someone <reply@example.com>\nDisposition-Notification-To: <receipt@example.com>\n"
                     "X-Priority: 1 (Highest)\n\nbody\n"));
    m.Parse(false);
    // The quoted comma in "Zhang, San" does not split the list, and the folded third address joins
    // it.
    EXPECT_EQ(m.to(), QStringList({"zhang@example.cn", "li@example.cn", "wang@example.cn"}));
    // The empty entry between the two commas is dropped.
    EXPECT_EQ(m.cc(), QStringList({"c1@example.com", "c2@example.com"}));
    // When Disposition-Notification-To is present, replyAddress() returns the receipt address
    // instead of Reply-To. Without it, as in the second message, Reply-To's address is used and
    // receiptRequested() is 0.
    EXPECT_EQ(m.replyAddress(), QStringLiteral("receipt@example.com"));
    EXPECT_EQ(m.receiptRequested(), 1);
    // "1 (Highest)" is read as priority 1.
    EXPECT_EQ(m.priority(), 1);

    TMailMessage n;
    n.setSource(crlf("From: s@example.com\nReply-To: Someone <reply@example.com>\n\nbody\n"));
    n.Parse(false);
    EXPECT_EQ(n.replyAddress(), QStringLiteral("reply@example.com"));
    EXPECT_EQ(n.receiptRequested(), 0);
}

// The lookup is set on the class, so it is shared by all messages. The name is resolved during
// ParseHeader, so clearing the hook before the checks still leaves the looked-up name, and later
// tests do not see the hook.
TEST_F(TMailMessageTest, SenderNameFallsBackToTheAddressBookThenTheAddress)
{
    TMailMessage::SetAddressBookLookup([](const QString &a) {
        return a == u"known@example.com" ? QStringLiteral("老客户") : QString();
    });
    TMailMessage known;
    known.setSource(crlf("From: <known@example.com>\n\nx\n"));
    known.ParseHeader();
    TMailMessage unknown;
    unknown.setSource(crlf("From: other@example.com\n\nx\n"));
    unknown.ParseHeader();
    TMailMessage::SetAddressBookLookup({});
    EXPECT_EQ(known.fromName(), QStringLiteral("老客户"));
    // An unknown address with no display name serves as its own name.
    EXPECT_EQ(unknown.fromName(), QStringLiteral("other@example.com"));
}

// Plain text is escaped (< and &), and each following line starts with <BR> after the kept CR LF.
// The result is wrapped in a fixed page with a UTF-8 meta tag and FONT size=2.
TEST_F(TMailMessageTest, TextAsHtmlEscapesAndKeepsLineBreaks)
{
    TMailMessage m;
    m.setSource(crlf("From: t@example.com\nContent-Type: text/plain; charset=\"utf-8\"\n\na<b & c\nnext\n"));
    m.Parse(false);
    EXPECT_EQ(m.TextAsHtml(),
              QStringLiteral("<HTML><BODY><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                             "<FONT size=2>a&lt;b &amp; c\r\n<BR>next</FONT></BODY></HTML>"));
}

// HtmlForDisplay writes the page to EmailTmp.htm in a folder of its own under the cache and saves
// the referenced pictures beside it. It points the img tags at those files, puts the extra text
// before </body> and returns the page path. For a message with no HTML part it returns an empty
// string.
TEST_F(TMailMessageTest, HtmlForDisplayPointsPicturesAtTheCache)
{
    const QString cache = m_dir.filePath(QStringLiteral("cache"));
    QDir().mkpath(cache);

    TMailMessage m;
    m.setSource(dataFile("inline-picture-disposition.eml"));
    m.Parse(false);
    const QString page = m.HtmlForDisplay(QStringLiteral("<hr>extra"), cache);
    // Each message has a folder of its own in the cache.
    const QString own = QFileInfo(page).path();
    EXPECT_EQ(QFileInfo(own).path(), cache);
    EXPECT_EQ(QFileInfo(page).fileName(), QStringLiteral("EmailTmp.htm"));
    const QString picture = own + QStringLiteral("/logo.png");
    EXPECT_TRUE(m.html().contains(QStringLiteral("<img src=\"") + picture + u'"')) << m.html().toStdString();
    EXPECT_TRUE(m.html().contains(QStringLiteral("<hr>extra</body>")));
    QFile written(page);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds a UTF-8 byte order mark followed by html() encoded as UTF-8.
    EXPECT_EQ(written.readAll(), "\xEF\xBB\xBF" + m.html().toUtf8());
    QFile png(picture);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // The saved picture holds decoded bytes, so it starts with the PNG signature.
    EXPECT_TRUE(png.readAll().startsWith("\x89PNG"));

    TMailMessage plain;
    plain.setSource(crlf("From: t@example.com\n\ntext only\n"));
    plain.Parse(false);
    EXPECT_EQ(plain.HtmlForDisplay({}, cache), QString());
}

// Two messages each carry the name "image.png" twice. Every part gets its own file and each
// message its own folder, so no saved picture replaces another.
TEST_F(TMailMessageTest, CachedPartsOfTwoMessagesNeverShareAFile)
{
    const QString cache = m_dir.filePath(QStringLiteral("cache"));
    // Three img references: "cid:a" matches Content-ID <a>, 'cid:B' matches <b> despite its case
    // and quote style, and "cid:ab" matches nothing.
    auto page = [](const QByteArray &first, const QByteArray &second) {
        return crlf("From: c@example.com\nContent-Type: multipart/related; boundary=\"r\"\n\n--r\n"
                    "Content-Type: text/html\n\n<img src=\"cid:a\"><img src='cid:B'><img src=\"cid:ab\">\n--r\n"
                    "Content-Type: image/png; name=\"image.png\"\nContent-ID: <a>\n\n" + first + "\n--r\n"
                    "Content-Type: image/png; name=\"image.png\"\nContent-ID: <b>\n\n" + second + "\n--r--\n");
    };
    TMailMessage one;
    one.setSource(page("ONE-A", "ONE-B"));
    one.Parse(false);
    TMailMessage two;
    two.setSource(page("TWO-A", "TWO-B"));
    two.Parse(false);
    one.HtmlForDisplay({}, cache);
    two.HtmlForDisplay({}, cache);

    auto content = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto &[m, prefix] : {std::pair{&one, "ONE"}, {&two, "TWO"}}) {
        // Index 0 is the HTML page; indexes 1 and 2 are the pictures, in order.
        const QString a = m->relatedParts()[1]->savedPath();
        const QString b = m->relatedParts()[2]->savedPath();
        EXPECT_NE(a, b); // one name twice in a message
        EXPECT_EQ(content(a), QByteArray(prefix) + "-A");
        EXPECT_EQ(content(b), QByteArray(prefix) + "-B");
        // Whole content ids only, without case: "cid:ab" names no part.
        EXPECT_TRUE(m->html().contains(u'"' + a + u'"')) << m->html().toStdString();
        EXPECT_TRUE(m->html().contains(u'\'' + b + u'\''));
        // The unmatched reference is left exactly as written.
        EXPECT_TRUE(m->html().contains(QStringLiteral("\"cid:ab\"")));
    }
    // Different parent folders show that the two messages do not share a cache folder.
    EXPECT_NE(QFileInfo(one.relatedParts()[1]->savedPath()).path(), QFileInfo(two.relatedParts()[1]->savedPath()).path());
}

// A related part with an executable name (here .SCR, in upper case) turns the page into the virus
// warning. That part is emptied and kept out of the cache.
TEST_F(TMailMessageTest, HtmlWithAnExecutableInlinePartShowsTheWarning)
{
    // The whole scratch folder is the cache, so the recursive search below covers every folder
    // HtmlForDisplay could have used.
    const QString cache = m_dir.path();
    TMailMessage m;
    m.setSource(crlf("From: v@example.com\nContent-Type: multipart/related; boundary=\"r\"\n\n--r\n"
                     "Content-Type: text/html\n\n<img src=\"cid:a\">\n--r\nContent-Type: image/gif; name=\"a.gif\"\n"
                     "Content-ID: <a>\n\nGIF\n--r\nContent-Type: application/octet-stream; name=\"setup.SCR\"\n\nMZ\n--r--\n"));
    m.Parse(false);
    m.HtmlForDisplay({}, cache);
    EXPECT_TRUE(m.html().startsWith(QStringLiteral("<HTML>这个邮件可能带有病毒")));
    // An encodedLength() of 0 shows that the part's data was dropped.
    EXPECT_EQ(m.relatedParts().back()->encodedLength(), 0);
    QDirIterator files(cache, {QStringLiteral("setup.SCR")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext());
}

// The setters return true only when the value changes, which is when the mailbox must be marked.
TEST_F(TMailMessageTest, FlagsMarkTheBoxOnlyWhenTheyChange)
{
    TMailMessage m;
    // The first argument is the read flag, as GetRead shows.
    m.SetFlags(true, false, false);
    EXPECT_TRUE(m.GetRead());
    // Setting read again changes nothing and returns false; clearing it next returns true.
    EXPECT_FALSE(m.SetRead(true));
    EXPECT_TRUE(m.SetRead(false));
    EXPECT_TRUE(m.SetImportance(true));
    m.MarkReplied();
    EXPECT_TRUE(m.GetReplied());
}
