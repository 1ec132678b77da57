// The bulk recipient picker: what it lists, and what "确定发送" hands on.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "SmsFixture.h"
#include "app/core/mainwindow/VelloqApi.h"
#include "app/messaging/Tfrm_MuitSend.h"
#include "app/messaging/Tfrm_sendsms.h"
#include "platform/db/DataSet.h"
#include "platform/win/Gbk.h"
#include "support/SmppTestGateway.h"

using apptest::SmsFixture;
using testsupport::SmppTestGateway;

namespace {

// Two traders whose names hold a quote, a percent sign and a common word, the characters the quick
// search must not treat as SQL.
class MuitSendTest : public SmsFixture
{
protected:
    void SetUp() override
    {
        SmsFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, PHONE, EMAIL) values "
                                      "(1, '01', 'O''Brien 五金', '13800000001', 'ba@x.com')"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, PHONE, EMAIL) values "
                                      "(2, '02', '100%五金', '13900000002', 'a@x.com')"));
    }
};

TEST_F(MuitSendTest, QuickSearchKeepsQuotesAndWildcardsAsTyped)
{
    // false opens the picker on phone numbers; the mail tests below pass true and get e-mail
    // addresses.
    Tfrm_MuitSend picker(nullptr, false);
    // The quote and the percent sign match literally, the shared word matches both traders, and an
    // underscore matches none, so it is no one-character wildcard.
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("O'Brien"), 1}, {QStringLiteral("100%"), 1}, {QStringLiteral("五金"), 2}, {QStringLiteral("_"), 0}};
    for (const auto &[name, rows] : cases) {
        picker.edtName->setText(name);
        EXPECT_EQ(picker.qryCompany().rowCount(), rows) << name.toStdString();
    }
    // With the name cleared, the code filter alone picks trader 02.
    picker.edtName->clear();
    picker.edtCode->setText(QStringLiteral("02"));
    EXPECT_EQ(picker.qryCompany().rowCount(), 1);
}

TEST_F(MuitSendTest, AValueIsListedOnlyWhenItEqualsAnEntrysValue)
{
    Tfrm_MuitSend picker(nullptr, true);
    picker.qryCompany().first();
    picker.addCurrent(); // ba@x.com
    // Spaces around a typed entry are trimmed before comparing.
    picker.edtEntry->setText(QStringLiteral(" a@x.com "));
    picker.btnAddClick();
    picker.btnAddClick();
    picker.addAll();
    // Entries read "name-value", with an empty name before the dash for a typed value.
    EXPECT_EQ(picker.entries(), QStringList({QStringLiteral("O'Brien 五金-ba@x.com"), QStringLiteral("-a@x.com")}));
    picker.clearList();
    EXPECT_TRUE(picker.entries().isEmpty());
}

TEST_F(MuitSendTest, SendingHandsTheNumbersAndNamesToTheComposeWindow)
{
    Tfrm_MuitSend picker(nullptr, false);
    // Each item splits at its dash into name and number; "-13900000002" has no name.
    picker.lstSend->addItems({QStringLiteral("张三-13800000001"), QStringLiteral("-13900000002")});
    QList<Tfrm_sendsms::Recipient> recipients;
    // Runs when the compose window opens modally; it reads the recipients, scripts a No to the
    // save prompt, then closes the window.
    driver->on(QStringLiteral("frm_sendsms"), [&](QDialog *d) {
        recipients = qobject_cast<Tfrm_sendsms *>(d)->recipients();
        dialogs.expectMessage(ui::DialogService::No, QStringLiteral("该短信是否保存?"));
        d->reject();
    });
    picker.btnSendClick();
    ASSERT_EQ(recipients.size(), 2);
    EXPECT_EQ(recipients.at(0).moveNo, QStringLiteral("13800000001"));
    EXPECT_EQ(recipients.at(0).name, QStringLiteral("张三"));
    EXPECT_EQ(recipients.at(0).status, QStringLiteral("未发送"));
    EXPECT_EQ(recipients.at(1).moveNo, QStringLiteral("13900000002"));
    EXPECT_EQ(recipients.at(1).name, QString());
}

