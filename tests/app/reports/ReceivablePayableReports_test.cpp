/*
 * Drives the receivable and payable summary, detail and reconciliation report windows against a
 * small seeded account set, and checks their figures, grid group rows and footers, condition
 * widgets and remembered settings. The fixture seeds one warehouse, four partners and seven sale
 * or purchase bills. Each test opens a window from its registered descriptor, fills the conditions
 * through the reporttest helpers, runs the find and reads the result through rows(). A unique_ptr
 * owns each window, and TearDown clears the overridden today so a date pinned in one test does not
 * reach the next.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabBar>

#include <memory>

#include "ReportConditionInput.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/reports/ReceivablePayableReports.h"
#include "app/support/AppFixture.h"
#include "app/support/WindowStandIns.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/TableComboBox.h"
#include "platform/win/Registry.h"

using Kind = grid::GridProxyModel::RowKind;
using DS = ui::DialogService;

namespace {


using reporttest::recordOf;
using reporttest::setDate;
using reporttest::setText;

// One sale or purchase bill as inserted. Amount and settled are decimal text put straight into the
// SQL, and cash is written to PAYAMT only for SAL_SELL rows, so it has no effect on PUR_BUY bills.
struct Bill
{
    const char *table;
    int id;
    QDate date;
    // Bill 2, the only one of kind 2, reads as 销售退货 in the detail, and its amount counts against
    // the balance; bills of kind 1 read as deliveries.
    int kind;
    // Only bills of state 1 count in the reports: bill 4, of state 0, adds nothing to 甲's opening
    // balance or to the reconciliation.
    int state;
    int trader;  // TRADERID
    // Bill 12 is made out to 42 but carries 41 here, so 丙's payable summary takes both purchase
    // bills into one row.
    int ctrader; // CTRADERID, the partner whose balance it is
    const char *amount;
    const char *settled;
    const char *cash = "0";
};

// 甲 (31): a delivery of 1000 settled by 400 before February, a return of
// 100 and a delivery of 500 settled by 200 in it, and a saved delivery of
// 300. 乙 (32) settled all it owed before. Supplier 丙 (41) owes the
// purchases of two bills, one made out to 丁 (42).
const Bill kBills[] = {
    {"SAL_SELL", 1, {2024, 1, 10}, 1, 1, 31, 31, "1000", "400", "300"},
    {"SAL_SELL", 2, {2024, 2, 5}, 2, 1, 31, 31, "100", "0"},
    {"SAL_SELL", 3, {2024, 2, 15}, 1, 1, 31, 31, "500", "200", "100"},
    {"SAL_SELL", 4, {2024, 1, 20}, 1, 0, 31, 31, "300", "0"},
    {"SAL_SELL", 5, {2023, 12, 1}, 1, 1, 32, 32, "100", "100"},
    {"PUR_BUY", 11, {2024, 2, 3}, 1, 1, 41, 41, "200", "0"},
    {"PUR_BUY", 12, {2024, 2, 4}, 1, 1, 42, 41, "50", "0"},
};

class ReceivablePayableReportsTest : public apptest::ReportFixture
{
protected:
    // Each bill is inserted inside an execute block that first sets the TARVO_POSTING context to
    // '1'. In the chained arg calls each call fills the lowest remaining placeholder, so the first
    // two-argument call takes %1 and %2, and the last three-argument call takes %10 to %12 once %3
    // to %9 are used. BILLCODE pads the id to four digits, so id 3 becomes XC0003.
    void SetUp() override
    {
        // The base fixture runs first, so the account set exists before any insert below.
        ReportFixture::SetUp();
        // Every bill is stored in warehouse 1, so a warehouse added later has nothing to report.
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (1, 'K1', '1号仓')"));
        const char *partners[][4] = {{"31", "C01", "甲", "1"}, {"32", "C02", "乙", "1"},
                                     {"41", "S01", "丙", "0"}, {"42", "S02", "丁", "0"}};
        // ISVENDOR is written as 1 minus ISCLIENT, so 31 and 32 are clients only and 41 and 42 are
        // vendors only.
        for (const auto &p : partners)
            execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, CLOSED) "
                                          "values (?, ?, ?, ?, ?, 0)"),
                           {QString::fromLatin1(p[0]).toInt(), QString::fromLatin1(p[1]), QString::fromUtf8(p[2]),
                            QString::fromLatin1(p[3]).toInt(), 1 - QString::fromLatin1(p[3]).toInt()});
        // As the database leaves them: settled parts and partners as given.
        for (const Bill &b : kBills)
            execAccountSet(QStringLiteral("execute block as begin rdb$set_context('USER_TRANSACTION', 'TARVO_POSTING', "
                                          "'1'); insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, "
                                          "TRADERID, CTRADERID, STOREID, AMOUNT, REFERAMT%2) values (%3, 'XC%4', '%5', "
                                          "%6, %7, %8, %9, 1, %10, %11%12); end")
                               .arg(QLatin1String(b.table),
                                    QLatin1String(b.table) == QLatin1String("SAL_SELL") ? QStringLiteral(", PAYAMT")
                                                                                        : QString())
                               .arg(b.id)
                               .arg(b.id, 4, 10, QLatin1Char('0'))
                               .arg(b.date.toString(Qt::ISODate))
                               .arg(b.kind)
                               .arg(b.state)
                               .arg(b.trader)
                               .arg(b.ctrader)
                               .arg(QLatin1String(b.amount), QLatin1String(b.settled),
                                    QLatin1String(b.table) == QLatin1String("SAL_SELL")
                                        ? QStringLiteral(", ") + QLatin1String(b.cash)
                                        : QString()));
    }

    void TearDown() override
    {
        // DatesPresetToTheMonthSoFar pins today to 2024-03-17; a null date removes that before the
        // base teardown.
        Tfrm_BaseQry::setToday({});
        ReportFixture::TearDown();
    }

    std::unique_ptr<Tfrm_BaseQry> open(const char *className)
    {
        // The window has no parent, so the unique_ptr alone deletes it.
        return std::unique_ptr<Tfrm_BaseQry>(Tfrm_BaseQry::create(nullptr, recordOf(className)));
    }

    // Defaults to all of February 2024, the period for which the summary and detail expectations
    // are worked out.
    std::unique_ptr<Tfrm_BaseQry> found(const char *className, QDate from = {2024, 2, 1}, QDate to = {2024, 2, 29})
    {
        auto w = open(className);
        setDate(*w, "dtBill1", from);
        setDate(*w, "dtBill2", to);
        // A failed find prints the messages the dialog service collected, and the window is still
        // returned.
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << dialogs.messageTexts().join(u'\n').toStdString();
        // Loads every row, so the proxy's group rows and footers cover the whole result before the
        // tests index them.
        w->DBGridEh1->fetchAllRows();
        return w;
    }

    // Gives one string per record, with the named fields joined by single spaces.
    static QStringList rows(const ReportResult &r, std::initializer_list<const char *> fields)
    {
        QStringList out;
        for (int row = 0; row < r.recordCount(); ++row) {
            QStringList cells;
            for (const char *f : fields) {
                const db::Value v = r.value(row, r.fieldIndex(QString::fromUtf8(f)));
                // Decimals are normalized first, so amounts compare in the short form the
                // expectations use, such as 600.
                cells << (v.type() == db::Value::Type::Decimal ? v.toDecimal().normalized().toString() : v.toString());
            }
            out << cells.join(u' ');
        }
        return out;
    }
};

} // namespace

// February: 甲 owes 600 from before (the saved bill counts for nothing),
// 400 new, 200 settled, 800 at the end; 乙's all-zero row is hidden.
// Suppliers: 丙 is one row whatever trader its bills were made out to.
TEST_F(ReceivablePayableReportsTest, SummariesBalancePerPartner)
{
    // For 甲 the opening is 1000 − 400 = 600 from bill 1 (bill 4 is only saved), new is 500 − 100 =
    // 400, settled is 200, and closing is 600 + 400 − 200 = 800. dt1 and dt2 repeat the period.
    auto sales = found("Tfrm_repPayInSum");
    EXPECT_EQ(rows(*sales->qryComm, {"NAME", "期初应收款", "本期新增应收款", "本期已收款", "C_F", "dt1", "dt2"}),
              QStringList{QStringLiteral("甲 600 400 200 800 2024-02-01 2024-02-29")});
    grid::DataGrid &g = *sales->DBGridEh1;
    // 乙's all-zero row is hidden, which leaves one record.
    EXPECT_EQ(g.footerText(0), QStringLiteral("记录数：1"));
    EXPECT_TRUE(g.column(g.findColumn(QStringLiteral("C_F"))).isCurrency);
    EXPECT_EQ(g.column(g.findColumn(QStringLiteral("C_F"))).shownTitle(), QStringLiteral("期末结存应收款"));

    // Bills 11 and 12 both carry CTRADERID 41, so 丙 owes 200 + 50 = 250, with no opening balance
    // and nothing paid.
    auto purchases = found("Tfrm_repPayOutSum");
    EXPECT_EQ(rows(*purchases->qryComm, {"NAME", "期初应付款", "本期新增应付款", "本期已付款", "C_F"}),
              QStringList{QStringLiteral("丙 0 250 0 250")});

    // The partner's name as a beginning; a warehouse without bills.
    auto named = open("Tfrm_repPayInSum");
    // 乙 is typed as the start of the trader name, but its only row is all zero, so no record comes
    // back.
    setText(*named, "cbTrader", QStringLiteral("乙"));
    ASSERT_TRUE(apptest::RunReportFind(*named, 60000));
    EXPECT_EQ(named->qryComm->recordCount(), 0);
    // The second warehouse is inserted before the window opens, so the drop-down can list it; no
    // bill is stored there.
    execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (2, 'K2', '2号仓')"));
    auto elsewhere = open("Tfrm_repPayInSum");
    auto *depot = qobject_cast<QComboBox *>(elsewhere->condition(QStringLiteral("DBLookupComboboxEh1")));
    depot->setCurrentIndex(depot->findText(QStringLiteral("2号仓")));
    ASSERT_TRUE(apptest::RunReportFind(*elsewhere, 60000));
    EXPECT_EQ(elsewhere->qryComm->recordCount(), 0);
}

// The detail groups the period's bills under the partner and its opening
// balance of approved bills, by date; a return reads negative and opens the
// return window.
TEST_F(ReceivablePayableReportsTest, DetailsGroupThePeriodsBillsUnderTheOpening)
{
    // Only February bills appear: the bill 2 return reads −100 with nothing settled, and bill 3
    // reads 500 less 200 settled, which leaves 300. Both rows carry the group caption with the 600
    // opening.
    auto sales = found("Tfrm_reppayInDetail");
    EXPECT_EQ(rows(*sales->qryComm, {"customer", "TYPEBILL", "单号", "销售金额", "已收金额", "未收金额"}),
              (QStringList{QStringLiteral(":甲  期初应收款为:600 销售退货 XC0002 -100 0 -100"),
                           QStringLiteral(":甲  期初应收款为:600 销售出货 XC0003 500 200 300")}));
    grid::DataGrid &g = *sales->DBGridEh1;
    // The proxy rows are the 甲 group row, the two bills, then the group footer.
    ASSERT_EQ(g.proxy()->rowCount(), 4);
    EXPECT_EQ(g.proxy()->rowKind(0), Kind::Group);
    EXPECT_TRUE(g.proxy()->index(0, 0).data().toString().startsWith(QStringLiteral(":甲  期初应收款为:600")));
    EXPECT_EQ(g.proxy()->rowKind(3), Kind::GroupFooter);
    // The group footer sums unsettled −100 + 300 = 200 and shows the bill count under 单号.
    EXPECT_EQ(g.proxy()->index(3, g.findColumn(QStringLiteral("未收金额"))).data().toString(), QStringLiteral("200"));
    EXPECT_EQ(g.proxy()->index(3, g.findColumn(QStringLiteral("单号"))).data().toString(), QStringLiteral("共2条"));
    // The grid footer sums sales −100 + 500 = 400.
    EXPECT_EQ(g.footerText(g.findColumn(QStringLiteral("销售金额"))), QStringLiteral("400"));

    // The factory of the return window is replaced by a plain widget that records the bill id it
    // is asked to open.
    apptest::WindowStandIns standIns;
    int opened = -1;
    standIns.replace(QStringLiteral("Tfrm_SaleTH"), [&](QWidget *owner, int id) -> QWidget * {
        opened = id;
        return new QWidget(owner);
    });
    // Proxy row 1 is XC0002, the return, so id 2 should reach the factory.
    g.setCurrentIndex(g.proxy()->index(1, g.findColumn(QStringLiteral("单号"))));
    sales->act_BillCode->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(mainWindow->MIDTab()->tabText(mainWindow->MIDTab()->currentIndex()), QStringLiteral("销售退货"));
    // Closing the sub windows queues their deletion; flushing DeferredDelete runs it before more
    // windows open.
    mainWindow->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The payable detail: 丙 without an opening balance, its two bills; the
    // footers read "小计" per group and "合计" under all.
    auto purchases = found("Tfrm_reppayoutDetail");
    // No bill of 丙 is settled, so each is unpaid in full.
    EXPECT_EQ(rows(*purchases->qryComm, {"customer", "TYPEBILL", "本期应付", "本期末付"}),
              (QStringList{QStringLiteral(":丙  期初应付款为:0 采购进货 200 200"),
                           QStringLiteral(":丙  期初应付款为:0 采购进货 50 50")}));
    grid::DataGrid &p = *purchases->DBGridEh1;
    // Row 3 is 丙's group footer, after the group row and the two bills.
    EXPECT_EQ(p.proxy()->index(3, p.findColumn(QStringLiteral("本期末付"))).data().toString(), QStringLiteral("小计：250"));
    EXPECT_EQ(p.footerText(p.findColumn(QStringLiteral("本期应付"))), QStringLiteral("合计：250"));
    EXPECT_EQ(p.column(p.findColumn(QStringLiteral("本期末付"))).shownTitle(), QStringLiteral("未付金额"));

    // One customer chosen by key: another customer's bills stay out.
    auto chosen = open("Tfrm_reppayInDetail");
    // The start moves back to 2023-12-01 so that bill 5 falls inside the period; the end keeps
    // whatever the window set.
    setDate(*chosen, "dtBill1", {2023, 12, 1});
    auto *partner = qobject_cast<QComboBox *>(chosen->condition(QStringLiteral("DBLookupComboboxEh2")));
    // The partner is chosen by list entry, not by typed text, so only the bills of TRADERID 32
    // pass.
    partner->setCurrentIndex(partner->findText(QStringLiteral("乙")));
    ASSERT_TRUE(apptest::RunReportFind(*chosen, 60000));
    EXPECT_EQ(rows(*chosen->qryComm, {"NAME", "单号"}), QStringList{QStringLiteral("乙 XC0005")});
}

// The details tell under their conditions how to read them; their partner
// drop-downs show names and codes, and a typed code finds the partner.
TEST_F(ReceivablePayableReportsTest, DetailsCarryTheirHintAndFindThePartnerByCode)
{
    const QString sales = QStringLiteral("操作提示：销售金额、已收金额、未收金额为负数表示销售退库，"
                                         "选中一条明细记录点右键可查看单据信息与客户信息");
    const QString purchases = QStringLiteral("操作提示：采购金额、已付金额、未付金额为负数表示采购退库，"
                                             "选中一条明细记录点右键可查看单据信息与厂商信息");
    // Has one entry per window, giving the lbNote text expected under GroupBox1.
    const struct
    {
        const char *window;
        QString note; // empty: none
    } cases[] = {{"Tfrm_reppayInDetail", sales},     {"Tfrm_reppayRecDetail", sales},
                 {"Tfrm_reppayoutDetail", purchases}, {"Tfrm_reppaySenDetail", purchases},
                 {"Tfrm_repPayInSum", {}},            {"Tfrm_repPayOutSum", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        auto w = open(c.window);
        auto *note = w->GroupBox1->findChild<QLabel *>(QStringLiteral("lbNote"));
        // A window without the label compares as an empty text, which matches the summaries' empty
        // note.
        EXPECT_EQ(note ? note->text() : QString(), c.note);
        auto *depot = qobject_cast<ui::TableComboBox *>(w->condition(QStringLiteral("DBLookupComboboxEh1")));
        ASSERT_NE(depot, nullptr);
        EXPECT_EQ(depot->titles(), (QStringList{QStringLiteral("仓库名称"), QStringLiteral("仓库代码")}));
    }

    auto w = open("Tfrm_reppayInDetail");
    auto *partner = qobject_cast<ui::TableComboBox *>(w->condition(QStringLiteral("DBLookupComboboxEh2")));
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->titles(), (QStringList{QStringLiteral("厂商名称"), QStringLiteral("厂商代码")}));
    EXPECT_EQ(partner->toolTip(), QStringLiteral("输入厂商代码直接查找厂商"));
    // Typing lowercase c02 still finds 乙, whose code is C02, and currentData holds its TRADERID
    // 32.
    for (const QChar c : QStringLiteral("c02")) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(partner, &typed);
    }
    EXPECT_EQ(partner->currentText(), QStringLiteral("乙"));
    EXPECT_EQ(partner->currentData().toInt(), 32);
}

// Every summary and detail opens on the month so far.
TEST_F(ReceivablePayableReportsTest, DatesPresetToTheMonthSoFar)
{
    // Today is pinned here, and TearDown clears it.
    Tfrm_BaseQry::setToday({2024, 3, 17});
    for (const ReportDescriptor &r : receivablePayableReports()) {
        // Tfrm_repDZ is skipped; its range of bill numbers is checked in the reconciliation test.
        if (QString::fromUtf16(r.className) == QLatin1String("Tfrm_repDZ"))
            continue;
        auto w = std::unique_ptr<Tfrm_BaseQry>(Tfrm_BaseQry::create(nullptr, r));
        // Each window should open on the first of the month and the pinned day.
        for (auto [name, date] : {std::pair{"dtBill1", QDate(2024, 3, 1)}, std::pair{"dtBill2", QDate(2024, 3, 17)}})
            EXPECT_EQ(qobject_cast<NullableDateEdit *>(w->condition(QString::fromLatin1(name)))->value(), date)
                << w->objectName().toStdString() << " " << name;
    }
}

// The reconciliation totals the approved deliveries of a range of numbers
// and remembers the range's end as the next start; an empty number runs
// nothing and leaves the remembered one.
TEST_F(ReceivablePayableReportsTest, ReconciliationRemembersTheLastEnd)
{
    // Reads billcode under that key of the local machine registry, or returns "(none)" when the
    // key does not open, so a value never written is told apart from an empty one.
    auto stored = [] {
        win::Registry r(win::Registry::Root::LocalMachine);
        return r.openKey(QStringLiteral("\\Software\\Microsoft\\Ridizov\\"), false) ? r.readString(u"billcode")
                                                                                    : QStringLiteral("(none)");
    };
    auto w = open("Tfrm_repDZ");
    EXPECT_EQ(qobject_cast<QLineEdit *>(w->condition(QStringLiteral("edBillcode1")))->text(), QString());
    setText(*w, "edBillcode1", QStringLiteral("XC0001"));
    // Only the start number is given. The scripted dialog answers Ok, and verifyAllConsumed
    // confirms that the message was shown.
    dialogs.expectMessage(DS::Ok, QStringLiteral("起始单号或者结束单号不能为空!"));
    w->act_find->trigger();
    dialogs.verifyAllConsumed();
    // The refused run stored nothing.
    EXPECT_EQ(stored(), QStringLiteral("(none)"));

    setText(*w, "edBillcode2", QStringLiteral("XC0004"));
    ASSERT_TRUE(apptest::RunReportFind(*w, 60000));
    // Within XC0001 to XC0004, only bills 1 and 3 are approved deliveries (bill 2 is a return,
    // bill 4 is only saved). That gives a total of 1000 + 500 = 1500, cash of 300 + 100 = 400, and
    // a receivable of 1500 − 400 = 1100.
    EXPECT_EQ(rows(*w->qryComm, {"单据数", "销售总客额", "现金", "应收款", "billrange"}),
              QStringList{QStringLiteral("2 1500 400 1100 统计单号: XC0001 至 XC0004")});
    EXPECT_EQ(stored(), QStringLiteral("XC0004"));

    auto next = open("Tfrm_repDZ");
    // The new window starts at the remembered end.
    EXPECT_EQ(qobject_cast<QLineEdit *>(next->condition(QStringLiteral("edBillcode1")))->text(), QStringLiteral("XC0004"));
    setText(*next, "edBillcode2", QStringLiteral("XC0004"));
    ASSERT_TRUE(apptest::RunReportFind(*next, 60000));
    // XC0004 alone is the saved bill 4, so no bill counts and the total field comes back empty.
    EXPECT_EQ(rows(*next->qryComm, {"单据数", "销售总客额"}), QStringList{QStringLiteral("0 ")});
}
