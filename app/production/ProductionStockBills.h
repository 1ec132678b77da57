#pragma once

#include <array>

#include "app/core/bases/ReturnPickers.h"
#include "app/core/bases/StockBills.h"

// What the production stock bills share: the material requisition and
// return, finished goods in and out, production put-away and issue. Each is
// a warehouse, an in/out type and lines of goods whose quantity is entered
// in three parts; the line shows and prices by APRICE, while PRICE stays
// hidden and is written 0. A window names its labels, its line columns and
// its find; productionbill::descriptor adds the rest.
namespace productionbill {

using bill::Decimals;
using grid::ColumnKind;

inline constexpr const char16_t *kOutTypes =
    u"select IOTYPEID, NAME, CODE from BAS_IOTYPE where IOFLAG=0 order by CODE";
inline constexpr const char16_t *kInTypes = u"select IOTYPEID, NAME, CODE from BAS_IOTYPE where IOFLAG=1 order by CODE";
inline constexpr const char16_t *kOutTypeNames = u"select name from bas_iotype where ioflag=0";
inline constexpr const char16_t *kInTypeNames = u"select name from bas_iotype where ioflag=1";

// The stock-check wordings, after "料号[" + the goods code.
inline constexpr const char16_t *kShortOfStock = u"]的库存数量为不足不允许出库，不能进行核准操作！";
inline constexpr const char16_t *kStockShort = u"]的当前库存不足,不允许出库，不能进行核准操作！";

// The print views' columns that belong to the bill: the requisition's and
// return's view names the employee "领料人", the four others "经手人".
inline constexpr const char16_t *kWarePrintHeader =
    u"单据类型;单号;日期;仓库;出入库类型;部门;领料人;制单人;审核人;单据备注;合计金额";
inline constexpr const char16_t *kProductPrintHeader =
    u"单据类型;单号;日期;仓库;出入库类型;部门;经手人;制单人;审核人;单据备注;合计金额";

// The line columns, in grid order: the goods (with the weight unit in the
// requisition and return), the three quantity parts under the window's
// titles, the unit, quantity, price, amount, remark and, in the in-bills,
// the quantity already returned.
constexpr bill::LineColumn packages(const char16_t *title)
{
    return {u"D_PAKAGE", title, ColumnKind::Quantity, Decimals::Quantity};
}
constexpr bill::LineColumn perPackage(const char16_t *title)
{
    return {u"PAKAGEQTY", title, ColumnKind::Quantity, Decimals::Quantity};
}
inline constexpr bill::LineColumn kLoose{.field = u"MODQTY", .title = u"余数", .kind = ColumnKind::Quantity,
                                         .decimals = Decimals::Amount};
inline constexpr bill::LineColumn kQuantity{.field = u"QUANTITY", .title = u"数量", .kind = ColumnKind::Quantity,
                                            .decimals = Decimals::Quantity, .readOnly = true, .footerSum = true};
inline constexpr bill::LineColumn kPrice{.field = u"APRICE", .title = u"单价", .kind = ColumnKind::Price,
                                         .decimals = Decimals::Price};
inline constexpr bill::LineColumn kAmount{.field = u"AMOUNT", .title = u"金额", .kind = ColumnKind::Money,
                                          .decimals = Decimals::Amount, .readOnly = true, .footerSum = true,
                                          .width = 90};
inline constexpr bill::LineColumn kRemark{.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 120};
constexpr bill::LineColumn returned(const char16_t *title)
{
    return {u"REFERQTY", title, ColumnKind::Quantity, Decimals::Quantity, true};
}

// The warehouse box (its label as the window shows it) and the in/out type
// box of the types given.
constexpr std::array<bill::Lookup, 2> lookups(const char16_t *storeLabel, const char16_t *typeLabel,
                                              const char16_t *types)
{
    return stockbill::lookups(storeLabel, u"IOTYPEID", typeLabel, types, u"Tfrm_IOtypeAddtion", u"出入库类型");
}

constexpr std::array<bill::ListColumn, 9> listColumns(const char16_t *typeTitle, const char16_t *employeeTitle)
{
    return {{{u"billcode", u"单号", 110, Decimals::None, grid::FooterType::Count, u"##条单据"},
             {u"BILLDATE", u"日期", 80},
             {u"STOREID", u"仓库", 90},
             {u"IOTYPEID", typeTitle, 90},
             {u"DEPARTMENTID", u"部门", 90},
             {u"EMPID", employeeTitle, 70},
             {u"OPID", u"制单", 70},
             {u"CHECKORID", u"核准", 70},
             {u"REMARK", u"备注", 150}}};
}

// The find boxes up to the goods code: warehouse and type by name, the
// dates, the goods' name, size (型号规格) and colour at their beginning.
inline constexpr const char16_t *kGoodsClause =
    u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where %1))";
constexpr std::array<bill::FindField, 7> goodsFind(const char16_t *typeLabel, const char16_t *typeNames,
                                                   const char16_t *goodsLabel)
{
    using K = bill::FindField::Kind;
    return {{bill::warehouseFind(u"仓库："),
             {typeLabel, K::Choice, stockbill::kTypeClause, nullptr, false, typeNames},
             {u"日期：", K::DateFrom, u" and BILLDATE >= ?"},
             {u"至", K::DateTo, u" and BILLDATE <= ?"},
             {goodsLabel, K::Text, kGoodsClause, u"NAME", true},
             {u"型号规格：", K::Text, kGoodsClause, u"SPECS", true},
             {u"颜色：", K::Text, kGoodsClause, u"COLOR", true}}};
}

