#include "app/masterdata/Tfrm_DepotAdPrice.h"

#include "app/core/bases/FieldRules.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"

namespace {

using bill::Decimals;
using grid::ColumnKind;

// A line without a quantity has no amount either (it adds nothing to the
// total), as one without a price.
class AdPriceRules final : public bill::Rules
{
public:
    void couple(BillDocument &doc) const override
    {
        doc.lineRules().on(QStringLiteral("PRICE;QUANTITY"), [](db::DataSet &line) {
            if (line.isNull(u"QUANTITY"))
                line.setValue(u"AMOUNT", db::Value());
        });
    }
};
constexpr AdPriceRules kRules{};

constexpr bill::Lookup kLookups[] = {bill::warehouseLookup(u"仓库")};
// Reported after the warehouse.
constexpr bill::HeaderEdit kEdits[] = {
    {u"ADJUSTNO", u"调价文号:", bill::HeaderEdit::Kind::Text, false, nullptr, true},
};
constexpr bill::ListColumn kList[] = {
    {u"billcode", u"单号", 110, Decimals::None, grid::FooterType::Count, u"##条单据"},
    {u"BILLDATE", u"日期", 80},
    {u"STOREID", u"仓库", 90},
    {u"EMPID", u"调价人", 70},
    {u"OPID", u"制单人", 70},
    {u"CHECKORID", u"核准", 70},
    {u"REMARK", u"备注", 150},
};
constexpr auto kLines = bill::withGoods({
    bill::kUnitColumn,
    {.field = u"QUANTITY", .title = u"数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity},
    {.field = u"PRICE", .title = u"单价", .kind = ColumnKind::Price, .decimals = Decimals::Price},
    {.field = u"AMOUNT", .title = u"金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .readOnly = true,
     .footerSum = true, .width = 90},
    {.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 120},
});

// The warehouse by name, the dates, the goods of the lines, the state, the
// employee and the number, each text at its beginning.
using K = bill::FindField::Kind;
constexpr const char16_t *kGoods =
    u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where %1))";
constexpr bill::FindField kFind[] = {
    bill::warehouseFind(u"仓库："),
    {u"日期：", K::DateFrom, u" and BILLDATE >= ?"},
    {u"至", K::DateTo, u" and BILLDATE <= ?"},
    {u"品名：", K::Text, kGoods, u"NAME", true},
    {u"型号规格：", K::Text, kGoods, u"SPECS", true},
    {u"颜色：", K::Text, kGoods, u"COLOR", true},
    {u"货物料号：", K::Text, kGoods, u"CODE", true},
    {u"单据状态：", K::State, u" and BILLSTATE=?"},
    {u"调价人：", K::Text, u" and empid in (select empid from bas_emp where %1)", u"NAME", true},
    {u"单    号：", K::Text, u" and %1", u"billcode", true},
};

constexpr bill::Descriptor kAdPrice{
    .billType = btAdPrice,
    .masterColumns = u"a.storeid, a.billid, a.billkind, a.billcode, a.billstate, a.shopid, a.departmentid, a.amount, "
                     u"a.refercount, a.empid, a.opid, a.checkorid, a.sflag, a.BILLDATE, a.REMARK, a.adjustNo",
    .lookups = kLookups,
    .listColumns = kList,
    .employeeLabel = u"调价人",
    .lineColumns = kLines,
    // APRICE keeps the new cost with every change of the price.
    .lineFields = {u"D_PAKAGE", u"PAKAGEQTY", u"MODQTY", u"QUANTITY", u"PRICE", u"AMOUNT", u"APRICE"},
    .edits = kEdits,
    .defaults = {.store = bill::kInUseStore},
    .lineZeroFields = u"REFERCOUNT;REFERQTY;IOQTY",
    .lineFromMaster = nullptr,
    .defaultPriceKind = -1,
    // The operator types the new cost and the quantity.
    .goodsTextsOnly = true,
    .find = kFind,
    .printHeaderFields = u"单据类型;单号;日期;仓库;部门;经手人;制单人;审核人;单据备注;调价文号;合计金额",
    .rules = &kRules,
};

} // namespace

TARVO_REGISTER_BILL(kAdPrice)

Tfrm_DepotAdPrice::Tfrm_DepotAdPrice(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kAdPrice)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotAdPrice)
