/*
 * Checks the record that MailNotice hands to the host: a row of pointer-sized words, read here the
 * way the host reads them, some holding numbers and some pointing at GBK-plus text or at further
 * tables. The fixture writes attachment and picture files into one temporary folder and builds
 * each post through TPostMail. For received notices, the post is parsed back into a TMailMessage
 * first, and a second folder serves as the picture cache. The tests pin down the meaning of each
 * slot used: recipients, names, subject, date, attachment names, body, body length, picture data
 * and the attachment table.
 */
#include "mail/engine/MailNotice.h"

#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"
#include "platform/win/Gbk.h"
#include "platform/win/GbkPlus.h"
#include "platform/win/WindowMessages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace mail;

namespace {

// The record read as the host reads it: word i at byte offset 8·i.
std::uintptr_t word(const MailNotice &notice, int i)
{
    // The words sit 8 bytes apart whatever the pointer size, and memcpy reads them without relying
    // on the alignment or type of the record's storage.
    std::uintptr_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char *>(notice.record()) + 8 * i, sizeof value);
    return value;
}

QString text(const MailNotice &notice, int i)
{
    // The word is taken as a pointer to text and decoded with GbkPlus, so this helper only makes
    // sense for the slots that hold text pointers.
    return win::GbkPlus::toUnicode(reinterpret_cast<const char *>(word(notice, i)));
}

class MailNoticeTest : public ::testing::Test
{
protected:
    // The file goes into the test's own temporary folder and its full path is returned, which Sent
    // later reports unchanged.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    static TPostMail post()
    {
        TPostMail p;
        p.fromAddress = QStringLiteral("sales@example.com");
        p.to = QStringList{QStringLiteral("x@example.com")};
        p.subject = QStringLiteral("报价");
        return p;
    }

    // The built post as a received, parsed message.
    static std::unique_ptr<TMailMessage> received(TPostMail &p)
    {
        // EXPECT rather than ASSERT, because a static helper that returns a value cannot use
        // ASSERT; a failed build still goes on to be parsed.
        EXPECT_TRUE(p.Build());
        auto m = std::make_unique<TMailMessage>();
        m->setSource(p.source());
        m->Parse(false);
        return m;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_cache;
};

TEST_F(MailNoticeTest, ReceivedPlainTextCarriesEachDecodedAttachment)
{
    TPostMail p = post();
    p.textBody = QStringLiteral("正文");
    p.attachments = QStringList{file(QStringLiteral("a.txt"), "abc"), file(QStringLiteral("b.bin"), QByteArray(1000, '\x7f'))};
    auto m = received(p);

    // The cache folder is where received inline pictures are written, as the HTML test shows; this
    // plain text post has none, so word 9 is 0.
    auto notice = MailNotice::Received(*m, m_cache.path());
    EXPECT_EQ(notice->message(), win::WM_MAILRECEIVED);
    EXPECT_EQ(word(*notice, 9), 0u);
    EXPECT_EQ(text(*notice, 6), QStringLiteral("a.txt\r\nb.bin\r\n"));
    EXPECT_EQ(text(*notice, 7), QStringLiteral("正文"));
    // Word 8 is the body length in GBK bytes, not characters: "正文" is 2 characters and 4 GBK
    // bytes.
    EXPECT_EQ(word(*notice, 8), std::uintptr_t(win::Gbk::fromUnicode(u"正文").size()));
    EXPECT_EQ(text(*notice, 2), QStringLiteral("x@example.com"));
    EXPECT_EQ(word(*notice, 3), 0u);

    // Word 11 points to a table whose entry 1 is an array of item pointers and entry 2 the item
    // count; each item holds the decoded bytes at [0] and their length at [1], here "abc" with 3
    // and 1000 bytes of 0x7f with 1000.
    const auto *list = reinterpret_cast<const std::uintptr_t *>(word(*notice, 11));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list[2], 2u);
    const auto *items = reinterpret_cast<const std::uintptr_t *const *>(list[1]);
    EXPECT_EQ(items[0][1], 3u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(items[0][0]), 3), "abc");
    EXPECT_EQ(items[1][1], 1000u);
}

