#pragma once

#include <array>

#include "app/core/bases/BillDescriptor.h"

// What the trade bills with a trader (orders, deliveries, goods received,
// returns) share: the lines of the sales delivery and return, the header
// boxes of money and term, and the find boxes that differ only in labels.
namespace tradebill {

// The option whose "2" keeps the trade bills' stock by warehouse.
inline constexpr const char16_t *kStoreOption = u"CompanyKind";

using bill::Decimals;
using grid::ColumnKind;

// The lines of the sales return; the delivery's add the quantity returned.
inline constexpr auto kSalReturnLines = bill::withGoods({
    {u"SALD_PAKAGE", u"件/包数", ColumnKind::Quantity, Decimals::Price},
    {u"SALPAKAGEQTY", u"单位含数", ColumnKind::Quantity, Decimals::Quantity},
    {u"SALMODQTY", u"余数", ColumnKind::Quantity, Decimals::Quantity},
    bill::kUnitColumn,
    {u"SALQTY", u"数量", ColumnKind::Quantity, Decimals::Quantity, true, true},
    {u"SALPRICE", u"单价", ColumnKind::Price, Decimals::Price},
    {u"SALAMOUNT", u"金额", ColumnKind::Money, Decimals::Amount, true, true, 90},
    {u"ACCPRICE", u"开单单价", ColumnKind::Price, Decimals::Price, true},
    {u"REMARK", u"备注", ColumnKind::Text, Decimals::None, false, false, 120},
});
// The lines of the purchase return, quantities by weight; the goods
// received's add the quantity returned.
inline constexpr auto kBuyReturnLines = bill::withGoods({
    bill::kWeightUnitColumn,
    {u"D_PAKAGE", u"重量", ColumnKind::Quantity, Decimals::Quantity},
    {u"PAKAGEQTY", u"重量含数", ColumnKind::Quantity, Decimals::Quantity},
    {u"MODQTY", u"余数", ColumnKind::Quantity, Decimals::Amount},
    bill::kUnitColumn,
    {u"QUANTITY", u"数量", ColumnKind::Quantity, Decimals::Quantity, true, true},
    {u"PRICE", u"单价", ColumnKind::Price, Decimals::Price},
    {u"AMOUNT", u"金额", ColumnKind::Money, Decimals::Amount, true, true, 90},
    {u"REMARK", u"备注", ColumnKind::Text, Decimals::None, false, false, 120},
});

// The lines of a source bill: its return's lines and the quantity returned.
template<std::size_t N>
constexpr std::array<bill::LineColumn, N + 1> withReturned(const std::array<bill::LineColumn, N> &lines)
{
    std::array<bill::LineColumn, N + 1> all{};
    for (std::size_t i = 0; i < N; ++i)
        all[i] = lines[i];
    all[N] = {u"REFERQTY", u"退回数量", ColumnKind::Quantity, Decimals::Quantity, true};
    return all;
}
inline constexpr auto kSalLines = withReturned(kSalReturnLines);
inline constexpr auto kBuyLines = withReturned(kBuyReturnLines);

// Total, cash paid now (`cashLabel`), settled amount and term of the bills
// that carry cash.
constexpr std::array<bill::HeaderEdit, 4> cashEdits(const char16_t *cashLabel)
{
    using K = bill::HeaderEdit::Kind;
    return {{{u"AMOUNT", u"单据总额:", K::Money, true, u"0"},
             {u"PAYAMT", cashLabel, K::Money, false, u"0"},
             {u"REFERAMT", u"结算金额:", K::Money, true, u"0"},
             {u"TERMDAYS", u"付款期限:", K::Days, false, u"30"}}};
}

// The list of a bill that carries cash: `cashTitle` names PAYAMT.
constexpr std::array<bill::ListColumn, 14> cashListColumns(const char16_t *traderTitle, const char16_t *storeTitle,
                                                          const char16_t *cashTitle, const char16_t *employeeTitle)
{
    using grid::FooterType;
    return {{{u"billcode", u"单号", 110, Decimals::None, FooterType::Count},
             {u"BILLDATE", u"日期", 80},
             {u"TRADERID", traderTitle, 120},
             {u"STOREID", storeTitle, 80},
             {u"PAYMETHODID", u"结算方式", 70},
             {u"AMOUNT", u"单据总额", 90, Decimals::Amount, FooterType::Sum},
             {u"PAYAMT", cashTitle, 90, Decimals::Amount, FooterType::Sum},
             {u"REFERAMT", u"已结金额", 90, Decimals::Amount, FooterType::Sum},
             {u"UNPAYAMOUNT", u"未结金额", 90, Decimals::Amount, FooterType::Sum},
             {u"DEPARTMENTID", u"部门", 80},
             {u"EMPID", employeeTitle, 70},
             {u"OPID", u"制单", 70},
             {u"CHECKORID", u"核准", 70},
             {u"REMARK", u"备注", 150}}};
}

// The index of the warehouse among the find boxes below.
inline constexpr int kFindStoreField = 1;

// The find boxes: the trader by exact name, the warehouse, the dates, the
// goods of the lines (name, second name and code at their beginning, the
// colour exactly), the state and the range of numbers.
constexpr std::array<bill::FindField, 11> findFields(const char16_t *traderLabel, const char16_t *traderChoices,
                                                     const char16_t *storeLabel, const char16_t *dateLabel)
{
    using K = bill::FindField::Kind;
    constexpr const char16_t *goods =
        u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where %1))";
    return {{{traderLabel, K::Choice, u" and traderid in (select traderid from BAS_COMPANY where name=?)", nullptr,
              false, traderChoices},
             {storeLabel, K::Choice, u" and storeid in (select storeid from bas_depot where name=?)", nullptr, false,
              u"select name from bas_Depot"},
             {dateLabel, K::DateFrom, u" and BILLDATE >= ?"},
             {u"至", K::DateTo, u" and BILLDATE <= ?"},
             {u"品名", K::Text, goods, u"NAME", true},
             {u"第二品名", K::Text, goods, u"WEIGHTCODE", true},
             {u"颜色", K::Text,
              u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where "
              u"COLOR=?))"},
             {u"料号", K::Text, goods, u"CODE", true},
             {u"单据状态", K::State, u" and BILLSTATE=?"},
             {u"单号从", K::Text, u" and billcode >= ?"},
             {u"至", K::Text, u" and billcode <= ?"}}};
}

