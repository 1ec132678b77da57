#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "app/core/kit/NumberKind.h"
#include "app/core/kit/BillType.h"
#include "platform/grid/GridColumn.h"

// What one bill window is, as data: the bill type (whose tables, kind,
// captions and print view the bill-type registry holds, never repeated here)
// and what the registry lacks: the list, the header lookups, the line
// columns with their kinds and footers, the quantity rule, the defaults a
// save writes and the stock check of an approval. A bill window is a
// descriptor and a constructor; rules (bill::Rules, on the document) only
// where a bill differs.
//
//     constexpr bill::Lookup kLookups[] = {{u"STOREID", u"入库仓库:", bill::kWarehouses, ...}};
//     constexpr bill::Descriptor kOtherIn{.billType = btOtherIn, .masterColumns = u"a.storeid, ...", ...};
//     Tfrm_DepotOtherIn(QWidget *owner, int id) : Tfrm_MasterDetail2(owner, kOtherIn) { InitWindow(id); }
namespace bill {

class Rules;

// The decimals of LogInfo a number column shows.
using Decimals = NumberKind;

// How a line's quantity comes about.
enum class QuantityRule {
    Typed,    // QUANTITY is typed
    Packages, // QUANTITY = D_PAKAGE × PAKAGEQTY + MODQTY, read-only
    // QUANTITY is typed and the loose pieces take up what the packages leave
    // (MODQTY = QUANTITY - D_PAKAGE × PAKAGEQTY); a package part changed
    // makes the quantity as Packages does. The parts need not be shown.
    TypedWithParts
};

// Whether a rule keeps the line's package parts (D_PAKAGE, PAKAGEQTY,
// MODQTY).
[[nodiscard]] constexpr bool hasParts(QuantityRule rule) { return rule != QuantityRule::Typed; }

// A lookup of the bill's header: a master field chosen from a list. The
// list's select gives the key first, then the name shown, then the code.
struct Lookup
{
    const char16_t *field;         // "STOREID"
    const char16_t *label;         // "入库仓库:"
    const char16_t *listSql;
    const char16_t *dialogClass = nullptr;  // what its "新增" opens
    const char16_t *dialogCaption = nullptr;
    bool required = true;          // its label (as shown, colon included) + "不能为空"
    // Master fields the chosen row brings whenever the choice changes, each
    // from the list's column of the same name, when that is not empty
    // ("DEPARTMENTID;EMPID": the trader's department and salesman).
    const char16_t *copiesOnChoice = nullptr;
    // Master fields set from the chosen row when the bill is validated,
    // empty when nothing is chosen ("ACCOUNTID": the payment mode's account).
    const char16_t *copiesOnSave = nullptr;
    // A trader box's "查找" opens the trader finder with this mode ("1"
    // customers, "0" suppliers, "2" all traders) while the bill is edited;
    // none: the button narrows the list.
    const char16_t *traderFindMode = nullptr;
    // False: the box and its label are never shown; the field still gets
    // its default and its copies on save.
    bool shown = true;
    // The drop-down's columns in order, each a field of the list and its
    // title ("CODE=编号;NAME=名称"); none: the list's own, as the program
    // titles them.
    const char16_t *dropDown = nullptr;
};

// The common lists of the trade bills' header lookups: key, name, code,
// then the columns a choice copies.
inline constexpr const char16_t *kCustomerList =
    u"select TRADERID, NAME, CODE, DEPARTMENTID, EMPID from BAS_COMPANY where TRADERID>0 and CLOSED=0 "
    u"and ISCLIENT=1 order by code, strlen(code)";
inline constexpr const char16_t *kVendorList =
    u"select TRADERID, NAME, CODE, DEPARTMENTID, EMPID from BAS_COMPANY where TRADERID>0 and CLOSED=0 "
    u"and ISVENDOR=1 order by code, strlen(code)";
inline constexpr const char16_t *kPayModeList =
    u"select PAYMETHODID, NAME, CODE, ACCOUNTID from BAS_PAYMODE where CLOSED=0 order by code";
inline constexpr const char16_t *kWarehouseList = u"select STOREID, NAME, CODE from BAS_DEPOT order by CODE";

// A trader box whose choice brings the trader's department and salesman;
// its find button opens the trader finder in findMode.
constexpr Lookup traderLookup(const char16_t *label, const char16_t *listSql, const char16_t *caption,
                              const char16_t *findMode)
{
    return {u"TRADERID", label, listSql, u"Tfrm_companyaddtion", caption, true, u"DEPARTMENTID;EMPID", nullptr,
            findMode};
}
// The payment-mode box; the bill keeps the chosen mode's account.
constexpr Lookup payModeLookup(const char16_t *label)
{
    return {u"PAYMETHODID", label, kPayModeList, u"Tfrm_payModeAddtion", u"结算方式", false, nullptr, u"ACCOUNTID"};
}
// The payment mode of a bill that shows no box for it (the orders): a new
// bill gets the default mode and the save its account.
constexpr Lookup unshownPayModeLookup()
{
    Lookup l = payModeLookup(u"结算方式:");
    l.shown = false;
    return l;
}
// The warehouse box of a bill that moves stock: required, since a line
// without a warehouse cannot be booked.
constexpr Lookup warehouseLookup(const char16_t *label)
{
    return {u"STOREID", label, kWarehouseList, u"Tfrm_DepotAddtion", u"仓库资料"};
}

// The rows in use that a new bill starts from: the first value each select
// gives, written into the bill only when not empty or 0.
struct Defaults
{
    const char16_t *trader = nullptr;
    const char16_t *payMode = nullptr;
    const char16_t *store = nullptr;
};
inline constexpr const char16_t *kInUseCustomer =
    u"select traderid from bas_company a where a.inused=1 and isclient=1";
inline constexpr const char16_t *kInUseVendor = u"select traderid from bas_company a where a.inused=1 and isVendor=1";
inline constexpr const char16_t *kInUsePayMode = u"select a.paymethodid from bas_paymode a where a.inused=1";
inline constexpr const char16_t *kInUseStore = u"select a.storeid from bas_depot a where a.inused=1";

// A box of the header bound to a master field that no list chooses.
struct HeaderEdit
{
    enum class Kind {
        Money, // an amount with the login's amount decimals
        Days,  // a number of days, offered as 30, 45, 60, 75, 90, 100, 120
        Text,
        Flag,  // a mark (1 checked), never typed
        Date   // a date without time that may be left empty
    };
    const char16_t *field;
    const char16_t *label;
    Kind kind = Kind::Money;
    bool readOnly = false;
    // The value a new bill starts with ("0", "30"), none when null.
    const char16_t *initial = nullptr;
    // A Text box that must be filled: a save refuses it empty (after the
    // lookups) with its label + "不能为空".
    bool required = false;
    // False: the box and its label are never shown; the field still starts
    // with its initial value.
    bool shown = true;
};

// The cash paid with the bill, by its payment mode: mode 1 pays the whole
// total, modes 11 and 21 nothing; any other mode, or none, needs an amount
// above 0, else the save stops with `refusal`. The box of `field` is open
// for typing only under the other modes.
struct CashRule
{
    const char16_t *field = nullptr; // "PAYAMT"
    const char16_t *refusal = nullptr;
    // The option that, at "1", rounds the total to whole units (halves away
    // from zero) before the cash is taken from it.
    const char16_t *wholeTotalOption = nullptr;
};

// Payment modes whose cash is fixed: 1 the whole total, 11 and 21 none.
[[nodiscard]] constexpr bool fixesCash(int payMode) { return payMode == 1 || payMode == 11 || payMode == 21; }

// The goods' reference sale price (BAS_WAREINF.SPRICE, when above 0) as
// the floor of a line's price: a line below it stops the save or the
// approval with "料号:【code】的单价小于其参考单价，" and `text`.
struct PriceFloor
{
    enum class When { Never, Save, Approve };
    When when = When::Never;
    const char16_t *text = nullptr;
    // Checked only under this CompanyKind; none: always.
    const char16_t *companyKind = nullptr;
    // Operators who may set a price by hand are exempt.
    bool exemptsPriceSetters = false;
};

// The names of a line's quantity parts, price and amount.
struct LineFields
{
    const char16_t *packages = u"D_PAKAGE";
    const char16_t *perPackage = u"PAKAGEQTY";
    const char16_t *loose = u"MODQTY";
    const char16_t *quantity = u"QUANTITY";
    const char16_t *price = u"PRICE";
    const char16_t *amount = u"AMOUNT";
    // A copy of the price renewed at every change of price or quantity.
    const char16_t *priceCopy = nullptr;
};
// The lines of the sales delivery and return.
inline constexpr LineFields kSalLineFields{u"SALD_PAKAGE", u"SALPAKAGEQTY", u"SALMODQTY",
                                           u"SALQTY",      u"SALPRICE",     u"SALAMOUNT", u"ACCPRICE"};

// A column of the bill list. A field that a lookup of the window (or the
// department, employee and operator lists) chooses shows the chosen name.
struct ListColumn
{
    const char16_t *field;
    const char16_t *title;
    int width = 80;
    Decimals decimals = Decimals::None;
    grid::FooterType footer = grid::FooterType::None;
    // The footer's number format ("##条单据" for a count); none: by the
    // decimals.
    const char16_t *footerText = nullptr;
    grid::ColumnKind kind = grid::ColumnKind::Text; // Check: a flag shown as a tick
};

// A column of the lines grid, in grid order.
struct LineColumn
{
    const char16_t *field;
    const char16_t *title;
    grid::ColumnKind kind = grid::ColumnKind::Text;
    Decimals decimals = Decimals::None;
    bool readOnly = false;
    bool footerSum = false;
    int width = 80;
    // A PickList column's texts: the lines of this file in the program's
    // folder, read as GBK; a missing or unreadable file gives no list.
    const char16_t *pickListFile = nullptr;
    // A display format of its own (a date's "yyyy年mm月dd日"), in place of
    // its decimals'.
    const char16_t *format = nullptr;
};

// A box of the find panel and the condition it adds to the list's select
// when filled. The clause holds "?" for the value (bound, never pasted, as
// often as the clause names it),
// "%LINES%" for the bill's lines table and, for a text matched with LIKE,
// "%1" for the condition on `column` (its wildcards escaped).
struct FindField
{
    enum class Kind {
        Choice,     // a drop-down of the names of choicesSql; the name typed or chosen
        Text,       // a typed text, matched as `match` says
        DateFrom,   // the bill date from
        DateTo,     // the bill date to
        State,      // "已保存" 0, "已审核" 1
        Items,      // a drop-down of the ";"-separated names of `column`; the item's number from 1
        // A range "from ... to" of two boxes: the From box's clause holds
        // "%1" for the range on `column` (either bound or both); the To box
        // that follows it adds no clause of its own. Amounts are exact
        // decimals, texts are compared as typed (bill codes).
        AmountFrom,
        AmountTo,
        TextFrom,
        TextTo
    };
    const char16_t *label;
    Kind kind;
    const char16_t *clause;
    const char16_t *column = nullptr;
    bool beginsWith = false; // a Text matches its beginning, else anywhere
    const char16_t *choicesSql = nullptr;
    // The box of the bill's warehouse: shown where the warehouse box of the
    // edit page is (Descriptor::storeOption).
    bool warehouse = false;
};

// The find box of the warehouse by its name.
constexpr FindField warehouseFind(const char16_t *label)
{
    return {label,   FindField::Kind::Choice, u" and storeid in (select storeid from bas_depot where name=?)",
            nullptr, false,                   u"select name from bas_Depot",
            true};
}

// Lines copied from approved bills of another type ("增加明细" opens the
// picker of source lines): `select` lists the lines still open, with the
// source's BILLID, ITEMNO and GOODSID among its columns and "?" bound to the
// master fields named in `params`; each line chosen becomes a line of the
// bill naming its source (REFERBILLTYPE, REFERBILLID, REFERITEMNO), with the
// columns of `copies` ("QUANTITY=LEFTQTY;PRICE=PRICE") copied after the
// goods' own defaults.
//
// A picker with `boxes` adds the focused line at "添加至单据&N" and stays open
// until "退出&E": the boxes (numbers only, each starting at "0") are written
// into the line's fields after the copies; `filters` narrow the list to the
// rows whose column begins with the text typed.
struct PickerFilter
{
    const char16_t *label;
    const char16_t *column;
    bool upperCase = false;
};
struct PickerBox
{
    const char16_t *label;
    const char16_t *field;
};
struct SourceLines
{
    int sourceType = 0;
    const char16_t *caption = nullptr;
    const char16_t *select = nullptr;
    const char16_t *params = nullptr;
    std::span<const ListColumn> columns{};
    const char16_t *copies = nullptr;
    // Shown when a master field of `params` is empty; the picker does not open.
    const char16_t *missingParam = nullptr;
    std::span<const PickerFilter> filters{};
    std::span<const PickerBox> boxes{};
    // Adds the focused line, one at a time, staying open (else several
    // chosen lines at "确定").
    bool oneAtATime = false;
    // The option that, at "1", hides the goods finder from the lines' menu:
    // lines only come from source bills.
    const char16_t *onlyOption = nullptr;
    // The lines' menu entry that opens the focused line's source bill in its
    // window (class, caption) through the window opener; a line naming no
    // bill opens (or brings up) the window unfiltered.
    const char16_t *viewText = nullptr;
    const char16_t *viewClass = nullptr;
    const char16_t *viewCaption = nullptr;
    // The picker's own entry of the lines' menu, on Shift+F1 in place of
    // "查找货品……"; "增加明细" then stays the goods finder. None: "增加明细"
    // opens the picker.
    const char16_t *pickText = nullptr;
    // The goods finder's entry (Shift+Ins) beside the picker's own, in
    // place of "增加明细" ("新增明细……"); none: "增加明细".
    const char16_t *finderText = nullptr;
    // A column of the select holding a row's open quantity: after each
    // change of the filters the last box takes the focused row's (nothing
    // while the list is empty).
    const char16_t *openQuantity = nullptr;
};

// What the lines' menu offers besides "增加明细", "删除明细", the clipboard
// and the entries of the source bills, where a bill differs from the goods
// bills.
struct LineMenu
{
    // The goods finder on Shift+F1 ("查找货品……"): an entry of the menu, the
    // key alone, or neither (lines come from "增加明细" alone).
    enum class FindGoods { Entry, KeyOnly, None };

