// The main window's handlers of the mail and SMS notices: the contact
// records, attachments and SMS rows they store, and the arrival popups.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/AccountSetUpgrade.h"
#include "app/core/mainwindow/MailSmsNotices.h"
#include "app/core/startup/AppStartup.h"
#include "app/messaging/SmsBoxSql.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/mainwindow/Tfrm_InifoHint.h"
#include "app/support/AppFixture.h"
#include "app/support/OlderTextColumns.h"
#include "mail/engine/DovecotTestPeer.h"
#include "mail/engine/MailBoxApplier.h"
#include "mail/engine/MailNotice.h"
#include "mail/engine/MailNoticeRecord.h"
#include "mail/engine/SmtpTestPeer.h"
#include "mail/engine/TSMTP.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TPOP3.h"
#include "mail/engine/TPostMail.h"
#include "platform/db/Attachment.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sms/SmsSdk.h"
#include "platform/win/Gbk.h"
#include "platform/win/GbkPlus.h"
#include "platform/win/WindowMessages.h"
#include "support/SmppTestGateway.h"
#include "support/WaitUntil.h"

using testsupport::SmppTestGateway;
using testsupport::waitUntil;

namespace {

// Encodes text to the GBK bytes the mail library hands over; used here for subjects, bodies and
// attachment names.
QByteArray gbk(const QString &text)
{
    return win::Gbk::fromUnicode(text);
}

// A notice record as the e-mail library hands it over, with its buffers.
struct TestNotice
{
    // The record's C strings point into these buffers, so a TestNotice must outlive the send that
    // passes its record.
    QByteArray from;
    QByteArray recipients;
    QByteArray subject;
    QByteArray attachments; // each line followed by CR LF
    QByteArray body;
    int bodyKind = 0;
    std::vector<QByteArray> data; // received attachments, in line order

    // items holds a pointer and a size for each buffer in data, pointers points at items, and list
    // points at pointers.
    std::vector<MailNoticeItem> items;
    std::vector<const MailNoticeItem *> pointers;
    // Value-initialised, so any field that fill does not set is null or zero.
    MailNoticeList list{};
    MailNoticeRecord record{};

    // Appends the name line with CR LF and its bytes, so names and data keep the same index; the
    // data defaults to empty.
    void addAttachment(const QString &name, const QByteArray &bytes = {})
    {
        attachments += gbk(name) + "\r\n";
        data.push_back(bytes);
    }

    // The pointers are taken only here, after every attachment has been added; items is filled
    // completely before pointers takes its addresses, because growing a vector can move its
    // elements.
    const MailNoticeRecord *received()
    {
        fill();
        for (const QByteArray &d : data)
            items.push_back({d.constData(), std::intptr_t(d.size())});
        for (const MailNoticeItem &item : items)
            pointers.push_back(&item);
        // A null first field, then the pointer array and its count; only a received record gets
        // attachmentData.
        list = {nullptr, pointers.data(), std::intptr_t(pointers.size())};
        record.attachmentData = &list;
        return &record;
    }
    // A sent record carries no attachment bytes; its attachment lines are file paths, which the
    // sent-mail test writes to disk first.
    const MailNoticeRecord *sent()
    {
        fill();
        return &record;
    }

private:
    // The date is fixed, and fromName and picturePaths are empty strings; the body length is
    // passed on its own rather than found by a terminator.
    void fill()
    {
        record.fromAddress = from.constData();
        record.fromName = "";
        record.recipients = recipients.constData();
        record.subject = subject.constData();
        record.date = "2026-12-13 10:00:00";
        record.attachments = attachments.constData();
        record.body = body.constData();
        record.bodyLength = body.size();
        record.bodyKind = bodyKind;
        record.picturePaths = "";
    }
};

// One BAS_LINKREC row as records() reads it; the defaults are what QList::value returns for a row
// that is missing.
struct LinkRec
{
    int traderId = -1;
    int method = 0;
    QString title;
    QByteArray context;
    int bodyType = -1;
    QString linkMan;
    QString mailOrTel;
    int empId = 0;
    QList<std::pair<QString, QByteArray>> attachments; // by name
};

} // namespace