inline constexpr const char16_t *kCustomerNames =
    u"select name from bas_company where traderid>0 and isclient=1 order by code";
inline constexpr const char16_t *kVendorNames =
    u"select name from bas_company where traderid>0 and isvendor=1 order by code";

// The master of the bills that carry cash (SAL_SELL, PUR_BUY).
inline constexpr const char16_t *kCashBillColumns =
    u"a.storeid, a.traderid, a.billid, a.billkind, a.billcode, a.billstate, a.shopid, a.paymethodid, a.accountid, "
    u"a.referamt, a.amount, a.payamt, a.departmentid, a.empid, a.opid, a.checkorid, a.termdays, "
    u"a.amount-a.referamt as UnpayAmount, a.BILLDATE, a.REMARK";

} // namespace tradebill

namespace tradebill {

// The lines of the sales order (with the grade, the remark being the
// processing demand) and of the purchase plan or order.
inline constexpr auto kSaleOrderLines = bill::withGoods({
    bill::kUnitColumn,
    {u"QUANTITY", u"数量", ColumnKind::Quantity, Decimals::Quantity, false, true},
    {u"PRICE", u"单价", ColumnKind::Price, Decimals::Price},
    {u"GOODSAMT", u"金额", ColumnKind::Money, Decimals::Amount, true, true, 90},
    {u"NEEDDATE", u"发货日期", ColumnKind::Date},
    {u"REFERQTY", u"执行数量", ColumnKind::Quantity, Decimals::Quantity, true},
    {u"CLOSED", u"完成", ColumnKind::Check, Decimals::None, true, false, 40},
    {u"GRADE", u"等级", ColumnKind::Text, Decimals::None, false, false, 50},
    {u"REMARK", u"加工要求", ColumnKind::Text, Decimals::None, false, false, 120},
});
inline constexpr auto kPurOrderLines = bill::withGoods({
    bill::kUnitColumn,
    {u"QUANTITY", u"数量", ColumnKind::Quantity, Decimals::Quantity, false, true},
    {u"PRICE", u"单价", ColumnKind::Price, Decimals::Price},
    {u"GOODSAMT", u"金额", ColumnKind::Money, Decimals::Amount, true, true, 90},
    {u"NEEDDATE", u"收货日期", ColumnKind::Date},
    {u"REFERQTY", u"执行数量", ColumnKind::Quantity, Decimals::Quantity, true},
    {u"CLOSED", u"完成", ColumnKind::Check, Decimals::None, true, false, 40},
    {u"REMARK", u"备注", ColumnKind::Text, Decimals::None, false, false, 120},
});
// An order line's amount is GOODSAMT.
inline constexpr bill::LineFields kOrderLineFields{u"D_PAKAGE", u"PAKAGEQTY", u"MODQTY",
                                                   u"QUANTITY", u"PRICE",     u"GOODSAMT"};

// The header of an order: its total, the trader's order or contract number,
// the delivery address and the mark of a completed order.
constexpr std::array<bill::HeaderEdit, 4> orderEdits(const char16_t *contractLabel)
{
    using K = bill::HeaderEdit::Kind;
    return {{{u"AMOUNT", u"订单总额:", K::Money, true, u"0"},
             {u"CONTRACTNO", contractLabel, K::Text},
             {u"BILLTO", u"送货地址:", K::Text},
             {u"CLOSED", u"整单完成", K::Flag, true}}};
}

// The find boxes of an order: the trader, the order and need dates, the
// goods of the lines, the state and the range of numbers.
constexpr std::array<bill::FindField, 12> orderFindFields(const char16_t *traderLabel, const char16_t *traderChoices,
                                                          const char16_t *needLabel, const char16_t *codeLabel)
{
    using K = bill::FindField::Kind;
    constexpr const char16_t *goods =
        u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where %1))";
    return {{{traderLabel, K::Choice, u" and traderid in (select traderid from BAS_COMPANY where name=?)", nullptr,
              false, traderChoices},
             {u"下单日期", K::DateFrom, u" and BILLDATE >= ?"},
             {u"至", K::DateTo, u" and BILLDATE <= ?"},
             {needLabel, K::Text, u" and billid in (select billid from %LINES% where NEEDDATE >= ?)"},
             {u"至", K::Text, u" and billid in (select billid from %LINES% where NEEDDATE <= ?)"},
             {u"第二品名", K::Text, goods, u"WEIGHTCODE", true},
             {u"品名", K::Text, goods, u"NAME", true},
             {u"颜色", K::Text,
              u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where "
              u"COLOR=?))"},
             {codeLabel, K::Text, goods, u"CODE", true},
             {u"单据状态", K::State, u" and BILLSTATE=?"},
             {u"单号从", K::Text, u" and billcode >= ?"},
             {u"至", K::Text, u" and billcode <= ?"}}};
}

} // namespace tradebill
