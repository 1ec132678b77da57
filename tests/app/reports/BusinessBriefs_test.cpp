#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QMdiArea>
#include <QTabBar>

#include <memory>

#include "ReportConditionInput.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/reports/BusinessBriefs.h"
#include "app/support/AppFixture.h"
#include "app/support/WindowStandIns.h"
#include "app/trade/TradeFixture.h"
#include "platform/grid/DataGrid.h"

using DS = ui::DialogService;
using namespace reporttest;

namespace {

template<typename Window = Tfrm_BaseQry>
std::unique_ptr<Window> openReport(const char *className)
{
    auto *w = qobject_cast<Window *>(Tfrm_BaseQry::create(nullptr, recordOf(className)));
    EXPECT_NE(w, nullptr) << className;
    return std::unique_ptr<Window>(w);
}

// A result column, row by row, as it shows.
QStringList shown(Tfrm_BaseQry &w, const char16_t *field)
{
    QStringList out;
    for (int r = 0; r < w.qryComm->recordCount(); ++r)
        out << w.qryComm->displayText(r, w.qryComm->fieldIndex(field));
    return out;
}

// Warehouses 1 "1号仓" and 2 "2号仓".
class BriefsTest : public apptest::ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        for (int s : {1, 2})
            execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                           {s, QStringLiteral("K%1").arg(s), QStringLiteral("%1号仓").arg(s)});
    }

    // An approved bill of the table dated 5 March 2024 unless told, its
    // amount on the master and, for a delivery or return, the cash taken
    // with it, which the database counts as settled; `store` 0 for none.
    void bill(const char *table, int id, int kind, int store, const char *amount, const char *settled = "0",
              const char *date = "2024-03-05")
    {
        const QString t = QString::fromLatin1(table);
        const bool settles = t == QLatin1String("SAL_SELL");
        execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, AMOUNT%2%3) "
                                      "values (?, ?, '%6', ?, 1, ?%4%5)")
                           .arg(t, settles ? QStringLiteral(", PAYAMT") : QString(),
                                store ? QStringLiteral(", STOREID") : QString(), settles ? QStringLiteral(", ?") : QString(),
                                store ? QStringLiteral(", ?") : QString(), QString::fromLatin1(date)),
                       settles ? (store ? QList<db::Value>{id, QStringLiteral("B%1").arg(id), kind, dec(amount), dec(settled), store}
                                        : QList<db::Value>{id, QStringLiteral("B%1").arg(id), kind, dec(amount), dec(settled)})
                               : QList<db::Value>{id, QStringLiteral("B%1").arg(id), kind, dec(amount)});
    }

    static db::Decimal dec(const char *t) { return db::Decimal::fromString(QString::fromLatin1(t)); }

    static void range(Tfrm_BaseQry &w, QDate from, QDate to)
    {
        setDate(w, "dtBill1", from);
        setDate(w, "dtBill2", to);
    }

    // The row of that document kind: count, total, settled, unsettled.
    static QStringList row(Tfrm_BaseQry &w, const QString &kind)
    {
        const int r = int(shown(w, u"BILLTYPE").indexOf(kind));
        if (r < 0)
            return {QStringLiteral("(no %1)").arg(kind)};
        QStringList out;
        for (const char16_t *f : {u"BILLNUM", u"BILLAMOUNT", u"BILLREFERAMT", u"UNREFERAMT"}) {
            const db::Value v = w.qryComm->value(r, w.qryComm->fieldIndex(f));
            out << (v.isNull() ? QStringLiteral("-") : v.toDecimal().normalized().toString());
        }
        return out;
    }
};

} // namespace

