#pragma once

#include <array>

#include "app/core/bases/BillDescriptor.h"
#include "app/core/bases/StockBills.h"

// What the bills with a trader share in shape: the lines of the purchase
// return, a source bill's lines with the quantity returned, the header boxes
// of money and term, the list and find boxes that differ only in labels, and
// the trader name lists.
namespace tradebill {

using bill::Decimals;
using grid::ColumnKind;

// The lines of the purchase return, those of the stock bills (quantities by
// weight); the goods received's add the quantity returned.
inline constexpr auto kBuyReturnLines = stockbill::kLines;

// The lines of a source bill: its return's lines and the quantity returned.
template<std::size_t N>
constexpr std::array<bill::LineColumn, N + 1> withReturned(const std::array<bill::LineColumn, N> &lines)
{
    std::array<bill::LineColumn, N + 1> all{};
    for (std::size_t i = 0; i < N; ++i)
        all[i] = lines[i];
    all[N] = {.field = u"REFERQTY", .title = u"退回数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
              .readOnly = true};
    return all;
}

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

// The same with the amount not yet settled (UNPAYAMOUNT, shown only) under
// `unpaidLabel`, after the settled amount.
constexpr std::array<bill::HeaderEdit, 5> cashEdits(const char16_t *cashLabel, const char16_t *unpaidLabel)
{
    const std::array<bill::HeaderEdit, 4> four = cashEdits(cashLabel);
    return {{four[0], four[1], four[2], {u"UNPAYAMOUNT", unpaidLabel, bill::HeaderEdit::Kind::Money, true}, four[3]}};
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
             bill::warehouseFind(storeLabel),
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
