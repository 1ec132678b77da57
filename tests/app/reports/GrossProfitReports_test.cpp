#include <QMenu>

#include "MovementBills.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/reports/GrossProfitReports.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"

using reporttest::MoveLine;
using reporttest::setDate;
using reporttest::setText;

namespace {

class GrossProfitTest : public reporttest::MovementFixture
{
protected:
    // Goods 1 bought 20 at 3; 10 delivered at 5, 2 of them returned; goods 2
    // delivered free. A saved delivery counts nowhere.
    void SetUp() override
    {
        MovementFixture::SetUp();
        addMasterData();
        purchaseBill(31, 1, QDate(2024, 3, 1), 21, 1, {{1, "20", "3"}, {2, "5", "1"}});
        salesBill(1, 1, QDate(2024, 3, 5), 11, 1, {{1, "10", "5"}, {2, "1", "0"}});
        salesBill(2, 2, QDate(2024, 3, 6), 11, 1, {{1, "2", "5", 1, 1}});
        salesBill(3, 1, QDate(2024, 3, 7), 11, 0, {{1, "4", "6"}});
    }
    const QDate from{2024, 3, 1}, to{2024, 3, 31};
};

} // namespace

// 8 sold (10 less 2 returned), income 40, cost 24, profit 16: the rate is a
// fraction in the summary and a percentage in the line list; no income,
// rate 0 (a zero shows blank); the return bill adds no row of its own.
TEST_F(GrossProfitTest, ProfitNetsReturnsAtTheLedgersCost)
{
    auto summary = found("Tfrm_repSalGainSumH", from, to);
    EXPECT_EQ(rows(*summary, {"MATERCODE", "SALQTY", "SALAMOUNT", "COSTAMOUNT", "salGain", "salRate", "dateRange"}),
              (QStringList{QStringLiteral("G01|8|40|24|16|0.4|统计日期:2024-03-01 至2024-03-31"),
                           QStringLiteral("G02|1||1|-1||统计日期:2024-03-01 至2024-03-31")}));

    auto lines = found("Tfrm_repSalGainDetailH", from, to);
    EXPECT_EQ(rows(*lines, {"BILLCODE", "MATERCODE", "SALQTY", "SALPRICE", "PRICE", "salAmount", "salCost", "salGain",
                            "salRate"}),
              (QStringList{QStringLiteral("B0001|G01|8|5|3|40|24|16|40"),
                           QStringLiteral("B0001|G02|1||1||1|-1|")}));
    EXPECT_EQ(summary->qryComm->value(1, summary->qryComm->fieldIndex(u"salRate")).toString(), QStringLiteral("0"));
    EXPECT_EQ(lines->qryComm->value(0, lines->qryComm->fieldIndex(u"salRate")).toString(), QStringLiteral("40"));
    EXPECT_EQ(lines->qryComm->value(1, lines->qryComm->fieldIndex(u"salRate")).toString(), QStringLiteral("0"));
    EXPECT_EQ(lines->qryComm->field(lines->qryComm->fieldIndex(u"salRate")).displayLabel, QStringLiteral("利润率"));
    EXPECT_EQ(summary->qryComm->field(summary->qryComm->fieldIndex(u"salRate")).displayLabel, QStringLiteral("利率"));

    // Both log their finds under their captions.
    for (auto *w : {summary.get(), static_cast<Tfrm_BaseQry *>(lines.get())}) {
        w->setWindowTitle(QStringLiteral("毛利%1").arg(w->ReportCode));
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000));
        EXPECT_EQ(logRows(w->windowTitle(), QStringLiteral("查找")), 1) << w->ReportCode.toStdString();
    }
}

// The line list groups by goods code; its footers sum income, cost and
// profit and average the rates of the rows.
TEST_F(GrossProfitTest, TheLineListsFootersAverageTheRates)
{
    salesBill(4, 1, QDate(2024, 3, 8), 12, 1, {{1, "2", "4"}});
    auto w = found("Tfrm_repSalGainDetailH", from, to);
    auto *lines = qobject_cast<Tfrm_baseQry2 *>(w.get());
    ASSERT_NE(lines, nullptr);
    grid::DataGrid &g = *lines->cxComm;
    g.fetchAllRows();
    QCoreApplication::processEvents();
    // Rates 40 and 25 (goods 1) and 0 (goods 2): the footer's rate is their
    // plain average, not the profit of 17 over the income of 48.
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("salRate"))), QStringLiteral("21.67"));
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("salAmount"))), QStringLiteral("48"));
    EXPECT_TRUE(lines->PopupMenu1->isEmpty());
}

TEST_F(GrossProfitTest, BothDatesAreRequired)
{
    for (const char *name : {"Tfrm_repSalGainSumH", "Tfrm_repSalGainDetailH"}) {
        auto w = open(name);
        setDate(*w, "dtBill2", to);
        dialogs.reset();
        dialogs.expectMessage(ui::DialogService::Ok, QStringLiteral("销售日期不能不空,请选择!"));
        w->act_find->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("销售日期不能不空,请选择!")}) << name;
        EXPECT_FALSE(w->qryComm->isActive()) << name;
    }
}
