/*
 * Checks that TPostMail turns its fields into a complete outgoing message: header lines, body
 * encoding, recipient de-duplication, refusal of header injection, MIME nesting of inline pictures
 * and attachments, and failure on unreadable files. Each test starts from basic(), changes some
 * fields and calls Build(), then inspects lines(), source() or boundary. Most tests also save the
 * result with SaveToBox and parse savedPath back with TMailMessage. Where python3 or GMime is
 * installed, the helpers from MailCorpus read the same saved files, and their readings are
 * compared with ours. Files the messages attach are written into the fixture's temporary
 * directory. Expected error dialogs are declared on the fixture's dialogs before the Build that
 * shows them.
 */
#include "mail/engine/TPostMail.h"

#include "mail/engine/HeaderFunctions.h"
#include "mail/engine/MailAddress.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TMimeMessage.h"

#include "MailCorpus.h"
#include "htmleditor/ScrivaneApi.h"
#include "platform/win/Gbk.h"
#include "support/DialogsFixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace mail;
using namespace mailcorpus;
using testsupport::DialogsFixture;
using Button = ui::DialogService::Button;

namespace {

// Fixture giving each test a fresh temporary directory and the dialog expectations of
// DialogsFixture.
class TPostMailTest : public DialogsFixture
{
protected:
    // Writes bytes to name inside m_dir and returns its path; a failed open is reported as a test
    // failure but the path is still returned, so later steps see a missing or short file.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // A minimal sendable message whose sender name and subject are Chinese, so every test needs
    // encoded words in the header; tests overwrite only the fields they exercise.
    static TPostMail basic()
    {
        TPostMail post;
        post.fromAddress = QStringLiteral("sales@example.cn");
        post.senderName = QStringLiteral("销售部");
        post.to = QStringList{QStringLiteral("buyer@example.com")};
        post.subject = QStringLiteral("报价单");
        return post;
    }

    // Created with the fixture, so every file and box written by a test lives under it and is
    // removed when the fixture goes.
    QTemporaryDir m_dir;
};

// The leaf parts as "type<TAB>name<TAB>content id<TAB>sha256 of the decoded
// body", the form the Python check prints.
QStringList ourParts(TMailMessage &m)
{
    // Collected from related parts, attachments and the face part, in that order, then sorted.
    QStringList out;
    auto add = [&](TMimeMessage &part) {
        // The body is loaded only for the hash and freed right after, so each part holds its data
        // only while its line is formed.
        part.LoadData();
        // The content type goes through CleanParamValue so its form matches the type Python prints
        // for the same part.
        out.append(QString::fromLatin1(CleanParamValue(part.contentType())) + u'\t' + part.fileName() + u'\t'
                   + part.contentId() + u'\t'
                   + QString::fromLatin1(QCryptographicHash::hash(part.data(), QCryptographicHash::Sha256).toHex()));
        part.FreeData();
    };
    for (const auto &p : m.relatedParts())
        add(*p);
    for (const auto &p : m.attachments())
        add(*p);
    if (m.facePart())
        add(*m.facePart());
    // Sorting makes the comparison independent of the order in which the three groups were
    // gathered.
    out.sort();
    return out;
}

// A received message with one attachment "orig.pdf" (500 bytes).
QByteArray receivedWithAttachment()
{
    // The attachment body is 500 bytes of 0x42, Base64-encoded by base64Lines, and the closing
    // delimiter follows it.
    return crlf("From: r@example.com\nContent-Type: multipart/mixed; boundary=\"r\"\n\n--r\n"
                "Content-Type: text/plain\n\nhi\n--r\nContent-Type: application/pdf\n"
                "Content-Disposition: attachment; filename=\"orig.pdf\"\nContent-Transfer-Encoding: base64\n\n")
           + base64Lines(QByteArray(500, '\x42')) + crlf("--r--\n");
}

} // namespace

