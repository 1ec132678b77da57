/*
 * Exercises the mail centre window against a running module. User.ini sections define accounts,
 * and folders under Mail/ define their boxes. centre() builds the window and registers it as the
 * module's MailCentre; tests then drive the tree, menus, search, printing, transfer slots and tray
 * icon. Boxes are addressed by account\box paths, and messages are added with ImportFile from .eml
 * files written under Mail/import. Queued slots are invoked by name and run by sending the posted
 * MetaCall events. Tests that loop over cases stop the module and clear Mail/ between passes, so
 * each pass starts from its own files.
 */
#include "mail/client/TFormMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeView>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "mail/client/AccountLock.h"
#include "mail/client/MailCentreList.h"
#include "mail/client/MailListModel.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/MailTrayIcon.h"
#include "mail/client/TFormInputPwd.h"
#include "mail/client/TFormSearch.h"
#include "mail/client/TFormSetPwd.h"
#include "mail/client/TPopThread.h"
#include "mail/client/TransferManager.h"
#include "mail/engine/DovecotTestPeer.h"
#include "mail/engine/PasswordCipher.h"
#include "mail/engine/ScriptedPeer.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "platform/win/IniFile.h"
#include "platform/win/PasswordHash.h"
#include "support/ModalDriver.h"
#include "support/PdfToText.h"
#include "support/WaitUntil.h"

class TFormMainTest : public MailClientFixture
{
protected:
    [[nodiscard]] QString ini() const { return programFile("User.ini"); }
    [[nodiscard]] QString folder(const QString &relative) const { return programFile("Mail/" + relative); }

    void writeMessage(const QString &boxFolder, int n)
    {
        writeFile(folder(boxFolder + "/" + QString::number(n) + ".eml"),
                  "From: a@example.com\r\nSubject: s" + QByteArray::number(n) + "\r\n\r\nbody\r\n");
    }

    // The mail centre over the module, built.
    TFormMain &centre()
    {
        MailModuleState &s = *MailModuleState::instance();
        // The window is built but not shown; tests that need on-screen geometry or events call
        // show() themselves.
        auto *window = new TFormMain(s);
        s.MailCentre = window;
        window->FormShowBuild();
        return *window;
    }

    static QStringList captions(const QTreeWidgetItem *node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out.append(node->child(i)->text(0));
        return out;
    }

    static QTreeWidgetItem *child(const QTreeWidgetItem *node, const QString &name)
    {
        for (int i = 0; i < node->childCount(); ++i)
            if (TFormMain::NodeBoxPath(node->child(i)).endsWith("\\" + name))
                return node->child(i);
        return nullptr;
    }
};

// Accounts sorted; the standard boxes first with their unread counts, then
// the user boxes; every node selects its own box, "客户(北京)" included.
TEST_F(TFormMainTest, TheTreeListsAccountsAndBoxesAndEachNodeSelectsItsOwnBox)
{
    // zeta is written before alpha, so the expected top-level order shows that the accounts are
    // sorted.
    writeFile(ini(), "[zeta]\r\nPopHost=z\r\n[alpha]\r\nPopHost=a\r\n");
    QDir().mkpath(folder("alpha/客户"));
    QDir().mkpath(folder("alpha/客户(北京)"));
    writeMessage("import", 1);
    writeMessage("import", 2);
    MailModuleState &s = startModule();
    mail::TMailBox *inbox = s.Boxes->GetBox("alpha\\收件箱");
    // One message is read and one unread, so the inbox caption shows (1).
    inbox->ImportFile(folder("import/1.eml"))->SetRead(true);
    inbox->ImportFile(folder("import/2.eml"));

    TFormMain &main = centre();
    QTreeWidget *tree = main.TreeViewUser;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "alpha");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "zeta");
    QTreeWidgetItem *alpha = tree->topLevelItem(0);
    EXPECT_EQ(captions(alpha), QStringList({"收件箱(1)", "发件箱(0)", "已发邮件(0)", "垃圾箱(0)", "客户", "客户(北京)"}));
    // The first account is current at start, and its inbox is the box shown.
    EXPECT_EQ(tree->currentItem(), alpha);
    EXPECT_EQ(main.CurrentBoxPath, "alpha\\收件箱");
    EXPECT_EQ(s.CurrentAccount, "alpha");

    struct Case { int child; QString path; };
    // The cases switch from the parenthesised box to 客户 and back to the inbox, so each selection
    // change is checked, not just the first.
    for (const Case &c : {Case{5, "alpha\\客户(北京)"}, Case{4, "alpha\\客户"}, Case{0, "alpha\\收件箱"}}) {
        tree->setCurrentItem(alpha->child(c.child));
        ASSERT_TRUE(main.CurrentBox);
        EXPECT_EQ(main.CurrentBox->path(), c.path);
    }
}