class MailSmsNoticesTest : public apptest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Trader 501 holds the address and the phone number that the mails and messages below come
        // from, with 王经理 as the contact; the account set is connected only after the row is in.
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, EMAIL, PHONE, CONTACTOR) "
                                      "values (501, 'C501', '华丰五金', 'buyer@huafeng.cn', '13800000001', '王经理')"));
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        // Operator 1 is the value that EMPID and SMS_BOX.OPID are checked against.
        appContext().logInfo().OpId = 1;
    }
    void TearDown() override
    {
        // Drops any gateway connection a test made before the program is torn down.
        Sms_DisConnect();
        AppFixture::TearDown();
    }

    void send(quint32 message, const MailNoticeRecord *record)
    {
        // Passes the record's address as the message parameter to the main window's handle.
        win::sendMessage(mainWindow->messageHandle(), message, reinterpret_cast<quintptr>(record));
    }

    // The contact records of a method in key order, with their attachments.
    QList<LinkRec> records(int method)
    {
        QList<LinkRec> out;
        // Opens its own attachment and transaction, so it reads what the handlers have committed.
        db::Attachment att;
        att.open(db::ConnectionString::parse(accountSetFile()));
        {
            db::Transaction tr(att);
            db::Statement st(tr, QStringLiteral("select LINKRECID, TRADERID, LINKFSID, TITLE, LINKCONTEXT, BODYTYPE, "
                                                "LINKMAN, MAILORTEL, EMPID, LINKKINDID from BAS_LINKREC "
                                                "where LINKFSID=? order by LINKRECID"));
            st.bind(0, method);
            st.execute();
            QList<int> keys;
            while (st.fetch()) {
                // Every row, whatever its method, must have link kind 11.
                EXPECT_EQ(st.value(9).toInt(), 11);
                keys.append(st.value(0).toInt());
                // Columns 1 to 8 fill LinkRec's fields in order; the attachments are read below.
                out.append({st.value(1).toInt(), st.value(2).toInt(), st.value(3).toString(),
                            st.value(4).toByteArray(), st.value(5).toInt(), st.value(6).toString(),
                            st.value(7).toString(), st.value(8).toInt(), {}});
            }
            // The row statement is closed before the attachment statements run in the same
            // transaction.
            st.close();
            // keys and out share indexes, so the attachments of key i go to out[i].
            for (int i = 0; i < keys.size(); ++i) {
                db::Statement fj(tr, QStringLiteral("select FJPATH, FJCONTENT from BAS_FJDTL where LINKRECID=? "
                                                    "order by FJPATH"));
                fj.bind(0, keys[i]);
                fj.execute();
                while (fj.fetch())
                    out[i].attachments.append({fj.value(0).toString(), fj.value(1).toByteArray()});
                fj.close();
            }
            tr.commit();
        }
        att.close();
        return out;
    }

    // The first column of the first row as an int, used for count(*) and for one KIND value.
    int count(const QString &sql) { return queryAccountSet(sql).toInt(); }

    // Receives the mail from dovecot through the engine, the notice going to
    // the main window as the library sends it.
    void receive(const mail::TPostMail &post)
    {
        // Puts the built message into a dovecot test server; the POP3 engine then fetches it, and
        // a MailBoxApplier on the main window's handle delivers the notice as the program would.
        DovecotTestPeer peer;
        peer.deliver(QStringLiteral("1.m1"), post.source());
        ASSERT_TRUE(peer.start());
        // A temporary mail root, removed when the function returns; the cache goes to the
        // fixture's files directory.
        QTemporaryDir root;
        mail::TAllBoxList boxes(root.path());
        mail::Pop3Snapshot s;
        s.account = QStringLiteral("acct");
        s.host = QStringLiteral("127.0.0.1");
        s.port = peer.port();
        s.user = QStringLiteral("sales");
        s.password = QStringLiteral("s3cret");
        s.mailRoot = root.path();
        s.cacheFolder = files.path();
        mail::MailBoxApplier applier(boxes, mainWindow->messageHandle());
        mail::TPOP3 pop(s, applier);
        // Receive must report the one message.
        ASSERT_EQ(pop.Receive(), 1);
    }

    // The mail library's word that the run has ended; true when exactly one
    // box told what could not be filed.
    bool runEndsAndTells()
    {
        // Queues Ok for one box, posts the end-of-run message, and waits until exactly one box
        // text is recorded.
        dialogs.expectMessage(ui::DialogService::Ok);
        win::postMessage(mainWindow->messageHandle(), win::WM_MAILNOTICESDONE);
        return waitUntil([&] { return dialogs.messageTexts().size() == 1; });
    }

    // Holds the attachment files and the engine cache for as long as the test lasts.
    QTemporaryDir files;
};