// Kept at file scope because a lambda without captures is needed where velloq() takes a plain
// function pointer.
QByteArray g_to;
QByteArray g_bcc;

TEST_F(MuitSendTest, MailModeHandsTheFirstAddressAndTheList)
{
    // Saved and put back after the send, so later tests get the real mail call.
    const auto previous = velloq().SendMail;
    velloq().SendMail = [](win::WindowHandle, const char *to, const char *bcc, const char *, const char *) {
        g_to = to;
        g_bcc = bcc;
    };
    Tfrm_MuitSend picker(nullptr, true);
    picker.lstSend->addItems({QStringLiteral("甲-a@x.com"), QStringLiteral("乙-b@x.com")});
    picker.btnSendClick();
    velloq().SendMail = previous;
    EXPECT_EQ(g_to, QByteArray("a@x.com"));
    // The first address goes in to, and every address, the first included, goes comma-joined in
    // bcc.
    EXPECT_EQ(g_bcc, QByteArray("a@x.com,b@x.com"));
}

// A trader whose name holds a "-" keeps its number and its id; numbers the
// compose window would refuse are named and left out, the others sent.
TEST_F(MuitSendTest, NumbersComeFromTheTradersNotFromTheShownText)
{
    // Trader 3 has a dash in its name; traders 4 and 5 carry a ten-digit number and one with
    // letters, both refused by the compose window.
    execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, PHONE) values "
                                  "(3, '03', '李四-公司', '13800000022')"));
    execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, PHONE) values "
                                  "(4, '04', '王五', '1380000002')"));
    execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, PHONE) values "
                                  "(5, '05', '赵六', '1380000abc9')"));
    SmppTestGateway gateway;
    ASSERT_EQ(connectGateway(gateway.server()), 0);
    Tfrm_MuitSend picker(nullptr, false);
    // Lists all five traders, the two of SetUp included.
    picker.addAll();
    QList<Tfrm_sendsms::Recipient> recipients;
    driver->on(QStringLiteral("frm_sendsms"), [&](QDialog *d) {
        auto *window = qobject_cast<Tfrm_sendsms *>(d);
        recipients = window->recipients();
        window->DBMemo2->setPlainText(QStringLiteral("到货通知"));
        window->act_sendExecute();
        d->reject();
    });
    // One box names each refused number with its reason; the compose window is then shown with the
    // rest.
    dialogs.expectMessage(ui::DialogService::Ok,
                          QStringLiteral("以下号码不能发送，已略过：\n王五 1380000002：手机号码至少为11位!\n"
                                         "赵六 1380000abc9：手机号码只能由数字和“+”组成!"));
    picker.btnSendClick();
    ASSERT_EQ(recipients.size(), 3);
    // The dash in the name doesn't split it: name and number come whole from the trader.
    EXPECT_EQ(recipients.at(2).name, QStringLiteral("李四-公司"));
    EXPECT_EQ(recipients.at(2).moveNo, QStringLiteral("13800000022"));
    // Three submits: the two SetUp traders and trader 3.
    ASSERT_TRUE(gateway.waitFor(QStringLiteral("submit"), 3));
    QStringList reached;
    for (const auto &submit : gateway.events(QStringLiteral("submit")))
        reached << submit.value(QStringLiteral("destination")).toString();
    EXPECT_EQ(reached, (QStringList{QStringLiteral("13800000001"), QStringLiteral("13900000002"),
                                    QStringLiteral("13800000022")}));
    // The contact record carries trader 3's id, taken from the trader rather than from the shown
    // text.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select TRADERID from BAS_LINKREC where MAILORTEL='13800000022'")).toInt(),
              3);
    // One contact record per accepted number, none for the two left out.
    EXPECT_EQ(count(QStringLiteral("select count(*) from BAS_LINKREC")), 3);
}

} // namespace