TEST_F(TFormMainTest, ANewBoxTakesTheFirstFreeNameAndGetsItsFolder)
{
    writeFile(ini(), "[alpha]\r\nPopHost=a\r\n");
    // 新邮箱 and 新邮箱1 already exist as folders, so the first free name is 新邮箱2. Four standard and
    // three user boxes make seven children.
    QDir().mkpath(folder("alpha/新邮箱"));
    QDir().mkpath(folder("alpha/新邮箱1"));
    startModule();
    TFormMain &main = centre();
    QTreeWidgetItem *alpha = main.TreeViewUser->topLevelItem(0);
    main.TreeViewUser->setCurrentItem(alpha);
    main.NewBox();
    ASSERT_EQ(alpha->childCount(), 7);
    EXPECT_EQ(alpha->child(6)->text(0), "新邮箱2");
    EXPECT_EQ(TFormMain::NodeBoxPath(alpha->child(6)), "alpha\\新邮箱2");
    EXPECT_TRUE(QFileInfo(folder("alpha/新邮箱2")).isDir());
}

// Refused names keep the caption and the folder; an accepted one moves the
// folder with its mail; a folder that cannot move renames nothing.
TEST_F(TFormMainTest, RenamingABox)
{
    struct Case
    {
        QString typed;
        QString message;
        QString folderAfter;
    };
    const QString invalid = "帐户和邮箱名不能为空，且不能含有\\/:*?\"<>|";
    // Each case gives the typed name, the start of the expected message (empty when the name is
    // accepted) and the folder that holds the mail afterwards.
    const Case cases[] = {
        {"a/b", invalid, "a"},
        {"..", invalid, "a"},
        {"b", "已存在邮箱:b", "a"},
        {"blocked", "邮箱的文件夹无法改名：", "a"},
        {" c ", "", "c"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QDir(programFile("Mail")).removeRecursively();
        writeFile(ini(), "[alpha]\r\nPopHost=a\r\n");
        writeMessage("alpha/a", 1);
        QDir().mkpath(folder("alpha/b"));
        // blocked is a plain file, so the folder a cannot be moved to that name.
        writeFile(folder("alpha/blocked"), "a file, not a box");
        startModule();
        TFormMain &main = centre();
        QTreeWidgetItem *node = child(main.TreeViewUser->topLevelItem(0), "a");
        ASSERT_TRUE(node);
        main.TreeViewUser->setCurrentItem(node);
        if (!c.message.isEmpty())
            dialogs.expectMessage(ui::DialogService::Ok);
        // TreeViewEdited returns true only when the name is accepted. A refusal shows exactly one
        // message, which begins with the expected text.
        EXPECT_EQ(main.TreeViewEdited(node, c.typed), c.message.isEmpty());
        if (!c.message.isEmpty()) {
            ASSERT_EQ(dialogs.messageTexts().size(), 1);
            EXPECT_TRUE(dialogs.messageTexts()[0].startsWith(c.message)) << dialogs.messageTexts()[0].toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(folder("alpha/" + c.folderAfter + "/1.eml")));
        EXPECT_EQ(TFormMain::NodeBoxPath(node), "alpha\\" + c.folderAfter);
        if (c.message.isEmpty()) {
            // The accepted name is trimmed, and the caption gains the moved box's unread count.
            EXPECT_EQ(node->text(0), "c(0)");
            EXPECT_FALSE(QFileInfo::exists(folder("alpha/a")));
            EXPECT_EQ(main.CurrentBoxPath, "alpha\\c");
        }
        dialogs.reset();
        MailModuleState::Stop();
    }
}

// The lock password is kept as a hash; the account opens with it only; an
// older enciphered value opens once and becomes a hash.
TEST_F(TFormMainTest, TheAccountLock)
{
    // alpha has no lock. beta has only an older enciphered AcountPwd, which opening converts to a
    // hash.
    writeFile(ini(), "[alpha]\r\nPopHost=a\r\n[beta]\r\nAcountPwd=" + mail::EncryptText(u"old").toUtf8() + "\r\n");
    MailModuleState &s = startModule();
    TFormMain &main = centre();
    QTreeWidgetItem *alpha = main.TreeViewUser->topLevelItem(0);
    QTreeWidgetItem *beta = main.TreeViewUser->topLevelItem(1);
    // beta has a lock, so its node starts collapsed.
    EXPECT_FALSE(beta->isExpanded());
    main.TreeViewUser->setCurrentItem(alpha);

    auto setPassword = [&](const QString &old, const QString &next) {
        // The scripted dialog fills the old password, the new one and its repeat, then presses OK.
        testsupport::onModal<TFormSetPwd>([=](TFormSetPwd *d) {
            EXPECT_EQ(d->windowTitle(), "设置帐户密码   alpha");
            d->findChild<QLineEdit *>("EditOldPwd")->setText(old);
            d->findChild<QLineEdit *>("EditPwd")->setText(next);
            d->findChild<QLineEdit *>("EditPwdRe")->setText(next);
            d->findChild<QPushButton *>("BitBtn_OK")->click();
        });
        main.AccountPasswordClick();
    };
    // alpha has no lock yet, so the old password is empty.
    setPassword("", "pw");
    ASSERT_TRUE(s.SaveUserIni());
    const QByteArray file = readFile(ini());
    // (The salted hash may hold the letters "pw" anywhere by chance.)
    EXPECT_FALSE(file.contains("AcountPwd=pw\r"));
    EXPECT_FALSE(file.contains(mail::EncryptText(u"pw").toUtf8()));
    EXPECT_TRUE(win::PasswordHash::isHashed(s.UserIni->readString(u"alpha", u"AcountPwd")));

    dialogs.expectMessage(ui::DialogService::Ok, "原密码不对");
    // A wrong old password is refused with a message.
    setPassword("bad", "other");

    auto expandWith = [&](QTreeWidgetItem *node, const QString &typed) {
        // Collapses the node, then expands it with the prompt answered by typed. Returns whether
        // the node stays expanded, which it does only when the password is right.
        node->setExpanded(false);
        testsupport::onModal<TFormInputPwd>([=](TFormInputPwd *p) {
            p->EditPwd->setText(typed);
            p->findChild<QPushButton *>("BitBtn_OK")->click();
        });
        node->setExpanded(true);
        return node->isExpanded();
    };
    dialogs.expectMessage(ui::DialogService::Ok, "帐户密码不正确");
    EXPECT_FALSE(expandWith(alpha, "x"));
    EXPECT_TRUE(expandWith(alpha, "pw"));

    EXPECT_FALSE(win::PasswordHash::isHashed(s.UserIni->readString(u"beta", u"AcountPwd")));
    // beta's old enciphered value still opens it, and opening rewrites the stored value as a hash
    // that Matches accepts.
    EXPECT_TRUE(expandWith(beta, "old"));
    EXPECT_TRUE(win::PasswordHash::isHashed(s.UserIni->readString(u"beta", u"AcountPwd")));
    EXPECT_TRUE(AccountLock::Matches(*s.UserIni, "beta", "old"));
}

// Only the deleted account's folders go: another account's box of the same
// name keeps its mail.
TEST_F(TFormMainTest, DeletingAnAccountRemovesItsOwnFoldersOnly)
{
    // alphabet begins with alpha, and each account has a 客户 box with one message, so the check
    // tells the two folders apart.
    writeFile(ini(), "[alpha]\r\nPopHost=a\r\n[alphabet]\r\nPopHost=b\r\n");
    writeMessage("alpha/客户", 1);
    writeMessage("alphabet/客户", 1);
    MailModuleState &s = startModule();
    TFormMain &main = centre();
    main.TreeViewUser->setCurrentItem(main.TreeViewUser->topLevelItem(0));
    dialogs.expectMessage(ui::DialogService::Ok, "严重警告！确定要删除帐户alpha及此帐户下的所有邮件吗？", "提示");
    main.DeleteAccount();
    EXPECT_FALSE(QFileInfo::exists(folder("alpha")));
    EXPECT_TRUE(QFileInfo::exists(folder("alphabet/客户/1.eml")));
    EXPECT_FALSE(win::IniFile(ini()).sectionExists(u"alpha"));
    ASSERT_EQ(main.TreeViewUser->topLevelItemCount(), 1);
    // The one remaining account becomes current.
    EXPECT_EQ(s.CurrentAccount, "alphabet");
}

TEST_F(TFormMainTest, OnEmptySpaceThePopUpOffersOnlyANewAccount)
{
    writeFile(ini(), "[alpha]\r\nPopHost=a\r\n");
    startModule();
    TFormMain &main = centre();
    // With no node, every action that is not a separator is disabled except NNewAccount.
    main.PreparePopup(nullptr);
    for (QAction *a : main.PopupMenuAccount->actions()) {
        if (!a->isSeparator()) {
            EXPECT_EQ(a->isEnabled(), a->objectName() == "NNewAccount") << a->objectName().toStdString();
        }
    }
    QTreeWidgetItem *alpha = main.TreeViewUser->topLevelItem(0);
    // Child 3 is the fourth standard box, 垃圾箱: clearing it is offered, and deleting it is not.
    main.PreparePopup(alpha->child(3));
    EXPECT_TRUE(main.action("NClearRecycl")->isEnabled());
    EXPECT_FALSE(main.action("NDeleteBox")->isEnabled());
}

// Closing while a receive runs is refused and stops the run; the next close
// saves the stores.
TEST_F(TFormMainTest, ClosingWhileReceivingStopsTheRunFirst)
{
    // The peer only reads, so the receive stays running until it is cancelled.
    ScriptedPeer silent([](ScriptedPeer::Connection &c) { c.readAll(5000); });
    writeFile(ini(), "[alpha]\r\nPopHost=127.0.0.1\r\nPopUser=u\r\nPopPwd=" + mail::EncryptText(u"p").toUtf8()
                         + "\r\nPopPort=" + QByteArray::number(silent.port()) + "\r\n");
    MailModuleState &s = startModule();
    TFormMain &main = centre();
    ASSERT_TRUE(s.Transfers->StartReceive(&main, "alpha", ReceiveMode::ReceiveNew, nullptr, {}, {}, true));
    dialogs.expectMessage(ui::DialogService::Ok, "正在收取邮件，请稍后再关闭。");
    // The refused close sets the worker's cancel flag. Waiting for the receive to end lets the
    // next close go through.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(s.Transfers->receiveWorkers().first()->isCancelled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !s.Transfers->isReceiving(); }));

    // Each store is changed so the second close has something to save: the system and user ini
    // files, the address book and the inbox.
    s.SysIni->writeString(u"常规", u"FontSize", "3");
    s.UserIni->writeString(u"alpha", u"Name", "A");
    s.AddressBook->AddRecord({"张三", {}, {}, "zs@example.com"});
    writeMessage("import", 1);
    ASSERT_TRUE(s.Boxes->GetBox("alpha\\收件箱")->ImportFile(folder("import/1.eml")));
    EXPECT_TRUE(main.close());
    EXPECT_EQ(win::IniFile(programFile("Sys.ini")).readString(u"常规", u"FontSize"), "3");
    EXPECT_EQ(win::IniFile(ini()).readString(u"alpha", u"Name"), "A");
    EXPECT_TRUE(readFile(programFile("Address.txt")).contains("zs@example.com"));
    // Mail.ini in the inbox folder shows that the inbox was written on close.
    EXPECT_TRUE(QFileInfo::exists(folder("alpha/收件箱/Mail.ini")));
}

// The search: subjects without case, a scope at a "\" boundary, and no
// account whose lock was not opened when no scope is chosen.
TEST_F(TFormMainTest, TheSearchFillsTheListWithMatchesOfTheBoxesInScope)
{
    writeFile(ini(), "[alpha]\r\nPopHost=a\r\n[beta]\r\nPopHost=b\r\n");
    const auto message = [&](const QString &box, const QString &subject, int n) {
        // Each message is HTML with its body in a paragraph, and numbered files keep the messages
        // apart.
        const QString file = folder(QString("import/%1.eml").arg(n));
        writeFile(file, "From: a@example.com\r\nSubject: " + subject.toUtf8()
                            + "\r\nContent-Type: text/html\r\n\r\n<p>body</p>\r\n");
        return file;
    };
    QDir().mkpath(folder("alpha/客户"));
    QDir().mkpath(folder("alpha/客户甲"));
    MailModuleState &s = startModule();
    // beta gets a lock, so its mail is left out of a search without scope until beta is added to
    // UnlockedAccounts.
    AccountLock::Set(*s.UserIni, "beta", "pw");
    const struct
    {
        QString box, subject;
    } messages[] = {{"alpha\\收件箱", "xAbCy"},
                    {"alpha\\客户", "ABC in kehu"},
                    {"alpha\\客户甲", "abc in kehujia"},
                    {"alpha\\客户", "other"},
                    {"beta\\收件箱", "abc locked"}};
    int n = 0;
    for (const auto &m : messages)
        ASSERT_TRUE(s.Boxes->GetBox(m.box)->ImportFile(message(m.box, m.subject, ++n)));

    TFormMain &main = centre();
    QTreeWidgetItem *inboxNode = main.TreeViewUser->topLevelItem(0)->child(0);
    main.TreeViewUser->setCurrentItem(inboxNode);
    EXPECT_FALSE(main.SpeedButtonHtml->isHidden());
    main.SearchClick();
    ASSERT_TRUE(main.SearchForm);
    const auto found = [&](const QString &scope) {
        // Sets the scope (index -1 means none), searches for a padded, mixed-case subject and
        // returns the sorted subjects of the list. The entry comes back trimmed and lowered.
        main.SearchForm->ComboBoxExMailBox->setCurrentIndex(
            scope.isEmpty() ? -1 : main.SearchForm->ComboBoxExMailBox->findData(scope));
        main.SearchForm->EditSubject->setText(" ABC ");
        main.SearchForm->StartClick();
        EXPECT_EQ(main.SearchForm->EditSubject->text(), "abc");
        QCoreApplication::sendPostedEvents(&main, QEvent::MetaCall); // the queued request starts the run
        EXPECT_TRUE(testsupport::waitUntil([&] { return !main.isSearching(); }));
        QStringList subjects;
        for (int row = 0; row < main.Mails->Model->rowCount(); ++row)
            subjects << main.Mails->Model->messageAt(row)->subject();
        subjects.sort();
        return subjects;
    };
    // With no scope, the three alpha matches are found. beta's locked mail and the subject other
    // are left out.
    EXPECT_EQ(found({}), (QStringList{"ABC in kehu", "abc in kehujia", "xAbCy"}));
    EXPECT_EQ(found("alpha\\客户"), QStringList{"ABC in kehu"});
    main.UnlockedAccounts.insert("beta");
    EXPECT_EQ(found({}), (QStringList{"ABC in kehu", "abc in kehujia", "abc locked", "xAbCy"}));
    EXPECT_EQ(main.CurrentBox, nullptr); // no box command reaches a list of matches
    EXPECT_TRUE(main.SpeedButtonHtml->isHidden()); // the preview's header is empty

    // A click on the box still selected shows that box again.
    {
        // A real press and release on the selected node are needed; setting the current item to
        // the item already current would change nothing.
        const QPoint at = main.TreeViewUser->visualItemRect(inboxNode).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, main.TreeViewUser->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(main.TreeViewUser->viewport(), &click);
        }
        EXPECT_EQ(main.CurrentBox, s.Boxes->GetBox("alpha\\收件箱"));
        // The inbox holds one message, xAbCy.
        EXPECT_EQ(main.Mails->Model->rowCount(), 1);
        found({}); // the matches again, for what follows
    }

    // A match read or marked counts in its own box.
    int row = 0;
    // The row of the inbox message is looked up by subject, since the sorted subjects say nothing
    // of row order.
    while (main.Mails->Model->messageAt(row)->subject() != "xAbCy")
        ++row;
    main.Mails->selectRow(row);
    // Marking a match read or unread changes the caption of its own box, the inbox, although the
    // list shows matches.
    main.Mails->MarkRead(true);
    EXPECT_EQ(inboxNode->text(0), "收件箱(0)");
    main.Mails->MarkRead(false);
    EXPECT_EQ(inboxNode->text(0), "收件箱(1)");
    // TimerReadTimer marks the selected row read, as the caption dropping back to (0) shows.
    main.Mails->TimerReadTimer();
    EXPECT_EQ(inboxNode->text(0), "收件箱(0)");
}

