// The bulk recipient picker: what it lists, and what "确定发送" hands on.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include "SmsFixture.h"
#include "app/core/mainwindow/VelloqApi.h"
#include "app/messaging/Tfrm_MuitSend.h"
#include "app/messaging/Tfrm_sendsms.h"
#include "platform/db/DataSet.h"
#include "platform/win/Gbk.h"

using apptest::SmsFixture;

namespace {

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
    Tfrm_MuitSend picker(nullptr, false);
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("O'Brien"), 1}, {QStringLiteral("100%"), 1}, {QStringLiteral("五金"), 2}, {QStringLiteral("_"), 0}};
    for (const auto &[name, rows] : cases) {
        picker.edtName->setText(name);
        EXPECT_EQ(picker.qryCompany().rowCount(), rows) << name.toStdString();
    }
    picker.edtName->clear();
    picker.edtCode->setText(QStringLiteral("02"));
    EXPECT_EQ(picker.qryCompany().rowCount(), 1);
}

TEST_F(MuitSendTest, AValueIsListedOnlyWhenItEqualsAnEntrysValue)
{
    Tfrm_MuitSend picker(nullptr, true);
    picker.qryCompany().first();
    picker.addCurrent(); // ba@x.com
    picker.edtEntry->setText(QStringLiteral(" a@x.com "));
    picker.btnAddClick();
    picker.btnAddClick();
    picker.addAll();
    EXPECT_EQ(picker.entries(), QStringList({QStringLiteral("O'Brien 五金-ba@x.com"), QStringLiteral("-a@x.com")}));
    picker.clearList();
    EXPECT_TRUE(picker.entries().isEmpty());
}

TEST_F(MuitSendTest, SendingHandsTheNumbersAndNamesToTheComposeWindow)
{
    Tfrm_MuitSend picker(nullptr, false);
    picker.lstSend->addItems({QStringLiteral("张三-13800000001"), QStringLiteral("-13900000002")});
    QList<Tfrm_sendsms::Recipient> recipients;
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

QByteArray g_to;
QByteArray g_bcc;

TEST_F(MuitSendTest, MailModeHandsTheFirstAddressAndTheList)
{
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
    EXPECT_EQ(g_bcc, QByteArray("a@x.com,b@x.com"));
}

} // namespace
