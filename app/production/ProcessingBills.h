#pragma once

#include <array>

#include "app/core/bases/BillDocument.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/core/bases/ReturnPickers.h"
#include "app/core/bases/TradeBillShapes.h"

// What the processing bills share: goods a trader hands over to be worked
// on (the receipt, which completes), the processed goods going back with
// cash (the delivery) and coming back again (the return). Each names a
// warehouse only where its store option is "1" (any other value counts as
// "0"): the warehouse boxes show, the bill needs one at save, every line
// takes it and an out-bill's approval checks the stock there; otherwise
// every line keeps warehouse 0. The quantity is entered in three parts.
//
// A window takes its labels, lines, list and find from the functions below
// and lets receipt() or cash() preset what it leaves as the base has it:
//
//     constexpr auto kLookups = processingbill::receiptLookups(u"客户:", bill::kCustomerList, u"客户资料", u"2", u"仓库:");
//     constexpr bill::Descriptor kRecIn = processingbill::receipt({.billType = btRecIn, .lookups = kLookups, ...,
//                                                                 .storeOption = u"RecNotDepot"});
namespace processingbill {

using bill::Decimals;
using grid::ColumnKind;

// The rules the processing bills add to the base's (which needs the
// warehouse at save and checks its stock where it counts): every line takes
// the bill's warehouse where it counts, else warehouse 0. A completing bill
// (the receipt) marked complete (CLOSED) cannot be unapproved.
class Rules final : public bill::Rules
{
public:
    constexpr explicit Rules(bool completes) : m_completes(completes) {}