TEST_F(TPostMailTest, PlainTextMessageIsOnePart)
{
    TPostMail post = basic();
    post.textBody = QStringLiteral("您好");
    // Priority 1 must come out as "X-Priority: 1", and a requested receipt must come out as a
    // notification header aimed at the sender's address.
    post.priority = 1;
    post.receiptRequested = 1;
    ASSERT_TRUE(post.Build());
    const QList<QByteArray> &l = post.lines();
    // Everything after the Mime-Version line is the single part: a folded Content-type with the
    // GBK charset, the transfer encoding, a blank line, one Base64 line and two trailing empty
    // lines.
    const qsizetype mime = l.indexOf("Mime-Version: 1.0");
    ASSERT_GE(mime, 0);
    // With one plain part there is no multipart envelope, so no boundary is chosen.
    EXPECT_TRUE(post.boundary.isEmpty());
    EXPECT_EQ(l.mid(mime + 1), QList<QByteArray>({"Content-type: text/plain;\r\n     charset=\"GBK\"",
                                                   "Content-Transfer-Encoding: base64", "",
                                                   win::Gbk::fromUnicode(post.textBody).toBase64(), "", ""}));
    EXPECT_EQ(l.first(), "From: " + word("销售部", "GBK") + " <sales@example.cn>");
    EXPECT_TRUE(l.contains("Subject: " + word("报价单", "GBK")));
    EXPECT_TRUE(l.contains("X-mailer: Velloq 2.0"));
    EXPECT_TRUE(l.contains("X-Priority: 1"));
    EXPECT_TRUE(l.contains("Disposition-Notification-To: sales@example.cn"));
    // Build fills date with a 19-character string, which the Date header is made from and which
    // the reader must give back unchanged.
    EXPECT_EQ(post.date.size(), 19);

    TMailMessage back;
    back.setSource(post.source());
    back.Parse(false);
    EXPECT_EQ(back.subject(), post.subject);
    EXPECT_EQ(back.fromName(), post.senderName);
    EXPECT_EQ(back.text(), post.textBody);
    // The Date header holds the local time with the machine's offset, and
    // reads back as the same local time.
    EXPECT_EQ(back.date(), post.date);
}

TEST_F(TPostMailTest, RecipientsAreWrittenOnce)
{
    // The second address in CC differs from a To address only in case, and the Bcc list repeats
    // one To address and one CC address in other cases; all three duplicates must be dropped.
    TPostMail post = basic();
    post.to = QStringList{QStringLiteral("a@example.com"), QStringLiteral("b@example.com")};
    post.cc = QStringList{QStringLiteral("A@Example.com"), QStringLiteral("c@example.com")};
    post.bcc = QStringList{QStringLiteral("b@example.com"), QStringLiteral("C@example.com"), QStringLiteral("d@x.cn")};
    post.textBody = QStringLiteral("x");
    ASSERT_TRUE(post.Build());
    EXPECT_EQ(post.cc, QStringList({"c@example.com"}));
    EXPECT_EQ(post.bcc, QStringList({"d@x.cn"}));
    EXPECT_TRUE(post.lines().contains("To: a@example.com,b@example.com"));
    EXPECT_TRUE(post.lines().contains("CC: c@example.com"));
    EXPECT_FALSE(post.source().contains("d@x.cn"));

    TPostMail nobody = basic();
    // A recipient made only of blanks leaves no address at all, so the build must fail.
    nobody.to = QStringList{QStringLiteral("  ")};
    EXPECT_FALSE(nobody.Build());
}

