/*
 * Tests the journal (flow-ledger) query window, using movement data seeded by the fixture.
 * journal() creates the window through the class registry the way the menu opener does, keeps
 * ownership in a unique_ptr and gives it the menu caption. column() returns one field of every
 * row, sorted. The tests cover the state and log rows on opening and closing, and the SQL built
 * from each filled condition. They also cover which movements a search lists without writing log
 * rows, and refusal when the operator lacks the right.
 */
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "MovementBills.h"
#include "app/core/bases/NullableDateEdit.h"
#include "app/core/kit/AppError.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/reports/Tfrm_repAllDetail.h"
#include "platform/db/DataSet.h"

using reporttest::MoveLine;

namespace {

class JournalTest : public reporttest::MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        addMasterData();
    }

    // Made as the opener makes it, under the menu's caption.
    std::unique_ptr<Tfrm_repAllDetail> journal()
    {
        auto *w = qobject_cast<Tfrm_repAllDetail *>(
            WindowClassRegistry::instance().create(QStringLiteral("Tfrm_repAllDetail"), nullptr, 0));
        EXPECT_NE(w, nullptr);
        if (w) {
            // Qt deletes a window with WA_DeleteOnClose when it closes. Turning it off keeps
            // close() in a test from deleting the window the unique_ptr still owns.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->setWindowTitle(QStringLiteral("流水账查询"));
        }
        return std::unique_ptr<Tfrm_repAllDetail>(w);
    }

    static QStringList column(db::DataSet &d, const char *field)
    {
        // All rows are fetched first, so rowCount covers the whole result and not just the rows
        // fetched so far.
        d.fetchAll();
        QStringList out;
        for (int r = 0; r < d.rowCount(); ++r)
            out << d.value(r, d.fieldIndex(QString::fromLatin1(field))).toString();
        out.sort();
        return out;
    }
};

} // namespace

// Opening: "销售出货" chosen, the list closed and its row logged under the
// designed caption; the edit commands hidden; closing logs under the
// caption the window has.
TEST_F(JournalTest, OpensClosedOnSalesDeliveriesAndLogsEntryAndClose)
{
    auto w = journal();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cbBilltype->itemText(0), QStringLiteral("所有类型"));
    EXPECT_EQ(w->cbBilltype->itemText(1), QStringLiteral("所有单据类型"));
    // The list holds two "all" entries at indexes 0 and 1 followed by the document types, 28 items
    // in all.
    EXPECT_EQ(w->cbBilltype->count(), 28);
    EXPECT_EQ(w->cbBilltype->currentText(), QStringLiteral("销售出货"));
    EXPECT_EQ(w->cbDepot->currentText(), QStringLiteral("所有仓库"));
    // Opening runs no search; the list stays inactive until a search is made.
    EXPECT_FALSE(w->viewFDB->isActive());
    EXPECT_EQ(w->GroupBox2->title(), QStringLiteral("查找区"));
    EXPECT_EQ(logRows(QStringLiteral("仓库进出存流水账查询"), QStringLiteral("进入仓库进出存流水账查询")), 1);
    for (QAction *a : {w->act_add, w->act_Edit, w->act_Cancel, w->act_Save, w->act_check, w->act_unCheck,
                       w->act_delete})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    w->close();
    EXPECT_EQ(logRows(QStringLiteral("流水账查询"), QStringLiteral("关闭流水账查询")), 1);
}

