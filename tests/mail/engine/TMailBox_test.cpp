/*
 * Tests a single mail box: a folder of numbered .eml files plus a Mail.ini index, written as GBK
 * text or, when GBK lacks a character, as UTF-8 after a byte-order mark. It covers loading from
 * the index and reading files it lacks, matching sections to files, the keys written for sent and
 * received mail, reuse of the lowest free number, moves between boxes, import with CRLF line ends,
 * concurrent file creation and refusal of paths that name no folder. Dates are read under a fixed
 * Shanghai time zone.
 */
#include "mail/engine/TMailBox.h"

#include "mail/engine/MessageFile.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"

#include "MailCorpus.h"
#include "platform/win/Gbk.h"
#include "support/DialogsFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>
#include <thread>

using namespace mail;
using namespace mailcorpus;
using testsupport::DialogsFixture;

namespace {

const QString kInbox = QStringLiteral("sales\\收件箱");
const QString kSent = QStringLiteral("sales\\已发邮件");

class TMailBoxTest : public DialogsFixture
{
protected:
    QString root() const { return m_dir.filePath(QStringLiteral("Mail")); }
    // FolderOf maps a backslash box path to a folder under the root. It returns an empty string
    // when the path names no folder.
    QString folder(const QString &boxPath) const { return TMailBox::FolderOf(root(), boxPath); }

