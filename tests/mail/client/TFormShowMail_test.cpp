/*
 * Tests the message window opened from the mail centre. Each test writes .eml files into the inbox
 * folder of account alpha. open() then starts the module, builds the main form, selects the inbox
 * node and a list row, opens that row and fills the window. The checks cover header fields, the
 * priority label, pictures shown inline against attachments only listed, previous and next moves
 * that keep the centre's selection in step, deletion into the recycle bin of the message's own
 * account, and commands that refuse to act once the shown message is deleted under the window.
 * m_main keeps the main form so tests can read its list after the window acts.
 */
#include "mail/client/TFormShowMail.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "TestMessages.h"
#include "mail/client/AttachmentListView.h"
#include "mail/client/MailCentreList.h"
#include "mail/client/MailListModel.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/MailViewer.h"
#include "mail/client/TFormMain.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"

namespace {

class TFormShowMailTest : public MailClientFixture
{
protected:
    void SetUp() override
    {
        MailClientFixture::SetUp();
        // Gives the module exactly one account, alpha, before any test starts it. The recycle-bin
        // test rewrites this file before calling open().
        writeFile(programFile("User.ini"), "[alpha]\r\n");
    }

    void writeMessage(int n, const QByteArray &bytes)
    {
        // n only names the file; the list order comes from the Date header, so a higher n with a
        // later minute comes out first.
        writeFile(programFile("Mail/alpha/收件箱/" + QString::number(n) + ".eml"), bytes);
    }

    // The mail centre on the inbox, and the message window of row.
    TFormShowMail &open(int row)
    {
        // The state is started first because the main form is built on it and stored in it as the
        // mail centre.
        MailModuleState &s = startModule();
        auto *main = new TFormMain(s);
        s.MailCentre = main;
        main->FormShowBuild();
        // Box keys are account and box name joined by a backslash, the same form GetBox takes in
        // the tests below.
        const QString inbox = QStringLiteral("alpha\\收件箱");
        // Making the inbox node current fills the centre's list, which selectRow needs in order to
        // have rows to pick.
        main->TreeViewUser->setCurrentItem(TFormMain::FindBoxNode(main->FindAccountNode(inbox), inbox));
        m_main = main;
        main->Mails->selectRow(row);
        main->Mails->OpenSelected();
        // findChild returns the first message window under the main form, so each test opens just
        // one.
        auto *window = main->findChild<TFormShowMail *>();
        // Fills the window now, so the fields hold the message before any check reads them.
        window->FillWindow();
        return *window;
    }

    static QString dated(int minute)
    {
        // The minute is padded to two digits, so dated(1) ends in 09:01:00 and dated(12) in
        // 09:12:00; a bigger minute is a newer message.
        return QStringLiteral("Date: Mon, 14 Dec 2026 09:%1:00 +0800\r\n").arg(minute, 2, 10, QChar(u'0'));
    }

