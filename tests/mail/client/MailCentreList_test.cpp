/*
 * Drives the mail centre window end to end against a fixture program folder: each test writes
 * "User.ini", and sometimes "Sys.ini", plus message files, starts the module, builds a TFormMain
 * through centre(), then acts on it and checks the status line, the tree captions and the list
 * rows. Some tests run local POP3 (DovecotTestPeer) or SMTP (SmtpTestPeer) peers and poll with
 * waitUntil until the background transfer finishes. Dialogs are scripted in advance through the
 * fixture's dialogs object. Compose requests are caught by swapping the ComposeHook opener, and
 * each test restores the previous opener before it checks the result.
 */
#include "mail/client/MailCentreList.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "TestMessages.h"
#include "mail/client/ComposeHook.h"
#include "mail/client/MailListModel.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/TFormAddr.h"
#include "mail/client/TFormMain.h"
#include "mail/client/TransferManager.h"
#include "mail/engine/DovecotTestPeer.h"
#include "mail/engine/SmtpTestPeer.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"
#include "support/ModalDriver.h"
#include "support/WaitUntil.h"

namespace {

class MailCentreListTest : public MailClientFixture
{
protected:
    // Path of the accounts file inside the test's program folder.
    [[nodiscard]] QString ini() const { return programFile("User.ini"); }
    // Box folders live under "Mail/", and a box path such as "alpha/收件箱" maps to one folder there.
    [[nodiscard]] QString folder(const QString &relative) const { return programFile("Mail/" + relative); }

    // Message n of a box folder, padded to size bytes when size is given.
    void writeMessage(const QString &boxFolder, int n, qint64 size = 0, const QByteArray &extraHeader = {})
    {
        // The minute in the Date header is n % 10, so message 1 is dated 09:01 and message 2 is
        // dated 09:02. A higher n is therefore newer and sorts first in the date-descending list,
        // which is why the expected order is "s2", "s1".
        QByteArray bytes = "From: Zhang <zhang@example.com>\r\nReply-To: zhang@example.com\r\nSubject: s"
                           + QByteArray::number(n) + "\r\nDate: Mon, 14 Dec 2026 09:0" + QByteArray::number(n % 10)
                           + ":00 +0800\r\n" + extraHeader + "\r\nbody\r\n";
        // The message is padded with 'x' to exactly size bytes. A size of 0, or one smaller than
        // the headers, leaves it unpadded; for example, 524288 plus 1048576 bytes gives the 1.5M
        // shown in the status line.
        if (size > bytes.size())
            bytes += QByteArray(size - bytes.size(), 'x');
        writeFile(folder(boxFolder + "/" + QString::number(n) + ".eml"), bytes);
    }

    // The window is heap-allocated, registered as the module's MailCentre, and built before a box
    // is chosen. A caller that needs a fresh centre deletes the old one through the returned
    // reference, as TemplateMenusAndTheExportName does.
    TFormMain &centre(const QString &box = {})
    {
        MailModuleState &s = *MailModuleState::instance();
        auto *window = new TFormMain(s);
        s.MailCentre = window;
        window->FormShowBuild();
        if (!box.isEmpty())
            select(*window, box);
        return *window;
    }

    // Selects the box's node in the tree. The assertions confirm that the selection made that box
    // current, which the list contents depend on.
    static void select(TFormMain &main, const QString &path)
    {
        main.TreeViewUser->setCurrentItem(
            TFormMain::FindBoxNode(main.FindAccountNode(path), path));
        ASSERT_TRUE(main.CurrentBox);
        ASSERT_EQ(main.CurrentBox->path(), path);
    }

    // Subjects in the model's row order, which is the sorted order the list shows.
    static QStringList subjects(const TFormMain &main)
    {
        QStringList out;
        for (int r = 0; r < main.Mails->Model->rowCount(); ++r)
            out.append(main.Mails->Model->cellText(r, MailListModel::SubjectColumn));
        return out;
    }

    // The node's text carries the unread count in parentheses, for example "收件箱(2)", which is what
    // the count checks compare.
    static QString caption(const TFormMain &main, const QString &path)
    {
        return TFormMain::FindBoxNode(main.FindAccountNode(path), path)->text(0);
    }

