#pragma once

#include "app/core/bases/ReportDescriptor.h"

// The conditions the document reports share, with the clauses their
// statements add. A clause's "?" takes the operator's value; LIKE patterns
// come with escape '\' so that a typed "%" or "_" matches itself.
namespace report_conditions {

using Condition = ReportDescriptor::Condition;
using Control = ReportDescriptor::Control;
using Bind = ReportDescriptor::Bind;

inline constexpr const char16_t *kSuppliers =
    u"select name from bas_company where traderid>0 and closed=0 and isvendor=1 ";
inline constexpr const char16_t *kCustomers =
    u"select name from bas_company where traderid>0 and closed=0 and isClient=1 ";
inline constexpr const char16_t *kDepots = u"select name from bas_Depot  ";
inline constexpr const char16_t *kGoodsNames = u"select distinct name from bas_wareinf ";

inline constexpr const char16_t *kStateItems[] = {u"已保存", u"已审核"};
inline constexpr const char16_t *kStateClauses[] = {u" and BILLSTATE=0", u" and BILLSTATE=1"};

// The goods clauses as they read for one goods column of the statement:
// GOODSID alone where only the lines have one, D.GOODSID or b.GOODSID where
// the goods table is joined too.
struct GoodsClauses
{
    const char16_t *name;
    const char16_t *specs;
    const char16_t *color;
    const char16_t *codes;
    const char16_t *codeFrom;
    const char16_t *codeTo;
};

inline constexpr GoodsClauses kGoods{
    u" and GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like ? escape '\\')",
    u" and GOODSID in (SELECT GOODSID  from BAS_WAREINF where SPECS like ? escape '\\')",
    u" and GOODSID in (SELECT GOODSID  from BAS_WAREINF where COLOR like ? escape '\\')",
    u" and  GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=? and CODE<=?)",
    u" and GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=?)",
    u" and GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code<=?)"};

inline constexpr GoodsClauses kLineGoods{
    u" and D.GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like ? escape '\\')",
    u" and D.GOODSID in (SELECT GOODSID  from BAS_WAREINF where SPECS like ? escape '\\')",
    u" and D.GOODSID in (SELECT GOODSID  from BAS_WAREINF where COLOR like ? escape '\\')",
    u" and  D.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=? and CODE<=?)",
    u" and D.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=?)",
    u" and D.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code<=?)"};

inline constexpr GoodsClauses kTransferGoods{
    u" and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like ? escape '\\')",
    u" and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where SPECS like ? escape '\\')",
    u" and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where COLOR like ? escape '\\')",
    u" and  b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=? and CODE<=?)",
    u" and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=?)",
    u" and b.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code<=?)"};

// A goods text matched as contained ("%" + text + "%") or as a beginning
// (text + "%").
enum class Match { Contains, Begins };

constexpr Bind bindOf(Match m) { return m == Match::Contains ? Bind::Contains : Bind::Begins; }

// 1: the partner, by a part of the name.
constexpr Condition partner(const char16_t *label, const char16_t *list)
{
    return {.label = label,
            .control = Control::TextBox,
            .name = u"cbTrader",
            .clause = {u" and M.traderid in (select traderid from BAS_COMPANY where name like ? escape '\\')", nullptr,
                       nullptr, Bind::Contains},
            .listSql = list};
}

// 2: the warehouse, by its whole name; every warehouse of that name.
constexpr Condition warehouse(const char16_t *label = u"仓库:")
{
    return {.label = label,
            .control = Control::TextBox,
            .name = u"cbDepot",
            .clause = {u" and M.storeid in (select storeid from bas_depot where name=?)"},
            .listSql = kDepots};
}

// 3: the bill dates, either bound alone.
constexpr Condition billDates(const char16_t *label)
{
    return {.label = label,
            .control = Control::Date,
            .name = u"dtBill1",
            .name2 = u"dtBill2",
            .clause = {u" and BILLDATE >=? and BILLDATE<=?", u" and BILLDATE >=?", u" and BILLDATE<=?", Bind::Date}};
}

// 4 to 6: goods name, size (规格), colour.
constexpr Condition goodsName(const GoodsClauses &g, Match m, const char16_t *label = u"货物：",
                              const char16_t *list = nullptr)
{
    return {.label = label,
            .control = Control::TextBox,
            .name = u"cbWare",
            .clause = {g.name, nullptr, nullptr, bindOf(m)},
            .listSql = list};
}

constexpr Condition goodsSpecs(const GoodsClauses &g, Match m)
{
    return {.label = u"型号规格：",
            .control = Control::Edit,
            .name = u"cbspec",
            .clause = {g.specs, nullptr, nullptr, bindOf(m)}};
}

constexpr Condition goodsColor(const GoodsClauses &g, Match m)
{
    return {.label = u"颜色：",
            .control = Control::Edit,
            .name = u"cbColor",
            .clause = {g.color, nullptr, nullptr, bindOf(m)}};
}

// 7: the goods codes, compared as text, either bound alone.
constexpr Condition goodsCodes(const GoodsClauses &g)
{
    return {.label = u"货物料号：",
            .control = Control::Edit,
            .name = u"edtGoods1",
            .name2 = u"edtGoods2",
            .clause = {g.codes, g.codeFrom, g.codeTo}};
}

// 8: the bill numbers, compared as text, either bound alone.
constexpr Condition billCodes()
{
    return {.label = u"单号：",
            .control = Control::Edit,
            .name = u"billcode1",
            .name2 = u"billcode2",
            .clause = {u" and  billCode>=? and billcode<=?", u" and  billCode>=?", u" and billcode<=?"}};
}

// 9: the bill state: "已保存" 0, "已审核" 1, nothing chosen: any.
constexpr Condition billState()
{
    return {.label = u"单据状态：",
            .control = Control::List,
            .name = u"cbBillState",
            .items = kStateItems,
            .choices = kStateClauses};
}

} // namespace report_conditions

namespace report_conditions {

// The payment mode of a purchase bill, chosen by its name; binds the mode's
// key.
inline constexpr const char16_t *kPayModes =
    u"select PAYMETHODID, NAME, ACCOUNTID, CODE from BAS_PAYMODE where closed=0";

constexpr Condition payMode()
{
    return {.label = u"付款方式：",
            .control = Control::Lookup,
            .name = u"payMode",
            .clause = {u" and m.PAYMETHODID=?", nullptr, nullptr, Bind::Key},
            .listSql = kPayModes};
}

} // namespace report_conditions

namespace report_conditions {

// The drop-downs of the keyed look-ups over a list "select KEY, NAME, CODE":
// name and code under their titles, a typed code finding its row.
inline constexpr const char16_t *kPartnerTitles[] = {u"厂商名称", u"厂商代码"};
inline constexpr const char16_t *kDepotTitles[] = {u"仓库名称", u"仓库代码"};
inline constexpr const char16_t *kGoodsTypeTitles[] = {u"名称", u"代码"};

constexpr Condition byNameAndCode(Condition c, std::span<const char16_t *const> titles, int listWidth = 0)
{
    c.listTitles = titles;
    c.seekColumn = 2;
    c.listWidth = listWidth;
    return c;
}

// A partner look-up, with its hint.
constexpr Condition partnerLookup(Condition c)
{
    c = byNameAndCode(c, kPartnerTitles);
    c.hint = u"输入厂商代码直接查找厂商";
    return c;
}

} // namespace report_conditions