// The list of matches holds messages of many boxes: showing a box ends the
// search, and a command that removes boxes or messages ends it and empties
// the list before anything is freed.
TEST_F(TFormMainTest, ShowingABoxOrRemovingBoxesEndsTheSearch)
{
    enum class Command { ShowInbox, DeleteBox, EmptyRecycleBin, DeleteAccount };
    const struct
    {
        Command command;
        bool running; // while the run goes on, or on its finished list
    } cases[] = {
        {Command::ShowInbox, true},
        {Command::DeleteBox, true},
        {Command::EmptyRecycleBin, false},
        {Command::DeleteAccount, true},
    };
    for (const auto &c : cases) {
        // The trace id is the command number times 10 plus the running flag.
        SCOPED_TRACE(int(c.command) * 10 + c.running);
        writeFile(ini(), "[alpha]\r\nPopHost=a\r\n[beta]\r\nPopHost=b\r\n");
        QDir().mkpath(folder("alpha/客户"));
        MailModuleState &s = startModule();
        int n = 0;
        const auto put = [&](const QString &box, int count) {
            for (int i = 0; i < count; ++i) {
                writeMessage("import", ++n);
                ASSERT_TRUE(s.Boxes->GetBox(box)->ImportFile(folder(QString("import/%1.eml").arg(n))));
            }
        };
        put("alpha\\收件箱", 2);
        put("alpha\\垃圾箱", 3);
        // Sixty messages in 客户 keep the search running when the command comes in the running
        // cases.
        put("alpha\\客户", 60);
        put("beta\\收件箱", 1);
        TFormMain &main = centre();
        QTreeWidgetItem *alpha = main.TreeViewUser->topLevelItem(0);
        main.TreeViewUser->setCurrentItem(alpha->child(4));
        main.SearchClick();
        main.SearchForm->ComboBoxExMailBox->setCurrentIndex(-1);
        main.SearchForm->EditBody->setText("body");
        main.SearchForm->StartClick();
        QCoreApplication::sendPostedEvents(&main, QEvent::MetaCall);
        if (c.running) {
            ASSERT_TRUE(main.isSearching());
        } else {
            ASSERT_TRUE(testsupport::waitUntil([&] { return !main.isSearching(); }));
            // 2 + 3 + 60 + 1 = 66 messages contain body across both accounts.
            ASSERT_EQ(main.Mails->Model->rowCount(), 66);
        }

        int rowsAfter = 0;
        switch (c.command) {
        case Command::ShowInbox:
            main.TreeViewUser->setCurrentItem(alpha->child(0));
            rowsAfter = 2;
            break;
        case Command::DeleteBox:
            dialogs.expectMessage(ui::DialogService::Ok);
            main.DeleteBox(); // 客户 is selected; the node that takes its place is shown
            // -1 skips the row count, which depends on the node shown next. Only the foreign-row
            // check applies.
            rowsAfter = -1;
            break;
        case Command::EmptyRecycleBin:
            dialogs.expectMessage(ui::DialogService::Ok);
            // Emptying alpha's recycle bin frees three of the 66 listed messages.
            main.EmptyRecycleBin();
            break;
        case Command::DeleteAccount:
            main.TreeViewUser->setCurrentItem(main.TreeViewUser->topLevelItem(1));
            main.TreeViewUser->setCurrentItem(alpha); // the list shows alpha's inbox again...
            main.SearchForm->StartClick();            // ...until a search runs over both accounts
            QCoreApplication::sendPostedEvents(&main, QEvent::MetaCall);
            ASSERT_TRUE(main.isSearching());
            dialogs.expectMessage(ui::DialogService::Ok);
            main.DeleteAccount();
            rowsAfter = 1; // beta's inbox
            break;
        }
        // Every case must end the search, whether it stopped a run or acted on a finished list.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !main.isSearching(); }));
        QCoreApplication::processEvents();
        if (rowsAfter >= 0)
            EXPECT_EQ(main.Mails->Model->rowCount(), rowsAfter);
        int foreign = 0; // rows of another box than the one shown
        for (int row = 0; row < main.Mails->Model->rowCount(); ++row)
            foreign += main.Mails->Model->messageAt(row)->box() != main.CurrentBox ? 1 : 0;
        EXPECT_EQ(foreign, 0);
        dialogs.reset();
        MailModuleState::Stop();
        QDir(programFile("Mail")).removeRecursively();
    }
}

