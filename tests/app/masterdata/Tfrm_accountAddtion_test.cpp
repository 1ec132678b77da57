/*
 * Tests the cash account dialog, opened through ShowAddDialog: mode 1 adds a row, and mode 2 with
 * the list's data set edits the list's current row. The fixture seeds bank 5 with an account
 * number and account 50, linked to that bank with subject 7 and ISCASH 0. The tests check three
 * things: a save without a type is refused and draws no key, the chosen type sets the subject and
 * whether a bank can be picked, and turning the seeded bank account into 其他 clears its bank but
 * keeps its subject.
 */
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/core/admin/AdminFixture.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/masterdata/Tfrm_account.h"
#include "app/masterdata/Tfrm_accountAddtion.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

namespace {

// Clicks the type ("银行", "现金", "其他") as the operator does.
void chooseType(Tfrm_accountAddtion *d, const QString &caption)
{
    // Clicks every radio button under the ISCASH editor whose text matches; a caption with no
    // match clicks nothing.
    for (QRadioButton *b : d->editor(u"ISCASH")->findChildren<QRadioButton *>())
        if (b->text() == caption)
            b->click();
}

} // namespace

class AccountTest : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_BANK (BANKID, BANKNAME, ACCOUNTNO) values (5, '工商银行', '6222-01')"));
        execAccountSet(QStringLiteral("insert into CAS_ACCOUNT (ACCOUNTID, NAME, ISCASH, BANKID, SUBJECTID) "
                                      "values (50, '基本户', 0, 5, 7)"));
        list = std::make_unique<Tfrm_account>();
    }
    db::Value account(const QString &name, const char *column)
    {
        // The column text goes into the SQL as it stands, so an expression such as
        // coalesce(SUBJECTID, 0) works as well as a plain column.
        return queryAccountSet(QStringLiteral("select %1 from CAS_ACCOUNT where NAME=?").arg(QLatin1String(column)), {name});
    }
    std::unique_ptr<Tfrm_account> list;
};

TEST_F(AccountTest, WithoutATypeNothingIsSavedAndNoKeyIsDrawn)
{
    Tfrm_Base0003 &dm = *dataModule;
    // Two draws with nothing between them differ by one. After equals before + 1 therefore shows
    // that the refused save drew no key.
    const int before = dm.GetNewKey({}, QStringLiteral("CAS_ACCOUNT"));
    onModal<Tfrm_accountAddtion>([&](Tfrm_accountAddtion *d) {
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("零用金"));
        dialogs.expectMessage(Button::Ok, QStringLiteral("请选择账户类型!"), QStringLiteral("保存提示"));
        d->saveCloseClick();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->dsMaster()->value(u"ACCOUNTID").isNull());
        dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
        d->cancelCloseClick();
    });
    // Returns 0 because the dialog was cancelled; after a save, as in the loop below, it is
    // greater than 0.
    EXPECT_EQ(ShowAddDialog(QStringLiteral("Tfrm_accountAddtion"), 1, QStringLiteral("出纳账户")), 0);
    EXPECT_TRUE(account(QStringLiteral("零用金"), "ACCOUNTID").isNull());
    EXPECT_EQ(dm.GetNewKey({}, QStringLiteral("CAS_ACCOUNT")), before + 1);
}

TEST_F(AccountTest, TheTypeSetsTheSubjectAndOnlyABankAccountKeepsItsBank)
{
    const struct
    {
        const char *type;
        int subject; // 0: NULL
    } cases[] = {{"现金", 1}, {"银行", 2}, {"其他", 0}};
    for (const auto &c : cases) {
        const QString name = QStringLiteral("账户") + QString::fromUtf8(c.type);
        onModal<Tfrm_accountAddtion>([&](Tfrm_accountAddtion *d) {
            type(d->editor<QLineEdit>(u"NAME"), name);
            chooseType(d, QString::fromUtf8(c.type));
            // Only 银行, the case with subject 2, leaves the bank editable.
            EXPECT_EQ(d->editor(u"BANKID")->isEnabled(), c.subject == 2) << c.type;
            d->saveCloseClick();
            // Ends the modal loop if the save was refused, so the expectations after ShowAddDialog
            // report the failure.
            if (d->isVisible())
                d->reject();
        });
        EXPECT_GT(ShowAddDialog(QStringLiteral("Tfrm_accountAddtion"), 1, QStringLiteral("出纳账户")), 0) << c.type;
        // NULL turns into 0 so it can match the 其他 case.
        EXPECT_EQ(account(name, "coalesce(SUBJECTID, 0)").toInt(), c.subject) << c.type;
        EXPECT_EQ(account(name, "CLOSED").toInt(), 0);
    }

    // The bank account shows its bank's number; "其他" keeps the subject it
    // had, and leaving "银行" empties the bank.
    ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("ACCOUNTID"), 50));
    EXPECT_EQ(list->viewFDB->value(u"BANKNAME").toString(), QStringLiteral("工商银行"));
    EXPECT_EQ(list->viewFDB->value(u"ISCASHTEXT").toString(), QStringLiteral("银行"));
    onModal<Tfrm_accountAddtion>([&](Tfrm_accountAddtion *d) {
        EXPECT_EQ(d->edtBankAccount->text(), QStringLiteral("6222-01"));
        EXPECT_TRUE(d->editor(u"BANKID")->isEnabled());
        chooseType(d, QStringLiteral("其他"));
        EXPECT_FALSE(d->editor(u"BANKID")->isEnabled());
        EXPECT_TRUE(d->edtBankAccount->text().isEmpty());
        d->saveCloseClick();
        if (d->isVisible())
            d->reject();
    });
    // Mode 2 with the list's data set edits account 50, the row located above.
    ShowAddDialog(QStringLiteral("Tfrm_accountAddtion"), 2, {}, list->viewFDB);
    EXPECT_TRUE(account(QStringLiteral("基本户"), "BANKID").isNull());
    // A new 其他 account gets no subject, but this edited one keeps subject 7 while ISCASH becomes
    // 2.
    EXPECT_EQ(account(QStringLiteral("基本户"), "SUBJECTID").toInt(), 7);
    EXPECT_EQ(account(QStringLiteral("基本户"), "ISCASH").toInt(), 2);
}
