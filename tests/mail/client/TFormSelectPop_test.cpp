/*
 * Tests the window that lists a POP3 account's message headers, lets rows be marked for receiving
 * or deleting, and carries out the marks through the module's transfer manager. The fixture writes
 * a User.ini account that points at a local peer, with the password in its encrypted form. Each
 * test then starts the module and opens the window for the account "acct". Listing and receiving
 * run in the background, so results are polled with waitUntil rather than read right after show().
 */
#include "mail/client/TFormSelectPop.h"

#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/TransferManager.h"
#include "mail/engine/DovecotTestPeer.h"
#include "mail/engine/PasswordCipher.h"
#include "mail/engine/ScriptedPeer.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "support/WaitUntil.h"

class TFormSelectPopTest : public MailClientFixture
{
protected:
    void writeAccount(quint16 port)
    {
        // The port is written per test because each peer listens on a port of its own, and PopPwd
        // holds the text from EncryptText, not the plain password.
        writeFile(programFile("User.ini"), "[acct]\r\nPopHost=127.0.0.1\r\nPopUser=sales\r\nPopPwd="
                                               + mail::EncryptText(u"s3cret").toUtf8()
                                               + "\r\nPopPort=" + QByteArray::number(port) + "\r\n");
    }

    // Collects one column's text over the top-level rows in display order, so that a whole sort
    // order can be compared at once.
    static QStringList column(const QTreeWidget *list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.append(list->topLevelItem(i)->text(c));
        return out;
    }
};

// Three new messages listed and marked "收取删除": one run receives them,
// empties the server and leaves an empty list.
TEST_F(TFormSelectPopTest, ReceivingAndDeletingTheListedMessages)
{
    DovecotTestPeer dovecot;
    for (int n = 1; n <= 3; ++n)
        dovecot.deliver("m" + QString::number(n),
                        "From: a@example.com\nSubject: m" + QByteArray::number(n) + "\n\nbody\n");
    // The peer starts before the account is written, since its port is only known once it listens.
    ASSERT_TRUE(dovecot.start());
    writeAccount(dovecot.port());
    MailModuleState &s = startModule();
    TFormSelectPop window(nullptr, *s.Transfers, {"acct"}, "acct");
    window.show();
    QTreeWidget *list = window.ListViewMailHead;
    // The count shows when the listing's end has reached the window.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.StatusPanel1->text() == "共 3 件"; }, 20000));
    EXPECT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(window.windowTitle(), "选择收取  acct");
    // Each listed row starts in the Receive state before any mark is set.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TFormSelectPop::rowState(list->topLevelItem(i)), TFormSelectPop::Receive);

    // All three rows are selected and marked receive-and-delete, and Execute then starts the
    // transfer.
    list->selectAll();
    window.ReceiveDeleteClick();
    window.ExecuteClick();
    // The window's total and the manager's idle state are awaited together, so the checks that
    // follow run only after the transfer has ended.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.receivedTotal() == 3 && !s.Transfers->isReceiving(); },
                                       20000));
    EXPECT_EQ(s.Boxes->GetBox("acct\\收件箱")->count(), 3);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(window.StatusPanel1->text(), "共 0 件");
    // The server's message count is polled on its own rather than read once.
    EXPECT_TRUE(testsupport::waitUntil([&] { return dovecot.messageCount() == 0; }));
}

TEST_F(TFormSelectPopTest, ExecutingWithNothingMarkedIsRefused)
{
    startModule();
    TFormSelectPop window(nullptr, *MailModuleState::instance()->Transfers, {"acct"}, "acct");
    // The prompt is registered before the click so that the refusal is answered with Ok and
    // counted.
    dialogs.expectMessage(ui::DialogService::Ok, "请先设置收取或删除邮件");
    window.ExecuteClick();
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_FALSE(MailModuleState::instance()->Transfers->isReceiving());
}

// Closing while the headers are listed cancels the listing; the window goes
// once the worker has ended.
TEST_F(TFormSelectPopTest, ClosingWhileListingWaitsForTheCancelledWorker)
{
    // The peer greets and then only reads for three seconds without ever answering, which keeps
    // the header listing in progress.
    ScriptedPeer slow([](ScriptedPeer::Connection &c) {
        c.send("+OK ready\r\n");
        c.readAll(3000);
    });
    writeAccount(slow.port());
    MailModuleState &s = startModule();
    TFormSelectPop window(nullptr, *s.Transfers, {"acct"}, "acct");
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.Transfers->isReceiving(); }));
    // While the listing runs, reject() only starts TimerClose; the window stays visible until the
    // cancelled worker has ended, then hides with the Rejected result.
    window.reject();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.TimerClose->isActive());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window.isVisible(); }));
    EXPECT_FALSE(s.Transfers->isReceiving());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// Rows sort as the mail list does: a new column descending, the same column
// flips, sizes by their bytes, ties by the date.
TEST_F(TFormSelectPopTest, ColumnsSortByTheirValuesThenByDate)
{
    startModule();
    TFormSelectPop window(nullptr, *MailModuleState::instance()->Transfers, {"acct"}, "acct");
    // Worked values: u2 and u3 share a size of 10240 bytes and u1 has 9216; by date u3 is the
    // earliest, then u1, then u2.
    const struct
    {
        const char *uid, *from, *date, *sizeText;
        qint64 size;
    } rows[] = {
        {"u1", "bob", "2026-01-02 00:00:00", "9K", 9 * 1024},
        {"u2", "Alice", "2026-01-03 00:00:00", "10K", 10 * 1024},
        {"u3", "alice", "2026-01-01 00:00:00", "10K", 10 * 1024},
    };
    for (const auto &r : rows) {
        mail::MailHeaderRow row;
        row.uid = r.uid;
        row.from = r.from;
        row.date = r.date;
        row.sizeText = r.sizeText;
        row.size = r.size;
        window.headerRow(row);
    }
    QTreeWidget *list = window.ListViewMailHead;
    struct Click
    {
        int column;
        QStringList uids;
        QString caption;
    };
    // Traced: the date column starts descending, so the first click flips it to u3, u1, u2. Size
    // is a new column and sorts descending, 10240 before 9216, with the u2/u3 tie broken by the
    // later date first, giving u2, u3, u1. A second size click flips to u1, u3, u2. Sender
    // descending without case puts bob first, then the tie Alice/alice by date, u2 before u3.
    const Click clicks[] = {
        {3, {"u3", "u1", "u2"}, "日期 ▲"}, // the date, sorted descending at start, flips
        {4, {"u2", "u3", "u1"}, "大小 ▼"}, // 10K before 9K, equal sizes by date
        {4, {"u1", "u3", "u2"}, "大小 ▲"},
        {1, {"u1", "u2", "u3"}, "发件人 ▼"}, // case-insensitive, ties by date
    };
    for (const Click &c : clicks) {
        window.ColumnClick(c.column);
        EXPECT_EQ(column(list, TFormSelectPop::UidColumn), c.uids) << c.column;
        EXPECT_EQ(list->headerItem()->text(c.column), c.caption);
    }
    // Only the sorted column carries an arrow; after the click on the sender column the size
    // caption is plain again.
    EXPECT_EQ(list->headerItem()->text(4), "大小");
}
