#pragma once

#include <array>

#include "app/core/bases/BillDescriptor.h"

// What the stock bills without a trader (transfer, other receipt, other
// issue) share: their lines (goods, packages and loose quantity, price and
// amount), and the header lookups, list columns and find boxes that differ
// only in their labels.
namespace stockbill {

using bill::Decimals;
using grid::ColumnKind;

inline constexpr auto kLines = bill::withGoods({
    bill::kWeightUnitColumn,
    {.field = u"D_PAKAGE", .title = u"重量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity},
    {.field = u"PAKAGEQTY", .title = u"重量含数", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity},
    {.field = u"MODQTY", .title = u"余数", .kind = ColumnKind::Quantity, .decimals = Decimals::Amount},
    bill::kUnitColumn,
    {.field = u"QUANTITY", .title = u"数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
     .readOnly = true, .footerSum = true},
    {.field = u"PRICE", .title = u"单价", .kind = ColumnKind::Price, .decimals = Decimals::Price},
    {.field = u"AMOUNT", .title = u"金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .readOnly = true,
     .footerSum = true, .width = 90},
    {.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 120},
});

inline constexpr const char16_t *kWarehouses = u"select STOREID, NAME, CODE from BAS_DEPOT order by CODE";

// The first lookup is the warehouse; the second (`field`) is the warehouse
// received into or the in/out type, with the list and dialog given.
constexpr std::array<bill::Lookup, 2> lookups(const char16_t *storeLabel, const char16_t *field, const char16_t *label,
                                              const char16_t *listSql, const char16_t *dialogClass,
                                              const char16_t *dialogCaption)
{
    return {{{u"STOREID", storeLabel, kWarehouses, u"Tfrm_DepotAddtion", u"仓库资料"},
             {field, label, listSql, dialogClass, dialogCaption}}};
}

constexpr std::array<bill::ListColumn, 9> listColumns(const char16_t *storeTitle, const char16_t *field,
                                                      const char16_t *title, const char16_t *departmentTitle)
{
    return {{{u"billcode", u"单号", 110, Decimals::None, grid::FooterType::Count},
             {u"BILLDATE", u"日期", 80},
             {u"STOREID", storeTitle, 90},
             {field, title, 90},
             {u"OPID", u"制单人", 70},
             {u"EMPID", u"仓管", 70},
             {u"CHECKORID", u"审核人", 70},
             {u"DEPARTMENTID", departmentTitle, 90},
             {u"REMARK", u"备注", 150}}};
}

// The find boxes: the two lookups by name, the dates, the goods of the
// lines (name, size (规格) and colour anywhere or at the beginning; the
// code at its beginning), the state and the number's beginning.
constexpr std::array<bill::FindField, 10> findFields(const char16_t *storeLabel, const char16_t *secondLabel,
                                                     const char16_t *secondClause, const char16_t *secondChoices,
                                                     bool goodsBegins)
{
    using K = bill::FindField::Kind;
    constexpr const char16_t *goods =
        u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where %1))";
    return {{bill::warehouseFind(storeLabel),
             {secondLabel, K::Choice, secondClause, nullptr, false, secondChoices},
             {u"日期从", K::DateFrom, u" and BILLDATE >= ?"},
             {u"到", K::DateTo, u" and BILLDATE <= ?"},
             {u"品名", K::Text, goods, u"NAME", goodsBegins},
             {u"规格", K::Text, goods, u"SPECS", goodsBegins},
             {u"颜色", K::Text, goods, u"COLOR", goodsBegins},
             {u"料号", K::Text, goods, u"CODE", true},
             {u"单据状态", K::State, u" and BILLSTATE=?"},
             {u"单号", K::Text, u" and %1", u"billcode", true}}};
}

// The master of the other receipt and the other issue.
inline constexpr const char16_t *kOtherColumns =
    u"a.storeid, a.billid, a.iotypeid, a.refercount, a.billkind, a.billcode, a.billstate, a.shopid, a.amount, "
    u"a.departmentid, a.empid, a.opid, a.checkorid, a.BILLDATE, a.REMARK, a.SFLAG";

inline constexpr const char16_t *kTypeClause = u" and iotypeid in (select iotypeid from bas_iotype where name=?)";

} // namespace stockbill