    // "查看料号及库存" and "查找货品……": lines that name other bills carry
    // no goods and have neither.
    bool goods = true;
    FindGoods findGoods = FindGoods::Entry;
    // "查看往来单位": the card of the bill's trader.
    bool trader = false;
};

// The goods columns every line table starts with: the line's number, the
// goods' code and name (chosen in the grid), size and colour. Every goods
// line also reads the goods' second name (WEIGHTCODE, "第二品名") and units,
// shown where a bill lists them.
inline constexpr std::array<LineColumn, 5> kGoodsColumns = {{
    {.field = u"ITEMNO", .title = u"序号", .kind = grid::ColumnKind::Text, .readOnly = true, .width = 40},
    {.field = u"F_WARECODE", .title = u"料号", .kind = grid::ColumnKind::Lookup, .width = 90},
    {.field = u"F_WARENAME", .title = u"品名", .kind = grid::ColumnKind::Lookup, .width = 120},
    {.field = u"F_WARESPEC", .title = u"规格", .kind = grid::ColumnKind::Text, .readOnly = true},
    {.field = u"F_WARECOLOR", .title = u"颜色", .kind = grid::ColumnKind::Text, .readOnly = true, .width = 60},
}};
// The goods' second name, unit and weight unit, as the lines show them.
inline constexpr LineColumn kSecondNameColumn{.field = u"WEIGHTCODE", .title = u"第二品名", .kind = grid::ColumnKind::Text,
                                              .readOnly = true, .width = 90};
inline constexpr LineColumn kUnitColumn{.field = u"UNITNAME", .title = u"单位", .kind = grid::ColumnKind::Text,
                                        .readOnly = true, .width = 50};
inline constexpr LineColumn kWeightUnitColumn{.field = u"UNIT2NAME", .title = u"重量单位", .kind = grid::ColumnKind::Text,
                                              .readOnly = true, .width = 60};

// The lines of a goods bill: the goods columns, then `rest`.
template<std::size_t N>
constexpr std::array<LineColumn, kGoodsColumns.size() + N> withGoods(const LineColumn (&rest)[N])
{
    std::array<LineColumn, kGoodsColumns.size() + N> all{};
    for (std::size_t i = 0; i < kGoodsColumns.size(); ++i)
        all[i] = kGoodsColumns[i];
    for (std::size_t i = 0; i < N; ++i)
        all[kGoodsColumns.size() + i] = rest[i];
    return all;
}

// A further line set of the bill, shown in a grid of its own below the
// lines and written with the bill: rows of the lines table whose
// `kindField` holds `kind`, numbered from `itemBase` at save. Where a rule
// says the set is in use, the sum of `sumField` over it must equal the
// lines' sum, else the save stops with `unequalText`.
struct MoreLines
{
    const char16_t *kindField = nullptr; // none: the bill has no further lines
    int kind = 1;
    int itemBase = 101;
    const char16_t *sumField = u"AMOUNT";
    const char16_t *unequalText = nullptr;
};

struct Descriptor
{
    int billType = 0;
    // The master columns the list selects ("a.storeid, a.billid, ...").
    const char16_t *masterColumns = nullptr;
    // The order of the list; none: the newest number first
    // (kListOrder).
    const char16_t *listOrder = nullptr;
    // The order of a find's list; none: the list's.
    const char16_t *findOrder = nullptr;
    std::span<const Lookup> lookups{};
    std::span<const ListColumn> listColumns{};
    const char16_t *departmentLabel = u"部门";
    const char16_t *employeeLabel = u"业务员";
    std::span<const LineColumn> lineColumns{};
    QuantityRule quantity = QuantityRule::Typed;
    LineFields lineFields{};
    std::span<const HeaderEdit> edits{};
    Defaults defaults{};
    CashRule cash{};
    // Line fields that a save writes 0 into when empty, and the master's.
    const char16_t *lineZeroFields = u"REFERCOUNT;REFERQTY;IOQTY;APRICE";
    const char16_t *masterZeroFields = u"REFERCOUNT;SFLAG";
    // The master field every line takes at save ("STOREID"), none when null.
    const char16_t *lineFromMaster = u"STOREID";
    // The default price of a new line's goods: fin_fun0139 with this price
    // kind (0 stock, 1 purchase, 2 sale), the bill's trader and warehouse;
    // none when negative.
    int defaultPriceKind = 0;
    // The default price is looked up with trader 0 whatever the bill's
    // trader: the goods' own price, never a trader's quotation.
    bool priceWithoutTrader = false;
    // A goods change fills the goods' texts alone: no default price, no
    // starting quantity (the goods finder proposes them where it adds lines).
    bool goodsTextsOnly = false;
    // What a save says of a line whose price (lineFields.price) is empty;
    // none: a line may go without one.
    const char16_t *noPriceText = nullptr;
    // Lines that settle bills name each bill (REFERBILLTYPE, REFERBILLID)
    // once: the line field showing the bill's number, which the save's
    // refusal of a second line names; none: lines may share a source.
    const char16_t *settledCodeField = nullptr;
    // Approval checks each goods and warehouse against stock on hand (when
    // the option ZeroOnhand is "0"); the text follows "料号[" + code.
    const char16_t *stockShortText = nullptr;
    std::span<const FindField> find{};
    SourceLines source{};
    LineMenu lineMenu{};
    // What a save without lines says; none: a bill may have no lines (its
    // total then stays as typed).
    const char16_t *emptyLinesText = u"明细数据为空不能保存！";
    // The print view's columns that belong to the bill, not to a line.
    const char16_t *printHeaderFields = nullptr;
    // The option whose first character, at `storeValue`, makes the bill's
    // warehouse count: its boxes (edit page and find panel) show, the bill
    // needs one where storeNeeded says, and an approval checks the stock
    // there. Elsewhere the boxes are hidden and no stock is read. None: the
    // warehouse always counts.
    const char16_t *storeOption = nullptr;
    const char16_t *storeValue = u"2";
    // When a bill whose warehouse counts needs one beyond its box's own
    // `required`: its label + "不能为空" at save (after the required boxes)
    // or at approval (before the stock check).
    enum class StoreNeeded { AsBox, AtSave, AtApproval };
    StoreNeeded storeNeeded = StoreNeeded::AsBox;
    PriceFloor priceFloor{};
    // The bill may have more lines than the option DetailRecordNum allows.
    bool unlimitedLines = false;
    // The master's REMARK is a whole number: its box takes digits only and,
    // when left or at save, refuses any other text, keeping the value it had.
    bool wholeNumberRemark = false;
    // The lines' own select, BILLID bound as ":BILLID" and, where the bill
    // has further lines, "%1" the kind of a line set (0 the lines,
    // moreLines.kind the further ones); none: the goods lines with their
    // goods' code, name, size, colour and units.
    const char16_t *linesSelect = nullptr;
    // The columns a save writes into the lines table ("BILLID;ITEMNO;...");
    // none: those the select reads from it.
    const char16_t *linesWritten = nullptr;
    // Further columns of the goods lines' own select, derived from the line
    // (d.) and its goods (w.) and never written
    // ("d.ACCQTY + d.QUANTITY as REALQTY"); used without linesSelect.
    const char16_t *lineExtraColumns = nullptr;
    MoreLines moreLines{};
    // The line column whose footer says "合计：".
    const char16_t *footerLabelField = u"F_WARENAME";
    // "列设置" is offered (false: hidden and doing nothing).
    bool columnSettings = true;
    // What this bill adds to the base's rules; none: the base's alone.
    const Rules *rules = nullptr;

