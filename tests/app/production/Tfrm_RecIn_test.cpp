#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "ProcessingFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "app/support/PreviewText.h"
#include "app/production/Tfrm_RecIn.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using testsupport::onModal;

class RecInTest : public processingtest::ProcessingFixture
{
protected:
    // An approved receipt of two lines (10 and 5 of goods 1) made in the
    // window.
    std::unique_ptr<Tfrm_MasterDetail2> approvedReceipt()
    {
        auto w = open("Tfrm_RecIn");
        enter(*w, {{"0", "0", "10", "1.5"}, {"0", "0", "5", "1.5"}});
        w->act_Save->trigger();
        w->act_check->trigger();
        EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 1);
        return w;
    }
    static Tfrm_RecIn &receipt(Tfrm_MasterDetail2 &w) { return dynamic_cast<Tfrm_RecIn &>(w); }
    int closed(const char *table, int value)
    {
        return column(table, "count(*)", QStringLiteral("coalesce(CLOSED, 0)=%1").arg(value)).toInt();
    }
    // The receipt lines the delivery's picker offers customer 1.
    int pickable()
    {
        auto d = open("Tfrm_RecOut");
        d->act_add->trigger();
        d->qryMaster->setValue(u"TRADERID", 1);
        int rows = -1;
        onModal<Tfrm_BillLineSelect>([&rows](Tfrm_BillLineSelect *picker) {
            rows = picker->lines()->rowCount();
            picker->btnExit->click();
        });
        d->act_findDetail->trigger();
        return rows;
    }
    // The entries of the lines' menu shown as it opens.
    static QStringList menuEntries(Tfrm_MasterDetail2 &w)
    {
        emit w.pmDetail->aboutToShow();
        QStringList shown;
        for (QAction *a : w.pmDetail->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->text();
        return shown;
    }
};

// "整单完成" marks the receipt and all its lines, which leave the delivery's
// picker; a complete receipt is not unapproved until "整单反完成".
TEST_F(RecInTest, AWholeReceiptCompletedCannotBeUnapprovedUntilReopened)
{
    auto w = approvedReceipt();
    auto &r = receipt(*w);
    EXPECT_EQ(pickable(), 2);
    const QStringList open = menuEntries(*w);
    EXPECT_TRUE(open.contains(QStringLiteral("整单完成")));
    EXPECT_FALSE(open.contains(QStringLiteral("整单反完成")));
    EXPECT_TRUE(open.contains(QStringLiteral("整条完成")));

    r.completion->completeOrder(true);
    EXPECT_EQ(closed("REC_IN", 1), 1);
    EXPECT_EQ(closed("REC_INDETAIL", 1), 2);
    EXPECT_EQ(pickable(), 0);
    EXPECT_EQ(w->qryMaster->value(u"CLOSED").toInt(), 1) << "the box shows it";
    const QStringList complete = menuEntries(*w);
    EXPECT_TRUE(complete.contains(QStringLiteral("整单反完成")));
    EXPECT_FALSE(complete.contains(QStringLiteral("整单完成")));
    EXPECT_TRUE(complete.contains(QStringLiteral("整条反完成")));

    dialogs.expectMessage(Button::Ok,
                          QStringLiteral("本单已经完成，不能对此单正行反核准，如需反核准，请先反完成此单。"));
    w->act_unCheck->trigger();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(column("REC_IN", "BILLSTATE").toInt(), 1);

    r.completion->completeOrder(false);
    EXPECT_EQ(closed("REC_IN", 0), 1);
    EXPECT_EQ(closed("REC_INDETAIL", 0), 2);
    EXPECT_EQ(pickable(), 2);
    w->act_unCheck->trigger();
    EXPECT_EQ(column("REC_IN", "BILLSTATE").toInt(), 0);
    // A saved receipt offers no completion.
    for (const char *entry : {"整单完成", "整单反完成", "整条完成", "整条反完成"})
        EXPECT_FALSE(menuEntries(*w).contains(QString::fromUtf8(entry))) << entry;
}

