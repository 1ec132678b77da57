// The cash paid with a trade bill by its payment mode, one rule in every
// window that carries cash.

#include <QLineEdit>

#include "TradeFixture.h"
#include "app/core/bases/BillHeaderRules.h"

class TradeCashTest : public billtest::TradeFixture
{
};

// Mode 1 pays the whole total (rounded to whole units under the window's
// option), modes 11 and 21 nothing whatever was typed, any other mode or
// none the cash typed, which must be above 0.
TEST_F(TradeCashTest, TheCashFollowsThePaymentModeInEveryWindow)
{
    struct Window
    {
        const char *windowClass;
        int trader;
        const char *table;
        const char *wholeUnits; // the option
        const char16_t *refusal;
        int kind;
    };
    const Window windows[] = {
        {"Tfrm_SaleCH", 1, "SAL_SELL", "isIntSalCh", u"本次现收不能小于等于0！", 1},
        {"Tfrm_SaleTH", 1, "SAL_SELL", "isIntSalTH", u"本次退款不能小于等于0！", 2},
        {"Tfrm_PurJH", 3, "PUR_BUY", "isIntPurJh", u"本次现付不能小于等于0！", 1},
        {"Tfrm_PurTH", 3, "PUR_BUY", "isIntPurTh", u"本次现收不能小于等于0！", 2},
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
    for (const Window &win : windows) {
        for (const Mode &m : modes) {
            SCOPED_TRACE(std::string(win.windowClass) + " mode " + std::to_string(m.payMode) + " whole "
                         + m.wholeUnits);
            const QString table = QString::fromLatin1(win.table);
            execAccountSet(QStringLiteral("delete from %1DETAIL").arg(table));
            execAccountSet(QStringLiteral("delete from %1").arg(table));
            setOption(QString::fromLatin1(win.wholeUnits), QString::fromLatin1(m.wholeUnits));
            auto w = open(win.windowClass);
            ASSERT_TRUE(w);
            enterTrade(*w, win.trader, m.payMode, {{"0", "0", "3", "3.5"}}, m.typed);
            if (!m.amount) {
                dialogs.expectMessage(Button::Ok, QString::fromUtf16(win.refusal));
                w->act_Save->trigger();
                EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
                // The cash box is open to correct it.
                EXPECT_FALSE(qobject_cast<QLineEdit *>(w->header().box(QStringLiteral("PAYAMT")))->isReadOnly());
                continue;
            }
            w->act_Save->trigger();
            EXPECT_EQ(master(table, "AMOUNT").toDecimal(), dec(m.amount));
            EXPECT_EQ(master(table, "PAYAMT").toDecimal(), dec(m.payAmt));
            EXPECT_EQ(master(table, "BILLKIND").toInt(), win.kind);
        }
    }
}