TEST_F(MailNoticeTest, ReceivedHtmlPointsItsPictureAtTheCache)
{
    TPostMail p = post();
    p.htmlBody = QStringLiteral("<html><body><img src=\"cid:0@scrivane.local\"></body></html>");
    p.inlineImages = QStringList{file(QStringLiteral("logo.png"), "\x89PNG\r\n")};
    auto m = received(p);

    auto notice = MailNotice::Received(*m, m_cache.path());
    // Word 9 is 1 for this post with one inline picture, and word 10 holds the path of the stored
    // picture followed by CR LF.
    EXPECT_EQ(word(*notice, 9), 1u);
    const QString pictures = text(*notice, 10);
    ASSERT_TRUE(pictures.endsWith(QLatin1String("\r\n")));
    const QString path = pictures.chopped(2);
    EXPECT_TRUE(path.startsWith(m_cache.path()));
    EXPECT_TRUE(QFile::exists(path));
    // The "cid:" reference in the HTML body is replaced by the path of the picture in the cache,
    // so the host can show it without the message.
    const QString body = text(*notice, 7);
    EXPECT_TRUE(body.contains(path)) << body.toStdString();
    EXPECT_FALSE(body.contains(QLatin1String("cid:")));
}

TEST_F(MailNoticeTest, SentToOneAddressKeepsOneTrailingCommaAndNoAttachmentList)
{
    TPostMail p = post();
    p.textBody = QStringLiteral("b");
    p.attachments = QStringList{file(QStringLiteral("a.txt"), "abc")};
    ASSERT_TRUE(p.Build());

    auto notice = MailNotice::Sent(p, m_cache.path());
    EXPECT_EQ(notice->message(), win::WM_MAILSENT);
    // A single recipient still ends with one comma, while the sent notice leaves word 11 empty and
    // lists the attachments by their full paths rather than by file name.
    EXPECT_EQ(text(*notice, 2), QStringLiteral("x@example.com,"));
    EXPECT_EQ(text(*notice, 6), p.attachments[0] + QStringLiteral("\r\n"));
    EXPECT_EQ(text(*notice, 4), QStringLiteral("报价"));
    EXPECT_EQ(text(*notice, 5), p.date);
    EXPECT_EQ(word(*notice, 11), 0u);
    EXPECT_EQ(word(*notice, 9), 0u);
}

// The host reads back what was sent, characters outside GBK included, and
// each named recipient by address, those the server refused left out.
TEST_F(MailNoticeTest, SentTextsKeepEveryCharacterAndRecipientsGoByAddressLessTheRefused)
{
    TPostMail p = post();
    p.to = QStringList{QStringLiteral("\"王, 五\" <wang@example.com>"), QStringLiteral("li@example.com"),
                       QStringLiteral("LI@example.com")};
    p.cc = QStringList{QStringLiteral("李四 <bad@example.com>")};
    p.bcc = QStringList{QStringLiteral("d@example.com")};
    p.subject = QStringLiteral("Hello 😀");
    p.textBody = QStringLiteral("报价 ¥800 😀 – 39.90");
    ASSERT_TRUE(p.Build());
    // The refused address differs from the cc address only in case, yet that recipient is still
    // left out of word 2.
    p.refused = QStringList{QStringLiteral("BAD@example.com")}; // as the SMTP client leaves it

    auto notice = MailNotice::Sent(p, m_cache.path());
    EXPECT_EQ(text(*notice, 2), QStringLiteral("wang@example.com,li@example.com,,d@example.com"));
    EXPECT_EQ(text(*notice, 3), QStringLiteral(",,")); // a name, unknown here, for each of the three
    EXPECT_EQ(text(*notice, 4), p.subject);
    const auto *body = reinterpret_cast<const char *>(word(*notice, 7));
    // The body is read with its length from word 8; GbkPlus gives back the emoji and the other
    // characters that plain GBK cannot hold.
    EXPECT_EQ(win::GbkPlus::toUnicode(QByteArrayView(body, qsizetype(word(*notice, 8)))), p.textBody);
}

} // namespace