// "整条完成" takes a line out of the picker though part of it is still
// open, "整条反完成" brings it back; every line completed one by one leaves
// the receipt itself open, so it still unapproves.
TEST_F(RecInTest, LinesCompletedOneByOneLeaveThePickerAndTheReceiptUnapproves)
{
    auto w = approvedReceipt();
    auto &r = receipt(*w);
    execAccountSet(QStringLiteral("update REC_INDETAIL set REFERQTY=4 where ITEMNO=1"));
    w->qryDetail->setRecNo(0);
    r.completion->completeLine(true);
    EXPECT_EQ(pickable(), 1);
    r.completion->completeLine(false);
    EXPECT_EQ(pickable(), 2);

    for (int line : {0, 1}) {
        w->qryDetail->setRecNo(line);
        r.completion->completeLine(true);
    }
    EXPECT_EQ(closed("REC_INDETAIL", 1), 2);
    EXPECT_EQ(closed("REC_IN", 0), 1);
    w->act_unCheck->trigger();
    EXPECT_EQ(column("REC_IN", "BILLSTATE").toInt(), 0);
}

// The list shows the newest receipts first; a find lists them by number and
// finds a customer by the beginning of his name, quote and all.
TEST_F(RecInTest, TheListIsByDateAndAFindByNumber)
{
    auto w = open("Tfrm_RecIn");
    enter(*w, {{"0", "0", "1", "1"}});
    w->act_Save->trigger();
    enter(*w, {{"0", "0", "1", "1"}}, 1, 1, nullptr, 2);
    w->act_Save->trigger();
    const QString first = column("REC_IN", "min(BILLCODE)").toString();
    const QString second = column("REC_IN", "max(BILLCODE)").toString();
    // The second receipt dated a day earlier.
    execAccountSet(QStringLiteral("update REC_IN set BILLDATE=BILLDATE-1 where BILLCODE=?"), {second});
    auto list = open("Tfrm_RecIn");
    ASSERT_EQ(list->qryMaster->rowCount(), 2);
    EXPECT_EQ(list->qryMaster->value(0, list->qryMaster->fieldIndex(u"BILLCODE")).toString(), first);

    list->act_find->trigger();
    ASSERT_EQ(list->qryMaster->rowCount(), 2);
    EXPECT_EQ(list->qryMaster->value(0, list->qryMaster->fieldIndex(u"BILLCODE")).toString(), second);

    auto *customer = qobject_cast<QLineEdit *>(list->FindPanel->box(QStringLiteral("客户:")));
    ASSERT_TRUE(customer);
    customer->setText(QStringLiteral("O'N"));
    list->act_find->trigger();
    ASSERT_EQ(list->qryMaster->rowCount(), 1);
    EXPECT_EQ(list->qryMaster->value(u"TRADERID").toInt(), 2);
}

