// The compose window: what a save stores, what a send leaves behind
// (contact records, log rows, statuses), the refusals that write nothing,
// the status texts and the gateway login.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QCheckBox>
#include <QTimeEdit>

#include "SmsFixture.h"
#include "app/messaging/SmsConnectPanel.h"
#include "app/messaging/SmsStatus.h"
#include "app/messaging/Tfrm_loginsms.h"
#include "app/messaging/Tfrm_sendsms.h"
#include "platform/sms/SmsSdk.h"
#include "platform/ui/DialogService.h"
#include "support/ModalDriver.h"
#include "support/SmppTestGateway.h"
#include "support/WaitUntil.h"


using apptest::SmsFixture;
using testsupport::SmppTestGateway;

namespace {

// Two valid eleven-digit numbers; fill() gives only the first one a name.
const QString kTwo1 = QStringLiteral("13800000001");
const QString kTwo2 = QStringLiteral("13900000002");

class SendSmsTest : public SmsFixture
{
protected:
    // A compose window with the two recipients and the text.
    void fill(Tfrm_sendsms &window, const QString &text = QStringLiteral("你好'啊"))
    {
        // newMessage comes first, so the text and recipients land on a fresh message.
        window.newMessage();
        window.DBMemo2->setPlainText(text);
        window.addRecipient(kTwo1, QStringLiteral("张三"));
        window.addRecipient(kTwo2);
    }
    void setSign()
    {
        // Operator 1 is the fixture's login; its SERVERNO and SUBSERVERNO end up joined as the
        // message's SENDNO ("1065" + "88" = "106588").
        execAccountSet(QStringLiteral("insert into SMS_SIGN (OPID, SIGNNAME, SERVERNO, SUBSERVERNO) values "
                                      "(1, 'ACME', '1065', '88')"));
    }
};

TEST_F(SendSmsTest, SaveStoresADraftWithTheSignatureAndASecondSaveMovesItToANewKey)
{
    setSign();
    Tfrm_sendsms window;
    fill(window);
    ASSERT_TRUE(window.act_saveExecute());
    const int first = window.messageId();
    // KIND 3 is what a saved draft holds; the send tests below find a sent message under KIND 1.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select KIND from SMS_BOX where ID=?"), {first}).toInt(), 3);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select USERCOUNT from SMS_BOX where ID=?"), {first}).toInt(), 2);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select SENDNO from SMS_BOX where ID=?"), {first}).toString(),
              QStringLiteral("106588"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select MESSAGETEXT from SMS_BOX where ID=?"), {first}).toString(),
              QStringLiteral("你好'啊\r\n[ACME]"));
    // Both recipients are stored, each as not yet sent.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOXDETAIL where ID=? and STATUS='未发送'"), {first}), 2);
    EXPECT_FALSE(window.isEditing());

    // Signed already: not signed again.
    ASSERT_TRUE(window.act_saveExecute());
    // A second save stores the message under a new id and deletes the old row, with both
    // recipients moved over and the text not signed twice.
    const int second = window.messageId();
    EXPECT_NE(second, first);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOX where ID=?"), {first}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOXDETAIL where ID=?"), {second}), 2);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select MESSAGETEXT from SMS_BOX where ID=?"), {second}).toString(),
              QStringLiteral("你好'啊\r\n[ACME]"));
}

TEST_F(SendSmsTest, ALongNameIsCutToItsColumnAndNoSignatureGivesAnEmptySendNo)
{
    Tfrm_sendsms window;
    window.newMessage();
    window.DBMemo2->setPlainText(QStringLiteral("到货通知"));
    // 32 characters go in; the stored name keeps the first 16.
    window.addRecipient(kTwo1, QString(32, QChar(u'名')));
    ASSERT_TRUE(window.act_saveExecute());
    EXPECT_EQ(queryAccountSet(QStringLiteral("select NAME from SMS_BOXDETAIL where ID=?"), {window.messageId()})
                  .toString(),
              QString(16, QChar(u'名')));
    // coalesce lets a null and an empty SENDNO both count as empty when no signature exists.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select coalesce(SENDNO,'') from SMS_BOX where ID=?"),
                              {window.messageId()})
                  .toString(),
              QString());
}