// Over a range without bills each brief gives one row per document kind, in
// its order, each counting 0; the amounts show in amount decimals.
TEST_F(BriefsTest, ARangeWithoutBillsGivesEveryKindCountingNothing)
{
    const std::pair<const char *, QStringList> briefs[] = {
        {"Tfrm_repJYJB", QStringLiteral("销售订单 销售出货 销售退货 销售小结 产品接外加工收货 产品接外加工出货 客户起模订单")
                             .split(u' ')},
        {"Tfrm_repJYJB2", QStringLiteral("采购计划 采购收货 采购退货 外发加工出货 外发加工收货 模具进货").split(u' ')},
    };
    for (const auto &[className, kinds] : briefs) {
        auto w = openReport(className);
        auto *depot = qobject_cast<QComboBox *>(w->condition(QStringLiteral("dcbDepot")));
        ASSERT_NE(depot, nullptr);
        EXPECT_EQ(depot->currentText(), QStringLiteral("所有仓库"));
        EXPECT_EQ(depot->itemText(2), QStringLiteral("2号仓"));
        EXPECT_EQ(labelOf(*w, "dtBill1"), QStringLiteral("统计日期："));
        range(*w, QDate(2030, 1, 1), QDate(2030, 1, 31));
        ASSERT_TRUE(apptest::RunReportFind(*w, 60000)) << className << dialogs.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(shown(*w, u"BILLTYPE"), kinds) << className;
        EXPECT_EQ(shown(*w, u"BILLNUM"), QStringList(kinds.size(), QStringLiteral("0"))) << className;
        EXPECT_EQ(shownTitles(*w->DBGridEh1), QStringLiteral("单据类型 单据数量 单据总额 已结金额 未结金额").split(u' '));
        QList<int> widths;
        for (const grid::GridColumn &c : w->DBGridEh1->columns())
            widths << c.width;
        EXPECT_EQ(widths, (QList<int>{177, 111, 118, 110, 151}));
        EXPECT_EQ(w->ExportGrid, w->DBGridEh1);
        EXPECT_EQ(w->qryComm->displayFormat(QStringLiteral("BILLAMOUNT")), QStringLiteral("0.##;;#"));
    }
}

// Deliveries of 300 (1号仓, 100 settled) and 200 (2号仓), a return of 100
// (1号仓), two sales orders of 50: "销售小结" is deliveries less returns with
// count 0; for 1号仓 the delivery row counts its bill only, the sales orders
// still count both.
TEST_F(BriefsTest, TheSalesBriefCountsSumsAndKeepsToTheWarehouse)
{
    bill("SAL_SELL", 1, 1, 1, "300", "100");
    bill("SAL_SELL", 2, 1, 2, "200");
    bill("SAL_SELL", 3, 2, 1, "100");
    bill("SAL_ORDER", 4, 1, 0, "50");
    bill("SAL_ORDER", 5, 1, 0, "50");
    bill("SAL_SELL", 6, 1, 1, "999", "0", "2024-04-01"); // outside the range
    auto w = openReport("Tfrm_repJYJB");
    range(*w, QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000)) << dialogs.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(row(*w, QStringLiteral("销售订单")), QStringLiteral("2 100 0 0").split(u' '));
    EXPECT_EQ(row(*w, QStringLiteral("销售出货")), QStringLiteral("2 500 100 400").split(u' '));
    EXPECT_EQ(row(*w, QStringLiteral("销售退货")), QStringLiteral("1 100 0 100").split(u' '));
    EXPECT_EQ(row(*w, QStringLiteral("销售小结")), QStringLiteral("0 400 0 0").split(u' '));
    EXPECT_EQ(shown(*w, u"BILLAMOUNT").value(1), QStringLiteral("500"));

    qobject_cast<QComboBox *>(w->condition(QStringLiteral("dcbDepot")))->setCurrentIndex(1); // 1号仓
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    EXPECT_EQ(row(*w, QStringLiteral("销售订单")), QStringLiteral("2 100 0 0").split(u' '));
    EXPECT_EQ(row(*w, QStringLiteral("销售出货")), QStringLiteral("1 300 100 200").split(u' '));
    EXPECT_EQ(row(*w, QStringLiteral("销售小结")), QStringLiteral("0 200 0 0").split(u' '));
    // A brief's find writes no "查找" row.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION='查找'")).toInt(), 0);
}

// The first empty date is told once and nothing runs.
TEST_F(BriefsTest, AnEmptyDateIsToldOnceAndNothingRuns)
{
    auto w = openReport("Tfrm_repJYJB2");
    for (bool firstFilled : {false, true}) {
        if (firstFilled)
            setDate(*w, "dtBill1", QDate(2024, 3, 1));
        bool ended = false;
        QObject::connect(w.get(), &Tfrm_BaseQry::findEnded, [&] { ended = true; });
        dialogs.expectMessage(DS::Ok, QStringLiteral("统计日期不能为空!"));
        w->act_find->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_FALSE(ended);
        EXPECT_FALSE(w->qryComm->isActive());
    }
}

