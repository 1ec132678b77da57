#pragma once

#include <QString>

#include <span>

#include "app/core/bases/NumberKind.h"
#include "app/core/mainwindow/BillType.h"
#include "platform/grid/GridColumn.h"

// What one bill window is, as data: the bill type (whose tables, kind,
// captions and print view the bill-type registry holds, never repeated here)
// and what the registry lacks: the list, the header lookups, the line
// columns with their kinds and footers, the quantity rule, the defaults a
// save writes and the stock check of an approval. A bill window is a
// descriptor and a constructor; hooks only where a bill differs.
//
//     constexpr bill::Lookup kLookups[] = {{u"STOREID", u"入库仓库:", bill::kWarehouses, ...}};
//     constexpr bill::Descriptor kOtherIn{.billType = btOtherIn, .masterColumns = u"a.storeid, ...", ...};
//     Tfrm_DepotOtherIn(QWidget *owner, int id) : Tfrm_MasterDetail2(owner, kOtherIn) { InitWindow(id); }
namespace bill {

// The decimals of LogInfo a number column shows.
using Decimals = NumberKind;

// How a line's quantity comes about.
enum class QuantityRule {
    Typed,    // QUANTITY is typed
    Packages  // QUANTITY = D_PAKAGE × PAKAGEQTY + MODQTY, read-only
};

// A lookup of the bill's header: a master field chosen from a list. The
// list's select gives the key first, then the name shown, then the code.
struct Lookup
{
    const char16_t *field;         // "STOREID"
    const char16_t *label;         // "入库仓库:"
    const char16_t *listSql;
    const char16_t *dialogClass = nullptr;  // what its "新增" opens
    const char16_t *dialogCaption = nullptr;
    bool required = true;          // its label (without the colon) + "不能为空"
};

// A column of the bill list. A field that a lookup of the window (or the
// department, employee and operator lists) chooses shows the chosen name.
struct ListColumn
{
    const char16_t *field;
    const char16_t *title;
    int width = 80;
    Decimals decimals = Decimals::None;
    grid::FooterType footer = grid::FooterType::None;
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
};

// Lines copied from approved bills of another type ("增加明细" opens the
// picker of source lines): `select` lists the lines still open, with the
// source's BILLID, ITEMNO and GOODSID among its columns and "?" bound to the
// master fields named in `params`; each line chosen becomes a line of the
// bill naming its source (REFERBILLTYPE, REFERBILLID, REFERITEMNO), with the
// columns of `copies` ("QUANTITY=LEFTQTY;PRICE=PRICE") copied after the
// goods' own defaults.
struct SourceLines
{
    int sourceType = 0;
    const char16_t *caption = nullptr;
    const char16_t *select = nullptr;
    const char16_t *params = nullptr;
    std::span<const ListColumn> columns{};
    const char16_t *copies = nullptr;
};

struct Descriptor
{
    int billType = 0;
    // The master columns the list selects ("a.storeid, a.billid, ...").
    const char16_t *masterColumns = nullptr;
    const char16_t *listOrder = u" order by billcode Desc";
    std::span<const Lookup> lookups{};
    std::span<const ListColumn> listColumns{};
    const char16_t *departmentLabel = u"部门";
    const char16_t *employeeLabel = u"业务员";
    std::span<const LineColumn> lineColumns{};
    QuantityRule quantity = QuantityRule::Typed;
    // Line fields that a save writes 0 into when empty, and the master's.
    const char16_t *lineZeroFields = u"REFERCOUNT;REFERQTY;IOQTY;APRICE";
    const char16_t *masterZeroFields = u"REFERCOUNT;SFLAG";
    // The master field every line takes at save ("STOREID"), none when null.
    const char16_t *lineFromMaster = u"STOREID";
    // The default price of a new line's goods: fin_fun0139 with price kind
    // 0 (stock) and the bill's warehouse.
    bool stockDefaultPrice = true;
    // Approval checks each goods and warehouse against stock on hand (when
    // the option ZeroOnhand is "0"); the text follows "料号[" + code.
    const char16_t *stockShortText = nullptr;
    std::span<const FindField> find{};
    SourceLines source{};
    // What a save without lines says; none: a bill may have no lines (its
    // total then stays as typed).
    const char16_t *emptyLinesText = u"明细数据为空不能保存！";
    // The print view's columns that belong to the bill, not to a line.
    const char16_t *printHeaderFields = nullptr;

    [[nodiscard]] const BillType &type() const { return *BillType::find(billType); }
};

[[nodiscard]] inline QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace bill