TEST_F(SendSmsTest, RefusalsWriteNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(Tfrm_sendsms &)> prepare;
        QString message;
    };
    const Case cases[] = {
        {"no recipient", [](Tfrm_sendsms &w) { w.DBMemo2->setPlainText(QStringLiteral("x")); },
         QStringLiteral("发送列表不能为空!")},
        {"no text", [](Tfrm_sendsms &w) { w.addRecipient(kTwo1); }, QStringLiteral("短信内容不能为空")},
        {"past time",
         [](Tfrm_sendsms &w) {
             w.addRecipient(kTwo1);
             w.DBMemo2->setPlainText(QStringLiteral("x"));
             w.chkTimer->setChecked(true);
             // With the timer on, a date of yesterday is before the current time.
             w.dtpDate->setDate(QDate::currentDate().addDays(-1));
         },
         QStringLiteral("定时时间不能小于当前时间请调整!")},
    };
    // Each case uses a fresh window: the box is scripted before the send, and messageId staying 0
    // shows nothing was saved.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tfrm_sendsms window;
        window.newMessage();
        c.prepare(window);
        dialogs.expectMessage(ui::DialogService::Ok, c.message);
        window.act_sendExecute();
        EXPECT_EQ(window.messageId(), 0);
    }
    Tfrm_sendsms window;
    window.newMessage();
    // Ten digits are refused when added, so the recipient list stays empty.
    window.Edit2->setText(QStringLiteral("1380000000"));
    dialogs.expectMessage(ui::DialogService::Ok, QStringLiteral("手机号码至少为11位!"));
    window.btnAddClick();
    EXPECT_TRUE(window.recipients().isEmpty());
    // No refusal above stored a box or a log row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOX")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_SENDLOG")), 0);
}

TEST_F(SendSmsTest, SendingLogsEveryRecipientAndRecordsContactsForTheAcceptedOnes)
{
    // The gateway refuses the second number and accepts the first.
    SmppTestGateway gateway({QStringLiteral("--refuse=") + kTwo2});
    ASSERT_TRUE(gateway.isListening());
    ASSERT_EQ(connectGateway(gateway.server()), 0);
    Tfrm_sendsms window;
    fill(window);
    const QString told = QStringLiteral("本次短信1个号码发送成功，1个号码发送失败，已留在草稿箱。");
    // The box adds that a second send goes only to the numbers that failed; the status text is the
    // first sentence alone.
    dialogs.expectMessage(ui::DialogService::Ok, told + QStringLiteral("\n再次发送只发给这些号码。"));
    window.act_sendExecute();
    // KIND 1 marks the row of what was sent.
    const int id = queryAccountSet(QStringLiteral("select ID from SMS_BOX where KIND=1")).toInt();
    ASSERT_NE(id, 0);

    ASSERT_TRUE(gateway.waitFor(QStringLiteral("submit"), 2));
    const auto submits = gateway.events(QStringLiteral("submit"));
    EXPECT_EQ(submits.at(0).value(QStringLiteral("source")).toString(), QStringLiteral("2"));
    // The text goes out without a signature, none being set, and with its quote intact.
    EXPECT_EQ(submits.at(0).value(QStringLiteral("text")).toString(), QStringLiteral("你好'啊"));

    // Both numbers are logged, the refused one too.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_SENDLOG where OPID=1")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_SENDLOG where MSG=?"), {QStringLiteral("你好'啊")}), 2);
    // Only the accepted number gets a contact record, with trader 0 for a typed number and the
    // operator as EMPID.
    EXPECT_EQ(count(QStringLiteral("select count(*) from BAS_LINKREC")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BAS_LINKREC where LINKFSID=21 and LINKKINDID=11 and "
                                   "TRADERID=0 and EMPID=1 and MAILORTEL=? and LINKMAN=?"),
                    {kTwo1, QStringLiteral("张三")}),
              1);
    // The box row keeps the log id of the first accepted number as its SMGID.
    const int firstId =
        queryAccountSet(QStringLiteral("select MSGID from SMS_SENDLOG where RECNO=?"), {kTwo1}).toInt();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select SMGID from SMS_BOX where ID=?"), {id}).toInt(), firstId);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select STATUSID from SMS_BOXDETAIL where ID=? and MOVENO=?"),
                              {id, kTwo1})
                  .toInt(),
              0);
    // The refused number is not told as sent: it waits in a draft, which the
    // window now holds.
    EXPECT_EQ(window.statusText(), told);
    // The sent row keeps only the accepted recipient, and its USERCOUNT drops to match.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOXDETAIL where ID=?"), {id}), 1);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select USERCOUNT from SMS_BOX where ID=?"), {id}).toInt(), 1);
    // The window now holds the draft's id, not the sent row's.
    const int draft = window.messageId();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select KIND from SMS_BOX where ID=?"), {draft}).toInt(), 3);
    // The refused detail's status is the text SmsStatusText gives code 6, as checked further down.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select STATUS from SMS_BOXDETAIL where ID=? and MOVENO=?"),
                              {draft, kTwo2})
                  .toString(),
              QStringLiteral("号码不支持"));
}