    void write(const QString &path, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The index as text, GBK decoded.
    QString index(const QString &boxPath) const
    {
        // Decoded as GBK, so comparisons against it only hold for indexes written as GBK.
        return win::Gbk::toUnicode(read(folder(boxPath) + QStringLiteral("/Mail.ini")));
    }

    static TPostMail post(const QString &subject, const QStringList &to = {QStringLiteral("buyer@example.com")})
    {
        TPostMail p;
        p.fromAddress = QStringLiteral("sales@example.cn");
        p.senderName = QStringLiteral("销售部");
        p.to = to;
        p.subject = subject;
        p.textBody = QStringLiteral("正文");
        // Build produces the source bytes and the date that the index checks later compare with.
        EXPECT_TRUE(p.Build());
        return p;
    }

    QTemporaryDir m_dir;
    const ScopedTimeZone m_zone{"Asia/Shanghai"}; // dates read from files
};

} // namespace

TEST_F(TMailBoxTest, LoadsFromTheIndexAndReadsFilesItLacks)
{
    const QString inbox = folder(kInbox);
    // 1.eml has a section in the index and 3.eml does not. notes.txt is no message, and the
    // section for 9.eml has no file.
    write(inbox + QStringLiteral("/1.eml"), crlf("From: a@example.com\nSubject: from the file\n\nx\n"));
    write(inbox + QStringLiteral("/3.eml"), crlf("From: " + word("王五", "gb2312")
                                                 + " <wang@example.cn>\nSubject: " + word("手工拷入", "gb2312")
                                                 + "\nDate: Wed, 01 Dec 2004 10:00:00 +0800\n\nbody\n"));
    write(inbox + QStringLiteral("/notes.txt"), "not a message");
    // The index has an ID with blanks, an Importance that is no number, a ToAddress in a received
    // box, and a stale section.
    write(inbox + QStringLiteral("/Mail.ini"),
          win::Gbk::fromUnicode(QStringLiteral("[1.eml]\r\nID= u-1 \r\nRead=1\r\nImportance=x\r\nFromName=张三\r\n"
                                               "ToAddress=ignored@inbox\r\nSubject=索引里的主题\r\n"
                                               "Date=2004-11-30 08:00:00\r\nSize=77\r\n\r\n[9.eml]\r\nID=gone\r\n")));

    TMailBox box(root());
    box.Load(kInbox);
    // Only the two .eml files become messages, and the stale section is dropped.
    ASSERT_EQ(box.count(), 2);
    const TMailMessage *indexed = box.MessageAt(0);
    EXPECT_EQ(indexed->uid(), QStringLiteral("u-1"));
    EXPECT_TRUE(indexed->GetRead());
    EXPECT_FALSE(indexed->GetImportance()); // not a number: the default
    EXPECT_EQ(indexed->subject(), QStringLiteral("索引里的主题"));
    EXPECT_TRUE(indexed->to().isEmpty()); // only sent boxes keep a recipient
    EXPECT_EQ(indexed->size(), 77);
    const TMailMessage *copied = box.MessageAt(1);
    EXPECT_EQ(copied->subject(), QStringLiteral("手工拷入"));
    EXPECT_EQ(copied->fromName(), QStringLiteral("王五"));
    // The header's +0800 date reads as the same clock time under the Shanghai zone.
    EXPECT_EQ(copied->date(), QStringLiteral("2004-12-01 10:00:00"));
    EXPECT_EQ(copied->file(), inbox + QStringLiteral("/3.eml"));
    // Reading 3.eml from its file marks the box dirty, so its new entry gets saved.
    EXPECT_TRUE(box.isDirty());

    ASSERT_TRUE(box.SaveIndex());
    EXPECT_FALSE(box.isDirty());
    // The saved index trims the ID and omits unset flags as well as the received box's ToAddress.
    // 3.eml gets the fields parsed from its file and its size.
    EXPECT_EQ(index(kInbox), QStringLiteral("[1.eml]\r\nID=u-1\r\nRead=1\r\nFromName=张三\r\nSubject=索引里的主题\r\n"
                                            "Date=2004-11-30 08:00:00\r\nSize=77\r\n\r\n"
                                            "[3.eml]\r\nID=\r\nFromName=王五\r\nSubject=手工拷入\r\n"
                                            "Date=2004-12-01 10:00:00\r\nSize=130\r\n"));

    // The lowest free number goes to the next message.
    TPostMail p = post(QStringLiteral("next"));
    TMailMessage *added = box.AddPostMail(p);
    ASSERT_NE(added, nullptr);
    // With 1.eml and 3.eml taken, the new file is 2.eml, holding exactly the built source.
    EXPECT_EQ(added->file(), inbox + QStringLiteral("/2.eml"));
    EXPECT_EQ(read(added->file()), p.source());
    EXPECT_TRUE(added->GetRead());
    ASSERT_TRUE(box.SaveIndex());

    TMailBox again(root());
    again.Load(kInbox);
    EXPECT_EQ(again.count(), 3);
    // Every file now has a section, so loading marks nothing dirty.
    EXPECT_FALSE(again.isDirty());
}

// Sections find their files by name without case, whatever their order; a
// repeated section adds the keys the first one lacks.
TEST_F(TMailBoxTest, IndexSectionsFindTheirFilesInAnyOrderAndCase)
{
    // In the repeated-section case, the later [1.EML] adds the Subject the first section lacked
    // but keeps its ID "a". 10.eml has no section there and is read from its file.
    const struct
    {
        const char *name;
        QByteArray index;
        QStringList uids;    // of 1.eml, 2.eml, 10.eml
        QStringList subjects;
        bool dirty;
    } cases[] = {
        {"the box's own order", "[1.eml]\r\nID=a\r\nSubject=一\r\n\r\n[2.eml]\r\nID=b\r\n\r\n[10.eml]\r\nID=c\r\n",
         {"a", "b", "c"}, {"一", "", ""}, false},
        {"another order and case", "[10.EML]\r\nID=c\r\n[2.eml]\r\nid=b\r\n[ 1.Eml ]\r\nID=a\r\n",
         {"a", "b", "c"}, {"", "", ""}, false},
        {"a repeated section", "[1.eml]\r\nID=a\r\n[2.eml]\r\nID=b\r\n[1.EML]\r\nID=x\r\nSubject=后补\r\n",
         {"a", "b", ""}, {"后补", "", ""}, true},
        {"sections of other files", "[1.eml]\r\nID=a\r\n[3.eml]\r\nID=d\r\n[10.eml]\r\nID=c\r\n",
         {"a", "", "c"}, {"", "", ""}, true},
    };
    // The same three files serve every case; only Mail.ini is rewritten.
    const QString inbox = folder(kInbox);
    for (const char *file : {"1.eml", "2.eml", "10.eml"})
        write(inbox + u'/' + QLatin1String(file), "From: a@example.com\r\n\r\nx\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The UTF-8 case text is re-encoded as GBK, the encoding the box reads.
        write(inbox + QStringLiteral("/Mail.ini"), win::Gbk::fromUnicode(QString::fromUtf8(c.index)));
        TMailBox box(root());
        box.Load(kInbox);
        ASSERT_EQ(box.count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(box.MessageAt(i)->uid(), c.uids.at(i)) << i;
            EXPECT_EQ(box.MessageAt(i)->subject(), c.subjects.at(i)) << i;
        }
        // Messages are ordered by file number, so 10.eml comes after 2.eml and not right after
        // 1.eml.
        EXPECT_TRUE(box.MessageAt(2)->file().endsWith(QStringLiteral("/10.eml")));
        // The box is dirty exactly in the cases where some file lacked a section of its own and
        // was read from disk.
        EXPECT_EQ(box.isDirty(), c.dirty);
    }
}

TEST_F(TMailBoxTest, IndexKeysOfSentAndReceivedMail)
{
    const struct
    {
        QString path;
        const char *toLine;
    } cases[] = {{kSent, "ToAddress=a@example.com\r\n"}, {kInbox, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TMailBox box(root());
        box.Load(c.path);
        // The subject contains a CRLF, and there are two recipients.
        TPostMail p = post(QStringLiteral("报价\r\n第二行"), {QStringLiteral("a@example.com"), QStringLiteral("b@x.cn")});
        p.attachments.clear();
        TMailMessage *m = box.AddPostMail(p);
        ASSERT_NE(m, nullptr);
        m->SetImportance(true);
        m->MarkReplied();
        m->setUid(QStringLiteral("uid-7"));
        ASSERT_TRUE(box.SaveIndex());
        // The line break in the subject becomes two blanks. Only the sent box writes ToAddress,
        // and only with the first recipient.
        EXPECT_EQ(index(c.path), QStringLiteral("[1.eml]\r\nID=uid-7\r\nRead=1\r\nReplied=1\r\nImportance=1\r\n"
                                                "FromName=销售部\r\n")
                                     + QLatin1String(c.toLine) + QStringLiteral("Subject=报价  第二行\r\nDate=")
                                     + p.date + QStringLiteral("\r\nSize=") + QString::number(p.source().size())
                                     + QStringLiteral("\r\n"));

        TMailBox reloaded(root());
        reloaded.Load(c.path);
        ASSERT_EQ(reloaded.count(), 1);
        EXPECT_EQ(reloaded.MessageAt(0)->to(),
                  c.path == kSent ? QStringList({"a@example.com"}) : QStringList());
        EXPECT_EQ(reloaded.MessageByUid(QStringLiteral("uid-7")), reloaded.MessageAt(0));
        // UID lookup is case-sensitive.
        EXPECT_EQ(reloaded.MessageByUid(QStringLiteral("UID-7")), nullptr);
    }
}

TEST_F(TMailBoxTest, AnEmptiedBoxLendsNoSectionToTheNextMessage)
{
    TMailBox box(root());
    box.Load(kInbox);
    TPostMail p = post(QStringLiteral("old subject"));
    TMailMessage *m = box.AddPostMail(p);
    m->setUid(QStringLiteral("old-uid"));
    ASSERT_TRUE(box.SaveIndex());
    const QString file = m->file();

    // Deleting the message removes its file. Saving a box left empty removes Mail.ini instead of
    // writing an empty index.
    box.DeleteMessageAt(0);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(box.SaveIndex());
    EXPECT_FALSE(QFile::exists(folder(kInbox) + QStringLiteral("/Mail.ini")));

    // The next message takes the freed name and is read for what it is.
    write(folder(kInbox) + QStringLiteral("/1.eml"), crlf("From: n@example.com\nSubject: new one\n\nx\n"));
    TMailBox again(root());
    again.Load(kInbox);
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(again.MessageAt(0)->subject(), QStringLiteral("new one"));
    EXPECT_EQ(again.MessageAt(0)->uid(), QString());
    // No old section remains, so the new file gets no stale UID and is unread.
    EXPECT_FALSE(again.MessageAt(0)->GetRead());
}

TEST_F(TMailBoxTest, AnIndexWithCharactersGbkLacksIsWrittenAsUtf8)
{
    const struct
    {
        QString subject;
        QString fromName;
        bool utf8;
    } cases[] = {
        {QStringLiteral("五金报价"), QStringLiteral("销售部"), false},
        {QStringLiteral("Offre spéciale ë 😀"), QStringLiteral("销售部"), true},
        {QStringLiteral("报价"), QStringLiteral("₩ Kim"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        QDir(folder(kInbox)).removeRecursively();
        TMailBox box(root());
        box.Load(kInbox);
        TPostMail p = post(QStringLiteral("x"));
        TMailMessage *m = box.AddPostMail(p);
        ASSERT_NE(m, nullptr);
        m->setSubject(c.subject);
        m->setFromName(c.fromName);
        ASSERT_TRUE(box.SaveIndex());
        // Each case starts from an emptied folder. Only a subject or sender name outside GBK turns
        // the index into UTF-8 with a byte-order mark.
        EXPECT_EQ(read(folder(kInbox) + QStringLiteral("/Mail.ini")).startsWith("\xEF\xBB\xBF"), c.utf8);

        TMailBox reloaded(root());
        reloaded.Load(kInbox);
        ASSERT_EQ(reloaded.count(), 1);
        // Both encodings read back to the same text and leave the box clean.
        EXPECT_FALSE(reloaded.isDirty());
        EXPECT_EQ(reloaded.MessageAt(0)->subject(), c.subject);
        EXPECT_EQ(reloaded.MessageAt(0)->fromName(), c.fromName);
    }
}

TEST_F(TMailBoxTest, CountsAndSizes)
{
    TMailBox box(root());
    box.Load(kInbox);
    TPostMail a = post(QStringLiteral("a"));
    TPostMail b = post(QStringLiteral("b"));
    box.AddPostMail(a);
    // Added mail starts out read, so clearing the flag on the second message gives one unread.
    box.AddPostMail(b)->SetRead(false);
    EXPECT_EQ(box.UnreadCount(), 1);
    EXPECT_EQ(box.TotalSize(), a.source().size() + b.source().size());
    // Indexes out of range on either side give null.
    EXPECT_EQ(box.MessageAt(2), nullptr);
    EXPECT_EQ(box.MessageAt(-1), nullptr);
}

TEST_F(TMailBoxTest, MovedMessagesTakeANewNumberAndFailedMovesStay)
{
    TMailBox inbox(root());
    inbox.Load(kInbox);
    TMailBox client(root());
    client.Load(QStringLiteral("sales\\收件箱\\客户"));
    // A file that is no message already holds 1.eml in the target, so the moved message must take
    // 2.eml and leave that file alone.
    write(client.folder() + QStringLiteral("/1.eml"), "occupied");
    TPostMail a = post(QStringLiteral("a"));
    TPostMail b = post(QStringLiteral("b"));
    TMailMessage *first = inbox.AddPostMail(a);
    TMailMessage *second = inbox.AddPostMail(b);
    ASSERT_TRUE(inbox.SaveIndex());

    const QString oldFile = first->file();
    ASSERT_TRUE(first->MoveTo(&client));
    EXPECT_EQ(first->box(), &client);
    EXPECT_EQ(first->file(), client.folder() + QStringLiteral("/2.eml"));
    EXPECT_EQ(read(first->file()), a.source());
    EXPECT_FALSE(QFile::exists(oldFile));
    EXPECT_EQ(read(client.folder() + QStringLiteral("/1.eml")), "occupied");
    // The move changes both boxes' contents, so both indexes need saving.
    EXPECT_TRUE(inbox.isDirty());
    EXPECT_TRUE(client.isDirty());

    TMailBox nowhere(root());
    // A box loaded from a path that names no folder serves as a failing target.
    nowhere.Load(QStringLiteral("sales\\.."));
    const struct
    {
        const char *name;
        TMailBox *target;
        QString newPath;
    } failures[] = {
        {"target names no folder", &nowhere, {}},
        {"the new path is taken", &client, client.folder() + QStringLiteral("/1.eml")},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        // With an explicit new path, the move fails when the target has no folder or the path
        // already exists. The message stays first in the source box with its file intact.
        EXPECT_FALSE(TMailBox::MoveMessage(&inbox, second, f.target, f.newPath));
        EXPECT_EQ(second->box(), &inbox);
        EXPECT_EQ(inbox.indexOf(second), 0);
        EXPECT_EQ(read(second->file()), b.source());
    }
    EXPECT_EQ(read(client.folder() + QStringLiteral("/1.eml")), "occupied");
}

TEST_F(TMailBoxTest, ImportedFilesGetCrLfLineEnds)
{
    const QString source = m_dir.filePath(QStringLiteral("saved.eml"));
    write(source, "From: Li <li@example.cn>\nSubject: imported\n\nline\n");
    TMailBox box(root());
    box.Load(kInbox);
    TMailMessage *m = box.ImportFile(source);
    ASSERT_NE(m, nullptr);
    // Each bare LF is stored as CRLF.
    EXPECT_EQ(read(m->file()), QByteArray("From: Li <li@example.cn>\r\nSubject: imported\r\n\r\nline\r\n"));
    EXPECT_EQ(m->subject(), QStringLiteral("imported"));
    EXPECT_EQ(m->fromName(), QStringLiteral("Li"));
    // 53 bytes: the 49-byte source plus one CR for each of its four LFs.
    EXPECT_EQ(m->size(), 53);
    // An imported message keeps only its file; source() stays empty.
    EXPECT_TRUE(m->source().isEmpty());
}

TEST_F(TMailBoxTest, NewMessageFilesAreNeverShared)
{
    const QString box = folder(kInbox);
    constexpr int kThreads = 8;
    constexpr int kEach = 40;
    std::vector<std::vector<QString>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Eight threads each create 40 files at once in the same folder. Every returned path
            // must be distinct and hold that thread's own bytes.
            for (int i = 0; i < kEach; ++i)
                made[size_t(t)].push_back(MessageFile::create(box, QByteArray::number(t * 1000 + i)));
        });
    for (auto &t : threads)
        t.join();
    std::set<QString> paths;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) {
            const QString &p = made[size_t(t)][size_t(i)];
            ASSERT_FALSE(p.isEmpty());
            paths.insert(p);
            EXPECT_EQ(read(p), QByteArray::number(t * 1000 + i));
        }
    EXPECT_EQ(paths.size(), size_t(kThreads * kEach));
    // 320 creations in an empty folder reach 320.eml.
    EXPECT_TRUE(paths.count(box + QStringLiteral("/320.eml")));
}

TEST_F(TMailBoxTest, PathsThatNameNoFolderTouchNothing)
{
    // Parent steps, an empty level, a forward slash inside a level, a control character and an
    // empty path all name no folder.
    for (const QString &path : {QStringLiteral(".."), QStringLiteral("sales\\.."), QStringLiteral("sales\\\\x"),
                                QStringLiteral("sales\\a/b"), QStringLiteral("sales\\a\x01"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(TMailBox::FolderOf(root(), path), QString());
        TMailBox box(root());
        box.Load(path);
        TPostMail p = post(QStringLiteral("x"));
        EXPECT_EQ(box.AddPostMail(p), nullptr);
        EXPECT_EQ(box.count(), 0);
    }
    // Nothing was created anywhere in the temporary directory, not even the Mail root.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Parentheses are ordinary characters in a level, and the backslash becomes a directory
    // separator.
    EXPECT_EQ(TMailBox::FolderOf(root(), QStringLiteral("sales\\客户(北京)")), root() + QStringLiteral("/sales/客户(北京)"));
}