TEST_F(TPostMailTest, NoAddressCanAddAHeaderLine)
{
    // A reply to a message whose Reply-To hides a line break and a Bcc in its
    // encoded display name, with hostile texts typed into the names.
    TMailMessage received;
    received.setSource(crlf("From: " + word("a\r\nBcc: victim@example.com", "utf-8") + " <a@example.com>\n"
                            "Reply-To: " + word("x\r\nBcc: victim@example.com", "utf-8") + " <reply@evil.example>\n"
                            "Subject: hello\n\nbody\n"));
    received.Parse(false);
    TPostMail post = basic();
    // replyAddress() of the received message yields only its address, so the encoded display name
    // carrying a line break and a Bcc is left behind (see the To check below).
    post.to = {received.replyAddress(), QStringLiteral("b@example.com")};
    // A Bcc entry that is only a line break is dropped, and one with a trailing CR is trimmed to
    // its address.
    post.bcc = {QStringLiteral("\r\n"), QStringLiteral("d@example.com\r")};
    post.replyAddress = QStringLiteral("回复\r\nBcc: v3 <r@example.cn>");
    post.senderName = QStringLiteral("销售\r\nBcc: v4@example.com");
    post.subject = QStringLiteral("Re: hello\r\nBcc: v5@example.com");
    post.receiptRequested = 1;
    post.textBody = QStringLiteral("x");
    ASSERT_TRUE(post.Build());

    const QByteArray source = post.source();
    const qsizetype headerEnd = source.indexOf("\r\n\r\n");
    // The header up to the CRLF that ends its last line, minus the final LF, so that splitting on
    // LF leaves every header line ending in its CR and no empty last element.
    const QList<QByteArray> header = source.left(headerEnd + 2).chopped(1).split('\n');
    for (const QByteArray &line : header) {
        EXPECT_TRUE(line.endsWith('\r')) << "a bare LF in " << line.constData();
        const QByteArray l = line.chopped(1);
        // A CR anywhere but at the line end would be a line break smuggled inside a field.
        EXPECT_FALSE(l.contains('\r')) << l.constData();
        // Every line is a field of ours or the folded rest of one.
        const bool folded = l.startsWith(' ') || l.startsWith('\t');
        EXPECT_TRUE(folded || l.startsWith("From: ") || l.startsWith("Reply-To: ") || l.startsWith("To: ")
                    || l.startsWith("CC: ") || l.startsWith("Subject: ") || l.startsWith("Date: ")
                    || l.startsWith("X-mailer: ") || l.startsWith("Disposition-Notification-To: ")
                    || l.startsWith("Mime-Version: ") || l.startsWith("Content-"))
            << l.constData();
    }
    EXPECT_TRUE(post.lines().contains("To: reply@evil.example,b@example.com"));
    EXPECT_EQ(post.bcc, QStringList({"d@example.com"}));
    // No header line may start with Bcc, whatever the names, subject or addresses held.
    EXPECT_FALSE(source.left(headerEnd).contains("\nBcc:"));

    TMailMessage back;
    back.setSource(source);
    back.Parse(false);
    EXPECT_EQ(back.subject(), post.subject); // encoded: its line break never reached the header
    // The reply name with its line break and fake Bcc is encoded or dropped, and only the address
    // inside the angle brackets survives.
    EXPECT_EQ(back.replyAddress(), QStringLiteral("r@example.cn"));

    // An address that a line break would have turned into a header line of
    // its own is no valid address: nothing is built from it.
    const struct
    {
        // Which field the case attacks, printed when Build unexpectedly succeeds.
        const char *field;
        // Puts the hostile value into a fresh message.
        void (*set)(TPostMail &);
    } hostile[] = {
        {"To", [](TPostMail &p) { p.to.append(QStringLiteral("b@example.com\r\nBcc: v1@example.com")); }},
        {"CC", [](TPostMail &p) { p.cc = {QStringLiteral("c@example.com\nX-Injected: 1")}; }},
        {"BCC", [](TPostMail &p) { p.bcc = {QStringLiteral("d@example.com\r\nX: 1")}; }},
        {"From", [](TPostMail &p) { p.fromAddress = QStringLiteral("sales@example.cn\r\nBcc: v2@example.com"); }},
        {"Reply-To", [](TPostMail &p) { p.replyAddress = QStringLiteral("r@example.cn\nBcc: v3@example.com"); }},
        {"To outside ASCII", [](TPostMail &p) { p.to = {QStringLiteral("p@q.r；s@t.u")}; }},
        // An address outside quotes in a display name is not dropped with it.
        {"To with an address in its name", [](TPostMail &p) { p.to = {QStringLiteral("s@t.u Li <lm@example.com>")}; }},
        {"Reply-To with an address in its name",
         [](TPostMail &p) { p.replyAddress = QStringLiteral("回复\r\nBcc: v3@example.com <r@example.cn>"); }},
    };
    // Every case starts from its own basic() message, so one hostile field never masks another.
    for (const auto &h : hostile) {
        TPostMail p = basic();
        p.textBody = QStringLiteral("x");
        h.set(p);
        EXPECT_FALSE(p.Build()) << h.field;
    }
}

