#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "MovementBills.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/reports/DepartmentReports.h"
#include "app/support/WindowStandIns.h"
#include "platform/grid/DataGrid.h"

using reporttest::MoveLine;
using reporttest::setDate;

namespace {

class DepartmentReportsTest : public reporttest::MovementFixture
{
protected:
    // A requisition of 3 of goods 1 at 2.5 by department 1 from warehouse 1
    // (bill 7) and its return of 1 (bill 8); a requisition of 2 of goods 2
    // at 4 by department 2 from warehouse 2 (bill 9).
    void SetUp() override
    {
        MovementFixture::SetUp();
        addMasterData();
        purchaseBill(31, 1, QDate(2024, 2, 1), 21, 1, {{1, "10", "2.5"}});
        purchaseBill(32, 1, QDate(2024, 2, 1), 21, 1, {{2, "10", "4"}}, 2);
        requisition(7, 1, QDate(2024, 3, 1), 1, {{1, "3", "2.5"}});
        requisition(8, 2, QDate(2024, 3, 2), 1, {{1, "1", "2.5"}});
        requisition(9, 1, QDate(2024, 3, 3), 2, {{2, "2", "4"}}, 2);
    }

    std::unique_ptr<Tfrm_BaseQry> run(const char *className, const std::function<void(Tfrm_BaseQry &)> &fill = {})
    {
        auto w = open(className);
        if (fill)
            fill(*w);
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000)) << className << dialogs.messageTexts().join(u'\n').toStdString();
        return w;
    }

    // The rows in order of their texts: the reports add no sort order.
    static QStringList sortedRows(const Tfrm_BaseQry &w, std::initializer_list<const char *> fields)
    {
        QStringList out = rows(w, fields);
        out.sort();
        return out;
    }

    static void choose(Tfrm_BaseQry &w, const char *name, const QString &item)
    {
        auto *box = qobject_cast<QComboBox *>(w.condition(QString::fromLatin1(name)));
        ASSERT_NE(box, nullptr) << name;
        box->setCurrentIndex(box->findText(item));
        ASSERT_EQ(box->currentText(), item) << name;
    }
};

} // namespace

// By department and warehouse, by goods: received and drawn quantities and
// amounts under the names of their keys; the bill type and the goods type
// (subtypes included) narrow them.
TEST_F(DepartmentReportsTest, SummariesSumReceiptsAndRequisitions)
{
    const std::initializer_list<const char *> byDepartment = {"f_depet", "F_depoet", "入库数量", "入库金额",
                                                              "领用数量", "领用金额"};
    auto all = run("Tfrm_repDepetInOutSum");
    EXPECT_EQ(sortedRows(*all, byDepartment), (QStringList{QStringLiteral("仓管|二仓|0.00|0.00|2.00|8.00"),
                                                           QStringLiteral("车间|主仓|1.00|2.50|3.00|7.50")}));
    EXPECT_EQ(all->DBGridEh1->footerText(all->DBGridEh1->findColumn(QStringLiteral("领用金额"))),
              QStringLiteral("15.50"));

    auto requisitions = run("Tfrm_repDepetInOutSum",
                            [](Tfrm_BaseQry &w) { choose(w, "ComboBox1", QStringLiteral("生产领料单")); });
    EXPECT_EQ(sortedRows(*requisitions, byDepartment), (QStringList{QStringLiteral("仓管|二仓|0.00|0.00|2.00|8.00"),
                                                                    QStringLiteral("车间|主仓|0.00|0.00|3.00|7.50")}));

    auto department = run("Tfrm_repDepetInOutSum", [](Tfrm_BaseQry &w) {
        choose(w, "dlDepet", QStringLiteral("仓管"));
        choose(w, "dlDepot", QStringLiteral("二仓 K2"));
    });
    EXPECT_EQ(rows(*department, {"f_depet"}), QStringList{QStringLiteral("仓管")});

    const std::initializer_list<const char *> byGoods = {"f_warecode", "f_warename", "f_warespec", "f_warecolor",
                                                         "领用数量"};
    auto goods = run("Tfrm_repMaterInOutSum");
    EXPECT_EQ(rows(*goods, byGoods), (QStringList{QStringLiteral("G01|扳手|10mm|黑|3.00"),
                                                  QStringLiteral("G02|螺丝刀|5mm|红|2.00")}));
    // Type 01 takes its subtype 0102 (goods 1), not 02 (goods 2).
    auto type01 = run("Tfrm_repMaterInOutSum",
                      [](Tfrm_BaseQry &w) { choose(w, "DBLookupComboboxEh2", QStringLiteral("类01")); });
    EXPECT_EQ(rows(*type01, {"f_warecode"}), QStringList{QStringLiteral("G01")});
    auto dated = run("Tfrm_repMaterInOutSum", [](Tfrm_BaseQry &w) { setDate(w, "dtBill1", QDate(2024, 3, 3)); });
    EXPECT_EQ(rows(*dated, {"f_warecode"}), QStringList{QStringLiteral("G02")});
}

