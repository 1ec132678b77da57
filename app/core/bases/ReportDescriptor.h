#pragma once

#include <optional>
#include <span>

#include <QString>
#include <QStringView>

#include "app/core/kit/NumberKind.h"

#include "platform/db/Value.h"
#include "platform/grid/GridColumn.h"

// A report window as data: one constexpr record per report, run by the
// report base (Tfrm_BaseQry), which registers each record under its class
// name so that menus, the start page and drill-downs open it by that name.
//
// The query is the head, then one clause for each condition the operator
// filled, in the order of the conditions, then the tail. A clause's text
// holds "?" where the operator's value goes; the value is bound, never
// pasted:
//
//     constexpr ReportDescriptor::Condition kConditions[] = {
//         {.label = u"厂商:", .control = Control::TextBox, .name = u"cbTrader",
//          .clause = {u" and M.traderid in (select traderid from BAS_COMPANY"
//                     u" where name like ? escape '\\')", nullptr, nullptr, Bind::Contains},
//          .listSql = u"select name from bas_company where ..."},
//         {.label = u"日期：", .control = Control::Date, .name = u"dtBill1", .name2 = u"dtBill2",
//          .clause = {u" and BILLDATE >=? and BILLDATE<=?", u" and BILLDATE >=?", u" and BILLDATE<=?",
//                     Bind::Date}}};
//
// A report with a find of its own binds named parameters instead: the head
// names them (":startDate", ":storeid") and a condition with `param` gives
// the value, bound at every place the name occurs; such a record may require
// conditions (each with its message), preset its dates, choose by a keyed
// look-up with a sentinel for "all", compute fields per row, hide rows by a
// filter and write no "查找" log row:
//
//     {.label = u"统计仓库：", .control = Control::Lookup, .name = u"cbDepot",
//      .clause = {.bind = Bind::Key}, .listSql = u"select STOREID, NAME from BAS_DEPOT",
//      .param = u"storeid", .emptyKey = -9999}
//
// Fields name the result's columns as the statement names them (matched
// without case) with their titles, visibility and number class; the grid
// shows `columns`, or every visible field in order when there are none.
//
// A grouped record (Base::Grouped, run by Tfrm_baseQry2) adds the group
// field with its group-row and group-footer summaries. The bill window the
// rows open, fixed or by a key of the row, and the pop-up items serve both
// bases.
struct ReportDescriptor
{
    // The flat grid (Tfrm_BaseQry) or the grouped one.
    enum class Base { Flat, Grouped };
    // The options of the data module's transaction the result is read with.
    enum class Transaction { Read, Write };
    // Which decimals of the login record format a number field.
    using Number = NumberKind;
    // A condition's control: an editable combo box (its list filled by
    // listSql), a line edit, a date edit that may stay empty ("yyyy-MM-dd"),
    // a drop-down list of fixed items with nothing chosen at first, a keyed
    // look-up (listSql's first column the key, its second the name shown;
    // an empty first item chooses nothing) that binds the chosen key.
    enum class Control { TextBox, Edit, Date, List, Lookup };
    // A date edit's value when the window opens.
    enum class DatePreset { None, MonthStart, Today };
    // How a typed value is bound: as text, as a LIKE pattern that contains
    // it or begins with it (its "%", "_" and "\" escaped, the clause saying
    // escape '\'), as a date, or as it stands (a look-up's key: an integer
    // id stays an integer).
    enum class Bind { Text, Contains, Begins, Date, Key };

    // The texts a condition adds. A single control adds `both` when it is
    // filled; a range adds `both` when both are filled, `first` or `last`
    // when only one is; each "?" takes the filled values in order. A list
    // adds its `choices` entry for the chosen item instead.
    struct Clause
    {
        const char16_t *both = nullptr;
        const char16_t *first = nullptr;
        const char16_t *last = nullptr;
        Bind bind = Bind::Text;
    };