// Whatever the names, subject and file names hold, the message is 7-bit
// ASCII from its first line to its last, and its headers read back as typed:
// address lists by display name, the addr-specs as they are.
TEST_F(TPostMailTest, EveryHeaderIsSevenBitAndReadsBackAsTyped)
{
    TPostMail post = basic();
    // The fullwidth semicolon must not be mistaken for a list separator when the name is encoded.
    post.senderName = QStringLiteral("销售部；华东");
    // The recipients mix a quoted name holding a separator, an unquoted Chinese name, a bare
    // address and a name GBK cannot hold.
    post.to = {QStringLiteral("\"Li; Ming\" <lm@example.com>"), QStringLiteral("王五 <wang@example.com>"),
               QStringLiteral("angle@example.com"), QStringLiteral("\"Émilie 😀, Sales\" <e@example.fr>")};
    for (int i = 0; i < 8; ++i) // enough to fold the field
        post.to.append(QStringLiteral("客户%1 <c%1@example.com>").arg(i));
    post.cc = {QStringLiteral("\"张, 三\" <z@example.cn>")};
    post.bcc = {QStringLiteral("秘密 <hidden@example.cn>")};
    post.replyAddress = QStringLiteral("回复 人 <reply@example.cn>");
    post.receiptRequested = 1;
    post.subject = QStringLiteral("报价单；第二版 😀");
    post.textBody = QStringLiteral("正文");
    const QString fileName = QStringLiteral("报价单；二.xls");
    // The attachment's name holds Chinese and a fullwidth semicolon, so its parameter must be
    // encoded too.
    post.attachments = {file(fileName, "1")};
    ASSERT_TRUE(post.Build());
    // SaveToBox writes the built message under the given directory and records the file in
    // savedPath.
    ASSERT_TRUE(post.SaveToBox(m_dir.filePath(QStringLiteral("box"))));
    const QByteArray source = post.source();

    for (const QByteArray &line : source.split('\n')) {
        // Every byte of every line is below 0x80, and no line exceeds the 998-character limit of
        // RFC 5322.
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; })) << line.constData();
        EXPECT_LE(line.size(), 998);
    }
    // The Bcc recipient is sent to, but never shown in the message itself.
    EXPECT_FALSE(source.contains("hidden@example.cn"));

    // The fields by display name, as the header holds them.
    QList<QByteArray> lines = source.split('\n');
    for (QByteArray &line : lines)
        line.chop(1); // its CR
    const qsizetype headerEnd = lines.indexOf(QByteArray());
    const auto field = [&](const char *name) {
        return MailAddress::parseList(FindHeaderValue(lines, 0, headerEnd, name, true).trimmed());
    };
    QStringList typedTo;
    for (const MailAddress &a : field("To:"))
        typedTo.append(a.entry());
    // Rendering each parsed To entry with entry() must give back the strings exactly as typed,
    // quotes included.
    EXPECT_EQ(typedTo, post.to);
    const QList<MailAddress> cc = field("CC:");
    ASSERT_EQ(cc.size(), 1);
    EXPECT_EQ(cc[0].name, QStringLiteral("张, 三"));
    // The receipt request goes to the reply address, so both fields must carry the same name and
    // address.
    for (const char *name : {"Reply-To:", "Disposition-Notification-To:"}) {
        const QList<MailAddress> reply = field(name);
        ASSERT_EQ(reply.size(), 1) << name;
        EXPECT_EQ(reply[0].name, QStringLiteral("回复 人")) << name;
        EXPECT_EQ(reply[0].address, QStringLiteral("reply@example.cn")) << name;
    }

    TMailMessage back;
    back.setFile(post.savedPath);
    back.Parse(true);
    EXPECT_EQ(back.fromName(), post.senderName);
    EXPECT_EQ(back.subject(), post.subject);
    EXPECT_EQ(back.cc(), QStringList({"z@example.cn"}));
    ASSERT_EQ(back.attachments().size(), 1u);
    EXPECT_EQ(back.attachments()[0]->fileName(), fileName);

    bool python = false;
    const QList<Reading> readings = pythonReadings({post.savedPath}, &python);
    if (!python)
        GTEST_SKIP() << "python3 is not installed: Python's reading was not checked";
    const Reading &r = readings.value(0);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Python prints names without their quotes and a bare address with an empty name before it.
    QStringList expectedTo{QStringLiteral("Li; Ming <lm@example.com>"), QStringLiteral("王五 <wang@example.com>"),
                           QStringLiteral(" <angle@example.com>"), QStringLiteral("Émilie 😀, Sales <e@example.fr>")};
    for (int i = 0; i < 8; ++i)
        expectedTo.append(QStringLiteral("客户%1 <c%1@example.com>").arg(i));
    EXPECT_EQ(r.to, expectedTo);
    EXPECT_EQ(r.fromName, post.senderName);
    EXPECT_EQ(r.subject, post.subject);
    EXPECT_EQ(r.attachments, QStringList{fileName});
}

