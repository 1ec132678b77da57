// The SMS centre: each box lists the operator's own messages, deleting a
// row deletes its message, reading marks it read; the settings dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "SmsFixture.h"
#include "app/messaging/Tfrm_personInfSet.h"
#include "app/messaging/Tfrm_smsMain.h"
#include "app/messaging/Tfrm_viewInbox.h"
#include "platform/db/DataSet.h"
#include "support/WaitUntil.h"

using apptest::SmsFixture;

namespace {

// Types a text into the box, as the operator does.
void type(QLineEdit *edit, const QString &text)
{
    // setText alone emits textChanged but not textEdited, so the signal is raised by hand to reach
    // handlers that react only to user edits.
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// Seeds each test with messages of two operators so every box query has rows it must leave out;
// the fixture's count() yields the first column of the first row, which is why it also reads KIND
// values.
class SmsMainTest : public SmsFixture
{
protected:
    void SetUp() override
    {
        SmsFixture::SetUp();
        // Kinds 1, 3, 6 and 7 of operators 1 and 2; message 1 has two
        // recipients.
        addMessage(1, 1, 1, QStringLiteral("已发"), QStringLiteral("13800000001"));
        addMessage(1, 1, 1, QStringLiteral("已发"), QStringLiteral("13800000002"));
        addMessage(2, 3, 1, QStringLiteral("草稿"), QStringLiteral("13800000003"));
        addMessage(3, 6, 1, QStringLiteral("已读"), QStringLiteral("13800000004"));
        addMessage(4, 7, 1, QStringLiteral("未读"), QStringLiteral("13800000005"), QStringLiteral("李四"));
        // Operator 2 gets one message of each kind, ids 11, 13, 16 and 17, and none of them may
        // appear for operator 1.
        for (int kind : {1, 3, 6, 7})
            addMessage(10 + kind, kind, 2, QStringLiteral("别人的"), QStringLiteral("13900000000"));
    }
    // Collects the ID of every row and sorts them, so comparisons ignore row order but keep
    // duplicates: message 1 with two recipients gives {1, 1}.
    static QList<int> ids(db::DataSet &ds)
    {
        QList<int> out;
        for (int row = 0; row < ds.rowCount(); ++row)
            out << ds.value(row, ds.fieldIndex(u"ID")).toInt();
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(SmsMainTest, EachBoxListsTheOperatorsOwnMessagesOneRowPerRecipient)
{
    // A new centre starts on the inbox page listing only kind 7, so of operator 1's messages just
    // 4 appears, under the unread title.
    Tfrm_smsMain centre(nullptr, 0);
    EXPECT_EQ(ids(centre.dataSet(Tfrm_smsMain::InboxPage)), QList<int>({4}));
    EXPECT_EQ(centre.pageTitle(), QStringLiteral("未读短信"));
    // Opening the inbox widens it to kinds 6 and 7; drafts are kind 3; sent is kind 1, joined with
    // its recipients, so it yields one row per recipient.
    const std::tuple<Tfrm_smsMain::Box, Tfrm_smsMain::Page, QList<int>> cases[] = {
        {Tfrm_smsMain::Inbox, Tfrm_smsMain::InboxPage, {3, 4}},
        {Tfrm_smsMain::Drafts, Tfrm_smsMain::DraftPage, {2}},
        {Tfrm_smsMain::Sent, Tfrm_smsMain::SentPage, {1, 1}},
    };
    for (const auto &[box, page, expected] : cases) {
        centre.openBox(box);
        EXPECT_EQ(ids(centre.dataSet(page)), expected) << int(box);
    }
    // Reopening the inbox replaces the unread title with the inbox title.
    centre.openBox(Tfrm_smsMain::Inbox);
    EXPECT_EQ(centre.pageTitle(), QStringLiteral("收信箱"));
}

TEST_F(SmsMainTest, DeletingEitherRowOfAMessageDeletesItWithItsRecipients)
{
    Tfrm_smsMain centre(nullptr, 0);
    centre.openBox(Tfrm_smsMain::Sent);
    db::DataSet &ds = centre.dataSet(Tfrm_smsMain::SentPage);
    // Record 1 is the second recipient row of message 1; deleting it must still remove the whole
    // message.
    ds.setRecNo(1);
    // The deletion asks for confirmation first, and only the Yes answer lets it go on.
    dialogs.expectMessage(ui::DialogService::Yes, QStringLiteral("您确认要删除此条记录？"));
    centre.deleteRow(Tfrm_smsMain::SentPage);
    // Both the message row and all its detail rows go; the page empties because both rows shared
    // ID 1, and operator 2's kind 1 message 11 stays.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOX where ID=1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOXDETAIL where ID=1")), 0);
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOX where ID=11")), 1);
}

TEST_F(SmsMainTest, ReadingAMessageMarksItReadAndShowsIt)
{
    Tfrm_smsMain centre(nullptr, 0);
    QString shownText;
    QString shownSender;
    // The viewer is modal, so its contents are captured inside the handler, and accepting it
    // returns control to the test.
    driver->on(QStringLiteral("frm_viewInbox"), [&](QDialog *d) {
        auto *viewer = qobject_cast<Tfrm_viewInbox *>(d);
        shownText = viewer->memText->toPlainText();
        shownSender = viewer->edtName->text();
        d->accept();
    });
    // With no box opened, the current row is unread message 4, the only row on the start page.
    centre.readMessage();
    EXPECT_EQ(shownText, QStringLiteral("未读"));
    EXPECT_EQ(shownSender, QStringLiteral("李四"));
    // Reading turns kind 7 into kind 6, so after a refresh the unread page, which lists kind 7
    // only, is empty.
    EXPECT_EQ(count(QStringLiteral("select KIND from SMS_BOX where ID=4")), 6);
    centre.refresh(Tfrm_smsMain::InboxPage);
    EXPECT_TRUE(centre.dataSet(Tfrm_smsMain::InboxPage).isEmpty());
}

TEST_F(SmsMainTest, ViewReceivedSmsMarksTheMessageRead)
{
    driver->on(QStringLiteral("frm_viewInbox"), [](QDialog *d) { d->accept(); });
    // The free function runs the given query with OPID 1 and ID 4 bound, shows the viewer and,
    // like readMessage, turns kind 7 into 6.
    ViewReceivedSms(QStringLiteral("SELECT a.ID, MESSAGETEXT,TIMER,CREATETIME,SENDTIME,OPID,UPDATETIME,SMGID,CORPID,"
                                   "b.STATUS,KIND,ISTIME,USERCOUNT,SENDNO,b.moveno,b.name FROM SMS_BOX  a join "
                                   "sms_boxdetail b   on a.id=b.id where (kind=7) and opid=:OPID and a.id=:ID"),
                    1, {{QStringLiteral("OPID"), 1}, {QStringLiteral("ID"), 4}});
    EXPECT_EQ(count(QStringLiteral("select KIND from SMS_BOX where ID=4")), 6);
}

TEST_F(SmsMainTest, TheSettingsTellAMissingConnectionAndSaveTheOperatorsRow)
{
    Tfrm_personInfSet settings;
    // The available-count box is filled asynchronously, so the test polls until it shows the
    // no-connection text.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return settings.edtCount->text() == QStringLiteral("未连接短信服务器，不能得到可用短信数！"); }));
    type(settings.edtSignName, QStringLiteral("ACME"));
    type(settings.edtServerNo, QStringLiteral("1065"));
    // The first save inserts an SMS_SIGN row for operator 1; the second dialog below loads the
    // saved server number, and saving again updates that row, so the table keeps one row.
    settings.btnSaveClick();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select SIGNNAME from SMS_SIGN where OPID=1")).toString(),
              QStringLiteral("ACME"));

    Tfrm_personInfSet again;
    EXPECT_EQ(again.edtServerNo->text(), QStringLiteral("1065"));
    type(again.edtSignName, QStringLiteral("XYZ"));
    again.btnSaveClick();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select SIGNNAME from SMS_SIGN where OPID=1")).toString(),
              QStringLiteral("XYZ"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_SIGN")), 1);
}

} // namespace
