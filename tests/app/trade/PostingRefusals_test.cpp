// What the bill windows refuse before the database would: a stock bill
// without its warehouse, a delivery line without a price, and a typed bill
// number another bill of the table carries.

#include "TradeFixture.h"
#include "app/core/kit/BillType.h"
#include "platform/ui/LookupComboBox.h"

#include <map>
#include <string_view>

using bill::text;

class PostingRefusalsTest : public billtest::TradeFixture
{
protected:
    // A new bill of the window with what it needs besides the warehouse:
    // its trader, cash paid whole (mode 1), its in/out type, one line of
    // goods 1 (1 at `price`, none when null); not saved.
    void enter(Tfrm_MasterDetail2 &w, const char *price = "2")
    {
        w.act_add->trigger();
        const bill::Descriptor &d = w.descriptor();
        const ::BillType &type = d.type();
        const bool stockIn = type.stock == StockEffect::In;
        auto set = [&w](const char16_t *field, const db::Value &value) {
            if (w.qryMaster->fieldIndex(field) >= 0)
                w.qryMaster->setValue(field, value);
        };
        set(u"TRADERID", type.number == btSaleCH || type.number == btSaleTH ? 1 : 3);
        set(u"PAYMETHODID", 1);
        set(u"IOTYPEID", stockIn ? 1 : 2);
        set(u"STOREID", db::Value());
        // A transfer's receiving warehouse, and a required text box (a cost
        // adjustment's number).
        if (w.qryMaster->fieldIndex(u"INSTOREID") >= 0)
            set(u"INSTOREID", secondWarehouse());
        for (const bill::HeaderEdit &e : d.edits)
            if (e.required)
                set(e.field, QStringLiteral("T1"));
        addLine(w);
        w.qryDetail->setValue(u"GOODSID", 1);
        w.qryDetail->setValue(d.lineFields.loose, 1);
        w.qryDetail->setValue(d.lineFields.price, price ? db::Value(dec(price)) : db::Value());
        w.qryDetail->post();
    }
    int bills(const ::BillType &type)
    {
        return queryAccountSet(QStringLiteral("select count(*) from %1").arg(type.billTableText())).toInt();
    }
};

// Every stock bill of the registry that has a window refuses a save without
// a warehouse with the label of its warehouse box.
TEST_F(PostingRefusalsTest, AStockBillIsNotSavedWithoutItsWarehouse)
{
    const std::map<std::string_view, const char *> labels = {
        {"Tfrm_SaleCH", "出货仓库:"},       {"Tfrm_SaleTH", "退回仓库:"},       {"Tfrm_PurJH", "进货仓库:"},
        {"Tfrm_PurTH", "出货仓库:"},        {"Tfrm_DepotOtherIn", "入库仓库:"}, {"Tfrm_DepotOtherOut", "出库仓库:"},
        {"Tfrm_DepotInOut", "调出仓库:"},   {"Tfrm_DepotChek", "盘点仓库"},     {"Tfrm_DepotAdPrice", "仓库"},
        {"Tfrm_DepotWareINOUT", "领料仓库:"}, {"Tfrm_DepotWareINOUTT", "退入仓库:"},
        {"Tfrm_DepotProductINOUT", "仓库"}, {"Tfrm_DepotProductINOUTT", "仓库"},
        {"Tfrm_DepotProduceINOUT", "仓库"}, {"Tfrm_DepotProduceINOUTT", "仓库"},
        {"Tfrm_RecIn", "仓库:"},            {"Tfrm_RecOut", "出货仓库:"},       {"Tfrm_RecOutT", "入货仓库:"},
    };
    int windows = 0;
    for (const ::BillType &type : kBillTypes) {
        if (type.stock == StockEffect::None || !WindowClassRegistry::instance().contains(type.windowClassText()))
            continue;
        SCOPED_TRACE(type.number);
        ++windows;
        ASSERT_TRUE(labels.contains(type.windowClass)) << "a stock bill window without its case";
        auto w = open(std::string(type.windowClass).c_str());
        ASSERT_TRUE(w);
        // A delivery and its return share a table: count from what is there.
        const int before = bills(type);
        enter(*w);
        dialogs.expectMessage(Button::Ok, QString::fromUtf8(labels.at(type.windowClass)) + QStringLiteral("不能为空"));
        w->act_Save->trigger();
        EXPECT_EQ(bills(type), before);
        // Chosen, the bill saves.
        w->qryMaster->setValue(u"STOREID", 1);
        w->act_Save->trigger();
        EXPECT_EQ(bills(type), before + 1);
    }
    EXPECT_EQ(windows, int(labels.size()));
}

TEST_F(PostingRefusalsTest, AWarehouseBoxHiddenByTheOptionComesBackWhenItMustBeFilled)
{
    setOption(QStringLiteral("CompanyKind"), QStringLiteral("1"));
    auto w = open("Tfrm_PurJH");
    ui::LookupComboBox *box = w->lookupBox(u"STOREID");
    EXPECT_TRUE(box->isHidden());
    enter(*w);
    dialogs.expectMessage(Button::Ok, QStringLiteral("进货仓库:不能为空"));
    w->act_Save->trigger();
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(w->qryMaster->state(), db::DataSet::State::Insert);
}

TEST_F(PostingRefusalsTest, ADeliveryLineWithoutAPriceIsNotSaved)
{
    auto w = open("Tfrm_SaleCH");
    enter(*w);
    w->qryMaster->setValue(u"STOREID", 1);
    addLine(*w);
    w->qryDetail->setValue(u"GOODSID", 2);
    w->qryDetail->setValue(u"SALMODQTY", 3);
    w->qryDetail->setValue(u"SALPRICE", db::Value());
    w->qryDetail->post();
    w->qryDetail->first();
    dialogs.expectMessage(Button::Ok, QStringLiteral("单价不能为空"));
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SAL_SELL")).toInt(), 0);
    // The line at fault is the current one.
    EXPECT_EQ(w->qryDetail->recNo(), 1);
    w->qryDetail->edit();
    w->qryDetail->setValue(u"SALPRICE", dec("4"));
    w->qryDetail->post();
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select sum(SALAMOUNT) from SAL_SELLDETAIL")).toDecimal(), dec("14"));
}

TEST_F(PostingRefusalsTest, ATypedNumberAnotherBillOfTheTableCarriesIsRefusedAtSave)
{
    auto in = open("Tfrm_DepotOtherIn");
    enterBill(*in, 1, {{1, 2, QStringLiteral("3")}});
    in->act_Save->trigger();
    const QString taken = queryAccountSet(QStringLiteral("select BILLCODE from DEPOT_OTHERIN")).toString();

    enterBill(*in, 1, {{1, 5, QStringLiteral("3")}});
    in->qryMaster->setValue(u"billcode", taken);
    dialogs.expectMessage(Button::Ok, QStringLiteral("单号 %1 已经存在，不能保存！").arg(taken));
    in->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_OTHERIN")).toInt(), 1);
    // Still open to correct: another number saves it.
    in->qryMaster->setValue(u"billcode", QString(taken + QStringLiteral("B")));
    in->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_OTHERIN")).toInt(), 2);

    // The same number on a bill of another table saves.
    auto out = open("Tfrm_DepotOtherOut");
    enterBill(*out, 2, {{1, 1, QStringLiteral("3")}});
    out->qryMaster->setValue(u"billcode", taken);
    out->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select BILLCODE from DEPOT_OTHEROUT")).toString(), taken);
}