// The statement for each state of the panel, values bound. A goods type
// binds its path code, which the database makes of the keys ("101." for
// type 101 and "101.102." for its subtype).
TEST_F(JournalTest, TheSearchAddsTheClausesOfTheFilledConditions)
{
    auto w = journal();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->searchQuery().literal(), QStringLiteral("select * from alldetail where 1=1 and billtype='销售出货'"));
    // The default document type is bound as one value, while literal() shows it inlined.
    EXPECT_EQ(w->searchQuery().values().size(), 1);
    // Choosing either "all" entry drops the document-type clause completely.
    for (const char *all : {"所有类型", "所有单据类型"}) {
        w->cbBilltype->setCurrentText(QString::fromUtf8(all));
        EXPECT_EQ(w->searchQuery().literal(), QStringLiteral("select * from alldetail where 1=1")) << all;
    }
    w->cbDepot->setCurrentText(QStringLiteral("主仓"));
    w->dtBill1->setValue(QDate(2024, 3, 1));
    w->edtBillcode2->setText(QStringLiteral("B9"));
    w->edCode->setText(QStringLiteral("G%"));
    w->edName->setText(QStringLiteral("扳"));
    w->edColor->setText(QStringLiteral("O'B"));
    w->DBLookupComboboxEh2->setCurrentIndex(w->DBLookupComboboxEh2->findText(QStringLiteral("类01")));
    w->dlDepet->setCurrentIndex(w->dlDepet->findText(QStringLiteral("仓管")));
    // Only a start date gives "BILLDATE >=", and only an end code gives "billcode<=". The typed
    // "%" in "G%" is escaped before the trailing "%" is added, and the quote in "O'B" is doubled.
    EXPECT_EQ(reporttest::normalised(w->searchQuery().literal()),
              QStringLiteral("select * from alldetail where 1=1 and storeName='主仓' and BILLDATE >='2024-03-01' and "
                             "billcode<='B9' and WARECODE like 'G\\%%' and WARENAME like '扳%' and WARECOLOR like "
                             "'O''B%' and gdtypeid in (select gdtypeid from bas_waretype where lcode like '101.%') and "
                             "departmentid=2"));
}

// Searching lists the movements the conditions allow and writes no log
// row; the find command and a refused rights check.
TEST_F(JournalTest, SearchesListMovementsWithoutLogRows)
{
    purchaseBill(31, 1, QDate(2024, 3, 1), 21, 1, {{1, "10", "3"}});
    salesBill(1, 1, QDate(2024, 3, 5), 11, 1, {{1, "4", "5"}});
    // This unchecked sale must not appear. Under the default 销售出货 type, only the other sale
    // (B0001) is listed.
    salesBill(2, 1, QDate(2024, 3, 6), 11, 0, {{1, "1", "5"}}); // saved only
    requisition(7, 1, QDate(2024, 3, 7), 2, {{1, "2", "3"}}, 1);

    auto w = journal();
    ASSERT_NE(w, nullptr);
    // The log count is taken after the window has opened, so its entry row is not counted. The
    // check at the end then shows that searches add no rows.
    const int logged = queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK")).toInt();
    w->Button1->click();
    ASSERT_TRUE(w->viewFDB->isActive());
    EXPECT_EQ(column(*w->viewFDB, "BILLCODE"), QStringList{QStringLiteral("B0001")});

    // Index 0 ("所有类型") removes the type filter, so the purchase and the requisition appear too;
    // the unchecked sale still stays out.
    w->cbBilltype->setCurrentIndex(0);
    w->act_find->trigger();
    EXPECT_EQ(column(*w->viewFDB, "BILLCODE"),
              (QStringList{QStringLiteral("B0001"), QStringLiteral("B0007"), QStringLiteral("B0031")}));
    w->dlDepet->setCurrentIndex(w->dlDepet->findText(QStringLiteral("仓管")));
    w->Button1->click();
    // The department filter "仓管" leaves only the requisition's row.
    EXPECT_EQ(column(*w->viewFDB, "BILLTYPE"), QStringList{QStringLiteral("生产领料单")});
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK")).toInt(), logged);

    // Every type name the list offers is one the view gives.
    const db::Value captions = queryAccountSet(QStringLiteral("select list(CAPTION, '|') from SYS_BILLRULE"));
    const QStringList viewNames = captions.toString().split(u'|');
    // The loop starts at 2 to skip the two "all" entries, which are not type names.
    for (int i = 2; i < w->cbBilltype->count(); ++i)
        EXPECT_TRUE(viewNames.contains(w->cbBilltype->itemText(i))) << w->cbBilltype->itemText(i).toStdString();
}

TEST_F(JournalTest, WithoutRightsNoWindowOpens)
{
    // Removes operator 1's right to the module that the window checks.
    execAccountSet(QStringLiteral("delete from BAS_RIGHT where OPERID=1 and MODID=(select MODID from BAS_MODNAME "
                                  "where IDMARK=7090)"));
    // Creation refuses by throwing AppError instead of returning a null window.
    EXPECT_THROW(WindowClassRegistry::instance().create(QStringLiteral("Tfrm_repAllDetail"), nullptr, 0), AppError);
}