// "多客户打印" does nothing without marked receipts; with receipts of two
// customers marked it previews them in one report, by customer.
TEST_F(RecInTest, TheMultiCustomerPrintPreviewsTheMarkedReceiptsByCustomer)
{
    auto w = open("Tfrm_RecIn");
    auto &r = receipt(*w);
    enter(*w, {{"0", "0", "4", "1"}});
    w->act_Save->trigger();
    enter(*w, {{"0", "0", "5", "1"}}, 1, 1, nullptr, 2);
    w->act_Save->trigger();
    enter(*w, {{"0", "0", "6", "1"}});
    w->act_Save->trigger();
    w->act_find->trigger();
    ASSERT_EQ(w->qryMaster->rowCount(), 3);
    w->DBGridEh2->selectionModel()->clearSelection();
    r.act_dynamic->trigger();
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The newest first: mark the second and third receipts.
    for (int row : {1, 2})
        w->DBGridEh2->selectionModel()->select(w->DBGridEh2->model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString text = apptest::PreviewTextOf(r.act_dynamic);
    const auto code = [this](const char *quantity) {
        return column("REC_IN a join REC_INDETAIL b on b.BILLID=a.BILLID", "a.BILLCODE",
                      QStringLiteral("b.QUANTITY=%1").arg(QLatin1String(quantity)))
            .toString();
    };
    EXPECT_TRUE(text.contains(code("4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(code("5"))) << text.toStdString();
    EXPECT_FALSE(text.contains(code("6"))) << text.toStdString();
    // O'Neil's receipt before 客户甲's, though it is newer.
    EXPECT_LT(text.indexOf(QStringLiteral("O'Neil")), text.indexOf(QStringLiteral("客户甲")));
}

// "多客户打印" of two receipts of two lines and one: each receipt's own
// figures once above its lines and its total once under them (its
// "合计金额" never added up over its lines), the receipts' total after the
// last; a completed line shows the tick, not 1.
TEST_F(RecInTest, TheMultiCustomerPrintTotalsEachReceiptOnceAndAllAtTheEnd)
{
    auto w = open("Tfrm_RecIn");
    auto &r = receipt(*w);
    enter(*w, {{"0", "0", "10", "1.5"}, {"0", "0", "5", "10"}}); // 15 + 50
    w->act_Save->trigger();
    enter(*w, {{"0", "0", "4", "5"}}); // 20
    w->act_Save->trigger();
    execAccountSet(QStringLiteral("update REC_INDETAIL set CLOSED=1 where QUANTITY=4"));
    w->act_find->trigger();
    ASSERT_EQ(w->qryMaster->rowCount(), 2);
    for (int row : {0, 1})
        w->DBGridEh2->selectionModel()->select(w->DBGridEh2->model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const report::RenderedReport printed = apptest::PreviewReportOf(r.act_dynamic);
    const QStringList lines = apptest::ReportText(printed).split(u'\n');
    const std::string all = lines.join(u'|').toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("65.00")), 2) << all; // the header's, the total's
    EXPECT_EQ(lines.count(QStringLiteral("20.00")), 3) << all; // and the one line's
    EXPECT_FALSE(lines.contains(QStringLiteral("130.00"))) << all;
    EXPECT_FALSE(lines.contains(QStringLiteral("合计金额"))) << all; // a header label, not a column
    EXPECT_GT(lines.indexOf(QStringLiteral("总计")), lines.lastIndexOf(QStringLiteral("20.00"))) << all;
    EXPECT_EQ(apptest::TotalUnder(printed, QStringLiteral("金额")), QStringLiteral("85.00")) << all;
    EXPECT_EQ(lines.count(QStringLiteral("√")), 1) << all;
}

// "多客户打印" of two customers' receipts: each receipt on its own page
// opens as its own print does, with the company and the title over its
// header and its column titles.
TEST_F(RecInTest, TheMultiCustomerPrintTitlesEveryCustomersReceipt)
{
    execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE='宏达五金' where NAME='CompanyName'"));
    auto w = open("Tfrm_RecIn");
    enter(*w, {{"0", "0", "10", "1.5"}});
    w->act_Save->trigger();
    enter(*w, {{"0", "0", "4", "5"}}, 1, 1, nullptr, 2);
    w->act_Save->trigger();
    w->act_find->trigger();
    ASSERT_EQ(w->qryMaster->rowCount(), 2);
    for (int row : {0, 1})
        w->DBGridEh2->selectionModel()->select(w->DBGridEh2->model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const report::RenderedReport printed = apptest::PreviewReportOf(receipt(*w).act_dynamic);
    ASSERT_EQ(printed.pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        const QStringList lines = printed.pageText(p).split(u'\n');
        EXPECT_EQ(lines.mid(0, 3), (QStringList{QStringLiteral("宏达五金"), QStringLiteral("产品接外加工收货单"),
                                                QStringLiteral("单号：")}))
            << p << ": " << lines.join(u'|').toStdString();
        EXPECT_EQ(lines.count(QStringLiteral("客户：")), 1) << p;
        EXPECT_EQ(lines.count(QStringLiteral("料号")), 1) << p;
    }
    EXPECT_TRUE(printed.pageText(0).contains(QStringLiteral("O'Neil")));
    EXPECT_TRUE(printed.pageText(1).contains(QStringLiteral("客户甲")));
}

// The customers' drop-down shows the number, then the name, under those
// titles.
TEST_F(RecInTest, TheCustomerDropDownShowsNumberThenName)
{
    auto w = open("Tfrm_RecIn");
    ui::LookupComboBox *customer = w->lookupBox(u"TRADERID");
    ASSERT_TRUE(customer && customer->list());
    QStringList titles;
    for (const int c : customer->shownColumns())
        titles << customer->columnTitle(c);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("编号"), QStringLiteral("名称")}));
}