    // Rows are selected whole and the current index moves to the first listed row with NoUpdate,
    // so the selection just made is kept. At least one row must be given, since the first is
    // dereferenced.
    void selectRows(TFormMain &main, std::initializer_list<int> rows)
    {
        QItemSelectionModel *selection = main.ListViewMail->selectionModel();
        selection->clear();
        for (int r : rows)
            selection->select(main.Mails->Model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(main.Mails->Model->index(*rows.begin(), 0), QItemSelectionModel::NoUpdate);
    }
};

// The status line counts the box's mail and size, the inbox its unread
// mail; the list comes sorted by date, newest first, the first row shown.
TEST_F(MailCentreListTest, FillingTheListOfABox)
{
    // Two inbox messages of 0.5M and 1M, plus a 500-byte message in another box, so the status
    // line and size column can be checked in both.
    writeFile(ini(), "[alpha]\r\nEmailAddress=me@example.com\r\n");
    writeMessage("alpha/收件箱", 1, 524288);
    writeMessage("alpha/收件箱", 2, 1048576);
    writeMessage("alpha/客户", 3, 500);
    startModule();
    TFormMain &main = centre("alpha\\收件箱");
    EXPECT_EQ(main.StatusPanel1->text(), "alpha\\收件箱 中共有 2 封信 1.5M，其中 2 封未读");
    // Column 3 is the date column; the arrow shows the descending sort applied on fill.
    EXPECT_EQ(main.ListViewMail->model()->headerData(3, Qt::Horizontal).toString(), "日期 ▼");
    EXPECT_EQ(subjects(main), QStringList({"s2", "s1"}));
    EXPECT_EQ(main.EditSubject->text(), "主题：s2");
    EXPECT_EQ(main.EditFromAddress->text(), "发件人：zhang@example.com   收件人：");

    select(main, "alpha\\客户");
    // The customer box is not the inbox, so its status line has no unread clause; 500 bytes rounds
    // to "0M" here but shows as "0.5K" in the size column.
    EXPECT_EQ(main.StatusPanel1->text(), "alpha\\客户 中共有 1 封信 0M");
    EXPECT_EQ(main.Mails->Model->cellText(0, MailListModel::SizeColumn), "0.5K");
}

// Shown for less than seven seconds a message stays unread; at seven it is
// read and the inbox's count drops.
TEST_F(MailCentreListTest, ASelectedMessageIsReadAfterSevenSeconds)
{
    writeFile(ini(), "[alpha]\r\n");
    writeMessage("alpha/收件箱", 1);
    writeMessage("alpha/收件箱", 2);
    startModule();
    TFormMain &main = centre("alpha\\收件箱");
    EXPECT_EQ(caption(main, "alpha\\收件箱"), "收件箱(2)");
    // The handler is called directly below instead of waiting out the 7000 ms interval.
    QTimer *timer = main.Mails->TimerRead;
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 7000);
    mail::TMailMessage *shown = main.Mails->selectedMessage();
    EXPECT_FALSE(shown->GetRead());

