#pragma once

#include <array>
#include <string_view>

#include "app/production/ProcessingBills.h"

// What the supplier's processing bills add to the processing bills (see
// ProcessingBills.h): goods sent out to a processor (the dispatch), the
// processed goods received back with cash paid (the receipt back) and sent
// back again (the return), and the moulds bought from a supplier, received
// and returned like the receipt back. Their pickers show no second name.
namespace outsourcing {

using bill::Decimals;
using grid::ColumnKind;

// The find panel's suppliers.
inline constexpr const char16_t *kSupplierNames =
    u"select name from bas_company where traderid>0 and closed=0 and isVendor=1 order by code";

// The supplier's box ("查找" offers suppliers, a choice brings his
// department and salesman), the warehouse under `storeLabel` and the
// payment mode.
constexpr auto supplierLookups(const char16_t *storeLabel)
{
    return processingbill::cashLookups(u"厂    商:", bill::kVendorList, u"厂商资料", u"0", storeLabel);
}
inline constexpr auto kSupplierFind = processingbill::cashFind(u"厂商:", kSupplierNames);
inline constexpr auto kCashEdits = processingbill::cashEdits(u"本次现付:");
inline constexpr auto kCashList = processingbill::cashList(u"厂商", u"本次现付");

// The receipt back and the return to the processor: a bill with cash paid
// (the window gives the bill type, lookups, lines, cash rule, source and
// stock wording) under the store option SenNotDepot, starting from the
// supplier in use.
constexpr bill::Descriptor supplierCash(bill::Descriptor d)
{
    using D = bill::Descriptor;
    using bill::preset;
    preset(d, &D::listColumns, kCashList);
    preset(d, &D::edits, kCashEdits);
    preset(d, &D::find, kSupplierFind);
    preset(d.defaults, &bill::Defaults::trader, bill::kInUseVendor);
    preset(d, &D::printHeaderFields,
           u"单据类型;单号;日期;厂商;厂商代码;地址;电话;仓库;部门;业务员;制单人;审核人;单据备注;结算方式;"
           u"付款期限;本次现付;已结算金额;合计金额");
    preset(d, &D::storeOption, u"SenNotDepot");
    return processingbill::cash(d);
}

// The pickers' columns: those of the returns' pickers without the second
// name, then `more`.
template<std::size_t N = 0>
constexpr auto pickerColumns(const std::array<bill::ListColumn, N> &more = {})
{
    constexpr std::size_t kept = std::size(returnselect::kColumns) - 1;
    std::array<bill::ListColumn, kept + N> all{};
    std::size_t n = 0;
    for (const bill::ListColumn &c : returnselect::kColumns)
        if (std::u16string_view(c.field) != u"WEIGHTCODE")
            all[n++] = c;
    for (const bill::ListColumn &c : more)
        all[n++] = c;
    return all;
}

inline constexpr auto kDispatchPickerColumns =
    pickerColumns(std::array<bill::ListColumn, 1>{{{u"NEEDDATE", u"返回日期", 80}}});
inline constexpr auto kReturnPickerColumns = pickerColumns();
inline constexpr auto kWeightBoxes = processingbill::boxes(u"重量：", u"重量含数：", u"余数：");

// The receipt back's picker: the open lines of the supplier's approved
// dispatches with the date they are due back.
constexpr bill::SourceLines openLines(bill::SourceLines s)
{
    s = processingbill::openLines(s);
    s.columns = kDispatchPickerColumns;
    return s;
}
// The pickers of the returns: every line of the supplier's approved bills
// of the source, a line added taking what is not yet returned.
constexpr bill::SourceLines returnableLines(bill::SourceLines s)
{
    s = processingbill::returnableLines(s);
    s.columns = kReturnPickerColumns;
    return s;
}

// The moulds' lines: the goods, unit, the quantity typed (the package parts
// kept behind it, not shown), price, amount and remark.
inline constexpr bill::LineColumn kMouldRest[] = {
    bill::kUnitColumn,
    {.field = u"QUANTITY", .title = u"数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
     .footerSum = true},
    {.field = u"PRICE", .title = u"单价", .kind = ColumnKind::Price, .decimals = Decimals::Price},
    {.field = u"AMOUNT", .title = u"金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .readOnly = true,
     .footerSum = true, .width = 90},
    processingbill::kRemark,
};
inline constexpr auto kMouldReturnLines = bill::withGoods(kMouldRest);
// The receipt's lines show what was returned of each.
inline constexpr auto kMouldReceiptLines = tradebill::withReturned(kMouldReturnLines);

// The header of a mould bill: the total alone is shown; the cash
// (`cashLabel`), settled amount, term (new bills 30) and open amount
// ("未付款:") are kept without boxes.
constexpr std::array<bill::HeaderEdit, 5> mouldEdits(const char16_t *cashLabel)
{
    auto e = processingbill::cashEdits(cashLabel);
    e[4].label = u"未付款:";
    for (std::size_t i = 1; i < e.size(); ++i)
        e[i].shown = false;
    return e;
}
inline constexpr auto kMouldEdits = mouldEdits(u"本次现付:");

// The mould bills' list: the receipt back's, the open amount "未付款".
inline constexpr auto kMouldList = [] {
    auto all = processingbill::cashList(u"厂商", u"本次现付");
    for (bill::ListColumn &c : all)
        if (std::u16string_view(c.field) == u"UNPAYAMOUNT")
            c.title = u"未付款";
    return all;
}();

// A mould bill: a bill with cash (the window gives the bill type, lookups,
// lines, source and stock wording) whose warehouse always counts (no store
// option: shown, required, copied into every line), with the quantity typed
// over the package parts, no cash rule and no whole-number total; its cash
// and settled amount are 0 when saved. The goods finder is on Shift+F1
// without a menu entry.
constexpr bill::Descriptor mould(bill::Descriptor d)
{
    using D = bill::Descriptor;
    using bill::preset;
    preset(d, &D::listColumns, kMouldList);
    preset(d, &D::edits, kMouldEdits);
    preset(d, &D::find, kSupplierFind);
    preset(d.defaults, &bill::Defaults::trader, bill::kInUseVendor);
    preset(d, &D::printHeaderFields,
           u"单据类型;单号;日期;厂商;厂商代码;地址;电话;仓库;部门;业务员;制单人;审核人;单据备注;结算方式;"
           u"付款期限;本次现付;合计金额");
    preset(d, &D::quantity, bill::QuantityRule::TypedWithParts);
    preset(d, &D::masterZeroFields, u"PAYAMT;REFERAMT");
    preset(d.lineMenu, &bill::LineMenu::findGoods, bill::LineMenu::FindGoods::KeyOnly);
    return processingbill::cash(d);
}

} // namespace outsourcing