    [[nodiscard]] bill::Outcome validate(BillDocument &document) const override;
    [[nodiscard]] bill::Outcome beforeUnapprove(BillDocument &document) const override;

private:
    bool m_completes;
};
inline constexpr Rules kRules{false};
inline constexpr Rules kCompletingRules{true};

// The completion entries of the lines' menu of a completing bill; a
// completion asked twice is refused without a word.
inline constexpr ordercompletion::Texts kCompletion{u"整单完成", u"整单反完成", u"整条完成", u"整条反完成", nullptr,
                                                    nullptr};

// The trader box: required; with `copies` the trader chosen brings his
// department and salesman. Its "查找" opens the trader finder in findMode.
constexpr bill::Lookup traderLookup(const char16_t *label, const char16_t *listSql, const char16_t *caption,
                                    const char16_t *findMode, bool copies)
{
    return {u"TRADERID", label, listSql, u"Tfrm_companyaddtion", caption, true,
            copies ? u"DEPARTMENTID;EMPID" : nullptr, nullptr, findMode};
}
// The warehouse box, which the base requires at save where the warehouse
// counts.
constexpr bill::Lookup storeLookup(const char16_t *label)
{
    return {u"STOREID", label, bill::kWarehouseList, u"Tfrm_DepotAddtion", u"仓库资料", false};
}

// The receipt's header: the trader (nothing copied) and the warehouse.
constexpr std::array<bill::Lookup, 2> receiptLookups(const char16_t *traderLabel, const char16_t *traderList,
                                                     const char16_t *traderCaption, const char16_t *findMode,
                                                     const char16_t *storeLabel)
{
    return {{traderLookup(traderLabel, traderList, traderCaption, findMode, false), storeLookup(storeLabel)}};
}
// The header of a bill with cash: the trader (bringing department and
// salesman), the warehouse and the payment mode with its account.
constexpr std::array<bill::Lookup, 3> cashLookups(const char16_t *traderLabel, const char16_t *traderList,
                                                  const char16_t *traderCaption, const char16_t *findMode,
                                                  const char16_t *storeLabel)
{
    return {{traderLookup(traderLabel, traderList, traderCaption, findMode, true), storeLookup(storeLabel),
             bill::payModeLookup(u"结算方式:")}};
}

// The receipt's read-only mark of completion.
inline constexpr bill::HeaderEdit kReceiptEdits[] = {{u"CLOSED", u"整单完成", bill::HeaderEdit::Kind::Flag, true}};
// Total, cash (`cashLabel`), settled amount, term (new bills 30) and what
// is still open.
constexpr std::array<bill::HeaderEdit, 5> cashEdits(const char16_t *cashLabel)
{
    const auto e = tradebill::cashEdits(cashLabel);
    return {{e[0], e[1], e[2], e[3], {u"UNPAYAMOUNT", u"未结金额:", bill::HeaderEdit::Kind::Money, true}}};
}

// The lines: the goods with their second name, the three quantity parts
// under the window's titles, unit, quantity, price and amount; then what
// the bill adds (`rest`).
template<std::size_t N>
constexpr std::array<bill::LineColumn, 13 + N> lines(const char16_t *packages, const char16_t *perPackage,
                                                     const char16_t *loose, const std::array<bill::LineColumn, N> &rest)
{
    const auto goods = bill::kGoodsColumns;
    std::array<bill::LineColumn, 13 + N> all{{
        goods[0],
        goods[1],
        goods[2],
        {.field = u"WEIGHTCODE", .title = u"第二品名", .kind = ColumnKind::Text, .readOnly = true, .width = 90},
        goods[3],
        goods[4],
        {u"D_PAKAGE", packages, ColumnKind::Quantity, Decimals::Quantity},
        {u"PAKAGEQTY", perPackage, ColumnKind::Quantity, Decimals::Quantity},
        {u"MODQTY", loose, ColumnKind::Quantity, Decimals::Amount},
        bill::kUnitColumn,
        {.field = u"QUANTITY", .title = u"数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
         .readOnly = true, .footerSum = true},
        {.field = u"PRICE", .title = u"单价", .kind = ColumnKind::Price, .decimals = Decimals::Price},
        {.field = u"AMOUNT", .title = u"金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .readOnly = true,
         .footerSum = true, .width = 90},
    }};
    for (std::size_t i = 0; i < N; ++i)
        all[13 + i] = rest[i];
    return all;
}
inline constexpr bill::LineColumn kRemark{.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 120};
// What a source line has seen executed (delivered, returned): kept by the
// database, read-only.
constexpr bill::LineColumn executed(const char16_t *title)
{
    return {u"REFERQTY", title, ColumnKind::Quantity, Decimals::Quantity, true};
}
// The receipt's lines: the date the goods are due back, the remark, what
// was executed and the completion mark.
constexpr auto receiptLines(const char16_t *packages, const char16_t *perPackage, const char16_t *loose,
                            const char16_t *needDate)
{
    return lines(packages, perPackage, loose,
                 std::array<bill::LineColumn, 4>{{{u"NEEDDATE", needDate, ColumnKind::Date},
                                                  kRemark,
                                                  executed(u"执行数量"),
                                                  {.field = u"CLOSED", .title = u"完成", .kind = ColumnKind::Check,
                                                   .readOnly = true, .width = 40}}});
}
// The delivery's lines: the remark and what was returned of each.
constexpr auto deliveryLines(const char16_t *packages, const char16_t *perPackage, const char16_t *loose,
                             const char16_t *returned)
{
    return lines(packages, perPackage, loose, std::array<bill::LineColumn, 2>{{kRemark, executed(returned)}});
}
// The return's lines: the remark.
constexpr auto returnLines(const char16_t *packages, const char16_t *perPackage, const char16_t *loose)
{
    return lines(packages, perPackage, loose, std::array<bill::LineColumn, 1>{{kRemark}});
}

constexpr std::array<bill::ListColumn, 9> receiptList(const char16_t *traderTitle)
{
    return {{{u"billcode", u"单号", 110, Decimals::None, grid::FooterType::Count},
             {u"BILLDATE", u"日期", 80},
             {u"TRADERID", traderTitle, 120},
             {u"STOREID", u"仓库", 80},
             {u"DEPARTMENTID", u"部门", 80},
             {u"EMPID", u"业务员", 70},
             {u"OPID", u"制单人", 70},
             {u"CHECKORID", u"审核人", 70},
             {u"REMARK", u"备注", 150}}};
}
constexpr std::array<bill::ListColumn, 14> cashList(const char16_t *traderTitle, const char16_t *cashTitle)
{
    using grid::FooterType;
    return {{{u"billcode", u"单号", 110, Decimals::None, FooterType::Count},
             {u"BILLDATE", u"开单日期", 80},
             {u"TRADERID", traderTitle, 120},
             {u"STOREID", u"仓库", 80},
             {u"EMPID", u"业务员", 70},
             {u"DEPARTMENTID", u"部门", 80},
             {u"OPID", u"制单人", 70},
             {u"CHECKORID", u"审核人", 70},
             {u"PAYMETHODID", u"结算方式", 70},
             {u"TERMDAYS", u"付款期限", 60},
             {u"PAYAMT", cashTitle, 90, Decimals::Amount, FooterType::Sum},
             {u"REFERAMT", u"结算金额", 90, Decimals::Amount, FooterType::Sum},
             {u"UNPAYAMOUNT", u"未结金额", 90, Decimals::Amount, FooterType::Sum},
             {u"REMARK", u"备注", 150}}};
}

inline constexpr const char16_t *kGoodsClause =
    u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where %1))";