    [[nodiscard]] const BillType &type() const { return *BillType::find(billType); }
};

// A family's presets. A family builder (processingbill::receipt, ...) gives
// a field its family's value only where the window left the base's value
// there, so what a window sets wins over its family; builders of a family
// within a family preset the narrower one's values first.
//
//     bill::preset(d, &bill::Descriptor::listOrder, u" order by billdate Desc");
namespace detail {
constexpr bool same(const char16_t *a, const char16_t *b)
{
    if (!a || !b)
        return a == b;
    return std::u16string_view(a) == std::u16string_view(b);
}
template<typename T>
constexpr bool same(std::span<const T> a, std::span<const T> b)
{
    return a.empty() && b.empty();
}
template<typename T>
constexpr bool same(const T &a, const T &b)
{
    return a == b;
}
} // namespace detail
template<typename S, typename T, typename V>
constexpr void preset(S &s, T S::*member, const V &value)
{
    if (detail::same(s.*member, S{}.*member))
        s.*member = value;
}

[[nodiscard]] inline QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

// The order of a list whose descriptor names none.
inline constexpr const char16_t *kListOrder = u" order by billcode Desc";

// The first character of an option's value, "0" when it has none.
[[nodiscard]] inline QString firstOf(const QString &value)
{
    const QString v = value.trimmed().left(1);
    return v.isEmpty() ? QStringLiteral("0") : v;
}

// Whether the bill's lines are goods lines (their columns name the goods).
[[nodiscard]] bool hasGoods(const Descriptor &descriptor);

// What the base relies on and the descriptor leaves out, one text each;
// empty when nothing.
[[nodiscard]] QStringList faults(const Descriptor &descriptor);

// The descriptors of the bill windows, each registered by its window's
// source (TARVO_REGISTER_BILL), in no particular order. A descriptor with
// faults stops the program at its registration, naming them.
bool registerDescriptor(const Descriptor &descriptor);
[[nodiscard]] const std::vector<const Descriptor *> &descriptors();

} // namespace bill

#define TARVO_REGISTER_BILL(descriptor)                                                                               \
    namespace {                                                                                                       \
    [[maybe_unused]] const bool registered_##descriptor = bill::registerDescriptor(descriptor);                      \
    }