TEST_F(MailSmsNoticesTest, SentMailFilesOneRecordPerRecipientEachWithEveryFile)
{
    const QString quote = files.filePath(QStringLiteral("报价.pdf"));
    const QString list = files.filePath(QStringLiteral("list.xls"));
    // Two files on disk, a 6-byte PDF stub and 300 'x' bytes, which the attachment lines name by
    // full path.
    for (const auto &[path, bytes] : {std::pair{quote, QByteArray("%PDF-1")}, std::pair{list, QByteArray(300, 'x')}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TestNotice n;
    n.from = "sales@tarvo.cn";
    n.recipients = "buyer@huafeng.cn,,other@example.com"; // an empty CC list
    n.subject = gbk(QStringLiteral("报价单"));
    n.body = gbk(QStringLiteral("<p>请查收</p>"));
    n.bodyKind = 1;
    n.attachments = gbk(quote + QStringLiteral("\r\n") + list + QStringLiteral("\r\n"));

    send(win::WM_MAILSENT, n.sent());

    const QList<LinkRec> sent = records(1);
    // Three list items give two records, since the empty item between the commas files nothing.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].mailOrTel, QStringLiteral("buyer@huafeng.cn"));
    // Only the address in trader 501's EMAIL field gets its trader and contact; the other address
    // gets trader 0 and no contact.
    EXPECT_EQ(sent[0].traderId, 501);
    EXPECT_EQ(sent[0].linkMan, QStringLiteral("王经理"));
    EXPECT_EQ(sent[1].mailOrTel, QStringLiteral("other@example.com"));
    EXPECT_EQ(sent[1].traderId, 0);
    EXPECT_EQ(sent[1].linkMan, QString());
    for (const LinkRec &r : sent) {
        EXPECT_EQ(r.title, QStringLiteral("报价单"));
        EXPECT_EQ(r.context, n.body);
        EXPECT_EQ(r.bodyType, 1);
        EXPECT_EQ(r.empId, 1);
        // Each record gets both files under their bare names, in the FJPATH order that records()
        // reads.
        const QList<std::pair<QString, QByteArray>> expected{{QStringLiteral("list.xls"), QByteArray(300, 'x')},
                                                             {QStringLiteral("报价.pdf"), QByteArray("%PDF-1")}};
        EXPECT_EQ(r.attachments, expected);
    }
    // Nothing is told when everything succeeds.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A sent mail is filed for the addresses it went to and no other: each item
// of the list whole, whatever its quoted name holds, and through the engine
// exactly the envelope the server took, a refused recipient left out.
TEST_F(MailSmsNoticesTest, SentMailIsFiledForExactlyTheAddressesItWentTo)
{
    // The addresses of the sent-mail records, method 1, in key order.
    const auto filed = [this] {
        QStringList out;
        for (const LinkRec &r : records(1))
            out.append(r.mailOrTel);
        return out;
    };
    TestNotice n;
    n.from = "sales@tarvo.cn";
    // Comma-text quotes around a whole item, a quoted display name.
    n.recipients = gbk(QStringLiteral("\"Li, Ming\" <lm@example.com>,\"\"\"Wu; Fang\"\" <wf@example.com>\",,"
                                      "buyer@huafeng.cn,\"王, 五 <w@x.cn>\""));
    n.subject = "s";
    send(win::WM_MAILSENT, n.sent());
    // Four items give four addresses: a comma or semicolon inside quotes does not split an item,
    // and the empty item is skipped.
    EXPECT_EQ(filed(), QStringList({"lm@example.com", "wf@example.com", "buyer@huafeng.cn", "w@x.cn"}));

    // The second half sends a real message through the SMTP engine to a test peer.
    SmtpTestPeer peer;
    ASSERT_TRUE(peer.isRunning());
    mail::TPostMail post;
    post.fromAddress = QStringLiteral("sales@example.com");
    post.to = {QStringLiteral("\"Li, Ming\" <lm2@example.com>"), QStringLiteral("bad@example.com")};
    post.cc = {QStringLiteral("买家 <buyer@huafeng.cn>")};
    post.subject = QStringLiteral("报价");
    post.textBody = QStringLiteral("x");
    ASSERT_TRUE(post.Build());
    mail::SmtpSnapshot smtp;
    smtp.account = QStringLiteral("acct");
    smtp.host = QStringLiteral("127.0.0.1");
    smtp.port = peer.port();
    smtp.user = QStringLiteral("sales@example.com");
    smtp.password = QStringLiteral("s3cret");
    smtp.cacheFolder = files.path();
    QTemporaryDir root;
    mail::TAllBoxList boxes(root.path());
    mail::MailBoxApplier applier(boxes, mainWindow->messageHandle());
    // Send reports one mail, although one recipient was refused.
    EXPECT_EQ(mail::TSMTP(smtp, applier).Send(post), 1);

    QStringList envelope;
    // The peer's last record lists the RCPT addresses it accepted.
    for (const QJsonValue &v : peer.records().last().value(QStringLiteral("rcpt")).toArray())
        envelope.append(v.toString());
    EXPECT_EQ(envelope, QStringList({"lm2@example.com", "buyer@huafeng.cn"}));
    // The records filed after the first four are exactly the accepted envelope, in order.
    EXPECT_EQ(filed().mid(4), envelope);
    // The cc address, written with a display name, still maps to trader 501.
    EXPECT_EQ(records(1).last().traderId, 501);
}

// A trader's e-mail field may hold several addresses, as a recipient list is
// typed: mail to or from any of them is filed under him, an address that is
// only part of another one is not his.
TEST_F(MailSmsNoticesTest, MailIsFiledUnderTheTraderWhoseFieldListsTheAddress)
{
    execAccountSet(u"insert into BAS_COMPANY (TRADERID, CODE, NAME, EMAIL, CONTACTOR) "
                   "values (499, 'C499', '前缀公司', 'xcg@huafeng.cn', '钱')"_qs);
    // Trader 502's field lists three addresses separated by 、 and ；, one of them with a quoted
    // name and capital letters.
    execAccountSet(u"insert into BAS_COMPANY (TRADERID, CODE, NAME, EMAIL, CONTACTOR) "
                   "values (502, 'C502', '华丰分厂', 'cg@huafeng.cn、\"老板\" <Boss@huafeng.cn>；x@y.cn', '赵')"_qs);
    TestNotice sent;
    sent.from = "sales@tarvo.cn";
    // boss@ differs only in case from Boss@ in the field, and huafeng.cn alone is merely a part of
    // addresses.
    sent.recipients = "boss@huafeng.cn,cg@huafeng.cn,huafeng.cn";
    sent.subject = "s";
    send(win::WM_MAILSENT, sent.sent());
    TestNotice received;
    received.from = "x@y.cn";
    received.recipients = "sales@tarvo.cn";
    received.subject = "r";
    send(win::WM_MAILRECEIVED, received.received());

    QList<std::pair<QString, int>> filed;
    // Sent records (method 1) come first, then received ones (method 11).
    for (int method : {1, 11})
        for (const LinkRec &r : records(method))
            filed.append({r.mailOrTel, r.traderId});
    // The case-insensitive match files boss@ under 502, cg@ goes to 502 rather than 499, and
    // huafeng.cn goes to nobody.
    const QList<std::pair<QString, int>> expected{
        {"boss@huafeng.cn", 502}, {"cg@huafeng.cn", 502}, {"huafeng.cn", 0}, {"x@y.cn", 502}};
    EXPECT_EQ(filed, expected);
    // The received record takes trader 502's contact 赵.
    EXPECT_EQ(records(11).value(0).linkMan, u"赵"_qs);
}

TEST_F(MailSmsNoticesTest, SentMailWithAMissingFileStopsAfterTheFirstRecordAndSaysWhyAfterTheRun)
{
    TestNotice n;
    n.from = "sales@tarvo.cn";
    n.recipients = "a@example.com,b@example.com";
    n.subject = "s";
    // A single path that does not exist.
    n.attachments = gbk(files.filePath(QStringLiteral("gone.pdf")) + QStringLiteral("\r\n"));

    send(win::WM_MAILSENT, n.sent());

    ASSERT_EQ(records(1).size(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty()); // nothing is told inside the run
    ASSERT_TRUE(runEndsAndTells());
    // The box shown at the end names the missing file.
    EXPECT_TRUE(dialogs.messageTexts()[0].contains(QStringLiteral("gone.pdf")));
}

TEST_F(MailSmsNoticesTest, ReceivedMailKeepsEveryAttachmentUnderANameOfItsOwnWithItsOwnBytes)
{
    TestNotice n;
    // The sender has spaces around it, and the record's address is trimmed.
    n.from = "  buyer@huafeng.cn ";
    n.recipients = "sales@tarvo.cn,boss@tarvo.cn";
    n.subject = gbk(QStringLiteral("订货"));
    n.body = "see attached";
    QByteArray bin(1000, '\0');
    // i*7 truncated to a char covers every byte value from 0 to 255, since 7 and 256 share no
    // factor.
    for (int i = 0; i < bin.size(); ++i)
        bin[i] = char(i * 7);
    n.addAttachment(QStringLiteral("a.txt"), "abc");
    n.addAttachment(QStringLiteral("b.bin"), bin);
    // The '?' in this name is not kept; the check below only requires 1 to 4 digits followed by
    // .pdf.
    n.addAttachment(QStringLiteral("a?.pdf"), "q");
    // Two attachments are named a.pdf: the first keeps the name and the second becomes "a
    // (2).pdf".
    n.addAttachment(QStringLiteral("a.pdf"), "first");
    n.addAttachment(QStringLiteral("a.pdf"), "second");
    n.addAttachment(QStringLiteral("..\\..\\合同.doc"), "doc");

    send(win::WM_MAILRECEIVED, n.received());

    const QList<LinkRec> got = records(11);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].traderId, 501);
    EXPECT_EQ(got[0].linkMan, QStringLiteral("王经理"));
    EXPECT_EQ(got[0].mailOrTel, QStringLiteral("buyer@huafeng.cn"));
    EXPECT_EQ(got[0].title, QStringLiteral("订货"));
    EXPECT_EQ(got[0].context, QByteArray("see attached"));
    EXPECT_EQ(got[0].bodyType, 0);
    QHash<QString, QByteArray> byName;
    for (const auto &[name, bytes] : got[0].attachments)
        byName.insert(name, bytes);
    // Six distinct names for six attachments, so no two were merged into one.
    ASSERT_EQ(byName.size(), 6) << QStringList(byName.keys()).join(u'|').toStdString();
    EXPECT_EQ(byName.value(QStringLiteral("a.txt")), QByteArray("abc"));
    EXPECT_EQ(byName.value(QStringLiteral("b.bin")), bin);
    EXPECT_EQ(byName.value(QStringLiteral("a.pdf")), QByteArray("first"));
    EXPECT_EQ(byName.value(QStringLiteral("a (2).pdf")), QByteArray("second"));
    EXPECT_EQ(byName.value(QStringLiteral("合同.doc")), QByteArray("doc"));
    const QRegularExpression numbered(QStringLiteral("^\\d{1,4}\\.pdf$"));
    // Finds the entry whose bytes are "q", the renamed a?.pdf, so that its name can be checked by
    // pattern.
    const auto renamed = std::find_if(byName.cbegin(), byName.cend(), [&](const QByteArray &b) { return b == "q"; });
    ASSERT_NE(renamed, byName.cend());
    EXPECT_TRUE(numbered.match(renamed.key()).hasMatch()) << renamed.key().toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MailSmsNoticesTest, LongSenderAndSubjectAreStoredCutToTheirColumns)
{
    const QString sender = QString(58, QLatin1Char('a')) + QStringLiteral("@example.com"); // 70 characters
    const QString subject = QString(600, QChar(u'货'));
    TestNotice n;
    n.from = gbk(sender);
    n.recipients = "sales@tarvo.cn";
    n.subject = gbk(subject);

    send(win::WM_MAILRECEIVED, n.received());

    const QList<LinkRec> got = records(11);
    ASSERT_EQ(got.size(), 1);
    // The address is cut to 64 characters and the subject to 512, counted in characters.
    EXPECT_EQ(got[0].mailOrTel, sender.left(64));
    EXPECT_EQ(got[0].title, subject.left(512));
    // The cut address matches no trader.
    EXPECT_EQ(got[0].traderId, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Notices that find no account set open store nothing; the run's end tells
// of them once, in one box.
TEST_F(MailSmsNoticesTest, ReceivedMailWithoutRecipientsAndNoticesWithoutAnAccountSetStoreNothing)
{
    // A received mail with no recipients but with an attachment, sent while the account set is
    // still open.
    TestNotice none;
    none.from = "buyer@huafeng.cn";
    none.addAttachment(QStringLiteral("a.txt"), "abc");
    send(win::WM_MAILRECEIVED, none.received());

    // Notices from here on find no account set open.
    dataModule->closeAccountSet();
    TestNotice closed;
    closed.from = "buyer@huafeng.cn";
    closed.recipients = "sales@tarvo.cn";
    closed.subject = gbk(QStringLiteral("关门后"));
    send(win::WM_MAILRECEIVED, closed.received());
    send(win::WM_MAILSENT, closed.sent());

    // Neither table gains a row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from BAS_LINKREC")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BAS_FJDTL")), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_TRUE(runEndsAndTells());
    // One box lists both notices made after closing, received first and then sent, each with its
    // subject; the mail without recipients is not listed.
    EXPECT_EQ(dialogs.messageTexts()[0], QStringLiteral("以下邮件没有存入联系记录：\n收到的邮件“关门后”：没有打开的账套\n"
                                                        "发出的邮件“关门后”：没有打开的账套"));
    // Told once: a further end of a run has nothing to tell.
    win::postMessage(mainWindow->messageHandle(), win::WM_MAILNOTICESDONE);
    // Handles the posted message; a second box would raise the count to 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

TEST_F(MailSmsNoticesTest, MailReceivedFromDovecotThroughTheEngineLeavesItsRecord)
{
    const QString path = files.filePath(QStringLiteral("price.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12.50");
    }
    mail::TPostMail post;
    post.fromAddress = QStringLiteral("buyer@huafeng.cn");
    post.to = QStringList{QStringLiteral("sales@tarvo.cn")};
    post.subject = QStringLiteral("价格");
    post.textBody = QStringLiteral("见附件");
    post.attachments = QStringList{path};
    ASSERT_TRUE(post.Build());

    receive(post);

    const QList<LinkRec> got = records(11);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].traderId, 501);
    EXPECT_EQ(got[0].title, QStringLiteral("价格"));
    // The body is decoded from GBK and trimmed before it is compared.
    EXPECT_EQ(win::Gbk::toUnicode(got[0].context).trimmed(), QStringLiteral("见附件"));
    const QList<std::pair<QString, QByteArray>> expected{{QStringLiteral("price.txt"), QByteArray("12.50")}};
    // The attachment is stored under its bare name with its 5 bytes.
    EXPECT_EQ(got[0].attachments, expected);
}

// ---- Texts GBK lacks

namespace {

// Mixes scripts with characters such as the emoji that GBK lacks.
const QString kUnicodeSubject = QStringLiteral("Emoji 😀 日本語 테스트 ✔");
const QString kUnicodeFile = QStringLiteral("견적서 ✔.bin");
// Eight bytes that begin with the bytes 0 and 1; the explicit size keeps the leading zero byte.
const QByteArray kUnicodeFileBytes("\x00\x01" "binary", 8);

} // namespace

class UnicodeMailTest : public MailSmsNoticesTest
{
protected:
    // A mail from the trader's address under a name and with a subject and
    // an attachment name GBK lacks.
    mail::TPostMail unicodeMail()
    {
        // Writes the attachment under a file name that GBK lacks, in the fixture's directory.
        const QString path = files.filePath(kUnicodeFile);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kUnicodeFileBytes);
        f.close();
        mail::TPostMail post;
        post.fromAddress = QStringLiteral("buyer@huafeng.cn");
        post.senderName = QStringLiteral("김철수 ✔");
        post.to = QStringList{QStringLiteral("sales@tarvo.cn")};
        post.subject = kUnicodeSubject;
        post.textBody = QStringLiteral("본문 😀");
        post.attachments = QStringList{path};
        EXPECT_TRUE(post.Build());
        return post;
    }

    // Checks a method's single record: trader 501, the whole subject, the body and the attachment
    // under its full name with its 8 bytes.
    void expectWhole(int method)
    {
        const QList<LinkRec> got = records(method);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].traderId, 501);
        EXPECT_EQ(got[0].title, kUnicodeSubject);
        // Decoding with GbkPlus gives back the emoji and the Hangul text.
        EXPECT_EQ(win::GbkPlus::toUnicode(got[0].context).trimmed(), QStringLiteral("본문 😀"));
        const QList<std::pair<QString, QByteArray>> expected{{kUnicodeFile, kUnicodeFileBytes}};
        EXPECT_EQ(got[0].attachments, expected);
    }
};

