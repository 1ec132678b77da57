#include "app/reports/GrossProfitReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/PeriodCondition.h"
#include "app/reports/ReportConditions.h"

// Both windows read the approved delivery lines `a` of the sales bills `b`
// (kind 1: a return bill is already netted by the REFERQTY of the line it
// returns, so reading it too would count it as income at no cost) with the
// goods `d` and the ledger row `f` the line's posting made (type 14), whose
// price is the line's cost price. The period is required and bound to
// :startDate and :endDate; the other conditions add their clauses.
//
// The sold quantity of a line is its quantity less what was returned
// against it; income, cost, profit and rate are computed outside the
// grouped or listed lines, in floating point: a quantity times a price of
// six places each would overflow the exact numbers of the server.

namespace {

using namespace report_conditions;
using R = ReportDescriptor;
using Field = R::Field;
using Column = R::Column;
using Summary = R::Summary;
using R::Number::Amount;
using R::Number::Price;
using R::Number::Quantity;
using grid::FooterType;
using Place = R::Place;

// Names and colours as beginnings, the codes as a range of texts, on the
// lines' goods.
inline constexpr GoodsClauses kProfitGoods{
    u" and a.GOODSID in (SELECT GOODSID  from BAS_WAREINF where NAME like ? escape '\\')",
    u" and a.GOODSID in (SELECT GOODSID  from BAS_WAREINF where SPECS like ? escape '\\')",
    u" and a.GOODSID in (SELECT GOODSID  from BAS_WAREINF where COLOR like ? escape '\\')",
    u" and  a.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=? and CODE<=?)",
    u" and a.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code>=?)",
    u" and a.GOODSID in (SELECT GOODSID  from BAS_WAREINF where Code<=?)"};

constexpr Condition kConditions[] = {
    {.label = u"仓库:",
     .control = Control::TextBox,
     .name = u"cbDepot",
     .clause = {u" and b.storeid in (select storeid from bas_depot where name=?)"},
     .listSql = kDepots},
    requiredPeriod(u"销售日期:", u"销售日期不能不空,请选择!"),
    goodsName(kProfitGoods, Match::Begins, u"货物：", kGoodsNames),
    goodsSpecs(kProfitGoods, Match::Begins),
    goodsColor(kProfitGoods, Match::Begins),
    goodsCodes(kProfitGoods),
};

// What the period reads as on paper.
#define TARVO_DATE_RANGE                                                                                              \
    u"'统计日期:'||cast(cast(:startDate as date) as varchar(10))||' 至'||cast(cast(:endDate as date) as "            \
    u"varchar(10))"

#define TARVO_SOLD u"(a.quantity-coalesce(a.referqty,0))"

#define TARVO_LINES_FROM                                                                                              \
    u" from sal_selldetail a  left join sal_sell b on a.billid=b.billid  left join bas_company c on "               \
    u"b.traderid=c.traderid  left join bas_wareinf d on a.goodsid=d.goodsid  left join bas_unit e on "             \
    u"d.unitid=e.unitid   left join bas_fullbill  f on a.billid=f.billid and a.itemno=f.itemno and f.billtype=14 " \
    u"  where b.billstate=1 and b.billkind=1 and b.BILLDATE>=:startDate and b.BILLDATE<=:endDate "

// The summary: sums by goods code inside; profit and the rate as a fraction
// (0 on no income) outside.
constexpr const char16_t *kSummaryHead =
    u"select s.MaterCode, s.salQty, s.salAmount, s.costAmount, s.salAmount-coalesce(s.costAmount,0) as salGain, "
    u"iif(coalesce(s.salAmount,0)=0, 0, (s.salAmount-coalesce(s.costAmount,0))/cast(s.salAmount as double "
    u"precision)) as salRate, " TARVO_DATE_RANGE u" as dateRange from ( select d.code as MaterCode,sum(" TARVO_SOLD
    u") as salQty, cast(sum(cast(" TARVO_SOLD u" as double precision)*a.price) as numeric(18,4)) as salAmount, "
    u"cast(sum(cast(" TARVO_SOLD u" as double precision)*f.price) as numeric(18,4)) as costAmount" TARVO_LINES_FROM;

// The line list: income, cost, profit and the rate as a percentage (0 on no
// income) of each line; a line without its ledger row has no cost, profit
// or rate.
constexpr const char16_t *kLinesHead =
    u"select s.*, s.salprice*s.salQty as salAmount, s.price*s.salQty as salCost, s.salprice*s.salQty-s.price*s.salQty "
    u"as salGain, iif(s.salprice*s.salQty=0, 0, (s.salprice*s.salQty-s.price*s.salQty)*100/(s.salprice*s.salQty)) "
    u"as salRate, " TARVO_DATE_RANGE
    u" as DateRange from ( select b.billcode,a.itemno,b.billdate,d.code as MaterCode,D.color ,cast(" TARVO_SOLD
    u" as double precision) as salQty,cast(a.price as double precision) as salprice,cast(f.price as double "
    u"precision) as price" TARVO_LINES_FROM;

#undef TARVO_DATE_RANGE
#undef TARVO_SOLD
#undef TARVO_LINES_FROM

constexpr Field kSummaryFields[] = {{u"MATERCODE", u"料号"},
                                    {u"SALQTY", u"销售数量", Quantity},
                                    {u"SALAMOUNT", u"销售收入", Amount},
                                    {u"COSTAMOUNT", u"销售成本", Amount},
                                    {u"salGain", u"销售利润", Amount},
                                    {u"salRate", u"利率", Quantity},
                                    {u"dateRange", nullptr, R::Number::None, false}};

constexpr Field kLineFields[] = {{u"BILLCODE", u"单号"},
                                 {u"ITEMNO", u"单据项次"},
                                 {u"BILLDATE", u"单据日期"},
                                 {u"MATERCODE", u"物料编码"},
                                 {u"COLOR", u"颜色"},
                                 {u"SALQTY", u"数量", Quantity},
                                 {u"SALPRICE", u"销售价", Price},
                                 {u"PRICE", u"成本价", Price},
                                 {u"salAmount", u"销售收入", R::Number::None, true, u"##.##"},
                                 {u"salCost", u"销售成本", R::Number::None, true, u"##.##"},
                                 {u"salGain", u"销售利润", R::Number::None, true, u"##.##"},
                                 {u"salRate", u"利润率", R::Number::None, true, u"##.##"},
                                 {u"DateRange", u"日期范围", R::Number::None, false}};

// The line number and the colour narrow, so that the date shows whole when
// the columns share the grid's width.
constexpr Column kLineColumns[] = {{u"BILLCODE"},
                                   {.field = u"ITEMNO", .width = 60},
                                   {u"BILLDATE"},
                                   {.field = u"COLOR", .width = 60},
                                   {u"SALQTY"},
                                   {u"SALPRICE"},
                                   {u"PRICE"},
                                   {u"salAmount", FooterType::Sum, u"##.##"},
                                   {u"salCost", FooterType::Sum, u"##.##"},
                                   {u"salGain", FooterType::Sum, u"##.##"},
                                   {u"salRate", FooterType::Average, u"##.##"}};

constexpr Summary kLineSummaries[] = {{Place::GroupFooter, u"salAmount", FooterType::Sum, u"##.##"},
                                      {Place::GroupFooter, u"salCost", FooterType::Sum, u"##.##"},
                                      {Place::GroupFooter, u"salGain", FooterType::Sum, u"##.##"},
                                      {Place::GroupFooter, u"salRate", FooterType::Average, u"##.##"}};

constexpr ReportDescriptor kReports[] = {
    {.className = u"Tfrm_repSalGainSumH",
     .caption = u"销售利润汇总表",
     .reportId = u"7087",
     .conditions = kConditions,
     .head = kSummaryHead,
     .tail = u" group by D.code) s",
     .fields = kSummaryFields},
    {.className = u"Tfrm_repSalGainDetailH",
     .caption = u"销售利润明细表--按货品",
     .reportId = u"7088",
     .base = R::Base::Grouped,
     .transaction = R::Transaction::Write,
     .conditions = kConditions,
     .head = kLinesHead,
     .tail = u") s",
     .fields = kLineFields,
     .columns = kLineColumns,
     .grouping = {u"MATERCODE", u"物料编码", kLineSummaries},
     .popup = R::Popup::None},
};

[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

std::span<const ReportDescriptor> grossProfitReports() { return kReports; }
