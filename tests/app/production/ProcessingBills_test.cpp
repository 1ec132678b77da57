#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include "ProcessingFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/BillHeaderRules.h"
#include "app/support/PreviewText.h"
#include "platform/ui/LookupComboBox.h"

using processingtest::Parts;

namespace {

// The three windows of contract processing: class, menu caption, master
// and line table, and the warehouse box's label.
struct ProcessingWindow
{
    const char *className;
    const char16_t *caption;
    const char *table;
    const char16_t *storeLabel;
};
const ProcessingWindow kProcessingWindows[] = {
    {"Tfrm_RecIn", u"产品接外加工收货单", "REC_IN", u"仓库:"},
    {"Tfrm_RecOut", u"产品接外加工送货单", "REC_OUT", u"出货仓库:"},
    {"Tfrm_RecOutT", u"产品接外加工退货单", "REC_OUT", u"入货仓库:"},
};

} // namespace

class ProcessingBillsTest : public processingtest::ProcessingFixture
{
protected:
    int lineCount(const ProcessingWindow &c, const QString &where)
    {
        return column(QByteArray(c.table).append("DETAIL").constData(), "count(*)", where).toInt();
    }
};

// Any store option but "1" (names match without case): no warehouse box on
// the edit page or in the find panel, every saved line in warehouse 0 (the
// warehouse the bill holds notwithstanding), and a delivery goes out
// without reading stock whatever ZeroOnhand says.
TEST_F(ProcessingBillsTest, WithoutTheStoreOptionNoWarehouseCountsAnywhere)
{
    setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
    for (const char *value : {"0", "2"}) {
        setOption(QStringLiteral("RECNOTDEPOT"), QString::fromLatin1(value));
        for (const ProcessingWindow &c : kProcessingWindows) {
            SCOPED_TRACE(std::string(value) + " " + c.className);
            auto w = open(c.className);
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->lookupBox(u"STOREID")->isHidden());
            ASSERT_TRUE(w->FindPanel);
            const QWidget *findStore = w->FindPanel->box(QStringLiteral("仓库:"));
            ASSERT_TRUE(findStore);
            EXPECT_TRUE(findStore->isHidden());
            enter(*w, {{"0", "0", "5", "2"}, {"0", "0", "1", "2"}});
            w->act_Save->trigger();
            const QString bill = QStringLiteral("BILLID=%1").arg(w->qryMaster->value(u"BILLID").toInt());
            EXPECT_EQ(lineCount(c, bill), 2);
            EXPECT_EQ(lineCount(c, bill + QStringLiteral(" and STOREID=0")), 2);
            w->act_check->trigger();
            EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 1);
        }
    }
    EXPECT_EQ(stock(1), dec("0")) << "nothing moved";
}

// Under the store option "1" the warehouse shows and is needed: a bill
// without one is refused under its label, nothing saved; with one every
// line takes it.
TEST_F(ProcessingBillsTest, UnderTheStoreOptionTheWarehouseIsNeededAndEveryLineTakesIt)
{
    setOption(QStringLiteral("RecNotDepot"), QStringLiteral("1"));
    for (const ProcessingWindow &c : kProcessingWindows) {
        SCOPED_TRACE(c.className);
        auto w = open(c.className);
        EXPECT_FALSE(w->lookupBox(u"STOREID")->isHidden());
        EXPECT_EQ(w->lookupLabel(u"STOREID")->text(), QString::fromUtf16(c.storeLabel));
        EXPECT_FALSE(w->FindPanel->box(QStringLiteral("仓库:"))->isHidden());
        const int before = column(c.table, "count(*)").toInt();
        enter(*w, {{"0", "0", "2", "2"}}, 0);
        dialogs.expectMessage(Button::Ok, QString::fromUtf16(c.storeLabel) + QStringLiteral("不能为空"));
        w->act_Save->trigger();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(column(c.table, "count(*)").toInt(), before);
        EXPECT_TRUE(w->qryMaster->isEditing());

        w->qryMaster->setValue(u"STOREID", 1);
        addLine(*w);
        fillLine(w->descriptor(), *w->qryDetail, {"0", "0", "1", "2"});
        w->act_Save->trigger();
        const QString bill = QStringLiteral("BILLID=%1").arg(w->qryMaster->value(u"BILLID").toInt());
        EXPECT_EQ(lineCount(c, bill + QStringLiteral(" and STOREID=1")), 2);
    }
}

// Without a customer the customer's box is named first, under its label.
TEST_F(ProcessingBillsTest, ABillWithoutCustomerIsRefusedUnderItsLabel)
{
    const char16_t *labels[] = {u"客户:", u"客    户:", u"客    户:"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kProcessingWindows[i].className);
        auto w = open(kProcessingWindows[i].className);
        enter(*w, {{"0", "0", "2", "2"}}, 0);
        w->qryMaster->setValue(u"TRADERID", db::Value());
        dialogs.expectMessage(Button::Ok, QString::fromUtf16(labels[i]) + QStringLiteral("不能为空"));
        w->act_Save->trigger();
        dialogs.verifyAllConsumed();
    }
}