// The receipt's find: the warehouse, the trader's name at its beginning
// (without: no trader box), the dates, the goods' name, size (型号规格) and
// colour anywhere, the goods codes and the bill numbers as ranges, the
// state.
template<bool WithTrader = true>
constexpr auto receiptFind(const char16_t *traderLabel = nullptr)
{
    using K = bill::FindField::Kind;
    std::array<bill::FindField, WithTrader ? 12 : 11> f{};
    std::size_t i = 0;
    f[i++] = bill::warehouseFind(u"仓库:");
    if constexpr (WithTrader)
        f[i++] = {traderLabel, K::Text, u" and traderid in (select traderid from bas_company where %1)", u"NAME", true};
    f[i++] = {u"日期:", K::DateFrom, u" and BILLDATE >= ?"};
    f[i++] = {u"至", K::DateTo, u" and BILLDATE <= ?"};
    f[i++] = {u"货物：", K::Text, kGoodsClause, u"NAME"};
    f[i++] = {u"型号规格：", K::Text, kGoodsClause, u"SPECS"};
    f[i++] = {u"颜色：", K::Text, kGoodsClause, u"COLOR"};
    f[i++] = {u"货物料号：", K::TextFrom, kGoodsClause, u"CODE"};
    f[i++] = {u"至", K::TextTo, nullptr};
    f[i++] = {u"单据状态：", K::State, u" and BILLSTATE=?"};
    f[i++] = {u"单    号：", K::TextFrom, u" and %1", u"billcode"};
    f[i++] = {u"至", K::TextTo, nullptr};
    return f;
}

#define TARVO_PROCESSING_EXACT_GOODS(column)                                                                          \
    u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where " column "=?))"
// The find of the bills with cash: the trader by exact name, the
// warehouse, the dates, the goods' name, size and colour exactly, the goods
// codes and the bill numbers as ranges, the state.
constexpr std::array<bill::FindField, 12> cashFind(const char16_t *traderLabel, const char16_t *traderChoices)
{
    using K = bill::FindField::Kind;
    return {{{traderLabel, K::Choice, u" and traderid in (select traderid from BAS_COMPANY where name=?)", nullptr,
              false, traderChoices},
             bill::warehouseFind(u"仓库:"),
             {u"单据日期:", K::DateFrom, u" and BILLDATE >= ?"},
             {u"至", K::DateTo, u" and BILLDATE <= ?"},
             {u"货物：", K::Text, TARVO_PROCESSING_EXACT_GOODS("NAME")},
             {u"型号规格：", K::Text, TARVO_PROCESSING_EXACT_GOODS("SPECS")},
             {u"颜色：", K::Text, TARVO_PROCESSING_EXACT_GOODS("COLOR")},
             {u"货物料号：", K::TextFrom, kGoodsClause, u"CODE"},
             {u"至", K::TextTo, nullptr},
             {u"单据状态：", K::State, u" and BILLSTATE=?"},
             {u"单    号：", K::TextFrom, u" and %1", u"billcode"},
             {u"至", K::TextTo, nullptr}}};
}
#undef TARVO_PROCESSING_EXACT_GOODS

