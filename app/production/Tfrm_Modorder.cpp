/*
 * Builds the customer mould order from the mouldorder helpers: a customer box, a free-text
 * orderer, a list, long lines of mould details and a customer find. mouldorder::descriptor gathers
 * them, with the in-use customer as the default.
 */
#include "app/production/Tfrm_Modorder.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/production/MouldOrders.h"

namespace {

using K = grid::ColumnKind;
using D = bill::Decimals;

// Set true, where the purchase order sets false. It stays at namespace scope because the
// descriptor keeps its address.
constexpr mouldorder::SaveRules kRules{true};

// The customer box lists bill::kCustomerList and its finder opens 客户资料. It passes "2" where the
// purchase order passes "0" for suppliers.
constexpr bill::Lookup kLookups[] = {
    mouldorder::traderLookup(u"客   户:", bill::kCustomerList, u"客户资料", u"2"),
};
constexpr bill::HeaderEdit kEdits[] = {{u"ORDEREMP", u"订货人", bill::HeaderEdit::Kind::Text}};
constexpr bill::ListColumn kList[] = {
    {u"billcode", u"单号", 110, D::None, grid::FooterType::Count},
    {u"BILLDATE", u"单据日期", 80},
    {u"DEPARTMENTID", u"部门", 80},
    {u"OPID", u"制单", 70},
    {u"CHECKORID", u"核准", 70},
    {u"TRADERID", u"客户", 120},
    {u"EMPID", u"业务员", 70},
    {u"REMARK", u"备注", 100},
};
// Unlike the purchase order, quantity comes before price, and the lines carry two due dates, 交模日期
// and 交板日期, both in the shared due-date format. Only code, name and AMOUNT are read-only, and
// AMOUNT alone is summed.
constexpr bill::LineColumn kLines[] = {
    {.field = u"F_WARECODE", .title = u"料号", .kind = K::Text, .readOnly = true, .width = 90},
    {.field = u"F_WARENAME", .title = u"品名", .kind = K::Text, .readOnly = true, .width = 120},
    {.field = u"QUANTITY", .title = u"数量", .kind = K::Quantity, .decimals = D::Quantity},
    {.field = u"PRICE", .title = u"价格", .kind = K::Price, .decimals = D::Price},
    {.field = u"IMAGE1", .title = u"图片", .kind = K::Picture, .width = 90},
    {.field = u"AMOUNT", .title = u"金额", .kind = K::Money, .decimals = D::Amount, .readOnly = true, .footerSum = true},
    {.field = u"POSTMODDATE", .title = u"交模日期", .kind = K::Date, .width = 110, .format = mouldorder::kDueDateFormat},
    {.field = u"POSTBOARDDATE", .title = u"交板日期", .kind = K::Date, .width = 110, .format = mouldorder::kDueDateFormat},
    {.field = u"MOULDQTY", .title = u"模具料数", .kind = K::Quantity, .decimals = D::Quantity},
    {.field = u"REQUEST", .title = u"客户要求", .kind = K::Text, .width = 120},
    {.field = u"TECHNICS", .title = u"生产工艺", .kind = K::Text, .width = 120},
    {.field = u"WEIGHT", .title = u"重量", .kind = K::Quantity, .decimals = D::Quantity},
    {.field = u"GRADER", .title = u"质量级别", .kind = K::Text},
    {.field = u"MACHINE", .title = u"模具机台", .kind = K::Text},
    {.field = u"PANDBREQUEST", .title = u"板板要求", .kind = K::Text, .width = 120},
    {.field = u"RETURAMOUTQTY", .title = u"退费数", .kind = K::Quantity, .decimals = D::Quantity},
    {.field = u"TRAIL", .title = u"模具跟踪进度", .kind = K::Text, .width = 150},
};
// findFields<true> and the customer select (open traders with isclient=1) mirror the purchase
// order's findFields<false> and its vendor select.
constexpr auto kFind = mouldorder::findFields<true>(
    u"客户", u"select name from bas_company where traderid>0 and closed=0 and isclient=1 ");

constexpr bill::Descriptor kModorder = mouldorder::descriptor({
    .billType = btModOrder,
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = kLines,
    .edits = kEdits,
    .defaults = {bill::kInUseCustomer},
    .find = kFind,
    .printHeaderFields = u"单号;日期;客户;客户代码;地址;电话;部门;业务员;制单人;审核人;单据备注;单据订货人",
    .rules = &kRules,
});

} // namespace

TARVO_REGISTER_BILL(kModorder)

Tfrm_Modorder::Tfrm_Modorder(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kModorder) { InitWindow(billId); }

TARVO_REGISTER_WINDOW(Tfrm_Modorder)