// The host program goes on after the mail centre: closing it during a search
// leaves no hourglass behind.
TEST_F(TFormMainTest, ClosingTheMailCentreDuringASearchGivesTheCursorBack)
{
    writeFile(ini(), "[alpha]\r\nPopHost=a\r\n");
    MailModuleState &s = startModule();
    // Fifty messages keep the search running when the close comes.
    for (int n = 1; n <= 50; ++n) {
        writeMessage("import", n);
        ASSERT_TRUE(s.Boxes->GetBox("alpha\\收件箱")->ImportFile(folder(QString("import/%1.eml").arg(n))));
    }
    TFormMain &main = centre();
    main.SearchClick();
    main.SearchForm->StartClick();
    QCoreApplication::sendPostedEvents(&main, QEvent::MetaCall);
    ASSERT_TRUE(main.isSearching());
    // The running search has set an override cursor.
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_TRUE(main.close());
    // Running the deferred deletes disposes of the closed window, after which MailCentre is null
    // and no override cursor is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s.MailCentre, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor(); // the next tests start without one
}

TEST_F(TFormMainTest, PrintingPutsTheHeadAfterTheBodyTagWhenAskedFor)
{
    writeFile(ini(), "[alpha]\r\nPopHost=a\r\n");
    MailModuleState &s = startModule();
    // The sender's display name contains &. The body sets a background colour and holds a
    // paragraph in a CJK font.
    writeFile(folder("import/1.eml"), "From: \"A&B\" <a@example.com>\r\nTo: t@example.com\r\nSubject: Quote\r\n"
                                      "Content-Type: text/html; charset=utf-8\r\n\r\n<html><body bgcolor=red>Printed body"
                                      "<p style=\"font-family:'Noto Sans CJK SC'\">六角螺丝M8 GB/T 5783-2000 office</p>"
                                      "</body></html>\r\n");
    mail::TMailMessage *message = s.Boxes->GetBox("alpha\\收件箱")->ImportFile(folder("import/1.eml"));
    ASSERT_TRUE(message);
    TFormMain &main = centre();
    const auto printed = [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = programFile("out.pdf");
        printer.setOutputFileName(pdf);
        // The given printer writes a PDF, whose text is read back to check what was printed.
        main.PrintMessage(message, false, &printer);
        return testsupport::pdfText(pdf, false);
    };
    // No header block is printed by default. Setting PrintHead to 1 in 常规 turns it on.
    EXPECT_FALSE(printed().contains("发件人:"));
    s.SysIni->writeString(u"常规", u"PrintHead", "1");
    const QString withHead = printed();
    // The sender prints as the name in angle brackets followed by the address, with & kept as
    // text.
    EXPECT_TRUE(withHead.contains("发件人: <A&B>a@example.com")) << withHead.toStdString();
    EXPECT_TRUE(withHead.contains("Printed body"));
    // Digits and letters of a paragraph in a Chinese main font keep their text.
    EXPECT_TRUE(withHead.contains(testsupport::kCjkFontText)) << withHead.toStdString();
    // The head comes before the body text.
    EXPECT_LT(withHead.indexOf("主题: Quote"), withHead.indexOf("Printed body"));

    // Setup reports the missing printer only when none is installed, so that check runs only then.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        dialogs.expectMessage(ui::DialogService::Ok, "系统没有安装打印机", "提示信息");
        main.PrinterSetupClick();
    }
}