// Each window opens from its menu entry under "接外加工"; a bill entered
// there is saved, approved, unapproved and previewed with its lines.
TEST_F(ProcessingBillsTest, EachWindowOpensFromItsMenuAndPreviewsItsBill)
{
    for (const ProcessingWindow &c : kProcessingWindows) {
        SCOPED_TRACE(c.className);
        const QString caption = QString::fromUtf16(c.caption);
        mainWindow->runMenuEntry(caption);
        auto *w = dynamic_cast<Tfrm_MasterDetail2 *>(mainWindow->ActivateChildByCaption(caption));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->metaObject()->className(), QByteArray(c.className));
        EXPECT_EQ(w->Label6->text(), caption);
        enter(*w, {{"2", "5", "1", "1.5"}});
        w->act_Save->trigger();
        w->act_check->trigger();
        EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 1);
        // The bill read again keeps the open amount the list computes.
        if (w->qryMaster->fieldIndex(u"UNPAYAMOUNT") >= 0)
            EXPECT_FALSE(w->qryMaster->isNull(u"UNPAYAMOUNT"));
        w->act_unCheck->trigger();
        EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 0);
        const QString page = apptest::PreviewText(*w);
        for (const char *s : {"客户甲", "G1", "W-1", "螺丝", "11.00", "16.50"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
        w->close();
    }
}

// A new line's goods bring their second name and a price: the receipt the
// goods' own (kind 2, trader 0), the delivery and the return the
// customer's (kind 1); the customer's department and salesman come along
// on the delivery and the return only.
TEST_F(ProcessingBillsTest, TheGoodsBringTheirSecondNameAndPriceAndTheCustomerHisPeople)
{
    // The customer's own price of the goods.
    execAccountSet(QStringLiteral("insert into BAS_TRADERWARE (TRADERID, GOODSID, FINPRICE) values (1, 1, 3)"));
    const struct
    {
        const char *className;
        const char *price;
        bool people;
    } cases[] = {{"Tfrm_RecIn", "10", false}, {"Tfrm_RecOut", "3", true}, {"Tfrm_RecOutT", "3", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto w = open(c.className);
        w->act_add->trigger();
        w->qryMaster->setValue(u"TRADERID", 1);
        EXPECT_EQ(w->qryMaster->isNull(u"DEPARTMENTID"), !c.people);
        EXPECT_EQ(w->qryMaster->isNull(u"EMPID"), !c.people);
        addLine(*w);
        w->qryDetail->setValue(u"GOODSID", 1);
        EXPECT_EQ(w->qryDetail->value(u"WEIGHTCODE").toString(), QStringLiteral("W-1"));
        EXPECT_EQ(w->qryDetail->value(u"PRICE").toDecimal(), dec(c.price));
        EXPECT_EQ(w->qryDetail->value(u"QUANTITY").toDecimal(), dec("1"));
    }
}

// A new bill starts from the rows in use, or leaves the fields empty
// without them; the delivery and the return start with a term of 30.
TEST_F(ProcessingBillsTest, ANewBillStartsFromTheRowsInUse)
{
    for (bool inUse : {false, true}) {
        execAccountSet(QStringLiteral("update BAS_COMPANY set INUSED=? where TRADERID=1"), {inUse ? 1 : 0});
        execAccountSet(QStringLiteral("update BAS_PAYMODE set INUSED=? where PAYMETHODID=7"), {inUse ? 1 : 0});
        execAccountSet(QStringLiteral("update BAS_DEPOT set INUSED=? where STOREID=1"), {inUse ? 1 : 0});
        for (const ProcessingWindow &c : kProcessingWindows) {
            SCOPED_TRACE(std::string(c.className) + (inUse ? " in use" : " none"));
            auto w = open(c.className);
            w->act_add->trigger();
            const db::DataSet &m = *w->qryMaster;
            const bool cash = m.fieldIndex(u"PAYMETHODID") >= 0;
            EXPECT_EQ(m.value(u"STOREID").toInt(), inUse ? 1 : 0);
            // The receipt takes no trader in use.
            EXPECT_EQ(m.value(u"TRADERID").toInt(), inUse && cash ? 1 : 0);
            if (!cash)
                continue;
            EXPECT_EQ(m.value(u"PAYMETHODID").toInt(), inUse ? 7 : 0);
            EXPECT_EQ(m.value(u"DEPARTMENTID").toInt(), inUse ? 1 : 0);
            EXPECT_EQ(m.value(u"TERMDAYS").toInt(), 30);
        }
    }
}

// The bills that go to or come from a trader with cash, and the mould
// orders, offer the trader's card from the lines' menu; the receipt, whose
// menu holds the completion entries, does not.
TEST_F(ProcessingBillsTest, TheLinesMenuOffersTheTradersCardWhereTheBillHasOne)
{
    const struct
    {
        const char *className;
        bool offered;
    } cases[] = {{"Tfrm_RecIn", false},  {"Tfrm_RecOut", true},  {"Tfrm_RecOutT", true},
                 {"Tfrm_SenIn", true},   {"Tfrm_SenInT", true},  {"Tfrm_MODIN", true},
                 {"Tfrm_MODINT", true},  {"Tfrm_Modorder", true}, {"Tfrm_ModPur", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto w = open(c.className);
        ASSERT_TRUE(w);
        Q_EMIT w->pmDetail->aboutToShow();
        EXPECT_EQ(w->pmDetail->actions().contains(w->act_company) && w->act_company->isVisible(), c.offered);
    }
}