// The receipt's descriptor (and its twins'): the window gives the bill
// type, lookups, lists, lines, find, edits, print columns and store option;
// this presets every master column, the newest date first (a find: the
// newest number), the quantity in three parts, the zero fields of a save,
// the warehouse in use for a new bill, the goods' own processing price
// (kind 2, trader 0), the goods finder on Shift+F1 without a menu entry and
// the completing rules.
constexpr bill::Descriptor receipt(bill::Descriptor d)
{
    using D = bill::Descriptor;
    using bill::preset;
    preset(d, &D::masterColumns, u"a.*");
    preset(d, &D::listOrder, u" order by billdate Desc");
    preset(d, &D::findOrder, bill::kListOrder);
    preset(d, &D::quantity, bill::QuantityRule::Packages);
    preset(d, &D::lineZeroFields, u"REFERCOUNT;REFERQTY;CLOSED;APRICE;STOREID");
    preset(d, &D::masterZeroFields, u"REFERCOUNT;CLOSED");
    preset(d, &D::lineFromMaster, nullptr);
    preset(d.defaults, &bill::Defaults::store, bill::kInUseStore);
    preset(d, &D::defaultPriceKind, 2);
    preset(d, &D::priceWithoutTrader, true);
    preset(d, &D::storeValue, u"1");
    preset(d, &D::storeNeeded, D::StoreNeeded::AtSave);
    preset(d.lineMenu, &bill::LineMenu::findGoods, bill::LineMenu::FindGoods::KeyOnly);
    preset(d, &D::rules, &kCompletingRules);
    return d;
}

// The descriptor of a bill with cash (the delivery, the return and their
// twins): the window gives the bill type, lookups, lists, lines, edits,
// find, source lines, the trader in use (defaults.trader), the cash rule,
// the stock check's wording (out-bills), print columns and store option;
// this presets the master columns, the quantity in three parts, the payment
// mode and warehouse in use, the trader's price (kind 1), the warehouse
// needed at save where it counts, the trader's card in the lines' menu and
// the rules.
constexpr bill::Descriptor cash(bill::Descriptor d)
{
    using D = bill::Descriptor;
    using bill::preset;
    preset(d, &D::masterColumns, tradebill::kCashBillColumns);
    preset(d, &D::quantity, bill::QuantityRule::Packages);
    preset(d, &D::lineZeroFields, u"REFERQTY;STOREID");
    preset(d, &D::masterZeroFields, nullptr);
    preset(d, &D::lineFromMaster, nullptr);
    preset(d.defaults, &bill::Defaults::payMode, bill::kInUsePayMode);
    preset(d.defaults, &bill::Defaults::store, bill::kInUseStore);
    preset(d, &D::defaultPriceKind, 1);
    preset(d, &D::storeValue, u"1");
    preset(d, &D::storeNeeded, D::StoreNeeded::AtSave);
    preset(d, &D::rules, &kRules);
    // "查看往来单位": the trader's card from the lines' menu.
    preset(d.lineMenu, &bill::LineMenu::trader, true);
    return d;
}

