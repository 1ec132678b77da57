#include "MoneyBillFixture.h"
#include "app/trade/Tfrm_payinselect.h"
#include "platform/ui/DialogService.h"

using Button = ui::DialogService::Button;

namespace {

class BillFiguresTest : public billtest::MoneyBillFixture
{
protected:
    // A receipt of `amount` against the delivery, approved through the data
    // layer: the database books it into the delivery's settled amount.
    void settle(int delivery, const char *amount)
    {
        const db::Value a(db::Decimal::fromString(QString::fromLatin1(amount)));
        execAccountSet(QStringLiteral("insert into PAY_IN (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "AMOUNT) values (900, 'SK900', current_date, 2, 0, 5, ?)"),
                       {a});
        execAccountSet(QStringLiteral("insert into PAY_INDETAIL (BILLID, ITEMNO, REFERBILLTYPE, REFERBILLID, AMOUNT) "
                                      "values (900, 1, 14, ?, ?)"),
                       {delivery, a});
        execAccountSet(QStringLiteral("update PAY_IN set BILLSTATE=1 where BILLID=900"));
    }
};

db::Decimal dec(const char *text) { return db::Decimal::fromString(QString::fromLatin1(text)); }

} // namespace

// Whenever the window reads an approved delivery again (an edit or a
// delete it refuses, a second approval), the row shows what a receipt has
// settled meanwhile and, beside it, the amount still open: both come from
// the list's own select, not the settled amount alone.
TEST_F(BillFiguresTest, ABillReadAgainShowsTheOpenAmountBesideTheSettledOne)
{
    const struct
    {
        QAction *Tfrm_MasterDetail2::*action;
        const char *refusal;
    } cases[] = {
        {&Tfrm_MasterDetail2::act_Edit, "此单据已经审核不能修改！"},
        {&Tfrm_MasterDetail2::act_delete, "此单据已经审核不能删除！"},
        {&Tfrm_MasterDetail2::act_check, "此单据已经核准,不能再进行核准！"},
    };
    const int delivery = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XS1"), 5, QStringLiteral("100"));
    auto w = open("Tfrm_SaleCH");
    ASSERT_TRUE(w->qryMaster->locate(QStringLiteral("BILLID"), delivery));
    EXPECT_EQ(w->qryMaster->value(u"UNPAYAMOUNT").toDecimal(), dec("100"));
    settle(delivery, "28");
    for (const auto &c : cases) {
        dialogs.expectMessage(Button::Ok, QString::fromUtf8(c.refusal));
        ((*w).*c.action)->trigger();
        EXPECT_EQ(w->qryMaster->value(u"REFERAMT").toDecimal(), dec("28")) << c.refusal;
        EXPECT_EQ(w->qryMaster->value(u"UNPAYAMOUNT").toDecimal(), dec("72")) << c.refusal;
    }
}

// Approving a receipt books its lines into the bills they name; its lines
// then show those bills' settled amounts as they now stand.
TEST_F(BillFiguresTest, AnApprovedReceiptShowsWhatItsBillsHaveSettled)
{
    sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XS1"), 5, QStringLiteral("100"));
    auto w = open("Tfrm_payIn");
    w->act_add->trigger();
    pick<Tfrm_payinselect>(w->act_addDetail, {0});
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    setLineAmount(*w->qryDetail, 0, "28");
    w->act_Save->trigger();
    EXPECT_EQ(w->qryDetail->value(u"REFERAMT").toDecimal(), dec("0"));
    w->act_check->trigger();
    ASSERT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 1);
    EXPECT_EQ(w->qryDetail->value(u"REFERAMT").toDecimal(), dec("28"));
    w->act_unCheck->trigger();
    EXPECT_EQ(w->qryDetail->value(u"REFERAMT").toDecimal(), dec("0"));
}