namespace {

// Goods 1 "G001" with the reference sales price 10; customer 1 "客户甲".
class BelowReferenceTest : public billtest::TradeFixture
{
protected:
    void report(int bill, const char *rate)
    {
        execAccountSet(QStringLiteral("insert into SAL_REPORT (BILLDATE, TRADERID, REFERBILLID, REFERITEMNO, GOODSID, "
                                      "QUANTITY, PRICE, RATE, SPRICE) values ('2024-03-05', 1, ?, 1, 1, 2, 8, ?, 10)"),
                       {bill, dec(rate)});
    }
};

} // namespace

// A recorded line shows its rate with two decimals whatever the options;
// "查看单据信息" opens its delivery; the customer and code narrow the rows.
TEST_F(BelowReferenceTest, RowsRateAndDrillDown)
{
    appContext().logInfo().PriceDecimal = 4;
    report(77, "12.3456");
    auto w = openReport<Tfrm_baseQry2>("Tfrm_repSalchReport");
    apptest::WindowStandIns standIns;
    int opened = -1;
    standIns.replace(QStringLiteral("Tfrm_SaleCH"), [&](QWidget *owner, int id) -> QWidget * {
        opened = id;
        return new QWidget(owner);
    });
    w->act_BillCode->trigger(); // nothing found yet
    EXPECT_EQ(opened, -1);

    ASSERT_TRUE(apptest::RunReportFind(*w, 60000)) << dialogs.messageTexts().join(u'\n').toStdString();
    grid::DataGrid &g = *w->cxComm;
    g.fetchAllRows();
    ASSERT_EQ(g.proxy()->rowCount(), 1);
    EXPECT_EQ(shownTitles(g), QStringLiteral("日期 客户名称 料号 品名 单位 数量 价格 参考销价 毛利百分比").split(u' '));
    EXPECT_EQ(columnTexts(g, QStringLiteral("RATE")), QStringList{QStringLiteral("12.35")});
    EXPECT_EQ(columnTexts(g, QStringLiteral("BILLDATE")), QStringList{QStringLiteral("2024-03-05")});
    EXPECT_EQ(columnTexts(g, QStringLiteral("COMPANYNAME")), QStringList{QStringLiteral("客户甲")});
    g.setCurrentIndex(g.proxy()->index(0, 0));
    w->act_BillCode->trigger();
    EXPECT_EQ(opened, 77);
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), QStringLiteral("销售出货"));
    mainWindow->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The customer binds its key; the code is a beginning.
    auto *customer = qobject_cast<QComboBox *>(w->condition(QStringLiteral("DBLookupComboboxEh2")));
    customer->setCurrentIndex(customer->findText(QStringLiteral("O'Neil")));
    setText(*w, "edtGoods1", QStringLiteral("G00"));
    const QString sql = normalised(w->BuildQuerySQL().literal());
    EXPECT_TRUE(sql.endsWith(QStringLiteral("where 1=1 and a.traderid=2 and b.code like 'G00%' order by a.billdate")))
        << sql.toStdString();
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    EXPECT_EQ(w->qryComm->recordCount(), 0);
}

// A delivery approved through its window with one line below the reference
// price and one above: the report lists the one, once, however often the
// bill is approved.
TEST_F(BelowReferenceTest, ALineTheDeliveryRecordsAppearsOnce)
{
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("1"));
    setOption(QStringLiteral("PriceTrack"), QStringLiteral("2"));
    auto bill = open("Tfrm_SaleCH");
    ASSERT_TRUE(bill);
    enterTrade(*bill, 1, 11, {{"0", "0", "1", "8"}, {"0", "0", "1", "12"}});
    bill->act_Save->trigger();
    bill->act_check->trigger();
    ASSERT_EQ(master(QStringLiteral("SAL_SELL"), "BILLSTATE").toInt(), 1) << dialogs.messageTexts().join(u'\n').toStdString();
    bill->act_unCheck->trigger();
    bill->act_check->trigger();
    ASSERT_EQ(master(QStringLiteral("SAL_SELL"), "BILLSTATE").toInt(), 1) << dialogs.messageTexts().join(u'\n').toStdString();

    auto w = openReport("Tfrm_repSalchReport");
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    EXPECT_EQ(shown(*w, u"WARECODE"), QStringList{QStringLiteral("G001")});
    EXPECT_EQ(shown(*w, u"PRICE"), QStringList{QStringLiteral("8")});
    EXPECT_EQ(w->qryComm->value(0, w->qryComm->fieldIndex(u"REFERBILLID")).toInt(),
              master(QStringLiteral("SAL_SELL"), "BILLID").toInt());
}