    // One labelled place of the condition panel "查询条件设置区".
    struct Condition
    {
        const char16_t *label = nullptr;
        Control control = Control::TextBox;
        const char16_t *name = nullptr;  // the control's object name ("cbTrader")
        const char16_t *name2 = nullptr; // a range's second control, after "至"
        Clause clause{};
        const char16_t *listSql = nullptr;                // a TextBox's list: first column of each row
        std::span<const char16_t *const> items{};         // a List's items
        std::span<const char16_t *const> choices{};       // a List's clause per item (null: none)
        // A named parameter of the statement (":storeid", ":startDate"):
        // the value binds to every place the name occurs, as the clause's
        // bind says, and the condition adds no clause. A range binds its
        // second control to param2.
        const char16_t *param = nullptr;
        const char16_t *param2 = nullptr;
        // A look-up left empty binds this key (the "all" of the statement:
        // -1, -9999, 0); without one it adds no clause.
        std::optional<int> emptyKey{};
        // A look-up's first item, the one that chooses nothing: blank unless
        // named here ("所有仓库").
        const char16_t *emptyItem = nullptr;
        // A look-up whose drop-down shows columns: the titles of listSql's
        // columns after the key ("厂商名称", "厂商代码"), the first being the
        // name the box shows; without them it lists the names alone. Typed
        // letters seek the listSql column seekColumn counts (1, the name,
        // unless set: 2 seeks the code of "select ID, NAME, CODE"), and the
        // drop-down is at least listWidth pixels wide.
        std::span<const char16_t *const> listTitles{};
        int seekColumn = 1;
        int listWidth = 0;
        // The control's tool tip ("输入厂商代码直接查找厂商").
        const char16_t *hint = nullptr;
        // Set: the find refuses to run while the control (or either of a
        // range's) is empty, and shows this message.
        const char16_t *required = nullptr;
        DatePreset preset = DatePreset::None;
        DatePreset preset2 = DatePreset::None;
    };

    struct Field
    {
        const char16_t *name = nullptr;
        const char16_t *title = nullptr; // null: the name
        Number number = Number::None;
        bool visible = true;
        // A display format of its own ("#,##0.000000"); none: a date shows as
        // every report date does, "yyyy-mm-dd".
        const char16_t *format = nullptr;
    };

    struct Column
    {
        const char16_t *field = nullptr;
        grid::FooterType footer = grid::FooterType::None;
        // A count's or static text's format ("共##.##条", "合计:"); sums take
        // the field's number format.
        const char16_t *footerText = nullptr;
        int width = 0; // 0: 100 pixels
        // Drawn as a money cell (digit boxes) with the grid's money settings;
        // with a number class, at least that many decimals.
        bool money = false;
        Number moneyDecimals = Number::None;
        // Equal neighbouring cells of the column drawn as one.
        bool merge = false;
        // A flag (0 or 1): shown and printed as a tick.
        bool flag = false;
    };

    // A field computed for every row from the result's fields, exactly (as
    // decimals): numbers, field names (plain or "quoted"), + - * / and
    // parentheses; an empty field counts as 0, a division by 0 leaves the
    // cell empty. Placed after the statement's columns.
    struct Calculated
    {
        const char16_t *name = nullptr;
        const char16_t *expression = nullptr;
        const char16_t *title = nullptr;
        Number number = Number::None;
    };

    // A text computed for every row after the calculated fields (a group's
    // text, what a print template shows of the conditions): `make` reads the
    // row's fields by name and the condition controls' texts as they stood
    // at the find, by object name (a date as "yyyy-MM-dd", a look-up as the
    // name it shows).
    class RowContext
    {
    public:
        virtual ~RowContext() = default;
        [[nodiscard]] virtual db::Value field(QStringView name) const = 0;
        [[nodiscard]] virtual QString condition(QStringView name) const = 0;
    };
    struct Text
    {
        const char16_t *name = nullptr;
        const char16_t *title = nullptr;
        QString (*make)(const RowContext &) = nullptr;
    };

    // A condition's text kept across windows and runs in a registry value
    // (HKEY_LOCAL_MACHINE): read into one control at entry, written from
    // another after each find that brought its rows.
    struct Remembered
    {
        const char16_t *key = nullptr;   // the key's path; null: nothing kept
        const char16_t *value = nullptr; // "billcode"
        const char16_t *readInto = nullptr;
        const char16_t *writeFrom = nullptr;
    };