TEST_F(TFormMainTest, ReceiveAllAsksEveryAccount)
{
    // Both accounts have an empty PopHost, so each gets its own message, in sorted order.
    writeFile(ini(), "[zeta]\r\nPopHost=\r\n[alpha]\r\nPopHost=\r\n");
    startModule();
    TFormMain &main = centre();
    dialogs.expectMessage(ui::DialogService::Ok, "请设置帐户 alpha 的收邮件服务器和用户名");
    dialogs.expectMessage(ui::DialogService::Ok, "请设置帐户 zeta 的收邮件服务器和用户名");
    main.action("N18")->trigger();
}

namespace {

// A left click on the first row of the mail list, as the mouse gives it.
void clickFirstRow(QTreeView *list)
{
    // The events go to the viewport, as a mouse's would, so the list's own click handling runs.
    const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }
}

} // namespace

// Mail fetched by the minute tick while the inbox is shown: the list gets the
// new row, the inbox caption its unread count, a notice and the tray hint tell
// of it, the index is saved, and the tray blinks until the list is clicked.
TEST_F(TFormMainTest, NewMailWhileTheInboxIsShownRefillsTheListAndBlinksTheTray)
{
    DovecotTestPeer dovecot;
    dovecot.deliver("m1", "From: b@example.com\nSubject: fresh news\n\nhello\n");
    ASSERT_TRUE(dovecot.start());
    // popAccount writes an acct section that points at the local server's port.
    writeFile(ini(), popAccount("acct", dovecot.port()));
    MailModuleState &s = startModule();
    QStringList notices;
    s.Transfers->ShowNotice = [&](const QString &text) { notices.append(text); };
    TFormMain &main = centre();
    main.show();
    QTreeWidgetItem *inboxNode = main.TreeViewUser->topLevelItem(0)->child(0);
    main.TreeViewUser->setCurrentItem(inboxNode);
    ASSERT_EQ(main.Mails->Model->rowCount(), 0);
    MailTrayIcon &tray = *main.TrayIcon;
    ASSERT_FALSE(tray.isBlinking());

    // The minute tick starts a background receive. The tray starts blinking once the new message
    // is in the shown inbox.
    main.TimerPopBBSTimer();
    ASSERT_TRUE(testsupport::waitUntil([&] { return tray.isBlinking(); }, 20000));
    ASSERT_EQ(main.Mails->Model->rowCount(), 1);
    EXPECT_EQ(main.Mails->Model->messageAt(0)->subject(), "fresh news");
    EXPECT_EQ(inboxNode->text(0), "收件箱(1)");
    const QString told = "acct\\收件箱 收到 1 封新邮件";
    EXPECT_EQ(tray.hint(), told);
    EXPECT_EQ(notices, QStringList{told});
    EXPECT_TRUE(QFileInfo::exists(folder("acct/收件箱/Mail.ini")));

    QList<int> icons;
    for (int tick = 0; tick < 4; ++tick) {
        tray.TimerNewMsgTimer();
        icons << tray.iconIndex();
    }
    // Each tick toggles between no icon (-1) and icon 0.
    EXPECT_EQ(icons, (QList<int>{-1, 0, -1, 0}));
    tray.TimerNewMsgTimer(); // the dark half: the click shows the icon again
    // After a dark tick, the click restores icon 0 and the default hint at once; the list keeps
    // its one row.
    clickFirstRow(main.ListViewMail);
    EXPECT_EQ(tray.hint(), "Pellar软件");
    EXPECT_EQ(tray.iconIndex(), 0);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !tray.isBlinking(); })); // at the timer's next tick
    EXPECT_EQ(tray.iconIndex(), 0);
    EXPECT_EQ(main.Mails->Model->rowCount(), 1);
}

