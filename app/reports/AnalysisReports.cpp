#include "app/reports/AnalysisReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/PeriodCondition.h"
#include "app/reports/ReportConditions.h"

// The six analyses read the bill masters as `a` (monthly totals; the lines
// `b`) or `f` (structure and prices; the lines `c`, the goods `D`, the unit
// `e`), approved bills of the period only. The period is required and bound
// to :startDate and :endDate.
//
// Returns count against sales and purchases in the monthly totals and the
// structure: a returned line takes its quantity and amount off (the share's
// total too), so a month of 500 delivered and 100 returned shows 400. The
// price analyses read every line, returns as well: a return repeats a price
// once delivered.
//
// The structure and price windows choose the warehouse by its whole name,
// bound to :depot: empty for all warehouses, a name no warehouse has gives
// no rows.

namespace {

using namespace report_conditions;
using R = ReportDescriptor;
using Field = R::Field;
using R::Number::Amount;
using R::Number::Price;
using R::Number::Quantity;

// ---- conditions ------------------------------------------------------------

constexpr Condition period(const char16_t *label) { return requiredPeriod(label, u"统计日期不能为空!"); }

constexpr Condition trader(const char16_t *label, const char16_t *list, const char16_t *clause)
{
    return {.label = label,
            .control = Control::TextBox,
            .name = u"cbTrader",
            .clause = {clause, nullptr, nullptr, Bind::Contains},
            .listSql = list};
}

// The monthly totals: the lines' warehouse by its whole name.
constexpr Condition kMonthDepot{.label = u"仓库:",
                                .control = Control::TextBox,
                                .name = u"cbDepot",
                                .clause = {u" and b.storeid in (select storeid from bas_depot where name=?)"},
                                .listSql = kDepots};

// The structure and prices: the warehouse's name is a parameter of the head.
constexpr Condition kDepotParam{.label = u"仓库:",
                                .control = Control::TextBox,
                                .name = u"cbDepot",
                                .listSql = kDepots,
                                .param = u"depot"};

inline constexpr GoodsClauses kAnalysisGoods{
    u" and c.GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like ? escape '\\')",
    u" and c.GOODSID in (SELECT GOODSID  from BAS_WAREINF where SPECS like ? escape '\\')",
    u" and c.GOODSID in (SELECT GOODSID  from BAS_WAREINF where COLOR like ? escape '\\')",
    u" and  c.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=? and CODE<=?)",
    u" and c.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=?)",
    u" and c.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code<=?)"};

constexpr Condition colour(const GoodsClauses &g)
{
    Condition c = goodsColor(g, Match::Contains);
    c.label = u"颜色";
    return c;
}

#define TARVO_ANALYSIS_GOODS(g)                                                                                       \
    goodsName(g, Match::Contains), goodsSpecs(g, Match::Contains), colour(g), goodsCodes(g)

#define TARVO_SALES_TRADER(alias)                                                                                     \
    trader(u"客户:", kCustomers,                                                                                      \
           u" and " alias u".traderid in (select traderid from BAS_COMPANY where name like ? escape '\\')")
#define TARVO_PURCHASE_TRADER(alias)                                                                                  \
    trader(u"厂商:", kSuppliers,                                                                                      \
           u" and " alias u".traderid in (select traderid from BAS_COMPANY where name like ? escape '\\')")

constexpr Condition kSalesMonths[] = {period(u"销售日期:"), TARVO_SALES_TRADER(u"a"), kMonthDepot,
                                      TARVO_ANALYSIS_GOODS(kTransferGoods)};
constexpr Condition kPurchaseMonths[] = {period(u"进货日期:"), TARVO_PURCHASE_TRADER(u"a"), kMonthDepot,
                                         TARVO_ANALYSIS_GOODS(kTransferGoods)};
constexpr Condition kSalesGoods[] = {period(u"销售日期:"), kDepotParam, TARVO_SALES_TRADER(u"f"),
                                     TARVO_ANALYSIS_GOODS(kAnalysisGoods)};
constexpr Condition kPurchaseGoods[] = {period(u"进货日期:"), kDepotParam, TARVO_PURCHASE_TRADER(u"f"),
                                        TARVO_ANALYSIS_GOODS(kAnalysisGoods)};

#undef TARVO_ANALYSIS_GOODS
#undef TARVO_SALES_TRADER
#undef TARVO_PURCHASE_TRADER

// ---- statements ------------------------------------------------------------

// A line of the warehouse named by :depot, of any warehouse when it is empty.
#define TARVO_DEPOT(column)                                                                                           \
    u"(" column u" in (select storeid from bas_depot where name=cast(:depot as varchar(4000))) or "                \
    u"cast(:depot as varchar(4000)) is null)"

// A figure of a line, a return's taken off.
#define TARVO_SIGNED(kind, figure) u"iif(" kind u"=2,-" figure u"," figure u")"

#define TARVO_MONTH_HEAD(master, lines)                                                                               \
    u"select cast(extract(year from a.billdate) as varchar(4))||'年'||cast(extract(month from a.billdate) as "      \
    u"varchar(2))||'月',sum(" TARVO_SIGNED(u"a.billkind", u"b.amount") u") from " master u" a  left join  " lines   \
    u" b on a.billid=b.billid  where a.billDate>=:StartDate and a.BillDate<=:endDate  and a.billstate=1"

constexpr const char16_t *kMonthTail =
    u" group by extract(year from a.billdate),extract(month from a.billdate)"
    u" order by extract(year from a.billdate),extract(month from a.billdate)";

// The goods columns of the structure and prices, the unit read through
// `unit` of the goods.
#define TARVO_GOODS_COLUMNS                                                                                           \
    u"max(d.code ) as \"料号\",Max(d.name ) as \"品名\",Max(d.specs) as \"规格\",Max(d.color ) as \"颜色\","         \
    u"Max(e.name ) as \"单位\","

#define TARVO_GOODS_FROM(master, lines, unit)                                                                         \
    u" from " lines u" c left join     bas_wareinf D on c.goodsid=d.goodsid left join bas_unit e on d." unit        \
    u"=e.unitid  left join  " master u" f on f.billid=c.billid where f.billdate>=:startDate and "                  \
    u"f.billdate<=:endDate  and " TARVO_DEPOT(u"c.storeid") u" and f.billState=1"

// The structure: the grouped lines inside, the share of the period's total
// (0 on a total of 0) outside.
#define TARVO_STRUCTURE_HEAD(master, lines, qty, amount, unit)                                                        \
    u"select s.*, iif(s.\"销售总额\"=0, 0, cast(s.\"销售金额\" as double precision)*100/s.\"销售总额\") as C_F "        \
    u"from ( select " TARVO_GOODS_COLUMNS u"sum(" TARVO_SIGNED(u"f.billkind", u"c." qty) u") as \"销售数量\", "    \
    u"sum(" TARVO_SIGNED(u"f.billkind", u"c." amount) u") as \"销售金额\", coalesce((select sum("                  \
    TARVO_SIGNED(u"a.billkind", u"b." amount) u") from " master u" a join " lines u" b on a.billid=b.billid  "     \
    u"where a.billdate>=:startDate and a.billdate<=:endDate  and " TARVO_DEPOT(u"b.storeid") u" and "             \
    u"a.billState=1 ),0) as \"销售总额\"" TARVO_GOODS_FROM(master, lines, unit)

// The prices; the latest is the line of the latest bill (date, then bill
// id, then line) of the goods in the period and warehouse.
#define TARVO_PRICE_HEAD(master, lines, price, unit)                                                                  \
    u" select " TARVO_GOODS_COLUMNS u"  Max(c." price u") as \"最高销价\",min(c." price u") as \"最低销价\","          \
    u"Avg(c." price u") as \"平均销价\", coalesce((select first 1 b." price u" from " master u" a join " lines       \
    u" b on a.billid=b.billid  where a.billdate>=:startDate and a.billdate<=:endDate  and "                        \
    TARVO_DEPOT(u"b.storeid") u" and b.goodsid=c.goodsid  and a.billState=1 order by a.billdate desc ,a.billid "   \
    u"desc, b.itemno desc  ),0) as \"最新销价\"" TARVO_GOODS_FROM(master, lines, unit)

// ---- fields ----------------------------------------------------------------

constexpr Field kSalesMonthFields[] = {{u"CONCATENATION", u"统计年月"}, {u"SUM", u"销售额", Amount}};
constexpr Field kPurchaseMonthFields[] = {{u"CONCATENATION", u"统计年月"}, {u"SUM", u"进货额", Amount}};

#define TARVO_GOODS_FIELDS {u"料号"}, {u"品名"}, {u"规格"}, {u"颜色"}, {u"单位"}

constexpr Field kSalesStructureFields[] = {TARVO_GOODS_FIELDS,
                                           {u"销售数量", nullptr, Quantity},
                                           {u"销售金额", nullptr, Amount},
                                           {u"销售总额", nullptr, Amount},
                                           {u"C_F", u"所占总额百分比", R::Number::None, true, u"0.##"}};
constexpr Field kPurchaseStructureFields[] = {TARVO_GOODS_FIELDS,
                                              {u"销售数量", u"进货数量", Quantity},
                                              {u"销售金额", u"进货金额", Amount},
                                              {u"销售总额", u"进货总额", Amount},
                                              {u"C_F", u"所占总额百分比", R::Number::None, true, u"0.##"}};
constexpr Field kSalesPriceFields[] = {TARVO_GOODS_FIELDS,
                                       {u"最高销价", nullptr, Price},
                                       {u"最低销价", nullptr, Price},
                                       {u"平均销价", nullptr, Price},
                                       {u"最新销价", nullptr, Price}};
constexpr Field kPurchasePriceFields[] = {TARVO_GOODS_FIELDS,
                                          {u"最高销价", u"最高进价", Price},
                                          {u"最低销价", u"最低进价", Price},
                                          {u"平均销价", u"平均进价", Price},
                                          {u"最新销价", u"最新进价", Price}};
#undef TARVO_GOODS_FIELDS

// ---- the reports -----------------------------------------------------------

constexpr ReportDescriptor analysis(const char16_t *className, const char16_t *caption, const char16_t *reportId,
                                    std::span<const Condition> conditions, const char16_t *head,
                                    const char16_t *tail, std::span<const Field> fields)
{
    return {.className = className,
            .caption = caption,
            .reportId = reportId,
            .conditions = conditions,
            .head = head,
            .tail = tail,
            .fields = fields,
            .noFindLog = true};
}

constexpr const char16_t *kGoodsTail = u" group by c.goodsid";

constexpr ReportDescriptor kReports[] = {
    analysis(u"Tfrm_repSalTJ", u"月销售额统计", u"7027", kSalesMonths,
             TARVO_MONTH_HEAD(u"sal_sell", u"sal_selldetail"), kMonthTail, kSalesMonthFields),
    analysis(u"Tfrm_repSalTJStruct", u"销售结构分析", u"7028", kSalesGoods,
             TARVO_STRUCTURE_HEAD(u"sal_sell", u"sal_selldetail", u"salqty", u"salamount", u"uint2"),
             u" group by c.goodsid) s", kSalesStructureFields),
    analysis(u"Tfrm_repSalTJPrice", u"销售价格分析", u"7029", kSalesGoods,
             TARVO_PRICE_HEAD(u"sal_sell", u"sal_selldetail", u"salprice", u"uint2"), kGoodsTail, kSalesPriceFields),
    analysis(u"Tfrm_repPurTJ", u"月进货额统计", u"7030", kPurchaseMonths,
             TARVO_MONTH_HEAD(u"pur_buy", u"pur_buydetail"), kMonthTail, kPurchaseMonthFields),
    analysis(u"Tfrm_repPurTJStruct", u"进货结构分析", u"7031", kPurchaseGoods,
             TARVO_STRUCTURE_HEAD(u"pur_buy", u"pur_buydetail", u"quantity", u"amount", u"unitid"),
             u" group by c.goodsid) s", kPurchaseStructureFields),
    analysis(u"Tfrm_repPurTJPrice", u"进货价格分析", u"7032", kPurchaseGoods,
             TARVO_PRICE_HEAD(u"pur_buy", u"pur_buydetail", u"price", u"unitid"), kGoodsTail,
             kPurchasePriceFields),
};

#undef TARVO_DEPOT
#undef TARVO_SIGNED
#undef TARVO_MONTH_HEAD
#undef TARVO_GOODS_COLUMNS
#undef TARVO_GOODS_FROM
#undef TARVO_STRUCTURE_HEAD
#undef TARVO_PRICE_HEAD

[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

std::span<const ReportDescriptor> analysisReports() { return kReports; }