TEST_F(TPostMailTest, NamesReadBackTheSameInEveryReader)
{
    // A backslash, double quotes with a semicolon, a space with digits, characters GBK lacks, and
    // a name long enough to need splitting across lines.
    const QString names[] = {
        QStringLiteral("a\\b.txt"),
        QStringLiteral("say \"hi\"; then.txt"),
        QStringLiteral("报价单 2026.xls"),
        QStringLiteral("Émilie 😀.pdf"), // GBK lacks both
        QStringLiteral("长名字").repeated(20) + QStringLiteral(".doc"),
    };
    const QString senders[] = {QStringLiteral("Sales, \"Team\""), QStringLiteral("销售部 (华东)"),
                               QStringLiteral("Émilie 😀")};
    // What our reader gives back: double quotes become "_", everything else stays as written.
    const QStringList safeNames = {QStringLiteral("a\\b.txt"), QStringLiteral("say _hi_; then.txt"), names[2],
                                   names[3], names[4]};
    QStringList paths;
    // Each sender gets its own box directory, and every saved path is kept for one Python run at
    // the end.
    for (qsizetype i = 0; i < qsizetype(std::size(senders)); ++i) {
        const QString &sender = senders[i];
        SCOPED_TRACE(sender.toStdString());
        TPostMail post = basic();
        post.senderName = sender;
        post.replyAddress = QStringLiteral("reply@example.cn");
        post.subject = sender + QStringLiteral(" 的报价");
        post.textBody = QStringLiteral("正文");
        for (const QString &name : names)
            post.attachments.append(file(name, name.toUtf8()));
        ASSERT_TRUE(post.Build());
        ASSERT_TRUE(post.SaveToBox(m_dir.filePath(QStringLiteral("box%1").arg(i))));
        paths.append(post.savedPath);

        TMailMessage back;
        back.setFile(post.savedPath);
        back.Parse(true);
        QStringList attachments;
        for (const auto &a : back.attachments())
            attachments.append(a->fileName());
        EXPECT_EQ(back.fromName(), sender);
        EXPECT_EQ(back.fromAddress(), post.fromAddress);
        EXPECT_EQ(back.replyAddress(), post.replyAddress);
        EXPECT_EQ(back.subject(), post.subject);
        EXPECT_EQ(back.text(), post.textBody);
        EXPECT_EQ(attachments, safeNames); // quotes made safe on our side only
    }

    // Python (in one run) and GMime read the same.
    bool python = false;
    const QList<Reading> pythons = pythonReadings(paths, &python);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Used only for the sender address every message shares.
        const TPostMail expected = basic();
        std::vector<std::pair<const char *, Reading>> others;
        // Python's readings follow the order of paths, so reading i belongs to sender i.
        if (python)
            others.emplace_back("Python", pythons.value(i));
        bool gmime = false;
        const Reading g = gmimeReading(paths[i], &gmime);
        if (gmime)
            others.emplace_back("GMime", g);
        for (const auto &[reader, their] : others) {
            SCOPED_TRACE(senders[i].toStdString() + " / " + reader);
            ASSERT_TRUE(their.error.isEmpty()) << their.error.toStdString();
            EXPECT_EQ(their.fromName, senders[i]);
            EXPECT_EQ(their.fromAddress, expected.fromAddress);
            EXPECT_EQ(their.replyTo, QStringLiteral("reply@example.cn"));
            EXPECT_EQ(their.subject, senders[i] + QStringLiteral(" 的报价"));
            EXPECT_EQ(their.body.trimmed(), QStringLiteral("正文"));
            // Other readers must give back every attachment name exactly as typed, quotes
            // included.
            EXPECT_EQ(their.attachments, QStringList(std::begin(names), std::end(names)));
        }
    }
    // The skip comes after the loop, so GMime's readings are still checked when python3 is
    // missing.
    if (!python)
        GTEST_SKIP() << "python3 is not installed: Python's reading was not checked";
}

TEST_F(TPostMailTest, InlinePicturesCarryTheEditorsContentIds)
{
    for (const bool withAttachment : {false, true}) {
        SCOPED_TRACE(withAttachment);
        TPostMail post = basic();
        // The two cid references use the editor's domain, so the inline images must carry ids 0
        // and 1 in the order given.
        post.htmlBody = QStringLiteral("<p><img src=\"cid:0@" SCRIVANE_CID_DOMAIN "\"><img src=\"cid:1@" SCRIVANE_CID_DOMAIN
                                       "\"></p>");
        post.inlineImages = {file(QStringLiteral("one.gif"), "GIF89a-1"), file(QStringLiteral("two.jpg"), "JFIF-2")};
        if (withAttachment)
            post.attachments = {file(QStringLiteral("list.txt"), "list")};
        ASSERT_TRUE(post.Build());
        const QList<QByteArray> &l = post.lines();
        for (int i = 0; i < 2; ++i) {
            // Each picture part has its Content-ID line; four lines below it is the delimiter of
            // the related group.
            const qsizetype cid = l.indexOf("Content-ID: <" + QByteArray::number(i) + "@" SCRIVANE_CID_DOMAIN ">");
            ASSERT_GE(cid, 0);
            // id, empty line, one line of Base64, empty line, the related
            // delimiter (closing after the last picture)
            EXPECT_TRUE(l[cid + 4].startsWith("--======BOUNDARY"));
            // The related group uses a boundary of its own, never the outer one.
            EXPECT_TRUE(post.boundary.isEmpty() || !l[cid + 4].startsWith(post.boundary));
            // Only the last picture is followed by the closing related delimiter, which ends in
            // "--".
            EXPECT_EQ(l[cid + 4].endsWith("======----"), i == 1);
            if (i == 1)
                EXPECT_EQ(l[cid + 5], withAttachment ? post.boundary : QByteArray());
        }
        // The outer boundary is chosen only when an attachment needs a mixed envelope around the
        // related group.
        EXPECT_EQ(withAttachment, !post.boundary.isEmpty());

        TMailMessage back;
        back.setSource(post.source());
        back.Parse(false);
        ASSERT_NE(back.HtmlPart(), nullptr);
        // Three related parts come back; the third carries the second picture's id.
        ASSERT_EQ(back.relatedParts().size(), 3u);
        EXPECT_EQ(back.relatedParts()[2]->contentId(), QStringLiteral("1@" SCRIVANE_CID_DOMAIN));
        EXPECT_EQ(back.attachments().size(), withAttachment ? 1u : 0u);
        const QString cache = m_dir.filePath(QStringLiteral("cache"));
        QDir().mkpath(cache);
        // HtmlForDisplay saves the pictures under the cache directory and rewrites the HTML to
        // point at them.
        EXPECT_FALSE(back.HtmlForDisplay({}, cache).isEmpty());
        const QString two = back.relatedParts()[2]->savedPath();
        // The second picture's saved file keeps its name and lies below the cache directory.
        EXPECT_TRUE(two.startsWith(cache + u'/') && two.endsWith(QLatin1String("/two.jpg"))) << two.toStdString();
        EXPECT_TRUE(back.html().contains(two));
    }
}