    // A summary of the grouped grid: in each group's row after the group's
    // text, or in its footer row under the field's column. A count counts
    // the group's rows; formats as the grid's ("共有##条交易记录",
    // "进货总金额:0.##", "合计").
    enum class Place { GroupRow, GroupFooter };
    struct Summary
    {
        Place place = Place::GroupRow;
        const char16_t *field = nullptr;
        grid::FooterType kind = grid::FooterType::Sum;
        const char16_t *format = nullptr;
    };

    // The grouped grid's groups: by the text of one field (a hidden column
    // with its title), ordered by that text, the rows of each in the order
    // of the query, each group with a row and a footer row.
    struct Grouping
    {
        const char16_t *field = nullptr; // "Comm"
        const char16_t *title = nullptr; // "往来单位编号"
        std::span<const Summary> summaries{};
    };

    // The bill window "查看单据信息" opens on the current row's bill id, by
    // class name through the window opener, under its caption.
    struct BillByKey
    {
        const char16_t *key = nullptr;       // "1", "生产退料单"
        const char16_t *className = nullptr;
        const char16_t *caption = nullptr;
    };
    struct BillWindow
    {
        const char16_t *className = nullptr; // "Tfrm_PurJH"
        const char16_t *caption = nullptr;   // "采购进货单"
        // The window by the value of keyField on the row (a bill kind "1",
        // a bill type's name), when there is a table; a value not in it
        // opens nothing.
        const char16_t *keyField = nullptr;
        std::span<const BillByKey> byKey{};
        const char16_t *idField = u"billid";
        const char16_t *itemCaption = nullptr; // the pop-up item; null: "查看单据信息"
    };

    // The pop-up items of the result grid; Default: the three on the grouped
    // base, none on the flat one; None: no pop-up on either.
    enum Popup : unsigned { Default = 0, ViewTrader = 1, ViewBill = 2, ViewGoods = 4, None = 8 };
    // "上一条" and "下一条": Grid moves the grid's focus by one grid row (a
    // group row is a step, as is its footer), "下一条" moving the result on
    // too; Result keeps the result's own moves ("上一条" still on the
    // grouped base).
    enum class Navigation { Grid, Result };

    const char16_t *className = nullptr; // "Tfrm_repPurJHSum"
    // The caption designed into the window: what the entry's log row names
    // before the opener gives the window the menu caption.
    const char16_t *caption = nullptr;
    const char16_t *reportId = nullptr;  // "7001": rights module and template type
    Base base = Base::Flat;
    Transaction transaction = Transaction::Read;
    std::span<const Condition> conditions{};
    // A static text under the conditions, telling the operator how to read
    // the result ("操作提示：…").
    const char16_t *note = nullptr;
    const char16_t *head = nullptr;
    const char16_t *tail = nullptr;
    std::span<const Field> fields{};
    // The grid's columns with the view footer; none: every visible field.
    std::span<const Column> columns{};
    // Grouped base only.
    Grouping grouping{};
    // The drill-down to the row's bill and the grid's pop-up, on both bases.
    BillWindow bill{};
    unsigned popup = Popup::Default;
    Navigation navigation = Navigation::Grid;
    // The grouped grid fits its columns to its width unless this is set.
    bool designWidths = false;
    // "列设置" opens the column chooser on the result grid; without it the
    // action is shown but never enabled.
    bool columnSettings = false;
    std::span<const Calculated> calculated{};
    // Rows that do not pass this filter are not shown (" 期初应收款<>0 or
    // 本期已收款<>0 "; db::FilterExpression over the fields and the
    // calculated ones).
    const char16_t *rowFilter = nullptr;
    // A find logs no "查找" row.
    bool noFindLog = false;
    // Texts per row, placed after the calculated fields (hidden from the grid
    // unless a column shows them).
    std::span<const Text> texts{};
    Remembered remembered{};
};

