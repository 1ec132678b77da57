#include <QComboBox>
#include <QFile>

#include "OutsourcingFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/core/grid/PickListCellDelegate.h"
#include "app/production/Tfrm_SenOut.h"
#include "platform/grid/DataGrid.h"
#include "platform/win/Gbk.h"

class SenOutTest : public outsourcingtest::OutsourcingFixture
{
};

// "整单完成" on an approved dispatch blocks its unapproval until
// "整单反完成"; the dispatch has no "多客户打印".
TEST_F(SenOutTest, ACompletedDispatchCannotBeUnapprovedUntilReopened)
{
    auto w = open("Tfrm_SenOut");
    auto &dispatch = dynamic_cast<Tfrm_SenOut &>(*w);
    EXPECT_FALSE(w->findChild<QAction *>(QStringLiteral("act_dynamic")));
    enterFor(*w, {{"0", "0", "10", "1.5"}});
    w->act_Save->trigger();
    w->act_check->trigger();
    dispatch.completion->completeOrder(true);
    EXPECT_EQ(column("SEN_OUTDETAIL", "CLOSED").toInt(), 1);
    dialogs.expectMessage(Button::Ok,
                          QStringLiteral("本单已经完成，不能对此单正行反核准，如需反核准，请先反完成此单。"));
    w->act_unCheck->trigger();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(column("SEN_OUT", "BILLSTATE").toInt(), 1);

    dispatch.completion->completeOrder(false);
    w->act_unCheck->trigger();
    EXPECT_EQ(column("SEN_OUT", "BILLSTATE").toInt(), 0);
}

// The find panel has no supplier box; the list and a find are by number,
// the highest first.
TEST_F(SenOutTest, TheFindPanelHasNoSupplierBox)
{
    auto w = open("Tfrm_SenOut");
    ASSERT_TRUE(w->FindPanel);
    EXPECT_FALSE(w->FindPanel->box(QStringLiteral("厂商:")));
    EXPECT_FALSE(w->FindPanel->box(QStringLiteral("客户:")));
    for (int i = 0; i < 2; ++i) {
        enterFor(*w, {{"0", "0", "1", "1"}});
        w->act_Save->trigger();
    }
    // The first dispatch dated later: the number still decides.
    execAccountSet(QStringLiteral("update SEN_OUT set BILLDATE=BILLDATE+1 where BILLCODE=?"),
                   {column("SEN_OUT", "min(BILLCODE)")});
    for (bool find : {false, true}) {
        auto list = open("Tfrm_SenOut");
        if (find)
            list->act_find->trigger();
        ASSERT_EQ(list->qryMaster->rowCount(), 2);
        EXPECT_EQ(list->qryMaster->value(0, list->qryMaster->fieldIndex(u"BILLCODE")),
                  column("SEN_OUT", "max(BILLCODE)"))
            << find;
    }
}

// A changed price renews the line's amount at once.
TEST_F(SenOutTest, AChangedPriceRenewsTheAmount)
{
    auto w = open("Tfrm_SenOut");
    enterFor(*w, {{"2", "5", "1", "1.5"}});
    EXPECT_EQ(w->qryDetail->value(u"AMOUNT").toDecimal(), dec("16.5"));
    w->qryDetail->edit();
    w->qryDetail->setValue(u"PRICE", dec("2"));
    EXPECT_EQ(w->qryDetail->value(u"AMOUNT").toDecimal(), dec("22"));
}

// The remark offers the lines of the GBK "cust.ini"; a remark typed freely
// is saved; without the file there is no list and nothing is said.
TEST_F(SenOutTest, TheRemarkOffersTheLinesOfCustIni)
{
    QFile file(programFile(QStringLiteral("cust.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(win::Gbk::fromUnicode(u"电镀\r\n喷漆\r\n抛光\r\n"));
    file.close();
    auto w = open("Tfrm_SenOut");
    grid::DataGrid *lines = w->DBGridEh1;
    const int remark = lines->findColumn(QStringLiteral("REMARK"));
    ASSERT_GE(remark, 0);
    EXPECT_EQ(lines->column(remark).pickList,
              QStringList({QStringLiteral("电镀"), QStringLiteral("喷漆"), QStringLiteral("抛光")}));

    enterFor(*w, {{"0", "0", "1", "1"}});
    const QModelIndex cell = lines->model()->index(0, remark);
    QAbstractItemDelegate *delegate = lines->itemDelegateForColumn(remark);
    ASSERT_TRUE(qobject_cast<PickListCellDelegate *>(delegate));
    std::unique_ptr<QWidget> editor(delegate->createEditor(lines->viewport(), {}, cell));
    auto *box = qobject_cast<QComboBox *>(editor.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 3);
    box->setCurrentText(QStringLiteral("氧化"));
    delegate->setModelData(box, lines->model(), cell);
    w->act_Save->trigger();
    EXPECT_EQ(column("SEN_OUTDETAIL", "REMARK").toString(), QStringLiteral("氧化"));

    ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("cust.ini"))));
    auto bare = open("Tfrm_SenOut");
    EXPECT_TRUE(bare->DBGridEh1->column(remark).pickList.isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
