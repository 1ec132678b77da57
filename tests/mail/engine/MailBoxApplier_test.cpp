/*
 * Tests MailBoxApplier, which passes mail notices to a host window and files stored messages into
 * their boxes. The first test checks that the host reads the notice record while its handler runs
 * and that a zero window handle drops the notice. The second checks that a message file written
 * before its box loads is counted once and leaves the box index clean.
 */
#include "mail/engine/MailBoxApplier.h"

#include "mail/engine/MailNotice.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"
#include "platform/win/Gbk.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowRegistration.h"

#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mail;

namespace {

// A host window that copies what its handler reads from the record.
class HostWindow : public QObject, public win::MessageTarget
{
public:
    // The record arrives as a pointer in wParam, so the subject is read and converted from GBK
    // here, while the handler runs; the message number is kept alongside it.
    qintptr windowMessage(quint32 msg, quintptr wParam, qintptr) override
    {
        const auto *record = reinterpret_cast<const MailNoticeRecord *>(wParam);
        seen.append(QString::number(msg) + u' ' + win::Gbk::toUnicode(record->subject));
        return 0;
    }
    QStringList seen;
    win::WindowRegistration handle{this, this};
};

// Builds and sends a message with a Chinese subject, so the host can be checked for the subject it
// reads back.
std::shared_ptr<const MailNotice> sentNotice()
{
    TPostMail p;
    p.fromAddress = QStringLiteral("sales@example.com");
    p.to = QStringList{QStringLiteral("x@example.com")};
    p.subject = QStringLiteral("报价");
    p.textBody = QStringLiteral("b");
    EXPECT_TRUE(p.Build());
    return MailNotice::Sent(p, QString());
}

TEST(MailBoxApplierTest, HostReadsTheRecordDuringItsHandlerAndNoHostDropsIt)
{
    QTemporaryDir root;
    TAllBoxList boxes(root.path());
    HostWindow host;
    MailBoxApplier toHost(boxes, host.handle.handle());
    toHost.hostNotice(sentNotice());
    // One notice reached the host, with the expected message number and subject.
    EXPECT_EQ(host.seen, QStringList{QStringLiteral("1025 报价")});

    // With a zero handle the notice goes nowhere, and the host sees nothing more.
    MailBoxApplier nowhere(boxes, 0);
    nowhere.hostNotice(sentNotice());
    EXPECT_EQ(host.seen.size(), 1);
}

TEST(MailBoxApplierTest, StoredMessageJoinsItsBoxOnceEvenWhenTheBoxLoadsAfterTheFileWasWritten)
{
    QTemporaryDir root;
    TAllBoxList boxes(root.path());
    const QString folder = TMailBox::FolderOf(root.path(), QStringLiteral("acct\\收件箱"));
    TMailMessage written;
    // The file is saved into the box folder before the box is ever loaded. Loading can then find
    // it on disk as well as through the stored notice, and it must still be counted once.
    written.setSaved(false);
    written.setSource("From: a@example.com\r\nSubject: hi\r\n\r\nx\r\n");
    ASSERT_TRUE(written.SaveToBox(folder));
    MailBoxApplier applier(boxes, 0);

    applier.messageStored(StoredMessage{QStringLiteral("acct\\收件箱"), written.file(), QStringLiteral("u1"), 40, false});
    // After saveIndex the box must no longer be dirty.
    applier.saveIndex(QStringLiteral("acct\\收件箱"));

    TMailBox *box = boxes.GetBox(QStringLiteral("acct\\收件箱"));
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->MessageAt(0)->uid(), QStringLiteral("u1"));
    EXPECT_EQ(box->MessageAt(0)->subject(), QStringLiteral("hi"));
    EXPECT_FALSE(box->isDirty());
}

} // namespace