    // Another row before the time is up: the first stays unread.
    main.Mails->selectRow(1);
    // The timer marks only the row selected when it fires, so message s2 becomes read and the
    // caption's count drops from 2 to 1.
    main.Mails->TimerReadTimer();
    EXPECT_FALSE(shown->GetRead());
    EXPECT_TRUE(main.Mails->selectedMessage()->GetRead());
    EXPECT_EQ(caption(main, "alpha\\收件箱"), "收件箱(1)");
}

// A mouse click shows the clicked message, and only a shown message is
// marked read: the one shown before and one chosen with Shift stay unread.
TEST_F(MailCentreListTest, AClickedMessageIsShownBeforeItIsMarkedRead)
{
    writeFile(ini(), "[alpha]\r\n");
    for (int n = 1; n <= 3; ++n)
        writeMessage("alpha/收件箱", n);
    startModule();
    TFormMain &main = centre("alpha\\收件箱");
    // The window is sized and shown so the rows have real geometry for visualRect to return.
    main.resize(900, 600);
    main.show();
    MailCentreList &list = *main.Mails;
    ASSERT_EQ(subjects(main), QStringList({"s3", "s2", "s1"}));
    mail::TMailMessage *first = list.selectedMessage();

    QWidget *viewport = main.ListViewMail->viewport();
    // Sends a press then a release at the centre of the row's column-2 cell. The press carries
    // LeftButton in its button state and the release carries none, as a real click does.
    const auto click = [&](int row) {
        const QPointF at = main.ListViewMail->visualRect(list.Model->index(row, 2)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    };
    click(1);
    EXPECT_EQ(list.selectedMessage(), list.Model->messageAt(1));
    EXPECT_EQ(main.EditSubject->text(), "主题：s2");
    ASSERT_TRUE(list.TimerRead->isActive());
    // Fires the read timer for the clicked row; the row shown first was never timed, so it stays
    // unread.
    list.TimerReadTimer();
    EXPECT_TRUE(list.Model->messageAt(1)->GetRead());
    EXPECT_FALSE(first->GetRead());

    // Chosen while the preview is held: not shown, so never marked read.
    list.PreviewSuppressed = true;
    list.selectRow(2);
    EXPECT_EQ(main.EditSubject->text(), "主题：s2");
    EXPECT_FALSE(list.TimerRead->isActive());
    list.TimerReadTimer();
    EXPECT_FALSE(list.Model->messageAt(2)->GetRead());

    // A click ends the hold and shows the row.
    click(2);
    EXPECT_FALSE(list.PreviewSuppressed);
    EXPECT_EQ(main.EditSubject->text(), "主题：s1");
}

// The status line and the inbox's node tell one unread count through every
// change: a message read after its seven seconds, marked read and unread,
// deleted, dragged away, and mail received.
TEST_F(MailCentreListTest, TheStatusLineAndTheTreeTellOneUnreadCount)
{
    // A POP3 peer holds one new message, so the receive at the end adds exactly one unread mail.
    DovecotTestPeer dovecot;
    dovecot.deliver("m9", "From: a@example.com\nSubject: new\nDate: Tue, 15 Dec 2026 09:00:00 +0800\n\nbody\n");
    ASSERT_TRUE(dovecot.start());
    writeFile(ini(), popAccount("alpha", dovecot.port()));
    for (int n = 1; n <= 4; ++n)
        writeMessage("alpha/收件箱", n);
    MailModuleState &s = startModule();
    TFormMain &main = centre("alpha\\收件箱");
    const auto expectUnread = [&](int n) {
        EXPECT_EQ(caption(main, "alpha\\收件箱"), QString("收件箱(%1)").arg(n));
        EXPECT_TRUE(main.StatusPanel1->text().endsWith(QString("，其中 %1 封未读").arg(n)))
            << main.StatusPanel1->text().toStdString();
    };
    // Four unread messages, newest first: row 0 is s4 and row 3 is s1.
    ASSERT_EQ(subjects(main), QStringList({"s4", "s3", "s2", "s1"}));
    expectUnread(4);
    main.Mails->TimerReadTimer(); // s4, shown for seven seconds
    expectUnread(3);
    // Rows 1 and 2 are s3 and s2. Marking them read leaves only s1 unread (3 - 2 = 1), and marking
    // them unread again restores 3.
    selectRows(main, {1, 2});
    main.action("NSetRead")->trigger();
    expectUnread(1);
    main.action("NSetUnread")->trigger();
    expectUnread(3);
    selectRows(main, {3});
    main.action("N29")->trigger(); // s1 into the recycle bin
    expectUnread(2);
    // Row 1 is now s3, still unread, so dragging it to the junk box drops the count from 2 to 1.
    selectRows(main, {1});
    main.Mails->DropOn(TFormMain::FindBoxNode(main.FindAccountNode("alpha\\垃圾箱"), "alpha\\垃圾箱"));
    expectUnread(1);
    main.ReceiveClick();
    // Both conditions are needed: the new row must be listed and the transfer must be finished
    // before the count is read.
    ASSERT_TRUE(testsupport::waitUntil([&] { return subjects(main).contains("new") && !s.Transfers->isReceiving(); },
                                       20000));
    expectUnread(2);
}

TEST_F(MailCentreListTest, DeletingMovesToTheRecycleBinThenAsksAboutTheServer)
{
    DovecotTestPeer dovecot;
    dovecot.deliver("m1", "From: a@example.com\nSubject: m1\n\nbody\n");
    dovecot.deliver("m2", "From: a@example.com\nSubject: m2\n\nbody\n");
    ASSERT_TRUE(dovecot.start());
    writeFile(ini(), popAccount("alpha", dovecot.port()));
    MailModuleState &s = startModule();
    TFormMain &main = centre("alpha\\收件箱");
    main.ReceiveClick();
    mail::TMailBox *inbox = s.Boxes->GetBox("alpha\\收件箱");
    // The list is filled again when the worker's report arrives.
    ASSERT_TRUE(testsupport::waitUntil([&] { return subjects(main).size() == 2 && !s.Transfers->isReceiving(); }, 20000));

    selectRows(main, {0, 1});
    // Deleting from the inbox only moves the mail to the recycle bin, so no dialog is scripted for
    // it.
    main.action("N29")->trigger(); // no question
    EXPECT_EQ(inbox->count(), 0);
    EXPECT_TRUE(subjects(main).isEmpty());
    mail::TMailBox *recycle = s.Boxes->GetBox("alpha\\垃圾箱");
    EXPECT_EQ(recycle->count(), 2);
    EXPECT_EQ(caption(main, "alpha\\垃圾箱"), "垃圾箱(2)");

    select(main, "alpha\\垃圾箱");
    selectRows(main, {1});
    const QString file = main.Mails->selectedMessage()->file();
    // The Yes answer to the server question is scripted before the delete, which both removes the
    // file and starts the server deletion checked below.
    dialogs.expectMessage(ui::DialogService::Yes,
                          "是否同时删除邮件服务器上的备份邮件？\r\n如果不删除，下次会作为新邮件收取。", "提示");
    main.action("NDelMail")->trigger();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(recycle->count(), 1);
    EXPECT_EQ(subjects(main).size(), 1);
    EXPECT_TRUE(main.Mails->selectedMessage()); // the row left is shown
    ASSERT_TRUE(testsupport::waitUntil([&] { return !s.Transfers->isReceiving(); }, 20000));
    // Only the message deleted from the recycle bin goes from the server; the one still in the
    // recycle bin stays, leaving a count of 1.
    EXPECT_TRUE(testsupport::waitUntil([&] { return dovecot.messageCount() == 1; }));
}

TEST_F(MailCentreListTest, DroppingRowsOnTheTree)
{
    writeFile(ini(), "[alpha]\r\n");
    writeMessage("alpha/收件箱", 1);
    writeMessage("alpha/发件箱", 2);
    QDir().mkpath(folder("alpha/客户"));
    MailModuleState &s = startModule();
    TFormMain &main = centre();
    struct Case
    {
        QString from;
        QString to;
        bool moved;
    };
    // Cases run in order on shared state. The inbox-to-customer case is refused, so its message is
    // still there for the inbox-to-junk case, and the outbox case uses its own message.
    const Case cases[] = {{"alpha\\收件箱", "alpha\\客户", false},
                          {"alpha\\收件箱", "alpha\\垃圾箱", true},
                          {"alpha\\发件箱", "alpha\\客户", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.from + " -> " + c.to).toStdString());
        select(main, c.from);
        QTreeWidgetItem *target = TFormMain::FindBoxNode(main.FindAccountNode(c.to), c.to);
        EXPECT_EQ(main.Mails->CanDropOn(target), c.moved);
        // The target's count is taken per case, so each case checks only its own move.
        const int before = int(s.Boxes->GetBox(c.to)->count());
        main.Mails->DropOn(target);
        EXPECT_EQ(s.Boxes->GetBox(c.to)->count(), before + (c.moved ? 1 : 0));
        // Each source box starts with one message, so it is emptied only when the drop moves it.
        EXPECT_EQ(main.Mails->Model->rowCount(), c.moved ? 0 : 1);
    }
    // The selected node itself, and an account node, take nothing.
    EXPECT_FALSE(main.Mails->CanDropOn(main.TreeViewUser->currentItem()));
    EXPECT_FALSE(main.Mails->CanDropOn(main.TreeViewUser->topLevelItem(0)));
}

TEST_F(MailCentreListTest, TheJunkFilterTakesASenderOnce)
{
    writeFile(ini(), "[alpha]\r\n");
    writeFile(folder("alpha/收件箱/1.eml"), "From: A <a@b.com>\r\nSubject: x\r\n\r\nbody\r\n");
    MailModuleState &s = startModule();
    TFormMain &main = centre("alpha\\收件箱");
    // Each expected dialog is scripted before the action that shows it.
    dialogs.expectMessage(ui::DialogService::Ok, "已将a@b.com添加到垃圾过滤器");
    main.action("N28")->trigger();
    ASSERT_TRUE(s.SysIni->save());
    const QByteArray file = readFile(programFile("Sys.ini"));
    // The saved filter line holds the GBK-encoded rule text followed by the two 0xFF bytes the
    // test expects.
    EXPECT_TRUE(file.contains(QByteArray("Filter=" + win::Gbk::fromUnicode(u"发件人是:a@b.com") + "\xFF\xFF")));
    dialogs.expectMessage(ui::DialogService::Ok, "垃圾过滤器中已存在a@b.com");
    // A second add of the same sender through the other action only reports that it is already in
    // the filter.
    main.action("NAddToRecycle")->trigger();

    // With nothing selected, the filter action asks for a mail instead of adding anything.
    main.ListViewMail->selectionModel()->clear();
    dialogs.expectMessage(ui::DialogService::Ok, "请选择一个邮件");
    main.action("N28")->trigger();
}

// With "AutoReply" on, previewing a message that asks for a receipt sends
// it through the account's server and marks the message replied.
TEST_F(MailCentreListTest, AReceiptGoesOutByItselfWhenAutoReplyIsOn)
{
    SmtpTestPeer smtp;
    ASSERT_TRUE(smtp.isRunning());
    // SMTP authentication is off and the name is GBK-encoded, as "User.ini" is read.
    writeFile(ini(), "[alpha]\r\nSmtpHost=127.0.0.1\r\nSmtpPort=" + QByteArray::number(smtp.port())
                         + "\r\nSmtpAuth=0\r\nEmailAddress=me@example.com\r\nName=" + win::Gbk::fromUnicode(u"李四")
                         + "\r\n");
    writeFile(programFile("Sys.ini"), win::Gbk::fromUnicode(u"[常规]\r\nAutoReply=1\r\n"));
    // One plain message and one with an attachment both ask for a receipt, so the two image
    // indexes, 3 and 4, are each checked.
    writeMessage("alpha/收件箱", 1, 0, "Disposition-Notification-To: zhang@example.com\r\n");
    writeFile(folder("alpha/收件箱/2.eml"),
              testmessages::message("att", "text", {}, {{"a.doc", "application/msword", "doc"}},
                                    "Disposition-Notification-To: zhang@example.com\r\n"));
    startModule();
    TFormMain &main = centre("alpha\\收件箱");
    for (int row : {0, 1}) {
        main.Mails->selectRow(row);
        mail::TMailMessage *m = main.Mails->selectedMessage();
        ASSERT_TRUE(m->receiptRequested());
        EXPECT_TRUE(m->GetReplied());
        // Once a receipt has gone out, the row's item image shows the replied state: 4 with an
        // attachment, 3 without.
        EXPECT_EQ(main.Mails->Model->data(main.Mails->Model->index(row, 0), MailListModel::ItemImageRole).toInt(),
                  m->hasAttachment() ? 4 : 3);
    }
    // A record with "data" is one delivered message; the test waits until both receipts have
    // arrived.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        int n = 0;
        for (const QJsonObject &o : smtp.records())
            n += o.contains("data") ? 1 : 0;
        return n == 2;
    }, 20000));
    QStringList subjects;
    for (const QJsonObject &o : smtp.records()) {
        if (!o.contains("data"))
            continue;
        EXPECT_TRUE(o["rcpt"].toVariant().toStringList().contains("zhang@example.com")) << o["rcpt"].toString().toStdString();
        mail::TMailMessage sent;
        sent.setSource(o["data"].toString().toUtf8());
        sent.Parse(false);
        subjects.append(sent.subject());
        if (sent.subject().endsWith("s1")) {
            EXPECT_TRUE(sent.text().startsWith("Zhang， 您好。\r\n\r\n    我已阅读你发来的邮件:s1\r\n\r\n"))
                << sent.text().toStdString();
            // The signature line is the account's name indented by 25 spaces.
            EXPECT_TRUE(sent.text().contains(QString(25, u' ') + "李四\r\n"));
        }
    }
    // Sorted because the order in which the two receipts arrive is not checked.
    subjects.sort();
    EXPECT_EQ(subjects, QStringList({"已读你的邮件：att", "已读你的邮件：s1"}));
}