    TFormMain *m_main = nullptr;
};

TEST_F(TFormShowMailTest, ATextMessageWithAPictureAndADocument)
{
    // The HTML argument is left empty, and the header X-Priority: 1 is added. The picture and the
    // document are the only attachments.
    writeMessage(1, testmessages::message("报价", "see attached", {},
                                          {{"a.png", "image/png", testmessages::pngBytes()},
                                           {"b.doc", "application/msword", "doc"}},
                                          "X-Priority: 1\r\n"));
    TFormShowMail &window = open(0);
    // The title is the subject, two spaces, then the date in parentheses; only its start is
    // checked because the time is in local form.
    EXPECT_TRUE(window.windowTitle().startsWith("报价  (2026-12-14 "));
    EXPECT_EQ(window.EditFromAddress->text(), "zhang@example.com");
    EXPECT_EQ(window.EditReceive->text(), "li@example.com");
    EXPECT_EQ(window.EditSubject->text(), "报价");
    EXPECT_EQ(window.LabelPriority->text(), "紧急");
    EXPECT_TRUE(window.LabelPriority->styleSheet().contains("red"));
    const QString shown = window.CppWebBrowser->toPlainText();
    // indexOf gives -1 when text is missing, so this holds only if the picture name is shown, and
    // shown after the body text.
    EXPECT_TRUE(shown.indexOf("a.png") > shown.indexOf("see attached"));
    EXPECT_FALSE(shown.contains("b.doc"));
    ASSERT_EQ(window.ListViewAttach->count(), 2);
    EXPECT_TRUE(window.ListViewAttach->isVisibleTo(&window));
    EXPECT_EQ(window.ListViewAttach->item(0)->text(), "a.png");
    EXPECT_EQ(window.ListViewAttach->item(1)->text(), "b.doc");
    // The document has no inline picture, so the list must still give it an icon of its own.
    EXPECT_FALSE(window.ListViewAttach->item(1)->icon().isNull());
    // With no HTML part there is nothing for the HTML view to show.
    EXPECT_FALSE(window.ToolButtonHTML->isEnabled());
}

// Previous and next walk the mail centre's list (newest first) and select
// the row there; the ends say so. Priority 5 reads "暂缓" in green, 3
// nothing.
TEST_F(TFormShowMailTest, WalkingThroughTheList)
{
    writeMessage(1, "From: a@b.com\r\nSubject: old\r\nX-Priority: 3\r\n" + dated(1).toLatin1() + "\r\nx\r\n");
    writeMessage(2, "From: a@b.com\r\nSubject: new\r\nX-Priority: 5\r\n" + dated(2).toLatin1() + "\r\nx\r\n");
    TFormShowMail &window = open(0);
    EXPECT_EQ(window.EditSubject->text(), "new");
    EXPECT_EQ(window.LabelPriority->text(), "暂缓");
    EXPECT_TRUE(window.LabelPriority->styleSheet().contains("green"));
    // The expected message is queued before the click that shows it; row 0 is the first row, so
    // Previous only reports and stays on "new".
    dialogs.expectMessage(ui::DialogService::Ok, "已是第一封");
    window.PreviousClick();
    window.NextClick();
    EXPECT_EQ(window.EditSubject->text(), "old");
    EXPECT_TRUE(window.LabelPriority->text().isEmpty());
    // Moving on also moves the centre's selection, so both name the same message.
    EXPECT_EQ(m_main->Mails->selectedMessage(), window.ShownMessage);
    // "old" is in the last row, so Next reports the end and keeps showing it.
    dialogs.expectMessage(ui::DialogService::Ok, "已是最后一封");
    window.NextClick();
    EXPECT_EQ(window.EditSubject->text(), "old");
}

// A delete moves the message to the recycle bin, takes its row (only) out
// of the list and shows the row that moved into its place.
TEST_F(TFormShowMailTest, DeleteShowsTheMessageThatMovesUp)
{
    for (int n = 1; n <= 3; ++n)
        writeMessage(n, "From: a@b.com\r\nSubject: m" + QByteArray::number(n) + "\r\n" + dated(n).toLatin1() + "\r\nx\r\n");
    TFormShowMail &window = open(1);
    EXPECT_EQ(window.EditSubject->text(), "m2");
    // All three rows are selected, yet the delete still takes out only the shown message.
    m_main->ListViewMail->selectAll(); // other selected rows stay
    window.DeleteClick();
    // After m2 leaves, m1 moves up into row 1 and is shown.
    EXPECT_EQ(window.EditSubject->text(), "m1");
    EXPECT_EQ(m_main->Mails->Model->rowCount(), 2);
    EXPECT_EQ(m_main->Mails->Model->cellText(0, MailListModel::SubjectColumn), "m3");
    EXPECT_EQ(MailModuleState::instance()->Boxes->GetBox("alpha\\垃圾箱")->count(), 1);
    // The bin's tree caption carries its message count in parentheses.
    EXPECT_EQ(TFormMain::FindBoxNode(m_main->FindAccountNode("alpha\\垃圾箱"), "alpha\\垃圾箱")->text(0), "垃圾箱(1)");
}

// A message of another account than the one chosen (a search match) goes
// to its own account's recycle bin.
TEST_F(TFormShowMailTest, DeleteUsesTheRecycleBinOfTheMessagesAccount)
{
    writeFile(programFile("User.ini"), "[alpha]\r\n[beta]\r\n");
    writeMessage(1, "From: a@b.com\r\nSubject: m1\r\n" + dated(1).toLatin1() + "\r\nx\r\n");
    TFormShowMail &window = open(0);
    MailModuleState &s = *MailModuleState::instance();
    // CurrentAccount is switched to beta after the window opened, as a search match from another
    // account would be; the delete still uses alpha's bin.
    s.CurrentAccount = QStringLiteral("beta");
    window.DeleteClick();
    EXPECT_EQ(s.Boxes->GetBox("alpha\\垃圾箱")->count(), 1);
    EXPECT_EQ(s.Boxes->GetBox("beta\\垃圾箱")->count(), 0);
}

// A message deleted elsewhere while its window is open: the window's
// commands say so and touch nothing of it (it is freed).
TEST_F(TFormShowMailTest, AMessageDeletedElsewhereIsNoLongerRead)
{
    // This message has an HTML part and one attachment, so the HTML, print and attachment commands
    // all have something to act on.
    writeMessage(1, testmessages::message("报价", "see attached", "<p>x</p>", {{"b.doc", "application/msword", "doc"}}));
    TFormShowMail &window = open(0);
    ASSERT_EQ(window.ListViewAttach->count(), 1);
    mail::TMailBox *inbox = MailModuleState::instance()->Boxes->GetBox("alpha\\收件箱");
    // The row is taken out of the model before the box frees the message, so the list holds no
    // pointer to it; ShownMessage still does.
    m_main->Mails->Model->removeMessageAt(0);
    ASSERT_TRUE(inbox->DeleteMessage(window.ShownMessage));

    const QList<std::function<void()>> commands = {
        [&] { window.Compose(ComposeReply, {}); },
        [&] { window.HtmlClick(); },
        [&] { window.PrintClick(); },
        [&] { window.DeleteClick(); },
    };
    for (const auto &command : commands) {
        // One expected message is queued for each command, and verifyAllConsumed checks at the end
        // that none were left unshown.
        dialogs.expectMessage(ui::DialogService::Ok, "原邮件已经被删除或移动");
        command();
    }
    // The attachment is both selected and current, so OpenAttachment has an item to act on and
    // reaches the deleted-message check.
    window.ListViewAttach->item(0)->setSelected(true);
    window.ListViewAttach->setCurrentRow(0);
    dialogs.expectMessage(ui::DialogService::Ok, "原邮件已经被删除或移动");
    window.ListViewAttach->OpenAttachment();
    dialogs.verifyAllConsumed();
}

} // namespace
