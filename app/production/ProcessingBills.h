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
// "0"): the warehouse box shows, the bill needs one, every line takes it at
// save and an out-bill's approval checks the stock there; otherwise every
// line keeps warehouse 0. The quantity is entered in three parts.
//
// A window takes its labels, lines, list and find from the functions below
// and lets receipt() or cash() add the rest:
//
//     constexpr auto kLookups = processingbill::receiptLookups(u"客户:", bill::kCustomerList, u"客户资料", u"2", u"仓库:");
//     constexpr bill::Descriptor kRecIn = processingbill::receipt({.billType = btRecIn, .lookups = kLookups, ...},
//                                                                u"RecNotDepot");
namespace processingbill {

using bill::Decimals;
using grid::ColumnKind;

// The rules the processing bills add to the base's. Where the warehouse
// counts (the store option at "1", or a bill without store option): a save
// needs it (its box's label + "不能为空", after the other required boxes) and
// writes it into every line, and an approval runs the base's stock check
// (which the descriptor's stockShortText switches on). Elsewhere every line
// gets warehouse 0 and no stock is read. A completing bill (the receipt)
// marked complete (CLOSED) cannot be unapproved.
class Rules final : public bill::Rules
{
public:
    constexpr explicit Rules(bool completes) : m_completes(completes) {}

    [[nodiscard]] bill::Outcome validate(BillDocument &document) const override;
    [[nodiscard]] bill::Outcome beforeApprove(BillDocument &document) const override;
    [[nodiscard]] bill::Outcome beforeUnapprove(BillDocument &document) const override;

    // Whether the bill's warehouse counts.
    [[nodiscard]] static bool storeCounts(const BillDocument &document);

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
// The warehouse box, which the rules require where the warehouse counts.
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
        {u"WEIGHTCODE", u"第二品名", ColumnKind::Text, Decimals::None, true, false, 90},
        goods[3],
        goods[4],
        {u"D_PAKAGE", packages, ColumnKind::Quantity, Decimals::Quantity},
        {u"PAKAGEQTY", perPackage, ColumnKind::Quantity, Decimals::Quantity},
        {u"MODQTY", loose, ColumnKind::Quantity, Decimals::Amount},
        bill::kUnitColumn,
        {u"QUANTITY", u"数量", ColumnKind::Quantity, Decimals::Quantity, true, true},
        {u"PRICE", u"单价", ColumnKind::Price, Decimals::Price},
        {u"AMOUNT", u"金额", ColumnKind::Money, Decimals::Amount, true, true, 90},
    }};
    for (std::size_t i = 0; i < N; ++i)
        all[13 + i] = rest[i];
    return all;
}
inline constexpr bill::LineColumn kRemark{u"REMARK", u"备注", ColumnKind::Text, Decimals::None, false, false, 120};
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
                                                  {u"CLOSED", u"完成", ColumnKind::Check, Decimals::None, true, false,
                                                   40}}});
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

// The warehouse box of the find panels, shown where the warehouse counts.
inline constexpr const char16_t *kStoreClause = u" and storeid in (select storeid from bas_depot where name=?)";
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
    f[i++] = {u"仓库:", K::Choice, kStoreClause, nullptr, false, u"select name from bas_Depot"};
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
             {u"仓库:", K::Choice, kStoreClause, nullptr, false, u"select name from bas_Depot"},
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
// type, lookups, lists, lines, find, edits and print columns; this adds
// every master column, the newest date first, the quantity in three parts,
// the zero fields of a save, the warehouse in use for a new bill, the
// goods' own processing price (kind 2, trader 0), the store option and the
// completing rules.
constexpr bill::Descriptor receipt(bill::Descriptor d, const char16_t *storeOption)
{
    d.masterColumns = u"a.*";
    d.listOrder = u" order by billdate Desc";
    d.quantity = bill::QuantityRule::Packages;
    d.lineZeroFields = u"REFERCOUNT;REFERQTY;CLOSED;APRICE;STOREID";
    d.masterZeroFields = u"REFERCOUNT;CLOSED";
    d.lineFromMaster = nullptr;
    d.defaults = {nullptr, nullptr, bill::kInUseStore};
    d.defaultPriceKind = 2;
    d.priceWithoutTrader = true;
    d.storeOption = storeOption;
    d.storeValue = u"1";
    d.rules = &kCompletingRules;
    return d;
}

// The descriptor of a bill with cash (the delivery, the return and their
// twins): the window gives the bill type, lookups, lists, lines, edits,
// find, source lines, the trader in use (defaults.trader), the cash rule,
// the stock check's wording (out-bills) and print columns; this adds the
// master columns, the quantity in three parts, the payment mode and
// warehouse in use, the trader's price (kind 1), the store option and the
// rules.
constexpr bill::Descriptor cash(bill::Descriptor d, const char16_t *storeOption)
{
    d.masterColumns = tradebill::kCashBillColumns;
    d.quantity = bill::QuantityRule::Packages;
    d.lineZeroFields = u"REFERQTY;STOREID";
    d.masterZeroFields = nullptr;
    d.lineFromMaster = nullptr;
    d.defaults.payMode = bill::kInUsePayMode;
    d.defaults.store = bill::kInUseStore;
    d.defaultPriceKind = 1;
    d.storeOption = storeOption;
    d.storeValue = u"1";
    d.rules = &kRules;
    // "查看往来单位": the trader's card from the lines' menu.
    d.lineMenu.trader = true;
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
