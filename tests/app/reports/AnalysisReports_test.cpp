#include <QComboBox>

#include "MovementBills.h"
#include "app/reports/AnalysisReports.h"

using reporttest::MoveLine;
using reporttest::setDate;
using reporttest::setText;

namespace {

class AnalysisReportsTest : public reporttest::MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        addMasterData();
    }
};

constexpr const char *kAnalyses[] = {"Tfrm_repSalTJ", "Tfrm_repSalTJStruct", "Tfrm_repSalTJPrice",
                                     "Tfrm_repPurTJ", "Tfrm_repPurTJStruct", "Tfrm_repPurTJPrice"};

} // namespace

// Without both dates nothing runs; a find writes no log row.
TEST_F(AnalysisReportsTest, BothDatesAreRequiredAndAFindIsNotLogged)
{
    for (const char *name : kAnalyses) {
        auto w = open(name);
        ASSERT_NE(w, nullptr);
        setDate(*w, "dtBill1", QDate(2024, 1, 1));
        dialogs.reset();
        dialogs.expectMessage(ui::DialogService::Ok, QStringLiteral("统计日期不能为空!"));
        w->act_find->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("统计日期不能为空!")}) << name;
        EXPECT_FALSE(w->isFinding()) << name;
        EXPECT_FALSE(w->qryComm->isActive()) << name;

        setDate(*w, "dtBill2", QDate(2024, 12, 31));
        w->setWindowTitle(QString::fromLatin1(name));
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << name;
        EXPECT_EQ(logRows(QString::fromLatin1(name), QStringLiteral("查找")), 0) << name;
    }
}

// One row per month with approved bills, a return taken off its month;
// a month of saved or void bills only has no row. Figures show with at most
// the login's decimals, no trailing zeros, a zero blank.
TEST_F(AnalysisReportsTest, MonthlyTotalsNetReturnsPerCalendarMonth)
{
    salesBill(1, 1, QDate(2006, 11, 20), 11, 1, {{1, "50", "10"}});
    salesBill(2, 2, QDate(2006, 11, 25), 11, 1, {{1, "10", "10", 1, 1}});
    salesBill(3, 1, QDate(2006, 12, 3), 12, 1, {{2, "3", "100"}});
    salesBill(4, 1, QDate(2007, 1, 10), 12, 1, {{2, "1", "70"}});
    salesBill(5, 1, QDate(2007, 2, 1), 12, 0, {{2, "9", "9"}});
    salesBill(6, 1, QDate(2007, 2, 2), 12, 2, {{2, "9", "9"}});
    salesBill(7, 1, QDate(2007, 3, 1), 12, 1, {{2, "1", "1"}}); // after the period
    auto w = found("Tfrm_repSalTJ", QDate(2006, 11, 15), QDate(2007, 2, 28));
    EXPECT_EQ(rows(*w, {"CONCATENATION", "SUM"}),
              (QStringList{QStringLiteral("2006年11月|400"), QStringLiteral("2006年12月|300"),
                           QStringLiteral("2007年1月|70")}));
    EXPECT_EQ(w->qryComm->field(0).displayLabel, QStringLiteral("统计年月"));
    EXPECT_EQ(w->qryComm->field(1).displayLabel, QStringLiteral("销售额"));

    // The customer and the warehouse narrow the months.
    auto byCustomer = found("Tfrm_repSalTJ", QDate(2006, 11, 15), QDate(2007, 2, 28),
                            [](Tfrm_BaseQry &q) { setText(q, "cbTrader", QStringLiteral("乙")); });
    EXPECT_EQ(rows(*byCustomer, {"CONCATENATION", "SUM"}),
              (QStringList{QStringLiteral("2006年12月|300"), QStringLiteral("2007年1月|70")}));
    auto elsewhere = found("Tfrm_repSalTJ", QDate(2006, 11, 15), QDate(2007, 2, 28),
                           [](Tfrm_BaseQry &q) { setText(q, "cbDepot", QStringLiteral("二仓")); });
    EXPECT_EQ(elsewhere->qryComm->recordCount(), 0);

    // Purchases the same way, returns taken off.
    purchaseBill(31, 1, QDate(2006, 12, 1), 21, 1, {{1, "20", "3"}});
    purchaseBill(32, 2, QDate(2006, 12, 9), 21, 1, {{1, "5", "3"}});
    auto purchases = found("Tfrm_repPurTJ", QDate(2006, 11, 15), QDate(2007, 2, 28));
    EXPECT_EQ(rows(*purchases, {"CONCATENATION", "SUM"}), QStringList{QStringLiteral("2006年12月|45")});
    EXPECT_EQ(purchases->qryComm->field(1).displayLabel, QStringLiteral("进货额"));
}