// Each row with its amounts (quantity times price); "查看单据信息" opens the
// row's bill by the name of its type, under that name; a name not in the
// table opens nothing.
TEST_F(DepartmentReportsTest, TheDetailComputesAmountsAndOpensTheBillByTypeName)
{
    ASSERT_TRUE(startAndLogIn());
    auto w = run("Tfrm_repDepetInoutDetail", [](Tfrm_BaseQry &q) { setDate(q, "dtBill1", QDate(2024, 3, 1)); });
    auto *detail = qobject_cast<Tfrm_baseQry2 *>(w.get());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(sortedRows(*w, {"BILLID", "BILLTYPE", "f_depet", "f_depot", "f_warecode", "入库数量", "入库单价",
                              "C_inAmount", "领用数量", "c_outAmount"}),
              (QStringList{QStringLiteral("7|生产领料单|车间|主仓|G01|0|0|0|3|7.5"),
                           QStringLiteral("8|生产退料单|车间|主仓|G01|1|2.5|2.5|0|0"),
                           QStringLiteral("9|生产领料单|仓管|二仓|G02|0|0|0|2|8")}));
    // The period for the print templates, as the date edits show it.
    EXPECT_EQ(rows(*w, {"dt1", "dt2"}).value(0), QStringLiteral("2024-03-01|"));
    EXPECT_EQ(w->qryComm->field(w->qryComm->fieldIndex(u"dt2")).displayLabel, QStringLiteral("结束日期"));

    apptest::WindowStandIns standIns;
    QList<int> opened;
    for (const char *c : {"Tfrm_DepotWareINOUT", "Tfrm_DepotWareINOUTT"})
        standIns.replace(QString::fromLatin1(c), [&opened, c](QWidget *owner, int id) -> QWidget * {
            opened << id;
            auto *stand = new QWidget(owner);
            stand->setObjectName(QString::fromLatin1(c));
            return stand;
        });
    for (int row = 0; row < w->qryComm->recordCount(); ++row)
        if (w->qryComm->value(row, w->qryComm->fieldIndex(u"BILLID")).toInt() == 8)
            w->qryComm->setRecNo(row);
    w->act_BillCode->trigger();
    ASSERT_EQ(opened, QList<int>{8});
    QMdiSubWindow *sub = mainWindow->mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->widget()->objectName(), QStringLiteral("Tfrm_DepotWareINOUTT"));
    EXPECT_EQ(sub->widget()->windowTitle(), QStringLiteral("生产退料单"));

    // A row of a type the table does not name: nothing opens.
    ReportResult &r = *w->qryComm;
    // The statement's columns: not the two computed amounts nor the two dates.
    std::vector<db::Value> row(size_t(r.fieldCount() - 4));

    row[size_t(r.fieldIndex(u"BILLTYPE"))] = db::Value(QStringLiteral("生产退料"));
    row[size_t(r.fieldIndex(u"BILLID"))] = db::Value(9);
    std::vector<std::vector<db::Value>> extra{row};
    r.appendRows(std::move(extra));
    r.last();
    w->act_BillCode->trigger();
    EXPECT_EQ(opened, QList<int>{8});
    EXPECT_TRUE(dialogs.shown().isEmpty());
    mainWindow->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The type names the reports compare with are the ones the view gives: the
// list's ten, and a window of the drill-down for each.
TEST_F(DepartmentReportsTest, TheTypeNamesAreTheViewsNames)
{
    QStringList viewNames;
    for (int type : {22, 23, 25, 35, 76, 77, 7050, 7051, 7077, 7078})
        viewNames << queryAccountSet(QStringLiteral("select NAME from BAS_BILLTYPE where ID=?"), {type}).toString();
    QStringList listed;
    for (const char16_t *t : departmentBillTypes())
        listed << QString::fromUtf16(t);
    QStringList sortedView = viewNames, sortedList = listed;
    sortedView.sort();
    sortedList.sort();
    EXPECT_EQ(sortedList, sortedView);
    // What the view gives for a requisition bill.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select BILLTYPE from DEPARTINOUTSUM where BILLID=8")).toString(),
              QStringLiteral("生产退料单"));

    const ReportDescriptor *detail = nullptr;
    for (const ReportDescriptor &r : departmentReports())
        if (QString::fromUtf16(r.className) == QLatin1String("Tfrm_repDepetInoutDetail"))
            detail = &r;
    ASSERT_NE(detail, nullptr);
    QStringList keys;
    for (const ReportDescriptor::BillByKey &k : detail->bill.byKey) {
        keys << QString::fromUtf16(k.key);
        EXPECT_EQ(QString::fromUtf16(k.caption), keys.last());
    }
    for (const QString &name : viewNames)
        EXPECT_TRUE(keys.contains(name)) << name.toStdString();
    EXPECT_TRUE(keys.contains(
        queryAccountSet(QStringLiteral("select NAME from BAS_BILLTYPE where ID=7042")).toString()));
}