namespace {

// Passes every box to the script, noting first whether the send's progress
// window still exists: one that does can come back over the box.
class ProgressWatch : public ui::DialogService
{
public:
    // Installs itself as the dialog service and keeps the previous one; it must be destroyed
    // before the scripted service it forwards to.
    ProgressWatch(ui::DialogService &script, QWidget &window) : m_script(script), m_window(window)
    {
        m_previous = ui::setDialogService(this);
    }
    ~ProgressWatch() override { ui::setDialogService(m_previous); }

    Button messageBox(QWidget *parent, const QString &caption, const QString &text, Buttons buttons, Icon icon,
                      Button defaultButton) override
    {
        // Looks up the progress window by its object name at the moment a box comes up.
        progressAtBox = m_window.findChild<QProgressDialog *>(QStringLiteral("frm_smsSendProgress")) != nullptr;
        return m_script.messageBox(parent, caption, text, buttons, icon, defaultButton);
    }
    // The remaining calls pass straight through to the script.
    std::optional<QString> prompt(QWidget *p, const QString &c, const QString &l, const QString &i, bool w) override
    {
        return m_script.prompt(p, c, l, i, w);
    }
    QString openFileName(QWidget *p, const QString &c, const QString &f, const QString &i) override
    {
        return m_script.openFileName(p, c, f, i);
    }
    QStringList openFileNames(QWidget *p, const QString &c, const QString &f, const QString &i) override
    {
        return m_script.openFileNames(p, c, f, i);
    }
    QString saveFileName(QWidget *p, const QString &c, const QString &f, const QString &i, const QString &d,
                         int *n) override
    {
        return m_script.saveFileName(p, c, f, i, d, n);
    }
    QString folderName(QWidget *p, const QString &c, const QString &i) override { return m_script.folderName(p, c, i); }

    // Starts true, so a run that never shows a box leaves the test failing.
    bool progressAtBox = true;

private:
    ui::DialogService &m_script;
    QWidget &m_window;
    ui::DialogService *m_previous = nullptr;
};

} // namespace

// After a partly refused send the progress window is gone before the result
// is told, so that nothing brings it back over the box.
TEST_F(SendSmsTest, TheProgressWindowOfAFinishedRunIsGoneBeforeTheResultIsTold)
{
    SmppTestGateway gateway({QStringLiteral("--refuse=") + kTwo2});
    ASSERT_EQ(connectGateway(gateway.server()), 0);
    Tfrm_sendsms window;
    fill(window);
    // Scripts one Ok answer to whatever the result box says.
    dialogs.expectMessage(ui::DialogService::Ok);
    // Created after the script, so it sits in front of it and is removed first.
    ProgressWatch watch(dialogs, window);
    window.act_sendExecute();
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_FALSE(watch.progressAtBox);
}

TEST_F(SendSmsTest, ALinkLostMidwayKeepsTheUnsentInADraftThatASecondSendReachesAlone)
{
    const QStringList numbers = {QStringLiteral("13800000031"), QStringLiteral("13800000032"),
                                 QStringLiteral("13800000033")};
    {
        SmppTestGateway dropping({QStringLiteral("--drop-at=2")});
        ASSERT_EQ(connectGateway(dropping.server()), 0);
        Tfrm_sendsms window;
        window.newMessage();
        window.DBMemo2->setPlainText(QStringLiteral("到货通知"));
        for (const QString &n : numbers)
            window.addRecipient(n);
        // With this gateway one number is accepted and the other two fail.
        const QString told = QStringLiteral("本次短信1个号码发送成功，2个号码发送失败，已留在草稿箱。");
        dialogs.expectMessage(ui::DialogService::Ok, told + QStringLiteral("\n再次发送只发给这些号码。"));
        window.act_sendExecute();
        EXPECT_EQ(window.statusText(), told);
        EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOX a join SMS_BOXDETAIL b on a.ID=b.ID "
                                       "where a.KIND=1 and b.MOVENO=?"),
                        {numbers[0]}),
                  1);
        // The draft holds the two numbers that weren't accepted.
        EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOX a join SMS_BOXDETAIL b on a.ID=b.ID "
                                       "where a.KIND=3")),
                  2);
        EXPECT_EQ(count(QStringLiteral("select count(*) from BAS_LINKREC")), 1);
    }
    // The draft, opened from the SMS centre, sent through a gateway that works.
    SmppTestGateway working;
    ASSERT_EQ(connectGateway(working.server()), 0);
    Tfrm_sendsms again;
    // Opens the only draft by its id, as the SMS centre would.
    again.loadMessage(queryAccountSet(QStringLiteral("select ID from SMS_BOX where KIND=3")).toInt());
    again.act_sendExecute();
    EXPECT_EQ(again.statusText(), QStringLiteral("本次短信全部发送完毕"));
    ASSERT_TRUE(working.waitFor(QStringLiteral("submit"), 2));
    QStringList reached;
    for (const auto &submit : working.events(QStringLiteral("submit")))
        reached << submit.value(QStringLiteral("destination")).toString();
    // Only the two numbers left in the draft are sent; the first isn't sent again.
    EXPECT_EQ(reached, numbers.mid(1));
    // A fully sent draft no longer stays a draft.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOX where KIND=3")), 0);
    // One contact record from the first run plus two from this one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from BAS_LINKREC")), 3);
}