// The pickers. The delivery's lists the open lines (CLOSED false or empty)
// of the trader's approved receipts and takes the three boxes after the
// copies (each filter change puts the focused row's open quantity into the
// last); the return's lists every line of the trader's approved deliveries,
// a line added taking the quantity not yet returned. Both add the focused
// line at a time (a double click too) and copy the source's price.
// The delivery's picker shows the date the goods are due back as well.
inline constexpr auto kOpenPickerColumns = [] {
    constexpr std::size_t n = std::size(returnselect::kColumns);
    std::array<bill::ListColumn, n + 1> all{};
    for (std::size_t i = 0; i < n; ++i)
        all[i] = returnselect::kColumns[i];
    all[n] = {u"NEEDDATE", u"出货日期", 80};
    return all;
}();
inline constexpr bill::PickerFilter kOpenFilters[] = {{u"料号：", u"CODE", true}, {u"单号：", u"BILLCODE"}};
constexpr std::array<bill::PickerBox, 3> boxes(const char16_t *packages, const char16_t *perPackage,
                                               const char16_t *loose)
{
    return {{{packages, u"D_PAKAGE"}, {perPackage, u"PAKAGEQTY"}, {loose, u"MODQTY"}}};
}

// The columns of both pickers' selects, from the source master a and its
// lines b, with the open quantity as LEFTQTY.
#define TARVO_PROCESSING_PICKER_COLUMNS(billType)                                                                     \
    u"select a.BILLID, a.BILLCODE, a.BILLDATE, b.ITEMNO, " #billType " as BILLTYPE, w.CODE, w.NAME, w.WEIGHTCODE, "  \
    "w.SPECS, w.COLOR, u.NAME as UNITNAME, b.QUANTITY, b.PRICE, b.GOODSAMT, b.REFERQTY, b.GOODSID, "                 \
    "b.QUANTITY - coalesce(b.REFERQTY, 0) as LEFTQTY"
#define TARVO_PROCESSING_PICKER_FROM(table)                                                                           \
    " from " table " a join " table "DETAIL b on b.BILLID = a.BILLID left join BAS_WAREINF w on w.GOODSID = b.GOODSID " \
    "left join BAS_UNIT u on u.UNITID = w.UNITID "
// The open lines of the trader's approved receipts of `table`.
#define TARVO_PROCESSING_OPEN_LINES(billType, table)                                                                 \
    TARVO_PROCESSING_PICKER_COLUMNS(billType) ", b.NEEDDATE" TARVO_PROCESSING_PICKER_FROM(table)                    \
    "where a.billstate=1 and (b.closed=0 or b.closed is null) and a.traderid=? order by a.BILLCODE, b.ITEMNO"
// Every line of the trader's approved deliveries (kind 1) of `table`.
#define TARVO_PROCESSING_RETURNABLE_LINES(billType, table)                                                           \
    TARVO_PROCESSING_PICKER_COLUMNS(billType) TARVO_PROCESSING_PICKER_FROM(table)                                    \
    "where a.billstate=1 and a.traderid=? and a.billkind=1 order by a.BILLCODE, b.ITEMNO"

// The delivery's picker: the window gives the source type, caption,
// select, boxes, refusal without trader and the menu entries.
constexpr bill::SourceLines openLines(bill::SourceLines s)
{
    s.params = u"TRADERID";
    s.columns = kOpenPickerColumns;
    s.copies = u"MODQTY=LEFTQTY;PRICE=PRICE";
    s.filters = kOpenFilters;
    s.oneAtATime = true;
    s.openQuantity = u"LEFTQTY";
    return s;
}
// The return's picker: the same without boxes, filtered by code and name.
constexpr bill::SourceLines returnableLines(bill::SourceLines s)
{
    s.params = u"TRADERID";
    s.columns = returnselect::kColumns;
    s.copies = u"MODQTY=LEFTQTY;PRICE=PRICE";
    s.filters = returnselect::kFilters;
    s.oneAtATime = true;
    return s;
}

} // namespace processingbill
