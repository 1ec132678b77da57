// The cash paid with a bill by its payment mode, one rule of the base for
// every bill whose descriptor has a cash rule.

#include <QLineEdit>

#include <map>

#include "TradeFixture.h"
#include "app/core/bases/BillHeaderRules.h"

class TradeCashTest : public billtest::TradeFixture
{
};

// Mode 1 pays the whole total (rounded to whole units under the bill's
// option; the lines keep their cents), modes 11 and 21 nothing whatever was
// typed, any other mode or none the cash typed, which must be above 0: the
// refusal leaves the cash box open and the bill editing, and the amount
// typed then is saved.
TEST_F(TradeCashTest, TheCashFollowsThePaymentModeInEveryBillWithACashRule)
{
    // The trader each bill is entered for; 0: the bill has no cash rule.
    const std::map<int, int> traders = {
        {btSaleCH, 1},  {btSaleTH, 1},   {btPurJH, 3},     {btPurTH, 3},      {btRecOut, 1},   {btRecOutT, 1},
        {btSenIn, 3},   {btSenInT, 3},   {btPurOrder, 0},  {btSaleOrder, 0},  {btOtherIn, 0},  {btOtherOut, 0},
        {btWareOut, 0}, {btTransfer, 0}, {btCheck, 0},     {btAdPrice, 0},    {btWareBack, 0}, {btPayOut, 0},
        {btPayIn, 0},   {btPaycheck, 0}, {btProductIn, 0}, {btProductOut, 0}, {btSalePrice, 0}, {btPurPrice, 0},
        {btRecIn, 0},   {btSenOut, 0},   {btModOrder, 0},  {btModPur, 0},     {btModIn, 0},    {btModInT, 0},
        {btProduceIn, 0}, {btProduceOut, 0},
    };
    struct Mode
    {
        const char *wholeUnits;
        int payMode;
        const char *typed;
        const char *amount; // none: refused
        const char *payAmt;
    };
    const Mode modes[] = {
        {"1", 1, nullptr, "11", "11"}, // the whole total, 10.5 rounded to 11
        {"0", 1, nullptr, "10.5", "10.5"},
        {"0", 11, "5", "10.5", "0"},
        {"0", 21, "5", "10.5", "0"},
        {"0", 7, "4", "10.5", "4"}, // as typed
        {"0", 7, "0", nullptr, nullptr},
        {"0", 0, "0", nullptr, nullptr},
    };
    int withCash = 0;
    for (const bill::Descriptor *d : bill::descriptors()) {
        const ::BillType &type = d->type();
        SCOPED_TRACE(type.windowClassText().toStdString());
        const auto row = traders.find(d->billType);
        if (row == traders.end()) {
            ADD_FAILURE() << "no expectation for bill type " << d->billType;
            continue;
        }
        EXPECT_EQ(d->cash.field != nullptr, row->second != 0);
        if (!d->cash.field || row->second == 0)
            continue;
        ++withCash;
        const QString table = type.billTableText().toUpper();
        const QString lines = type.linesTableText();
        for (const Mode &m : modes) {
            SCOPED_TRACE(std::string("mode ") + std::to_string(m.payMode) + " whole " + m.wholeUnits);
            execAccountSet(QStringLiteral("delete from %1").arg(lines));
            execAccountSet(QStringLiteral("delete from %1").arg(table));
            setOption(bill::text(d->cash.wholeTotalOption), QString::fromLatin1(m.wholeUnits));
            auto w = open(type.windowClassText().toLatin1().constData());
            ASSERT_TRUE(w);
            enterBill(*w, traderHeader(row->second, 1, m.payMode, m.typed), {{"0", "0", "3", "3.5"}});
            if (!m.amount) {
                dialogs.expectMessage(Button::Ok, bill::text(d->cash.refusal));
                w->act_Save->trigger();
                dialogs.verifyAllConsumed();
                EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
                // The cash box is open to correct it, and the corrected bill
                // is saved.
                auto *cash = qobject_cast<QLineEdit *>(w->header().box(bill::text(d->cash.field)));
                ASSERT_TRUE(cash);
                EXPECT_FALSE(cash->isReadOnly());
                ASSERT_TRUE(w->qryMaster->isEditing());
                w->qryMaster->setValue(d->cash.field, dec("2"));
                w->act_Save->trigger();
                EXPECT_EQ(master(table, "PAYAMT").toDecimal(), dec("2"));
                continue;
            }
            w->act_Save->trigger();
            EXPECT_EQ(master(table, "AMOUNT").toDecimal(), dec(m.amount));
            EXPECT_EQ(master(table, "PAYAMT").toDecimal(), dec(m.payAmt));
            EXPECT_EQ(master(table, "BILLKIND").toInt(), type.kind);
            EXPECT_EQ(queryAccountSet(QStringLiteral("select %1 from %2")
                                          .arg(bill::text(d->lineFields.amount), lines))
                          .toDecimal(),
                      dec("10.5"));
        }
    }
    EXPECT_EQ(withCash, 8);
}