TEST_F(MailCentreListTest, TemplateMenusAndTheExportName)
{
    writeFile(ini(), "[alpha]\r\n");
    writeFile(folder("alpha/收件箱/1.eml"), "From: a@b.com\r\nSubject: a/b:c\r\n\r\nbody\r\n");
    startModule();
    {
        TFormMain &main = centre("alpha\\收件箱");
        // With no template folder, the menu holds only the placeholder item.
        QList<QAction *> items = main.Mails->PopupMenuTemplateSend->actions();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0]->text(), "没有任何模板");
        // The first window is deleted so the next centre reads the templates written afterwards.
        delete &main;
    }
    for (const char *name : {"a.txt", "b.htm", "c.doc"})
        writeFile(programFile(QStringLiteral("Template/") + name), "x");
    TFormMain &main = centre("alpha\\收件箱");
    QList<QAction *> items = main.Mails->PopupMenuTemplateReply->actions();
    // The ".doc" template is left out; only the ".txt" and ".htm" files become items.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "a");
    EXPECT_EQ(items[0]->toolTip(), "txt");
    EXPECT_EQ(items[1]->text(), "b");
    // The tooltip names the template's kind, and ".htm" is shown as "html".
    EXPECT_EQ(items[1]->toolTip(), "html");

    // A template item composes a reply to the selected message with it.
    QList<std::pair<ComposeKind, QString>> opened;
    // setOpener returns the previous opener, which is put back before the check so that later code
    // does not call into this test's captured list.
    const ComposeHook::Opener before = ComposeHook::setOpener(
        [&](ComposeKind kind, mail::TMailMessage *, const QString &name, const QString &, const QString &) {
            opened.append({kind, name});
        });
    items[1]->trigger();
    ComposeHook::setOpener(before);
    EXPECT_EQ(opened, (QList<std::pair<ComposeKind, QString>>{{ComposeReply, "b"}}));

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen = programFile("out.eml");
    dialogs.expectSaveFile(chosen);
    main.action("NExportMail")->trigger();
    ASSERT_FALSE(dialogs.shown().isEmpty());
    // The subject's '/' and ':' become spaces in the suggested name under the user's documents
    // folder: "a/b:c" gives "a b c.eml".
    EXPECT_EQ(dialogs.shown().last().initialPath, QDir(documents).filePath("a b c.eml"));
    // The export copies the stored message file byte for byte.
    EXPECT_EQ(readFile(chosen), readFile(folder("alpha/收件箱/1.eml")));
}