// A count of 0 or less tells nothing.
TEST_F(TFormMainTest, NewMailWithoutMessagesTellsNothing)
{
    writeFile(ini(), "[acct]\r\nPopHost=a\r\n");
    MailModuleState &s = startModule();
    QStringList notices;
    s.Transfers->ShowNotice = [&](const QString &text) { notices.append(text); };
    TFormMain &main = centre();
    // The slot is queued by name and runs when its MetaCall event is sent. A count of 0 starts no
    // notice and no blinking.
    QMetaObject::invokeMethod(&main, "OnNewMail", Qt::QueuedConnection, Q_ARG(QString, "acct\\收件箱"), Q_ARG(int, 0));
    QCoreApplication::sendPostedEvents(&main, QEvent::MetaCall);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(main.TrayIcon->isBlinking());
}

// After a send the list is filled again when it shows the sent box or the
// replied message's box, and the frequent contacts are read again in any case.
TEST_F(TFormMainTest, BoxesChangedRefillsTheShownBoxWhenItIsOneOfThem)
{
    struct Case
    {
        int shown; // child of the account
        QString first, second;
        bool refilled;
    };
    // Showing child 2 (已发邮件) or child 0 (收件箱, the second path) refills the list. Showing child 3,
    // named in neither path, does not.
    const Case cases[] = {
        {2, "acct\\已发邮件", "", true},
        {0, "acct\\已发邮件", "acct\\收件箱", true},
        {3, "acct\\已发邮件", "acct\\收件箱", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        writeFile(ini(), "[acct]\r\nPopHost=a\r\n");
        MailModuleState &s = startModule();
        s.AddressBook->AddRecord({"张三", {}, {}, "zs@example.com"});
        s.AddressBook->AddRecord({"李四", {}, {}, "ls@example.com"});
        TFormMain &main = centre();
        QTreeWidgetItem *shownNode = main.TreeViewUser->topLevelItem(0)->child(c.shown);
        main.TreeViewUser->setCurrentItem(shownNode);
        ASSERT_EQ(main.Mails->Model->rowCount(), 0);
        ASSERT_EQ(main.ListBoxFrequAddr->count(), 2);
        // What the send did: a message stored, the second contact counted.
        const QString second = main.ListBoxFrequAddr->item(1)->data(Qt::UserRole).toString();
        writeMessage("import", 1);
        // The message goes into the shown box, so a refill lists one row and no refill lists none.
        ASSERT_TRUE(s.Boxes->GetBox(TFormMain::NodeBoxPath(shownNode))->ImportFile(folder("import/1.eml")));
        s.AddressBook->CountUse(second);

        QMetaObject::invokeMethod(&main, "OnBoxesChanged", Qt::QueuedConnection, Q_ARG(QString, c.first),
                                  Q_ARG(QString, c.second));
        QCoreApplication::sendPostedEvents(&main, QEvent::MetaCall);
        EXPECT_EQ(main.Mails->Model->rowCount(), c.refilled ? 1 : 0);
        ASSERT_EQ(main.ListBoxFrequAddr->count(), 2);
        EXPECT_EQ(main.ListBoxFrequAddr->item(0)->data(Qt::UserRole).toString(), second);
        MailModuleState::Stop();
        QDir(programFile("Mail")).removeRecursively();
    }
}

// Errors of a background run become notices; a code outside the table shows
// nothing. A wrong password meets the real server.
TEST_F(TFormMainTest, ReceiveErrorsOfABackgroundRunAreToldAsNotices)
{
    DovecotTestPeer dovecot;
    ASSERT_TRUE(dovecot.start());
    // The wrong password against the real server gives the password notice once the run has ended.
    writeFile(ini(), "[acct]\r\nPopHost=127.0.0.1\r\nPopUser=sales\r\nPopPwd=" + mail::EncryptText(u"wrong").toUtf8()
                         + "\r\nPopPort=" + QByteArray::number(dovecot.port()) + "\r\n");
    MailModuleState &s = startModule();
    QStringList notices;
    s.Transfers->ShowNotice = [&](const QString &text) { notices.append(text); };
    TFormMain &main = centre();
    main.TimerPopBBSTimer();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !notices.isEmpty() && !s.Transfers->isReceiving(); }, 20000));
    EXPECT_EQ(notices, QStringList{"acct 收邮件密码错误或超时"});

    const struct
    {
        int code;
        QString text, notice;
    } cases[] = {
        {-4, "acct\\win <b>now</b>", "收到病毒邮件，已删除:\r\nacct\\win <b>now</b>"},
        {-3, "acct", "acct 收邮件时等待数据超时,可能是网络或服务器忙"},
        {-1, "acct", "acct 收邮件时出错"},
        {7, "acct", ""},
    };
    for (const auto &c : cases) {
        notices.clear();
        QMetaObject::invokeMethod(&main, "OnReceiveError", Qt::QueuedConnection, Q_ARG(int, c.code),
                                  Q_ARG(QString, c.text));
        QCoreApplication::sendPostedEvents(&main, QEvent::MetaCall);
        EXPECT_EQ(notices, c.notice.isEmpty() ? QStringList{} : QStringList{c.notice}) << c.code;
    }
}