// Received and sent, the subject, the sender's name and the attachment's
// name are filed whole, and nothing is told.
TEST_F(UnicodeMailTest, MailOutsideGbkIsFiledWholeReceivedAndSent)
{
    const mail::TPostMail post = unicodeMail();
    // Received through dovecot and the POP3 engine.
    receive(post);
    expectWhole(11);

    mail::TPostMail sent = unicodeMail();
    // A second copy is addressed to the trader, and Build runs again after the change.
    sent.to = QStringList{QStringLiteral("buyer@huafeng.cn")};
    ASSERT_TRUE(sent.Build());
    QTemporaryDir root;
    mail::TAllBoxList boxes(root.path());
    // The sent notice goes straight to the applier's hostNotice, with no SMTP server involved.
    mail::MailBoxApplier(boxes, mainWindow->messageHandle()).hostNotice(mail::MailNotice::Sent(sent, files.path()));
    expectWhole(1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// An account set made before the change holds these texts in GBK columns;
// opened, it is brought up to UTF8 with what it held, its keys intact, and
// the same mail is then filed whole.
TEST_F(UnicodeMailTest, AnAccountSetMadeBeforeIsUpgradedOnOpeningAndThenFilesTheMailWhole)
{
    const auto &columns = apptest::kOlderTextColumns;
    // Closed first so that its columns can be changed.
    dataModule->closeAccountSet();
    apptest::makeTextColumnsGbk([this](const QString &sql) { execAccountSet(sql); },
                                [this](const QString &sql) { return queryAccountSet(sql); });
    // Record 9001 and its attachment row show what the upgrade keeps.
    execAccountSet(QStringLiteral("insert into BAS_LINKREC (LINKRECID, TRADERID, LINKFSID, LINKKINDID, TITLE) "
                                  "values (9001, 501, 11, 11, '旧的联系记录')"));
    execAccountSet(QStringLiteral("insert into BAS_FJDTL (LINKRECID, FJPATH, FJCONTENT) values (9001, '旧附件.txt', 'a')"));
    db::Attachment before;
    before.open(db::ConnectionString::parse(accountSetFile()));
    // Before opening, none of the listed columns is UTF8.
    for (const auto &c : columns)
        ASSERT_FALSE(AccountSetUpgrade::IsUtf8Column(before, QString::fromLatin1(c.table), QString::fromLatin1(c.column)));
    before.close();

    // Opening the account set runs the upgrade.
    dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));

    for (const auto &c : columns)
        EXPECT_TRUE(AccountSetUpgrade::IsUtf8Column(dataModule->dbDemo(), QString::fromLatin1(c.table),
                                                    QString::fromLatin1(c.column)))
            << c.table << '.' << c.column;
    EXPECT_EQ(queryAccountSet(QStringLiteral("select TITLE from BAS_LINKREC where LINKRECID=9001")).toString(),
              QStringLiteral("旧的联系记录"));
    // FJPATH keeps field position 1 in BAS_FJDTL.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select RDB$FIELD_POSITION from RDB$RELATION_FIELDS where "
                                             "RDB$RELATION_NAME='BAS_FJDTL' and RDB$FIELD_NAME='FJPATH'"))
                  .toInt(),
              1);
    // A second row with the same LINKRECID and FJPATH is refused, so the key on them survived.
    EXPECT_THROW(execAccountSet(QStringLiteral("insert into BAS_FJDTL (LINKRECID, FJPATH) values (9001, '旧附件.txt')")),
                 db::DbError);
    // A null FJPATH is refused as well.
    EXPECT_THROW(execAccountSet(QStringLiteral("insert into BAS_FJDTL (LINKRECID, FJPATH) values (9001, null)")),
                 db::DbError);
    // The old record is removed, so that expectWhole finds only the new mail.
    execAccountSet(QStringLiteral("delete from BAS_LINKREC where LINKRECID=9001"));

    receive(unicodeMail());
    expectWhole(11);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Opened again, it is left as it is.
    dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
    // After the second opening there is still the one record, filed whole.
    expectWhole(11);
}