// "发邮件" on the outbox (its caption carries a count) offers to send it
// all; elsewhere it composes with the account's default template. A
// frequent contact composes to its address; the sender joins the book.
TEST_F(MailCentreListTest, SendingComposingAndContacts)
{
    writeFile(ini(), "[alpha]\r\nDefaultTemplate=std\r\n");
    writeMessage("alpha/发件箱", 1);
    writeMessage("alpha/收件箱", 2);
    MailModuleState &s = startModule();
    TFormMain &main = centre("alpha\\发件箱");
    struct Opened
    {
        ComposeKind kind;
        QString templateName;
        QString recipients;
        bool operator==(const Opened &) const = default;
    };
    QList<Opened> opened;
    const ComposeHook::Opener before = ComposeHook::setOpener(
        [&](ComposeKind kind, mail::TMailMessage *, const QString &name, const QString &to, const QString &) {
            opened.append({kind, name, to});
        });
    // The outbox caption carries its count, which is what makes "发邮件" offer to send the whole box.
    ASSERT_TRUE(main.TreeViewUser->currentItem()->text(0).startsWith("发件箱("));
    dialogs.expectMessage(ui::DialogService::Cancel, "你要发送发件箱里的所有邮件吗?", "提示");
    // Cancel declines sending, so nothing is composed.
    main.Mails->SendClick();
    EXPECT_TRUE(opened.isEmpty());

    select(main, "alpha\\收件箱");
    // Outside the outbox, the account's DefaultTemplate "std" is passed to a new message.
    main.Mails->SendClick();
    main.action("N8")->trigger();
    // The handler for the address card is set up before N27, whose dialog it checks and confirms.
    testsupport::onModal<TFormAddr>([](TFormAddr *card) {
        EXPECT_EQ(card->EditName->text(), "Zhang");
        EXPECT_EQ(card->EditGroup->text(), "个人地址薄");
        card->BitBtnOK->click();
    });
    main.action("N27")->trigger();
    EXPECT_EQ(main.StatusPanel0->text(), "地址薄中共有 1 条记录");
    s.AddressBook->FillFrequentList(main.ListBoxFrequAddr);
    ASSERT_EQ(main.ListBoxFrequAddr->count(), 1);
    // Activating the frequent contact composes a new message addressed to it.
    emit main.ListBoxFrequAddr->itemActivated(main.ListBoxFrequAddr->item(0));
    ComposeHook::setOpener(before);
    EXPECT_EQ(opened, (QList<Opened>{{ComposeNew, "std", ""}, {ComposeReply, "", ""},
                                     {ComposeNew, "", "zhang@example.com"}}));
}

} // namespace