// Every body kind carries every attachment byte for byte, in our reader and
// in Python's, and the envelope is closed once after the last part.
TEST_F(TPostMailTest, EveryBodyKindKeepsItsAttachments)
{
    TMailMessage received; // a received attachment, forwarded as it stands
    received.setSource(receivedWithAttachment());
    received.Parse(false);
    ASSERT_EQ(received.attachments().size(), 1u);
    // Each byte is i*13 cut to 8 bits; since 13 and 256 share no factor, the first 256 bytes
    // already take every value from 0 to 255.
    QByteArray binary(2000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 13);
    // The inline picture is the first 500 of those bytes.
    const QString logo = file(QStringLiteral("logo.png"), binary.left(500));
    const QStringList files = {file(QStringLiteral("价格表.xls"), binary), file(QStringLiteral("说明 书.txt"), "说明")};

    enum Body { Text, Html, HtmlWithPicture };
    const struct
    {
        const char *name;
        QStringList attachments;
        bool forwarded;
    } sets[] = {{"none", {}, false}, {"one", {files[0]}, false}, {"two Chinese names", files, false},
                {"one forwarded", {}, true}};
    // Each message is saved in its own directory, numbered by n.
    int n = 0;
    for (const Body kind : {Text, Html, HtmlWithPicture}) {
        for (const auto &set : sets) {
            SCOPED_TRACE(std::to_string(int(kind)) + " / " + set.name);
            TPostMail post = basic();
            if (kind == Text) {
                post.textBody = QStringLiteral("您好，附件是价格表。");
            } else {
                // The HTML bodies reference picture 0 even when no picture is attached, so a
                // dangling cid must not break the build.
                post.htmlBody = QStringLiteral("<p>您好 <img src=\"cid:0@" SCRIVANE_CID_DOMAIN "\"></p>");
                if (kind == HtmlWithPicture)
                    post.inlineImages = {logo};
            }
            post.attachments = set.attachments;
            if (set.forwarded)
                post.forwardedParts = {received.attachments()[0].get()};
            ASSERT_TRUE(post.Build());
            ASSERT_TRUE(post.SaveToBox(m_dir.filePath(QStringLiteral("sent%1").arg(n++))));
            // With an envelope, its closing delimiter is the last line and appears exactly once.
            if (!post.boundary.isEmpty()) {
                EXPECT_EQ(post.lines().last(), post.boundary + "--");
                EXPECT_EQ(post.lines().count(post.boundary + "--"), 1);
            }

            TMailMessage back;
            back.setFile(post.savedPath);
            back.Parse(true);
            QStringList names;
            for (const auto &a : back.attachments())
                names.append(a->fileName());
            QStringList expected;
            for (const QString &path : set.attachments)
                expected.append(QFileInfo(path).fileName());
            // Forwarded parts follow the files in the attachment list.
            if (set.forwarded)
                expected.append(QStringLiteral("orig.pdf"));
            EXPECT_EQ(names, expected);
            EXPECT_EQ(back.HtmlPart() != nullptr, kind != Text);
            const QStringList ours = ourParts(back);

            bool available = false;
            const QString python = pythonParts(post.savedPath, &available);
            // Without python3 only our own reading is checked for this combination, and the loop
            // goes on.
            if (!available)
                continue;
            QStringList theirs = python.split(u'\n', Qt::SkipEmptyParts);
            // Python lists the text and HTML bodies as parts too; they are removed from both sides
            // before comparing.
            theirs.removeIf([](const QString &l) { return l.startsWith(u"text/"); }); // the bodies
            theirs.sort();
            // The negative lookahead keeps every line of ours that does not start with "text/".
            EXPECT_EQ(ours.filter(QRegularExpression(QStringLiteral("^(?!text/)"))), theirs);
            // Python must see each attachment, plus the inline picture when one was sent.
            EXPECT_EQ(theirs.size(), expected.size() + (kind == HtmlWithPicture ? 1 : 0));
            for (const QString &path : set.attachments) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QString sha =
                    QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
                // The fourth field of the Python line for each file is the SHA-256 of its decoded
                // body, which must equal the hash of the file on disk.
                EXPECT_EQ(theirs.filter(QFileInfo(path).fileName() + u'\t').value(0).section(u'\t', 3), sha);
            }
        }
    }
}

