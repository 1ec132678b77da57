/*
 * Builds the mould purchase order from the mouldorder helpers: a supplier box, a free-text
 * orderer, a list, due-dated lines and a supplier find. mouldorder::descriptor gathers them, with
 * the in-use vendor as the default.
 */
#include "app/production/Tfrm_ModPur.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/MouldOrders.h"

namespace {

using K = grid::ColumnKind;
using D = bill::Decimals;

// The descriptor holds this only by address through .rules, so it must outlive it. As a
// namespace-scope constant it does, and its single flag is false here and true in the customer
// mould order.
constexpr mouldorder::SaveRules kRules{false};

// The finder offers suppliers ("0"), as the box lists them.
constexpr bill::Lookup kLookups[] = {
    mouldorder::traderLookup(u"厂   商:", bill::kVendorList, u"厂商资料", u"0"),
};
// ORDEREMP is typed as free text rather than picked from a list.
constexpr bill::HeaderEdit kEdits[] = {{u"ORDEREMP", u"下单人", bill::HeaderEdit::Kind::Text}};
constexpr bill::ListColumn kList[] = {
    {u"billcode", u"单号", 110, D::None, grid::FooterType::Count},
    {u"BILLDATE", u"单据日期", 80},
    {u"OPID", u"制单", 70},
    {u"CHECKORID", u"核准", 70},
    {u"TRADERID", u"厂商", 120},
    {u"DEPARTMENTID", u"部门", 80},
    {u"EMPID", u"业务员", 70},
    {u"REMARK", u"备注", 100},
};
// Code and name come with the goods and are read-only, and PRICE is the price column. AMOUNT is
// read-only and summed in the footer, and POSTMODDATE uses the shared due-date format.
constexpr bill::LineColumn kLines[] = {
    {.field = u"F_WARECODE", .title = u"料号", .kind = K::Text, .readOnly = true, .width = 90},
    {.field = u"F_WARENAME", .title = u"名称", .kind = K::Text, .readOnly = true, .width = 120},
    {.field = u"PRICE", .title = u"价格", .kind = K::Price, .decimals = D::Price},
    {.field = u"QUANTITY", .title = u"数量", .kind = K::Quantity, .decimals = D::Quantity},
    {.field = u"AMOUNT", .title = u"金额", .kind = K::Money, .decimals = D::Amount, .readOnly = true, .footerSum = true},
    {.field = u"POSTMODDATE", .title = u"交模日期", .kind = K::Date, .width = 110, .format = mouldorder::kDueDateFormat},
    {.field = u"IMAGE1", .title = u"模具图片", .kind = K::Picture, .width = 90},
    {.field = u"TRAIL", .title = u"模具规格", .kind = K::Text, .width = 150},
};
// The trader choice of the find lists open vendors by name (traderid>0, closed=0, isVendor=1). Its
// false template flag is the one the customer order sets true.
constexpr auto kFind = mouldorder::findFields<false>(
    u"厂商", u"select name from bas_company where traderid>0 and closed=0 and isVendor=1 ");

constexpr bill::Descriptor kModPur = mouldorder::descriptor({
    .billType = btModPur,
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = kLines,
    .edits = kEdits,
    .defaults = {bill::kInUseVendor},
    .find = kFind,
    .printHeaderFields = u"单号;日期;厂商;厂商代码;地址;电话;仓库;部门;采购员;制单人;审核人;单据备注;单据订货人",
    .rules = &kRules,
});

} // namespace

TARVO_REGISTER_BILL(kModPur)

Tfrm_ModPur::Tfrm_ModPur(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kModPur) { InitWindow(billId); }

TARVO_REGISTER_WINDOW(Tfrm_ModPur)