// ---- SMS

namespace {

// Closes every arrival popup as it comes, by "关闭" or by a click on its
// number, noting its lines and whether another popup was open beside it.
class PopupCloser : public QObject
{
public:
    // Polls every 10 ms; the timer fires only while the event loop runs, as it does inside
    // waitUntil.
    explicit PopupCloser(bool clickNumber = false) : m_clickNumber(clickNumber)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }

    // The phone and contact label texts of each popup handled, joined by '|'.
    QStringList lines;
    // The most popups seen visible at any single poll.
    int openAtOnce = 0;
    // Stays true only if the tray was blinking at every popup handled.
    bool blinkingWhileShown = true;
    // How many inbox viewers were rejected.
    int viewers = 0;

private:
    void poll()
    {
        QList<Tfrm_InifoHint *> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *hint = qobject_cast<Tfrm_InifoHint *>(w); hint && hint->isVisible())
                open.append(hint);
        openAtOnce = qMax(openAtOnce, int(open.size()));
        QWidget *modal = QApplication::activeModalWidget();
        // A viewer opened by a click on the number is counted and rejected, and nothing more is
        // done in that poll.
        if (modal && modal->objectName() == QLatin1String("frm_viewInbox")) {
            ++viewers;
            qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        auto *hint = qobject_cast<Tfrm_InifoHint *>(modal);
        // Only a modal popup is handled; m_done keeps a popup that stays up across polls from
        // being noted twice.
        if (!hint || m_done.contains(hint))
            return;
        m_done.insert(hint);
        lines.append(hint->lblPhone->text() + u'|' + hint->lblContact->text());
        blinkingWhileShown = blinkingWhileShown && Tfrm_XD0001::current()->isTrayBlinking();
        if (m_clickNumber) {
            // A left-button release at (2, 2) on the phone label serves as the click.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(hint->lblPhone, &release);
        } else {
            hint->btnClose->click();
        }
    }