// Characters GBK lacks send the body as UTF-8, labelled so; a body GBK holds
// goes as GBK labelled "GBK". Named recipients become encoded words.
TEST_F(TPostMailTest, BodiesAndNamesArriveUnchanged)
{
    const QString rich = QStringLiteral("报价 ¥800 😀 – 39.90");
    // Uses only characters GBK holds, such as the fullwidth yen sign, while rich holds some it
    // lacks.
    const QString plain = QStringLiteral("报价 ￥800 —— 完");
    const struct
    {
        const char *name;
        QString text;
        bool html;
        QByteArray label;
    } cases[] = {
        {"text outside GBK", rich, false, "utf-8"},
        {"html outside GBK", rich, true, "utf-8"},
        {"text in GBK", plain, false, "GBK"},
        {"html in GBK", plain, true, "GBK"},
    };
    QStringList paths;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TPostMail post = basic();
        post.to = {QStringLiteral("王五 <wang@example.com>"), QStringLiteral("\"李四\" <li@example.com>")};
        post.cc = {QStringLiteral("WANG@example.com")}; // the same address: once
        // The HTML declares gb2312 in a meta tag, which must not survive into the sent message
        // whatever charset the part is labelled with.
        if (c.html)
            post.htmlBody = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                           "charset=gb2312\" /></head><body><p>")
                            + c.text + QStringLiteral("</p></body></html>");
        else
            post.textBody = c.text;
        ASSERT_TRUE(post.Build());
        // The CC address matches a To address in another case, so cc ends up empty.
        EXPECT_TRUE(post.cc.isEmpty());
        const QByteArray source = post.source();
        EXPECT_TRUE(source.contains(QByteArray("charset=\"" + c.label + '"'))) << source.constData();
        // No gb2312 is left anywhere, so the HTML's own declaration cannot contradict the part's
        // label.
        EXPECT_FALSE(source.contains("gb2312"));
        ASSERT_TRUE(post.SaveToBox(m_dir.filePath(QStringLiteral("box"))));
        paths.append(post.savedPath);
        post.savedPath.clear();

        TMailMessage back;
        back.setFile(paths.last());
        back.Parse(true);
        // to() returns only the addresses, in the order typed.
        EXPECT_EQ(back.to(), QStringList({"wang@example.com", "li@example.com"}));
        if (c.html) {
            // The HTML is read through HtmlForDisplay before html() is checked.
            back.HtmlForDisplay({}, m_dir.path());
            EXPECT_TRUE(back.html().contains(c.text));
        } else {
            EXPECT_EQ(back.text(), c.text);
        }
    }

    bool python = false;
    const QList<Reading> readings = pythonReadings(paths, &python);
    if (!python)
        GTEST_SKIP() << "python3 is not installed: Python's reading was not checked";
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Reading &r = readings.value(i);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        // Python gives back the names without their quotes, with each address in angle brackets.
        EXPECT_EQ(r.to, QStringList({"王五 <wang@example.com>", "李四 <li@example.com>"}));
        EXPECT_TRUE((cases[i].html ? r.html : r.body).contains(cases[i].text))
            << (cases[i].html ? r.html : r.body).toStdString();
    }
}