// The requisition's find: the goods code and the bill number at their
// beginning, and the state.
constexpr std::array<bill::FindField, 10> beginningFind(const char16_t *typeLabel, const char16_t *typeNames,
                                                        const char16_t *goodsLabel)
{
    using K = bill::FindField::Kind;
    const auto goods = goodsFind(typeLabel, typeNames, goodsLabel);
    return {{goods[0], goods[1], goods[2], goods[3], goods[4], goods[5], goods[6],
             {u"货物料号：", K::Text, kGoodsClause, u"CODE", true},
             {u"单据状态：", K::State, u" and BILLSTATE=?"},
             {u"单    号：", K::Text, u" and %1", u"billcode", true}}};
}

// The other five's find: the goods code and the bill number as ranges
// "from … 至 to", either end alone or both.
constexpr std::array<bill::FindField, 12> rangeFind(const char16_t *typeLabel, const char16_t *typeNames,
                                                    const char16_t *goodsLabel)
{
    using K = bill::FindField::Kind;
    const auto goods = goodsFind(typeLabel, typeNames, goodsLabel);
    return {{goods[0], goods[1], goods[2], goods[3], goods[4], goods[5], goods[6],
             {u"货物料号：", K::TextFrom, kGoodsClause, u"CODE"},
             {u"至", K::TextTo, nullptr},
             {u"单据状态：", K::State, u" and BILLSTATE=?"},
             {u"单    号：", K::TextFrom, u" and %1", u"billcode"},
             {u"至", K::TextTo, nullptr}}};
}

// The columns of the pickers of source lines (approved requisition or
// put-away lines not yet fully returned or issued).
inline constexpr bill::ListColumn kPickerColumns[] = {
    {u"BILLCODE", u"单号", 110},
    {u"BILLDATE", u"日期", 80},
    {u"ITEMNO", u"项次", 40},
    {u"CODE", u"料号", 90},
    {u"NAME", u"品名", 120},
    {u"SPECS", u"规格", 80},
    {u"COLOR", u"颜色", 60},
    {u"UNITNAME", u"单位", 50},
    {u"QUANTITY", u"数量", 80, Decimals::Quantity},
    {u"REFERQTY", u"执行数量", 80, Decimals::Quantity},
    {u"APRICE", u"单价", 80, Decimals::Price},
};

// The select of a picker: the lines of the approved in-bills (kind 1) of
// `table` in the warehouse bound whose quantity is not yet fully returned
// or issued, with that open quantity as LEFTQTY.
#define TARVO_PRODUCTION_SOURCE_SELECT(billType, table)                                                              \
    u"select a.BILLID, a.BILLCODE, a.BILLDATE, b.ITEMNO, " #billType " as BILLTYPE, c.CODE, c.NAME, c.SPECS, "       \
    "c.COLOR, d.NAME as UNITNAME, b.QUANTITY, b.APRICE, b.AMOUNT, b.REFERQTY, b.GOODSID, "                           \
    "b.QUANTITY - coalesce(b.REFERQTY, 0) as LEFTQTY from " table " a join " table "DETAIL b on b.BILLID = a.BILLID " \
    "left join BAS_WAREINF c on c.GOODSID = b.GOODSID left join BAS_UNIT d on d.UNITID = c.UNITID "                 \
    "where a.BILLSTATE = 1 and a.BILLKIND = 1 and coalesce(b.REFERQTY, 0) < b.QUANTITY and a.STOREID = ? "           \
    "order by a.BILLCODE, b.ITEMNO"

// A picker with what both share: opened on the bill's warehouse ("请选择仓库！"
// without one), filtered by code and name, adding the focused line at a
// time; a line added takes the open quantity as its remainder (so its
// packages stay 0) and the source's price.
constexpr bill::SourceLines sourceLines(bill::SourceLines s)
{
    s.params = u"STOREID";
    s.columns = kPickerColumns;
    s.copies = u"MODQTY=LEFTQTY;APRICE=APRICE";
    s.missingParam = u"请选择仓库！";
    s.filters = returnselect::kFilters;
    s.oneAtATime = true;
    return s;
}

// The window's descriptor with what the six share, preset where the window
// left it: their master columns, the quantity in three parts (an empty part
// counting 0), APRICE as the price, PRICE written 0, and the warehouse in
// use for a new bill.
constexpr bill::Descriptor descriptor(bill::Descriptor d)
{
    using D = bill::Descriptor;
    using bill::preset;
    preset(d, &D::masterColumns, stockbill::kOtherColumns);
    preset(d, &D::quantity, bill::QuantityRule::Packages);
    preset(d.lineFields, &bill::LineFields::price, u"APRICE");
    preset(d, &D::lineZeroFields, u"REFERCOUNT;REFERQTY;IOQTY;PRICE");
    preset(d.defaults, &bill::Defaults::store, bill::kInUseStore);
    return d;
}

} // namespace productionbill
