/*
 * Defines three report windows and registers them with Tfrm_BaseQry at start-up: two business
 * briefs and a list of sales below the reference price. Each brief is one fixed UNION ALL
 * statement, with one row per bill kind giving a label, a bill count and amounts. Both briefs
 * share their conditions, fields and columns through brief(). The third report appends its
 * condition clauses to a head ending in "where 1=1" and names Tfrm_SaleCH and referbillid as its
 * bill. businessBriefs() exposes the same array.
 */
#include "app/reports/BusinessBriefs.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/ReportConditions.h"

namespace {

using namespace report_conditions;
using R = ReportDescriptor;
using Field = R::Field;
using Column = R::Column;
using R::Number::Amount;
using R::Number::Price;
using R::Number::Quantity;

// ---- the briefs ------------------------------------------------------------

// Every branch counts and sums the approved bills of one kind dated within
// the range; the kinds never settled show 0 settled and unsettled. The kinds
// whose bills carry a warehouse keep to the chosen one (":storeid", 0 for
// all); sales orders, purchase plans and mould orders count every bill.
constexpr const char16_t *kSalesBrief =
    u"select cast('销售订单' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum( a.amount) as billamount ,sum(0.0000) as billreferamt ,sum(0.0000) as unReferamt\n"
    u" from sal_order a\n"
    u"where billkind=1 and billstate=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate\n"
    u" union all\n"
    u"select cast('销售出货' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(referAmt) as billreferamt ,sum(a.amount-referAmt) as unReferamt\n"
    u" from sal_sell a \n"
    u"where billkind=1 and billstate=1 \n"
    u"  and billdate>=:startDate and billdate<=:endDate and (storeid=:storeid or :storeid=0)\n"
    u"union all\n"
    u"select cast('销售退货' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(referAmt) as billreferamt ,sum(a.amount-referAmt) as unReferamt\n"
    u" from sal_sell a\n"
    u"where billkind=2 and billstate=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate and (storeid=:storeid or :storeid=0)\n"
    u"union all\n"
    u"select cast( '销售小结' as varchar(24)) as billtype,cast(0 as integer) as billnum,sum( case  when billkind=1 "
    u"then amount else -amount end ) as billamount,\n"
    u"sum(0.0000) as billreferamt, sum(0.0000) as unReferamt from sal_sell a where billstate=1 \n"
    u" and billdate>=:startDate and billdate<=:endDate and (storeid=:storeid or :storeid=0)\n"
    u"union all\n"
    u"select cast('产品接外加工收货' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(0.0000) as billreferamt ,sum(0.0000) as unReferamt\n"
    u" from rec_in a\n"
    u"where billkind=1 and billstate=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate and (storeid=:storeid or :storeid=0)\n"
    u"  union all\n"
    u"select cast('产品接外加工出货' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(referAmt) as billreferamt ,sum(a.amount-referAmt) as unReferamt\n"
    u" from rec_out a\n"
    u"where billkind=1 and billstate=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate  and (storeid=:storeid or :storeid=0) \n"
    u"union all\n"
    u"select cast('客户起模订单' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(amount) as billamount ,sum(0.0000) as billreferamt ,sum(0.0000) as unReferamt\n"
    u" from mod_order a join mod_orderdetail b on a.billid=b.billid \n"
    u"where billstate=1 and billkind=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate";

// Each branch casts its label to varchar(24) so the UNION ALL rows share one type, counts distinct
// bill codes and sums the master amounts. unReferamt is summed per bill: a bill of 100 with 30
// settled and one of 50 with 50 settled give 150, 80 and 70. Purchase plans filter on state alone,
// with any billkind, while the mould purchase branch keeps to the warehouse through A.storeid.
constexpr const char16_t *kPurchaseBrief =
    u"select cast('采购计划' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(0.0000) as billreferamt ,sum(0.0000) as unReferamt\n"
    u" from pur_order a\n"
    u"where   billdate>=:startDate and billdate<=:endDate and a.billstate=1\n"
    u" union all\n"
    u"select cast('采购收货' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(referAmt) as billreferamt ,sum(a.amount-referAmt) as unReferamt\n"
    u" from pur_buy a\n"
    u"where billkind=1 and billstate=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate and (storeid=:storeid or :storeid=0)\n"
    u"union all\n"
    u"select cast('采购退货' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(referAmt) as billreferamt ,sum(a.amount-referAmt) as unReferamt\n"
    u" from pur_buy a\n"
    u"where billkind=2 and billstate=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate and (storeid=:storeid or :storeid=0)\n"
    u"union all\n"
    u"select cast('外发加工出货' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(0.0000) as billreferamt ,sum(0.0000) as unReferamt\n"
    u" from sen_out a\n"
    u"where billkind=1 and billstate=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate and (storeid=:storeid or :storeid=0)\n"
    u"  union all\n"
    u"select cast('外发加工收货' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(referAmt) as billreferamt ,sum(a.amount-referAmt) as unReferamt\n"
    u" from sen_in a\n"
    u"where billkind=1 and billstate=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate and (storeid=:storeid or :storeid=0)\n"
    u"union all\n"
    u"select cast('模具进货' as varchar(24)) as billtype ,count(distinct billcode) as billNum ,\n"
    u"sum(a.amount) as billamount ,sum(0.0000) as billreferamt ,sum(0.0000) as unReferamt\n"
    u" from mod_in a  where billstate=1 and billkind=1\n"
    u"  and billdate>=:startDate and billdate<=:endDate and (A.storeid=:storeid or :storeid=0)";

// Both dates are needed; the warehouse box starts on "所有仓库".
constexpr Condition kBriefConditions[] = {{.label = u"统计日期：",
                                           .control = Control::Date,
                                           .name = u"dtBill1",
                                           .name2 = u"dtBill2",
                                           .clause = {.bind = Bind::Date},
                                           .param = u"startDate",
                                           .param2 = u"EndDate",
                                           .required = u"统计日期不能为空!"},
                                          {.label = u"仓库：",
                                           .control = Control::Lookup,
                                           .name = u"dcbDepot",
                                           .clause = {.bind = Bind::Key},
                                           .listSql = u"select STOREID, NAME from BAS_DEPOT",
                                           .param = u"storeid",
                                           .emptyKey = 0,
                                           .emptyItem = u"所有仓库"}};

// Each name is an alias of the brief statements in upper case (billNum becomes BILLNUM), so both
// statements must keep these five aliases; the three money columns take the Amount format.
constexpr Field kBriefFields[] = {{u"BILLTYPE", u"单据类型"},
                                  {u"BILLNUM", u"单据数量"},
                                  {u"BILLAMOUNT", u"单据总额", Amount},
                                  {u"BILLREFERAMT", u"已结金额", Amount},
                                  {u"UNREFERAMT", u"未结金额", Amount}};
// There is one column for each of the five fields, in their order, each with its width.
constexpr Column kBriefColumns[] = {{.field = u"BILLTYPE", .width = 177},
                                    {.field = u"BILLNUM", .width = 111},
                                    {.field = u"BILLAMOUNT", .width = 118},
                                    {.field = u"BILLREFERAMT", .width = 110},
                                    {.field = u"UNREFERAMT", .width = 151}};

// The two briefs differ only in class, caption, id and statement. The tail is empty because the
// statement is complete and the conditions reach it only through the named parameters startDate,
// EndDate and storeid. Choosing 所有仓库 binds 0, so (storeid=:storeid or :storeid=0) passes every
// bill; choosing warehouse 3 keeps only bills with storeid 3.
constexpr ReportDescriptor brief(const char16_t *className, const char16_t *caption, const char16_t *id,
                                 const char16_t *statement)
{
    return {.className = className,
            .caption = caption,
            .reportId = id,
            .conditions = kBriefConditions,
            .head = statement,
            .tail = u"",
            .fields = kBriefFields,
            .columns = kBriefColumns,
            .noFindLog = true};
}

// ---- sold below the reference price ----------------------------------------

constexpr Condition kBelowReferenceConditions[] = {
    partnerLookup({.label = u"客户：",
                   .control = Control::Lookup,
                   .name = u"DBLookupComboboxEh2",
                   .clause = {u" and a.traderid=?", nullptr, nullptr, Bind::Key},
                   .listSql = u"select TRADERID, NAME, CODE from BAS_COMPANY where isClient=1"}),
    billDates(u"销售日期："),
    {.label = u"货物料号：",
     .control = Control::Edit,
     .name = u"edtGoods1",
     .clause = {u" and b.code like ? escape '\\'", nullptr, nullptr, Bind::Begins}}};

// The rate with two decimals at most, whatever the options say.
constexpr Field kBelowReferenceFields[] = {{u"BILLDATE", u"日期", R::Number::None, true, u"YYYY-MM-DD"},
                                           {u"TRADERID", nullptr, R::Number::None, false},
                                           {u"COMPANYNAME", u"客户名称"},
                                           {u"REFERBILLID", nullptr, R::Number::None, false},
                                           {u"REFERITEMNO", nullptr, R::Number::None, false},
                                           {u"GOODSID", nullptr, R::Number::None, false},
                                           {u"WARENAME", u"品名"},
                                           {u"QUANTITY", u"数量", Quantity},
                                           {u"PRICE", u"价格", Price},
                                           {u"RATE", u"毛利百分比", R::Number::None, true, u"0.##;;#"},
                                           {u"SPRICE", u"参考销价", Price},
                                           {u"WARECODE", u"料号"},
                                           {u"SPECS", u"规格", R::Number::None, false},
                                           {u"COLOR", u"颜色", R::Number::None, false},
                                           {u"UNITNAME", u"单位"}};
// The size and colour stay hidden.
constexpr Column kBelowReferenceColumns[] = {{u"BILLDATE"}, {u"COMPANYNAME"}, {u"WARECODE"}, {u"WARENAME"},
                                             {u"UNITNAME"}, {u"QUANTITY"},    {u"PRICE"},    {u"SPRICE"},
                                             {u"RATE"}};

// The third report reads sal_report rows that already hold the price, rate and reference price,
// joined to goods, company and unit. Its customer clause and goods-code clause each begin with "
// and", and "where 1=1" gives them a place to follow; with neither filled, the where stays true. A
// goods code of AB matches AB01 and AB-2, since Bind::Begins binds a prefix. TRADERID,
// REFERBILLID, REFERITEMNO and GOODSID are read but are not among the shown columns, and rows come
// oldest first.
constexpr ReportDescriptor kReports[] = {
    brief(u"Tfrm_repJYJB", u"经营简报", u"7089", kSalesBrief),
    brief(u"Tfrm_repJYJB2", u"经营简报（二）", u"7097", kPurchaseBrief),
    {.className = u"Tfrm_repSalchReport",
     .caption = u"低于参考销价产品报表",
     .reportId = u"7105",
     .base = R::Base::Grouped,
     .transaction = R::Transaction::Write,
     .conditions = kBelowReferenceConditions,
     .head = u"select billdate,a.traderid,c.name as companyName,referbillid,referitemno,a.goodsid,b.name as warename,"
             u"b.code as warecode,b.specs,b.color,d.name as unitName,a.quantity,price,rate,a.sprice from sal_report a "
             u"left join bas_wareinf b on a.goodsid=b.goodsid left join bas_company c on a.traderid=c.traderid left "
             u"join bas_unit  d on b.unitid=d.unitid  where 1=1 ",
     .tail = u" order by a.billdate",
     .fields = kBelowReferenceFields,
     .columns = kBelowReferenceColumns,
     .bill = {.className = u"Tfrm_SaleCH", .caption = u"销售出货", .idField = u"referbillid"}},
};

// This runs during dynamic initialisation of this file's namespace-scope objects. The bool exists
// only to make that call, hence [[maybe_unused]], and in the anonymous namespace it cannot clash
// with the same name elsewhere.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// Returns a view of the same static array that was registered, in the order kReports lists it; the
// storage lives for the whole program.
std::span<const ReportDescriptor> businessBriefs() { return kReports; }