TEST_F(TPostMailTest, EachBuildHasNewBoundaries)
{
    TPostMail post = basic();
    post.textBody = QStringLiteral("x");
    post.attachments = {file(QStringLiteral("a.txt"), "a")};
    ASSERT_TRUE(post.Build());
    // Building the same message again must choose a different boundary.
    const QByteArray first = post.boundary;
    ASSERT_TRUE(post.Build());
    EXPECT_NE(post.boundary, first);
    // The new boundary opens two parts, the text after the preamble and the attachment, and closes
    // the envelope once at the end.
    EXPECT_EQ(post.lines().count(post.boundary), 2); // after the preamble and the text
    EXPECT_EQ(post.lines().last(), post.boundary + "--");
}

TEST_F(TPostMailTest, UnreadableFilesFailTheBuild)
{
    // The file is never created.
    const QString gone = m_dir.filePath(QStringLiteral("gone.pdf"));
    // Zero bytes, which the build refuses as an empty attachment.
    const QString empty = file(QStringLiteral("empty.txt"), {});
    const struct
    {
        const char *name;
        void (*fill)(TPostMail &, const QString &);
        QString path;
        QString message;
    } cases[] = {
        {"deleted attachment", [](TPostMail &p, const QString &f) { p.attachments = {f}; }, gone,
         QStringLiteral("找不到文件 ") + gone},
        {"empty attachment", [](TPostMail &p, const QString &f) { p.attachments = {f}; }, empty,
         QStringLiteral("文件无内容: ") + empty},
        {"missing picture",
         [](TPostMail &p, const QString &f) {
             // A body of "<img>" makes the message HTML, so the missing picture is read during the
             // build.
             p.htmlBody = QStringLiteral("<img>");
             p.inlineImages = {f};
         },
         gone, QStringLiteral("找不到文件 ") + gone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TPostMail post = basic();
        post.textBody = QStringLiteral("x");
        c.fill(post, c.path);
        // The message dialog, answered with Ok, must show exactly this text before Build reports
        // failure.
        dialogs.expectMessage(Button::Ok, c.message);
        EXPECT_FALSE(post.Build());
    }
}

TEST_F(TPostMailTest, OtherReadersSeeTheSameParts)
{
    // A received message whose attachment is forwarded as it stands.
    TMailMessage received;
    received.setSource(receivedWithAttachment());
    received.Parse(false);
    ASSERT_EQ(received.attachments().size(), 1u);

    // Each byte is i*7 cut to 8 bits, which again covers every byte value.
    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    // The face file must come back as the face part, not as an attachment.
    const QString face = file(QStringLiteral("face.bmp"), "BM-face");

    for (const bool html : {false, true}) {
        SCOPED_TRACE(html);
        TPostMail post = basic();
        if (html) {
            post.htmlBody = QStringLiteral("<p>价格表 <img src=\"cid:0@" SCRIVANE_CID_DOMAIN "\"></p>");
            post.inlineImages = {file(QStringLiteral("logo.png"), binary.left(700))};
        } else {
            post.textBody = QStringLiteral("您好，\r\n附件是价格表。");
        }
        // The second name holds a double quote, which our reader turns into "_".
        post.attachments = {file(QStringLiteral("价格表 2024.xls"), binary), file(QStringLiteral("a\"b.txt"), "q")};
        post.forwardedParts = {received.attachments()[0].get()};
        post.faceFile = face;
        ASSERT_TRUE(post.Build());
        ASSERT_TRUE(post.SaveToBox(m_dir.filePath(QStringLiteral("box"))));

        TMailMessage back;
        back.setFile(post.savedPath);
        back.Parse(true);
        EXPECT_EQ(back.subject(), post.subject);
        QStringList names;
        for (const auto &a : back.attachments())
            names.append(a->fileName());
        // Files come back in the order attached, followed by the forwarded part.
        EXPECT_EQ(names, QStringList({"价格表 2024.xls", "a_b.txt", "orig.pdf"}));
        EXPECT_NE(back.facePart(), nullptr);
        // The plain body with its CRLF must come back unchanged.
        if (!html)
            EXPECT_EQ(back.text(), post.textBody);
        const QStringList ours = ourParts(back);

        bool available = false;
        QString python = pythonParts(post.savedPath, &available);
        // A missing python3 skips the rest of the test, including the HTML round.
        if (!available)
            GTEST_SKIP() << "python3 is not installed";
        QStringList theirs = python.split(u'\n', Qt::SkipEmptyParts);
        // Python keeps the quote our reader turns into "_".
        theirs.replaceInStrings(QStringLiteral("\ta\"b.txt\t"), QStringLiteral("\ta_b.txt\t"));
        if (!html) // the text body is not one of our parts
            theirs.removeIf([](const QString &l) { return l.startsWith(u"text/plain\t"); });
        theirs.sort();
        // After these adjustments both readers list the same parts with the same types, names, ids
        // and body hashes.
        EXPECT_EQ(ours, theirs);
    }
}
