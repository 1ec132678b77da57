#pragma once

#include "app/core/bases/TradeBillShapes.h"

// What the trade bills with a trader (orders, deliveries, goods received,
// returns) share beyond their shapes: the store option, the lines of the
// sales delivery and return, and the shapes of the orders.
namespace tradebill {

// The option whose "2" keeps the trade bills' stock by warehouse.
inline constexpr const char16_t *kStoreOption = u"CompanyKind";

// The lines of the sales return; the delivery's add the quantity returned.
inline constexpr auto kSalReturnLines = bill::withGoods({
    {.field = u"SALD_PAKAGE", .title = u"件/包数", .kind = ColumnKind::Quantity, .decimals = Decimals::Price},
    {.field = u"SALPAKAGEQTY", .title = u"单位含数", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity},
    {.field = u"SALMODQTY", .title = u"余数", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity},
    bill::kUnitColumn,
    {.field = u"SALQTY", .title = u"数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity, .readOnly = true,
     .footerSum = true},
    {.field = u"SALPRICE", .title = u"单价", .kind = ColumnKind::Price, .decimals = Decimals::Price},
    {.field = u"SALAMOUNT", .title = u"金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .readOnly = true,
     .footerSum = true, .width = 90},
    {.field = u"ACCPRICE", .title = u"开单单价", .kind = ColumnKind::Price, .decimals = Decimals::Price, .readOnly = true},
    {.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 120},
});
inline constexpr auto kSalLines = withReturned(kSalReturnLines);
inline constexpr auto kBuyLines = withReturned(kBuyReturnLines);

// The goods' reference sale price, as the sales order's lines read it.
inline constexpr const char16_t *kReferencePriceColumn = u"w.SPRICE as F_FINPRICE";

// The lines of the sales order (with the goods' reference sale price and
// the grade, the remark being the processing demand) and of the purchase
// plan or order.
inline constexpr auto kSaleOrderLines = bill::withGoods({
    bill::kSecondNameColumn,
    bill::kUnitColumn,
    {.field = u"QUANTITY", .title = u"数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
     .footerSum = true},
    {.field = u"PRICE", .title = u"单价", .kind = ColumnKind::Price, .decimals = Decimals::Price},
    {.field = u"F_FINPRICE", .title = u"参考销价", .kind = ColumnKind::Price, .decimals = Decimals::Price,
     .readOnly = true},
    {.field = u"GOODSAMT", .title = u"金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .readOnly = true,
     .footerSum = true, .width = 90},
    {.field = u"NEEDDATE", .title = u"发货日期", .kind = ColumnKind::Date},
    {.field = u"REFERQTY", .title = u"执行数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
     .readOnly = true},
    {.field = u"CLOSED", .title = u"完成", .kind = ColumnKind::Check, .readOnly = true, .width = 40},
    {.field = u"GRADE", .title = u"等级", .kind = ColumnKind::Text, .width = 50},
    {.field = u"REMARK", .title = u"加工要求", .kind = ColumnKind::Text, .width = 120},
});
inline constexpr auto kPurOrderLines = bill::withGoods({
    bill::kSecondNameColumn,
    bill::kUnitColumn,
    {.field = u"QUANTITY", .title = u"数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
     .footerSum = true},
    {.field = u"PRICE", .title = u"单价", .kind = ColumnKind::Price, .decimals = Decimals::Price},
    {.field = u"GOODSAMT", .title = u"金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .readOnly = true,
     .footerSum = true, .width = 90},
    {.field = u"NEEDDATE", .title = u"收货日期", .kind = ColumnKind::Date},
    {.field = u"REFERQTY", .title = u"执行数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
     .readOnly = true},
    {.field = u"CLOSED", .title = u"完成", .kind = ColumnKind::Check, .readOnly = true, .width = 40},
    {.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 120},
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
