#pragma once

#include <span>

#include "app/reports/ReportConditions.h"

// The pieces the line reports share: one grid row per bill line on the
// grouped base, read through the write transaction, grouped by partner
// ("往来单位编号") or by goods ("料号资料"). Every member reads its bills as
// the master `m`, the lines `b`, the goods `C`, the unit `d` and the partner
// `e`; the goods clauses name the lines' b.GOODSID.

// The head of a member: its group text, how its lines are joined ("left
// join": a bill without lines gives one row with empty line columns; "join":
// none), its tables, its quantity and amount columns, the goods column its
// unit is read through, its bill kind; extra columns after the goods name and
// after the line number ("" for none).
#define TARVO_DETAIL_HEAD_JOINED(comm, join, afterName, afterItem, master, lines, qty, amount, unit, kind)           \
    u"select e.code as \"往来单位代号\",e.name as \"往来单位名称\"," comm u"  as \"Comm\",m.billcode as \"单号\","    \
    u"m.billdate \"单据日期\",  c.code as \"料号\",c.name \"品名\"" afterName u",C.specs \"规格\",c.color \"颜色\",  " \
    u"d.name as \"单位\"," qty u" as \"数量\",b.price as \"单价\"," amount u" \"金额\",b.billid ,e.traderid ,"        \
    u"c.goodsid,b.itemno as \"单据项次\" " afterItem u"  from " master u" m   " join u"  " lines                      \
    u" b on m.billid=b.billid  left join  bas_wareinf C on b.goodsid=c.goodsid  left join  bas_unit d on  " unit    \
    u"=d.unitid  left join bas_company e on m.traderid=e.traderid   where m.billID>0 and BillKind=" kind u" "
#define TARVO_DETAIL_HEAD(comm, afterName, afterItem, master, lines, qty, amount, unit, kind)                        \
    TARVO_DETAIL_HEAD_JOINED(comm, u"left join", afterName, afterItem, master, lines, qty, amount, unit, kind)

#define TARVO_BY_PARTNER u"'往来单位代号:'||e.code||' 往来单位名称:'||e.name"
#define TARVO_BY_GOODS u"'料号:'||c.code||' 品名:'||c.name"

// The head of a member by partner or by goods, with no extra columns.
#define TARVO_PARTNER_HEAD(master, lines, qty, amount, unit, kind)                                                   \
    TARVO_DETAIL_HEAD(TARVO_BY_PARTNER, u"", u"", master, lines, qty, amount, unit, kind)
#define TARVO_GOODS_HEAD(master, lines, qty, amount, unit, kind)                                                     \
    TARVO_DETAIL_HEAD(TARVO_BY_GOODS, u"", u"", master, lines, qty, amount, unit, kind)

// 4 to 7: the goods of the lines by name, size, colour and code.
#define TARVO_LINE_GOODS(nameList)                                                                                    \
    goodsName(line_reports::kDetailGoods, Match::Contains, u"货物：", nameList),                                     \
        goodsSpecs(line_reports::kDetailGoods, Match::Contains),                                                      \
        goodsColor(line_reports::kDetailGoods, Match::Contains), goodsCodes(line_reports::kDetailGoods)

#define TARVO_LINE_FIELDS                                                                                             \
    {u"往来单位代号"}, {u"往来单位名称"}, {u"Comm", nullptr, ReportDescriptor::Number::None, false}, {u"单号"},       \
        {u"单据日期"}, {u"料号"}, {u"品名"}, {u"规格"}, {u"颜色"}, {u"单位"},                                          \
        {u"数量", nullptr, ReportDescriptor::Number::Quantity},                                                       \
        {u"单价", nullptr, ReportDescriptor::Number::Price}, {u"金额", nullptr, ReportDescriptor::Number::Amount},   \
        {u"BILLID", nullptr, ReportDescriptor::Number::None, false},                                                  \
        {u"TRADERID", nullptr, ReportDescriptor::Number::None, false},                                                \
        {u"GOODSID", nullptr, ReportDescriptor::Number::None, false}, {u"单据项次"}

// The view footer: the lines counted under the unit, the quantity and
// amount summed; `afterQty` columns between the quantity and the price.
#define TARVO_LINE_SUMS_WITH(format, ...)                                                                             \
    {u"单位", grid::FooterType::Count, u"合计"}, {u"数量", grid::FooterType::Sum, format}, __VA_ARGS__ {u"单价"},     \
    {                                                                                                                 \
        u"金额", grid::FooterType::Sum, format                                                                        \
    }