// Each goods item's share of the period's total: the total keeps every
// partner and goods item of the warehouse, returns taken off; an unknown
// warehouse gives no rows.
TEST_F(AnalysisReportsTest, StructureSharesThePeriodsTotal)
{
    salesBill(1, 1, QDate(2024, 3, 1), 11, 1, {{1, "2", "100"}});
    salesBill(2, 2, QDate(2024, 3, 2), 11, 1, {{1, "1", "100", 1, 1}});
    salesBill(3, 1, QDate(2024, 3, 3), 12, 1, {{2, "3", "100"}});
    salesBill(4, 1, QDate(2024, 3, 4), 12, 0, {{2, "9", "100"}}); // saved only
    salesBill(5, 1, QDate(2024, 3, 5), 12, 1, {{2, "1", "100"}}, 2);
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    const std::initializer_list<const char *> fields = {"料号", "单位", "销售数量", "销售金额", "销售总额", "C_F"};

    auto all = found("Tfrm_repSalTJStruct", from, to);
    EXPECT_EQ(rows(*all, fields), (QStringList{QStringLiteral("G01|箱|1|100|500|20"),
                                               QStringLiteral("G02|个|4|400|500|80")}));
    EXPECT_EQ(all->qryComm->field(all->qryComm->fieldIndex(u"C_F")).displayLabel, QStringLiteral("所占总额百分比"));

    auto customer = found("Tfrm_repSalTJStruct", from, to,
                          [](Tfrm_BaseQry &q) { setText(q, "cbTrader", QStringLiteral("甲")); });
    EXPECT_EQ(rows(*customer, fields), QStringList{QStringLiteral("G01|箱|1|100|500|20")});

    auto store = found("Tfrm_repSalTJStruct", from, to,
                       [](Tfrm_BaseQry &q) { setText(q, "cbDepot", QStringLiteral("主仓")); });
    EXPECT_EQ(rows(*store, fields), (QStringList{QStringLiteral("G01|箱|1|100|400|25"),
                                                 QStringLiteral("G02|个|3|300|400|75")}));

    auto unknown = found("Tfrm_repSalTJStruct", from, to,
                         [](Tfrm_BaseQry &q) { setText(q, "cbDepot", QStringLiteral("无此仓")); });
    EXPECT_EQ(unknown->qryComm->recordCount(), 0);

    // A period whose lines sum to nothing: the share is 0.
    salesBill(6, 1, QDate(2024, 4, 1), 11, 1, {{1, "1", "0"}});
    auto nothing = found("Tfrm_repSalTJStruct", QDate(2024, 4, 1), QDate(2024, 4, 30));
    EXPECT_EQ(rows(*nothing, fields), QStringList{QStringLiteral("G01|箱|1|||0")});

    // Purchases: the quantity and amount of the lines, the first unit.
    purchaseBill(31, 1, QDate(2024, 3, 1), 21, 1, {{1, "4", "5"}, {2, "1", "30"}});
    auto purchases = found("Tfrm_repPurTJStruct", from, to);
    EXPECT_EQ(rows(*purchases, fields), (QStringList{QStringLiteral("G01|个|4|20|50|40"),
                                                     QStringLiteral("G02|个|1|30|50|60")}));
    EXPECT_EQ(purchases->qryComm->field(purchases->qryComm->fieldIndex(u"销售数量")).displayLabel,
              QStringLiteral("进货数量"));
}

// Highest, lowest, average and latest price of approved bills; on one day
// the greater bill id is the latest.
TEST_F(AnalysisReportsTest, PricesRangeOverApprovedBillsAndTakeTheLatest)
{
    salesBill(1, 1, QDate(2024, 3, 1), 11, 1, {{1, "1", "10"}});
    salesBill(2, 1, QDate(2024, 3, 8), 11, 1, {{1, "1", "12"}});
    salesBill(3, 1, QDate(2024, 3, 9), 11, 2, {{1, "1", "99"}}); // void: its price counts nowhere
    salesBill(4, 1, QDate(2024, 3, 9), 11, 0, {{1, "1", "1"}});  // saved only
    salesBill(6, 1, QDate(2024, 3, 5), 12, 1, {{2, "1", "18"}});
    salesBill(5, 1, QDate(2024, 3, 5), 12, 1, {{2, "1", "20"}});
    const std::initializer_list<const char *> fields = {"料号", "最高销价", "最低销价", "平均销价", "最新销价"};
    auto sales = found("Tfrm_repSalTJPrice", QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(rows(*sales, fields), (QStringList{QStringLiteral("G01|12|10|11|12"),
                                                 QStringLiteral("G02|20|18|19|18")}));

    purchaseBill(31, 1, QDate(2024, 3, 2), 21, 1, {{1, "1", "4"}});
    purchaseBill(32, 1, QDate(2024, 3, 1), 21, 1, {{1, "1", "3"}});
    auto purchases = found("Tfrm_repPurTJPrice", QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(rows(*purchases, fields), QStringList{QStringLiteral("G01|4|3|3.5|4")});
    EXPECT_EQ(purchases->qryComm->field(purchases->qryComm->fieldIndex(u"最新销价")).displayLabel,
              QStringLiteral("最新进价"));
    auto unknown = found("Tfrm_repPurTJPrice", QDate(2024, 3, 1), QDate(2024, 3, 31),
                         [](Tfrm_BaseQry &q) { setText(q, "cbDepot", QStringLiteral("无此仓")); });
    EXPECT_EQ(unknown->qryComm->recordCount(), 0);
}