    QTimer m_timer;
    // The popups already handled; the pointers are only compared.
    QSet<QObject *> m_done;
    bool m_clickNumber;
};

} // namespace

class SmsArrivalTest : public MailSmsNoticesTest
{
protected:
    void connectGateway(SmppTestGateway &gateway)
    {
        ASSERT_TRUE(gateway.isListening());
        Sms_Proxy(0, "", 0, nullptr, nullptr);
        // Registers the main window's handle for notices; 0 means the connection was made.
        ASSERT_EQ(Sms_Connect(gateway.server().constData(), 10000, "Admin", "secret", 30,
                              mainWindow->messageHandle()),
                  0);
    }
    bool settled(int messages)
    {
        // True when SMS_BOX holds the given count and no fetch is still running, so no row is
        // still on its way.
        return count(QStringLiteral("select count(*) from SMS_BOX")) == messages
               && !mainWindow->notices()->isFetchingSms();
    }
};

TEST_F(SmsArrivalTest, WaitingMessagesAreStoredAndAnnouncedOneAfterAnother)
{
    SmppTestGateway gateway;
    connectGateway(gateway);
    PopupCloser closer;
    const QString quoted = QStringLiteral("明天送货 'A' \"B\"");
    // Two messages come from trader 501's phone, to 10657 and to 10658, and one from an unknown
    // number with quotes in its text.
    gateway.deliver(QStringLiteral("13800000001"), QStringLiteral("10657"), QStringLiteral("你好"));
    gateway.deliver(QStringLiteral("13900000002"), QStringLiteral("10657"), quoted);
    gateway.deliver(QStringLiteral("13800000001"), QStringLiteral("10658"), QStringLiteral("第三条"));

    // Allows up to 15 s for three popups and three rows.
    ASSERT_TRUE(waitUntil([&] { return closer.lines.size() == 3 && settled(3); }, 15000)) << closer.lines.size();

    // The popups come one after another, never two open at once.
    EXPECT_EQ(closer.openAtOnce, 1);
    EXPECT_TRUE(closer.blinkingWhileShown);
    // The unknown number has an empty contact, so its line has a leading space.
    EXPECT_EQ(closer.lines, (QStringList{QStringLiteral("13800000001|王经理 发来短信，请查看"),
                                         QStringLiteral("13900000002| 发来短信，请查看"),
                                         QStringLiteral("13800000001|王经理 发来短信，请查看")}));
    // The blinking stops once every popup is closed.
    EXPECT_FALSE(mainWindow->isTrayBlinking());
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOX where KIND=7 and OPID=1")), 3);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select b.NAME from SMS_BOX a join SMS_BOXDETAIL b on a.ID=b.ID "
                                             "where b.MOVENO='13800000001' and a.SENDNO='10658'"))
                  .toString(),
              QStringLiteral("王经理"));
    // The quotes in the text are stored unchanged.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select a.MESSAGETEXT from SMS_BOX a join SMS_BOXDETAIL b on a.ID=b.ID "
                                             "where b.MOVENO='13900000002'"))
                  .toString(),
              quoted);
    // Each message also makes a contact record of method 31.
    const QList<LinkRec> got = records(31);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].traderId, 501);
    EXPECT_EQ(got[0].linkMan, QStringLiteral("王经理"));
    EXPECT_EQ(got[1].traderId, 0);
    EXPECT_EQ(got[1].linkMan, QString());
    EXPECT_EQ(got[1].mailOrTel, QStringLiteral("13900000002"));
    EXPECT_EQ(got[1].title, quoted);
    // The record's context holds the GBK bytes of the text.
    EXPECT_EQ(got[1].context, gbk(quoted));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// An SMS that comes while no account set is open is kept on disk, not in