// A gateway that never answers: the run waits under a progress window that
// keeps answering, and "取消" ends it; nothing unacknowledged counts as sent.
TEST_F(SendSmsTest, CancellingARunOnASilentGatewayKeepsEverythingADraft)
{
    SmppTestGateway gateway({QStringLiteral("--mute-submits")});
    ASSERT_EQ(connectGateway(gateway.server()), 0); // 3 s for each answer
    Tfrm_sendsms window;
    window.newMessage();
    window.DBMemo2->setPlainText(QStringLiteral("到货通知"));
    for (const char *n : {"13800000041", "13800000042", "13800000043"})
        window.addRecipient(QString::fromLatin1(n));
    bool shown = false;
    // Clicks the progress window's button when it shows modally, which cancels the run.
    testsupport::onModal<QProgressDialog>([&](QProgressDialog *progress) {
        shown = true;
        progress->findChild<QPushButton *>()->click();
    });
    window.act_sendExecute();
    EXPECT_TRUE(shown);
    EXPECT_EQ(gateway.events(QStringLiteral("submit")).size(), 1) << "one answer waited for, no more";
    EXPECT_EQ(window.statusText(), QStringLiteral("发送已取消，短信没有发出，已保存在草稿箱"));
    // The cancelled message is a draft with all three recipients, nothing counted as sent.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select KIND from SMS_BOX where ID=?"), {window.messageId()}).toInt(), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_BOXDETAIL where ID=?"), {window.messageId()}), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BAS_LINKREC")), 0);
}