#define TARVO_LINE_SUMS(format) TARVO_LINE_SUMS_WITH(format, )

// The columns by partner (the goods shown) and by goods (the partner shown)
// before the footer ones.
#define TARVO_BY_PARTNER_COLUMNS                                                                                      \
    {u"单号"}, {u"单据项次"}, line_reports::kDateColumn, {u"料号"}, {u"品名"}, {u"规格"}, {u"颜色"}
#define TARVO_BY_GOODS_COLUMNS                                                                                        \
    {u"往来单位代号"}, {u"往来单位名称"}, {u"单号"}, {u"单据项次"}, line_reports::kDateColumn, {u"规格"}, {u"颜色"}

// The group row counts the lines and sums them under the member's word for
// its document; the group footer repeats the totals under the columns.
#define TARVO_LINE_SUMMARIES(word, format)                                                                            \
    {ReportDescriptor::Place::GroupRow, u"Comm", grid::FooterType::Count, u"共有##条交易记录"},                        \
        {ReportDescriptor::Place::GroupRow, u"数量", grid::FooterType::Sum, word u"总数量:" format},                   \
        {ReportDescriptor::Place::GroupRow, u"金额", grid::FooterType::Sum, word u"总金额:" format},                   \
        {ReportDescriptor::Place::GroupFooter, u"单位", grid::FooterType::Count, u"合计"},                             \
        {ReportDescriptor::Place::GroupFooter, u"数量", grid::FooterType::Sum, format},                                \
    {                                                                                                                 \
        ReportDescriptor::Place::GroupFooter, u"金额", grid::FooterType::Sum, format                                  \
    }

namespace line_reports {

using R = ReportDescriptor;

inline constexpr const report_conditions::GoodsClauses &kDetailGoods = report_conditions::kTransferGoods;

inline constexpr R::Field kLineFields[] = {TARVO_LINE_FIELDS};

// Wide enough for the whole date where the grid fits its columns to a
// narrow window.
inline constexpr R::Column kDateColumn{u"单据日期", grid::FooterType::None, nullptr, 130};

inline constexpr R::Column kByPartnerColumns[] = {TARVO_BY_PARTNER_COLUMNS, TARVO_LINE_SUMS(u"0")};
inline constexpr R::Column kByGoodsColumns[] = {TARVO_BY_GOODS_COLUMNS, TARVO_LINE_SUMS(u"0")};

inline constexpr R::Summary kReceipts[] = {TARVO_LINE_SUMMARIES(u"进货", u"0")};
inline constexpr R::Summary kReturns[] = {TARVO_LINE_SUMMARIES(u"退货", u"0")};
inline constexpr R::Summary kShipped[] = {TARVO_LINE_SUMMARIES(u"出货", u"0")};

// What sets one line report apart from another.
struct LineReport
{
    const char16_t *className;
    const char16_t *caption; // as designed; the menu gives its own
    const char16_t *reportId;
    std::span<const R::Condition> conditions;
    bool byGoods;
    const char16_t *head;
    const char16_t *tail;
    std::span<const R::Summary> summaries;
    R::BillWindow bill;
    std::span<const R::Field> fields = kLineFields;
    std::span<const R::Column> columns = {}; // none: the variant's
    bool designWidths = false;
    bool grouped = true; // false: a flat list on the grouped grid, the group text hidden
};

constexpr R lineReport(const LineReport &l)
{
    return {.className = l.className,
            .caption = l.caption,
            .reportId = l.reportId,
            .base = R::Base::Grouped,
            .transaction = R::Transaction::Write,
            .conditions = l.conditions,
            .head = l.head,
            .tail = l.tail,
            .fields = l.fields,
            .columns = !l.columns.empty() ? l.columns
                       : l.byGoods        ? std::span<const R::Column>(kByGoodsColumns)
                                          : std::span<const R::Column>(kByPartnerColumns),
            .grouping = {l.grouped ? u"Comm" : nullptr, l.byGoods ? u"料号资料" : u"往来单位编号", l.summaries},
            .bill = l.bill,
            .designWidths = l.designWidths};
}

} // namespace line_reports