// the gateway's memory, and stored once an account set opens.
TEST_F(SmsArrivalTest, AMessageArrivingWithNoAccountSetOpenIsStoredOnceOneOpens)
{
    // Starts with no spool file left over from before.
    QFile::remove(MailSmsNotices::SpoolPath());
    SmppTestGateway gateway;
    connectGateway(gateway);
    dataModule->closeAccountSet();
    gateway.deliver(QStringLiteral("13800000001"), QStringLiteral("10657"), QStringLiteral("关门后的短信"));
    // Waits for the spool file that the arrival writes while no account set is open.
    ASSERT_TRUE(waitUntil([] { return QFile::exists(MailSmsNotices::SpoolPath()); }));
    Sms_DisConnect(); // whatever the gateway held is gone; the file is not

    PopupCloser closer;
    // Opening the account set stores the spooled message and shows one popup.
    dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
    ASSERT_TRUE(waitUntil([&] { return closer.lines.size() == 1 && settled(1); }, 15000));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select a.MESSAGETEXT from SMS_BOX a join SMS_BOXDETAIL b on a.ID=b.ID "
                                             "where b.MOVENO='13800000001' and a.KIND=7"))
                  .toString(),
              QStringLiteral("关门后的短信"));
    // The spool file is removed once its message is stored.
    EXPECT_FALSE(QFile::exists(MailSmsNotices::SpoolPath()));
}