TEST_F(SendSmsTest, AMessageNobodyAcceptedStaysADraft)
{
    // Both numbers are refused, so nothing is accepted.
    SmppTestGateway gateway({QStringLiteral("--refuse=") + kTwo1, QStringLiteral("--refuse=") + kTwo2});
    ASSERT_TRUE(gateway.isListening());
    ASSERT_EQ(connectGateway(gateway.server()), 0);
    Tfrm_sendsms window;
    fill(window);
    window.act_sendExecute();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select KIND from SMS_BOX where ID=?"), {window.messageId()}).toInt(),
              3);
    EXPECT_NE(window.statusText(), QStringLiteral("本次短信全部发送完毕"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from BAS_LINKREC")), 0);
    // Both attempts are logged even though neither was accepted.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_SENDLOG")), 2);
}

TEST(SmsStatusText, Codes)
{
    // Code -3 names the message id in its text.
    EXPECT_EQ(SmsStatusText(-3, 42), QStringLiteral("此短信不存在,短信id为:42"));
    EXPECT_EQ(SmsStatusText(2, 42), QStringLiteral(" 提交失败"));
    EXPECT_EQ(SmsStatusText(6, 42), QStringLiteral("号码不支持"));
    EXPECT_EQ(SmsStatusText(10, 42), QStringLiteral("发送成功"));
    // Codes 8 and 9 give an empty text.
    EXPECT_EQ(SmsStatusText(8, 42), QString());
    EXPECT_EQ(SmsStatusText(9, 42), QString());
}

TEST(SmsConnectPanel, ResultLabels)
{
    // A result outside -4..0 gives an empty label.
    const std::pair<int, QString> cases[] = {{0, QStringLiteral("连接成功")},
                                             {-1, QStringLiteral("连接服务器失败")},
                                             {-2, QStringLiteral("连接服务器超时")},
                                             {-3, QStringLiteral("登录失败，帐号有误")},
                                             {-4, QStringLiteral("该账号在别处登录")},
                                             {-5, QString()}};
    for (const auto &[result, text] : cases)
        EXPECT_EQ(SmsConnectPanel::ConnectResultText(result), text) << result;
}

TEST_F(SendSmsTest, TheLoginWindowConnectsToTheSettingAndDisconnectsWhenClosed)
{
    SmppTestGateway gateway({QStringLiteral("--password=secret")});
    ASSERT_TRUE(gateway.isListening());
    // Made on the heap so the test can close and delete it while checking the session.
    auto *login = new Tfrm_loginsms(nullptr, 0);
    login->GroupBox1->setServer(QString::fromLatin1(gateway.server()));
    login->GroupBox1->edtPassword->setText(QStringLiteral("wrong"));
    login->GroupBox1->btnConnect->click();
    // A wrong password reaches the gateway and comes back as an account error.
    EXPECT_EQ(login->GroupBox1->lblResult->text(), QStringLiteral("登录失败，帐号有误"));
    login->GroupBox1->edtPassword->setText(QStringLiteral("secret"));
    login->GroupBox1->btnConnect->click();
    EXPECT_EQ(login->GroupBox1->lblResult->text(), QStringLiteral("连接成功"));
    EXPECT_EQ(login->GroupBox1->btnConnect->text(), QStringLiteral("断开"));
    EXPECT_EQ(Sms_KYSms(), -2); // connected: the gateway lacks the vendor command
    login->GroupBox1->btnConnect->click();
    EXPECT_EQ(login->GroupBox1->lblResult->text(), QStringLiteral("已经断开"));
    // Disconnecting by the button leaves the library unconnected.
    EXPECT_EQ(Sms_KYSms(), -1);

    login->GroupBox1->btnConnect->click();
    ASSERT_EQ(login->GroupBox1->lblResult->text(), QStringLiteral("连接成功"));
    // Closing and deleting the window ends the session it opened.
    login->close();
    delete login;
    EXPECT_EQ(Sms_KYSms(), -1);

    login = new Tfrm_loginsms(nullptr, 0);
    // Nine characters are refused before connecting.
    login->GroupBox1->edtPassword->setText(QStringLiteral("123456789"));
    dialogs.expectMessage(ui::DialogService::Ok, QStringLiteral("密码最多8个字符，短信服务器不接受更长的密码"));
    login->GroupBox1->btnConnect->click();
    // Three binds: the wrong password, the right one and the reconnect; none for the long
    // password.
    EXPECT_EQ(gateway.events(QStringLiteral("bind")).size(), 3) << "a cut password never goes out";
    login->GroupBox1->edtPassword->clear();
    login->GroupBox1->edtCorpId->setText(QStringLiteral("ACME"));
    // The corporation id must be an integer; the refusal leaves the panel unconnected.
    dialogs.expectMessage(ui::DialogService::Ok, QStringLiteral("'ACME' 不是有效的整数"));
    login->GroupBox1->btnConnect->click();
    EXPECT_EQ(login->GroupBox1->btnConnect->text(), QStringLiteral("连接"));
    delete login;
}

// The one gateway session as both panels show it: connected in one, it is
// connected in the other, and a link the gateway closes is shown lost in both.
TEST_F(SendSmsTest, BothPanelsFollowTheSessionAndItsLoss)
{
    SmppTestGateway gateway;
    auto *login = new Tfrm_loginsms(nullptr, 0);
    login->GroupBox1->setServer(QString::fromLatin1(gateway.server()));
    // The session is opened in the login window only.
    login->GroupBox1->btnConnect->click();
    ASSERT_EQ(login->GroupBox1->btnConnect->text(), QStringLiteral("断开"));
    Tfrm_sendsms window;
    // A compose window made later shows the same session as connected.
    EXPECT_EQ(window.pnlConnect->btnConnect->text(), QStringLiteral("断开"));
    EXPECT_EQ(window.pnlConnect->lblResult->text(), QStringLiteral("连接成功"));

    // The gateway ends the link from its side.
    gateway.closeClient();
    for (SmsConnectPanel *panel : {login->GroupBox1, window.pnlConnect}) {
        // The loss reaches the panels asynchronously, so each is waited for.
        EXPECT_TRUE(testsupport::waitUntil([&] { return panel->btnConnect->text() == QStringLiteral("连接"); }));
        EXPECT_EQ(panel->lblResult->text(), QStringLiteral("与短信服务器的连接已断开"));
    }
    delete login;
}

} // namespace