// Kept while the program waits at the account-set choice and the login, an
// SMS is stored under the operator who logs in, once the login has closed,
// and is listed among his unread messages; the spool is the owner's alone.
TEST_F(SmsArrivalTest, AMessageKeptBeforeTheLoginIsStoredUnderTheOperatorWhoLogsIn)
{
    QFile::remove(MailSmsNotices::SpoolPath());
    SmppTestGateway gateway;
    connectGateway(gateway);
    dataModule->closeAccountSet();
    // No operator is logged in.
    appContext().resetLogInfo();
    gateway.deliver(QStringLiteral("13800000001"), QStringLiteral("10657"), QStringLiteral("登录前的短信 😀"));
    ASSERT_TRUE(waitUntil([] { return QFile::exists(MailSmsNotices::SpoolPath()); }));
    Sms_DisConnect();
    // The User bits depend on who runs the test and are masked out; of the rest, only owner read
    // and write may be set on the file.
    EXPECT_EQ(QFile::permissions(MailSmsNotices::SpoolPath()) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    // The spool's folder likewise allows only owner read, write and execute.
    EXPECT_EQ(QFileInfo(QFileInfo(MailSmsNotices::SpoolPath()).path()).permissions()
                  & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    PopupCloser closer;
    int storedAtLogin = -1;
    int popupsAtLogin = -1;
    // At the chooser an account set is picked; at the login the stored rows and the popups are
    // counted before logging in as 系统管理员 with an empty password.
    driver->on(QStringLiteral("frm_ZDManager"), chooseAccountSet())
        .on(QStringLiteral("frm_Base0011"), [&](QDialog *login) {
            storedAtLogin = count(QStringLiteral("select count(*) from SMS_BOX"));
            popupsAtLogin = int(closer.lines.size());
            logIn(QStringLiteral("系统管理员"), QString())(login);
        });
    // Runs the startup, which shows both dialogs.
    ASSERT_TRUE(AppStartup::DataModuleCreate(QString()));
    ASSERT_TRUE(waitUntil([&] { return closer.lines.size() == 1 && settled(1); }, 15000));

    // Nothing was stored and no popup was shown while the login was open.
    EXPECT_EQ(storedAtLogin, 0);
    EXPECT_EQ(popupsAtLogin, 0);
    EXPECT_EQ(closer.lines, QStringList{QStringLiteral("13800000001|王经理 发来短信，请查看")});
    // The message is among the unread ones that kSmsBoxSelect lists for kind 7 and operator 1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from (") + kSmsBoxSelect + QStringLiteral("(kind=7) and opid=1)")),
              1);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select MESSAGETEXT from SMS_BOX")).toString(),
              QStringLiteral("登录前的短信 😀"));
    // The contact record's context is GbkPlus bytes, which keep the emoji.
    EXPECT_EQ(records(31).value(0).context, win::GbkPlus::fromUnicode(QStringLiteral("登录前的短信 😀")));
    EXPECT_FALSE(QFile::exists(MailSmsNotices::SpoolPath()));
}

TEST_F(SmsArrivalTest, AClickOnThePopupShowsTheMessageMarksItReadAndStopsTheBlinking)
{
    SmppTestGateway gateway;
    connectGateway(gateway);
    // Clicks the number instead of "关闭".
    PopupCloser clicker(true);
    gateway.deliver(QStringLiteral("13800000001"), QStringLiteral("10657"), QStringLiteral("请回电"));

    // Waits for the inbox viewer that the click opens.
    ASSERT_TRUE(waitUntil([&] { return clicker.viewers == 1 && settled(1); }, 15000));

    // After the click the row's KIND is 6, where new arrivals are stored as 7.
    EXPECT_EQ(count(QStringLiteral("select KIND from SMS_BOX")), 6);
    EXPECT_FALSE(mainWindow->isTrayBlinking());
}
