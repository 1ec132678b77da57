/*
 * Builds the receivable and payable report descriptors and registers them with Tfrm_BaseQry at
 * start-up. The summaries sum each partner's approved bills up to :endDate into an opening
 * balance, the period's additions and its settlements. The grid adds the closing balance as a
 * calculated field, and partners whose three figures are all zero are filtered out. The details
 * list each bill of the period with signed amounts, under a group text holding the partner and its
 * opening balance, and open the bill's window by its kind. The reconciliation counts and sums
 * sales bills over a range of bill numbers.
 */
#include "app/reports/ReceivablePayableReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/core/kit/AppMessages.h"
#include "app/reports/PeriodCondition.h"
#include "app/reports/ReportConditions.h"
#include "platform/db/DisplayFormat.h"

// A partner's balance belongs to the bills' CTRADERID, which the database
// sets. Returns count against the partner: a kind-2 bill lowers the balance
// by its AMOUNT and raises it by its REFERAMT. Only approved bills count,
// in the opening balances as in the period.

namespace {

using namespace report_conditions;
using R = ReportDescriptor;
using Field = R::Field;
using Column = R::Column;
using Summary = R::Summary;
using R::Number::Amount;
using R::Number::Quantity;
using grid::FooterType;
using Place = R::Place;

// ---- conditions ------------------------------------------------------------

// The period, preset to the month so far.
constexpr Condition kPeriod = [] {
    // Starts from requiredPeriod, so a find with either date empty shows the message; the presets
    // put the first of the current month in the start and today in the end.
    Condition c = requiredPeriod(u"统计日期：", u"统计日期不能为空!");
    c.preset = R::DatePreset::MonthStart;
    c.preset2 = R::DatePreset::Today;
    return c;
}();

// The summaries' partner condition tests b.name, the bas_company row of both summary statements,
// bound with Bind::Begins. Only the suggestion list query differs between customers and suppliers,
// and the label stays 客户名称 for both.
constexpr Condition partnerName(const char16_t *list)
{
    return {.label = u"客户名称：",
            .control = Control::TextBox,
            .name = u"cbTrader",
            .clause = {u" and b.name like ? escape '\\'", nullptr, nullptr, Bind::Begins},
            .listSql = list};
}

// A key clause on a.storeid is appended to the statement, so it narrows every sum, the opening
// balance included. A summary filtered by warehouse therefore opens with only that warehouse's
// earlier bills, while the detail's opening covers all warehouses.
constexpr Condition summaryWarehouse(const char16_t *label)
{
    return byNameAndCode({.label = label,
                          .control = Control::Lookup,
                          .name = u"DBLookupComboboxEh1",
                          .clause = {u" and a.storeid=?", nullptr, nullptr, Bind::Key},
                          .listSql = u"select STOREID, NAME, CODE from BAS_DEPOT order by code,strlen(code)"},
                         kDepotTitles, 400);
}

// Period, partner, warehouse; the receivable partner list offers client companies, and
// kPayableSummary's offers vendor ones.
constexpr Condition kReceivableSummary[] = {
    kPeriod, partnerName(u"select name from bas_company where traderid>0 and isclient=1  "),
    summaryWarehouse(u"统计仓库：")};
constexpr Condition kPayableSummary[] = {
    kPeriod, partnerName(u"select name from bas_company where traderid>0 and  isVendor=1  "),
    summaryWarehouse(u"统计仓库:")};

// The details choose warehouse and partner by key; none chosen binds -1, all.
constexpr Condition detailWarehouse()
{
    // Unlike summaryWarehouse it carries no clause text. The chosen STOREID reaches the statement
    // only as :storeid, which TARVO_DETAIL tests as "(a.storeid=:storeid or :storeid=-1)", so the
    // -1 of no choice passes every bill.
    return byNameAndCode({.label = u"统计仓库：",
                          .control = Control::Lookup,
                          .name = u"DBLookupComboboxEh1",
                          .clause = {.bind = Bind::Key},
                          .listSql = u"select STOREID, NAME, CODE from BAS_DEPOT order by code,strlen(code)",
                          .param = u"storeid",
                          .emptyKey = -1},
                         kDepotTitles);
}

constexpr Condition detailPartner(const char16_t *label, const char16_t *list)
{
    // The partner likewise reaches TARVO_DETAIL only as :traderid; the list query passed in
    // decides whether clients or vendors are offered.
    return partnerLookup({.label = label,
                          .control = Control::Lookup,
                          .name = u"DBLookupComboboxEh2",
                          .clause = {.bind = Bind::Key},
                          .listSql = list,
                          .param = u"traderid",
                          .emptyKey = -1});
}

// Period, warehouse, then partner, with the partner label and list set per side; kPayableDetail
// differs only there.
constexpr Condition kReceivableDetail[] = {
    kPeriod, detailWarehouse(),
    detailPartner(u"客户名称：",
                  u"select TRADERID, NAME, CODE from BAS_COMPANY where isClient=1 order by code,strlen(code)")};
constexpr Condition kPayableDetail[] = {
    kPeriod, detailWarehouse(),
    detailPartner(u"厂商名称：",
                  u"select TRADERID, NAME, CODE from BAS_COMPANY where isvendor=1 order by code,strlen(code)")};

// ---- statements ------------------------------------------------------------

// Σ of `what` over the kind's bills before the period or inside it; bills
// after the period count for nothing and are left out by the join.
#define TARVO_BEFORE(kind, what) u"sum(case when a.billkind=" kind u" and a.billdate<:startDate then " what u" else 0 end)"
// Both bounds are inclusive, so bills dated :startDate or :endDate count inside the period.
#define TARVO_WITHIN(kind, what)                                                                                      \
    u"sum(case when a.billkind=" kind u" and a.billdate>=:startDate and a.billdate<=:endDate then " what u" else 0 end)"

// Opening nets kind-1 against kind-2 amounts and settled parts before the period, and added and
// settled net the two kinds inside it; each figure is coalesced to 0. For example, before the
// period a kind-1 bill of 1000 with 300 settled and a kind-2 bill of 200 with 50 settled give
// 1000-200+50-300 = 550. Inside it, a kind-1 bill of 400 with 100 settled gives added 400 and
// settled 100.
#define TARVO_FIGURES(amount, referamt, opening, added, settled)                                                     \
    u"coalesce(" TARVO_BEFORE(u"1", amount) u"-" TARVO_BEFORE(u"2", amount) u"+" TARVO_BEFORE(u"2", referamt)       \
        u"-" TARVO_BEFORE(u"1", referamt) u",0) as \"" opening u"\", coalesce(" TARVO_WITHIN(u"1", amount) u"-"      \
            TARVO_WITHIN(u"2", amount) u",0) as \"" added u"\", coalesce(" TARVO_WITHIN(u"1", referamt) u"-"         \
                TARVO_WITHIN(u"2", referamt) u",0) as \"" settled u"\""

// Receivables skip an empty amount or settled part in the sums; payables
// count it as 0. The clauses extend the join (receivables) or the where
// clause (payables).
#define TARVO_RECEIVABLE_SUMMARY(table)                                                                               \
    u"select b.name, " TARVO_FIGURES(u"a.amount", u"a.referamt", u"期初应收款", u"本期新增应收款", u"本期已收款")     \
        u" from " table u" a join bas_company b on a.ctraderid=b.traderid and a.billstate=1 and b.isClient=1 "        \
        u"and a.billdate<=:endDate "
// The conditions' " and ..." clauses land in this where clause after the date bound, and the
// summary tail then groups the rows by partner.
#define TARVO_PAYABLE_SUMMARY(table)                                                                                  \
    u"select b.name, " TARVO_FIGURES(u"coalesce(a.amount,0)", u"coalesce(a.referamt,0)", u"期初应付款",               \
                                     u"本期新增应付款", u"本期已付款") u" from " table                                 \
        u" a join bas_company b on a.ctraderid=b.traderid where a.billstate=1 and b.isvendor=1 "                      \
        u"and a.billdate<=:endDate "

// One row per approved bill of the period; the partner's opening balance
// over all warehouses, empty when the partner has no earlier bill.
#define TARVO_DETAIL(table, first, second, amount, settled, opening, flag)                                            \
    u"select case when a.billkind=1 then '" first u"' when a.billkind=2 then '" second u"' end as typebill, "         \
    u"b.name,a.billcode \"单号\",a.billdate \"单据日期\",a.billid ,b.traderid ,a.billkind, "                           \
    u"case when a.billkind=1 then coalesce(a.amount,0) when a.billkind=2 then coalesce(-a.amount,0) end as \""       \
        amount u"\", case when a.billkind=1 then coalesce(a.referamt,0) when a.billkind=2 then "                     \
        u"coalesce(-a.referamt,0) end as \"" settled u"\", (select "                                                 \
        u"coalesce(sum(case when c.billkind=1 then c.amount else 0 end),0)"                                           \
        u"-coalesce(sum(case when c.billkind=2 then c.amount else 0 end),0)"                                          \
        u"+coalesce(sum(case when c.billkind=2 then c.referamt else 0 end),0)"                                        \
        u"-coalesce(sum(case when c.billkind=1 then c.referamt else 0 end),0) from " table                          \
        u" c where c.ctraderid=b.traderid and c.billdate<:startDate and c.billstate=1 group by c.ctraderid) as \""    \
            opening u"\" from bas_company b join " table u" a on b.traderid=a.ctraderid "                           \
        u"where a.billdate>=:startDate and a.billdate<=:endDate and a.billstate=1 and b." flag u"=1 "                 \
        u"and (a.ctraderid=:traderid or :traderid=-1) and (a.storeid=:storeid or :storeid=-1)"

// The receivable details read client companies and title the signed columns 销售金额 and 已收金额; the
// payable ones read vendors and use 本期应付 and 本期已付.
#define TARVO_RECEIVABLE_DETAIL(table, first, second)                                                                 \
    TARVO_DETAIL(table, first, second, u"销售金额", u"已收金额", u"期初应收款", u"isClient")
#define TARVO_PAYABLE_DETAIL(table, first, second)                                                                    \
    TARVO_DETAIL(table, first, second, u"本期应付", u"本期已付", u"期初应付款", u"isvendor")

// ---- summaries -------------------------------------------------------------

// The period as the print templates show it.
constexpr R::Text kDates[] = {{u"dt1", u"开始日期", periodStart}, {u"dt2", u"结束日期", periodEnd}};

// Field names match the quoted aliases TARVO_FIGURES gives the summary statement, and NAME matches
// its b.name.
constexpr Field kReceivableFields[] = {{u"NAME", u"客户名称"},
                                       {u"期初应收款", nullptr, Amount},
                                       {u"本期新增应收款", nullptr, Amount},
                                       {u"本期已收款", nullptr, Amount}};
constexpr Field kPayableFields[] = {{u"NAME", u"供应商名称"},
                                    {u"期初应付款", nullptr, Amount},
                                    {u"本期新增应付款", nullptr, Amount},
                                    {u"本期已付款", nullptr, Amount}};

// The closing balance, from the three quoted figures; with the example above it is 550 + 400 - 100
// = 850, shown as the fifth column C_F with a footer sum.
constexpr R::Calculated kReceivableClosing[] = {
    {u"C_F", u"\"期初应收款\"+\"本期新增应收款\"-\"本期已收款\"", u"期末结存应收款", Amount}};
constexpr R::Calculated kPayableClosing[] = {
    {u"C_F", u"\"期初应付款\"+\"本期新增应付款\"-\"本期已付款\"", u"期末结存应付款", Amount}};

// The four figures as money cells; the payable ones' database figures
// carry the amount decimals.
constexpr Column kReceivableColumns[] = {
    {u"NAME", FooterType::Count, u"记录数：0"},
    {.field = u"期初应收款", .footer = FooterType::Sum, .money = true},
    {.field = u"本期新增应收款", .footer = FooterType::Sum, .money = true},
    {.field = u"本期已收款", .footer = FooterType::Sum, .money = true},
    {.field = u"C_F", .footer = FooterType::Sum, .money = true}};
constexpr Column kPayableColumns[] = {
    {u"NAME", FooterType::Count, u"记录数：0"},
    {.field = u"期初应付款", .footer = FooterType::Sum, .money = true, .moneyDecimals = Amount},
    {.field = u"本期新增应付款", .footer = FooterType::Sum, .money = true, .moneyDecimals = Amount},
    {.field = u"本期已付款", .footer = FooterType::Sum, .money = true, .moneyDecimals = Amount},
    {.field = u"C_F", .footer = FooterType::Sum, .money = true}};

// Per-report inputs of a summary: payable selects every payable array in summary(), and head is
// the statement from TARVO_RECEIVABLE_SUMMARY or TARVO_PAYABLE_SUMMARY.
struct SummaryReport
{
    const char16_t *className;
    const char16_t *caption;
    const char16_t *reportId;
    bool payable;
    const char16_t *head;
};

// The row filter keeps a partner when any of its three figures is nonzero, so a partner with a
// zero opening and nothing in the period is left out. No base or transaction is set here, unlike
// detail(), and finds are not logged.
constexpr ReportDescriptor summary(const SummaryReport &s)
{
    return {.className = s.className,
            .caption = s.caption,
            .reportId = s.reportId,
            .conditions = s.payable ? std::span<const Condition>(kPayableSummary) : kReceivableSummary,
            .head = s.head,
            .tail = s.payable ? u" group by b.traderid, b.name" : u" group by b.traderid ,b.name",
            .fields = s.payable ? std::span<const Field>(kPayableFields) : kReceivableFields,
            .columns = s.payable ? std::span<const Column>(kPayableColumns) : kReceivableColumns,
            .calculated = s.payable ? std::span<const R::Calculated>(kPayableClosing) : kReceivableClosing,
            .rowFilter = s.payable ? u" 期初应付款<>0 or 本期新增应付款<>0 or 本期已付款<>0 "
                                   : u" 期初应收款<>0 or 本期新增应收款<>0 or 本期已收款<>0 ",
            .noFindLog = true,
            .texts = kDates};
}

// ---- details ---------------------------------------------------------------

// The group row: the partner's name and its opening balance.
QString partnerGroup(const R::RowContext &c, const char16_t *words, const char16_t *opening)
{
    // The opening balance is printed with the login's amount decimals, and an empty formatted
    // balance prints as 0. For example, a partner named " ABC " with a balance formatted as 550
    // gives ":ABC  期初应收款为:550".
    const QString balance = db::DisplayFormat::format(c.field(opening), DecimalFormat(LoginDecimals(Amount)));
    return u':' + c.field(u"NAME").toString().trimmed() + QString::fromUtf16(words)
           + (balance.isEmpty() ? QStringLiteral("0") : balance);
}
// The customer and supplier group texts differ only in wording and in which opening field they
// read.
QString customerGroup(const R::RowContext &c) { return partnerGroup(c, u"  期初应收款为:", u"期初应收款"); }
QString supplierGroup(const R::RowContext &c) { return partnerGroup(c, u"  期初应付款为:", u"期初应付款"); }

// The "customer" text backs the grouping key set in detail(), so each partner's rows sit under its
// name and opening balance; dt1 and dt2 give the templates the period.
constexpr R::Text kCustomerTexts[] = {
    {u"customer", u"客户", customerGroup}, {u"dt1", u"开始日期", periodStart}, {u"dt2", u"结束日期", periodEnd}};
constexpr R::Text kSupplierTexts[] = {
    {u"customer", u"供应商", supplierGroup}, {u"dt1", u"开始日期", periodStart}, {u"dt2", u"结束日期", periodEnd}};

#define TARVO_DETAIL_FIELDS(partner, amount, amountTitle, settled, settledTitle, opening)                             \
    {u"TYPEBILL", u"单据类型"}, {u"NAME", partner}, {u"单号"}, {u"单据日期"},                                          \
        {u"BILLID", nullptr, R::Number::None, false}, {u"TRADERID", nullptr, R::Number::None, false},                \
        {u"BILLKIND", nullptr, R::Number::None, false}, {amount, amountTitle, Amount},                               \
        {settled, settledTitle, Amount}, { opening, nullptr, Amount }

// Fields follow TARVO_DETAIL's select. BILLID, TRADERID and BILLKIND carry no title and false, and
// the payable fields give no title to the amount and settled fields.
constexpr Field kReceivableDetailFields[] = {
    TARVO_DETAIL_FIELDS(u"客户名称", u"销售金额", u"本期应收", u"已收金额", u"本期已收", u"期初应收款")};
constexpr Field kPayableDetailFields[] = {
    TARVO_DETAIL_FIELDS(u"厂商名称", u"本期应付", nullptr, u"本期已付", nullptr, u"期初应付款")};
#undef TARVO_DETAIL_FIELDS

// Outstanding per row. A return row has both operands negated, so a kind-2 bill of -120 with -20
// settled shows -100; kUnpaid does the same under 本期末付, titled 未付金额.
constexpr R::Calculated kUnreceived[] = {{u"未收金额", u"\"销售金额\"-\"已收金额\""}};
constexpr R::Calculated kUnpaid[] = {{u"本期末付", u"\"本期应付\"-\"本期已付\"", u"未付金额"}};

// The receivable detail shows the partner's name and counts bills under 单号; the payable detail
// shows neither and prefixes its sums with "合计：".
constexpr Column kReceivableDetailColumns[] = {{u"NAME"},
                                               {u"TYPEBILL"},
                                               {u"单号", FooterType::Count, u"共0条"},
                                               {u"单据日期"},
                                               {u"销售金额", FooterType::Sum, u"0.##"},
                                               {u"已收金额", FooterType::Sum, u"0.##"},
                                               {u"未收金额", FooterType::Sum, u"0.##"}};
// The count and the three sums repeat at each partner's group foot, so a sale of 500 and a return
// of -120 subtotal 380 under 销售金额.
constexpr Summary kReceivableDetailSummaries[] = {{Place::GroupFooter, u"单号", FooterType::Count, u"共0条"},
                                                  {Place::GroupFooter, u"销售金额", FooterType::Sum, u"0.##"},
                                                  {Place::GroupFooter, u"已收金额", FooterType::Sum, u"0.##"},
                                                  {Place::GroupFooter, u"未收金额", FooterType::Sum, u"0.##"}};
constexpr Column kPayableDetailColumns[] = {{u"TYPEBILL"},
                                            {u"单号"},
                                            {u"单据日期"},
                                            {u"本期应付", FooterType::Sum, u"合计：0.##"},
                                            {u"本期已付", FooterType::Sum, u"合计：0.##"},
                                            {u"本期末付", FooterType::Sum, u"合计：0.##"}};
// The payable group feet sum the three money columns under "小计：" and count nothing.
constexpr Summary kPayableDetailSummaries[] = {{Place::GroupFooter, u"本期应付", FooterType::Sum, u"小计：0.##"},
                                               {Place::GroupFooter, u"本期已付", FooterType::Sum, u"小计：0.##"},
                                               {Place::GroupFooter, u"本期末付", FooterType::Sum, u"小计：0.##"}};

// Per-report inputs of a detail; bills maps each billkind to the window that opens that bill.
struct DetailReport
{
    const char16_t *className;
    const char16_t *caption;
    const char16_t *reportId;
    bool payable;
    const char16_t *head;
    std::span<const R::BillByKey> bills; // by bill kind "1" and "2"
};

// The statement is ordered by its fourth then third column, bill date then bill number, and rows
// group on the "customer" text. The popup offers the partner and the bill, and the bill window is
// picked by looking up the row's billkind in bills. The row filter keeps a bill when its opening,
// amount or settled part is nonzero, so a zero bill of a partner with a nonzero opening still
// shows.
constexpr ReportDescriptor detail(const DetailReport &d)
{
    return {.className = d.className,
            .caption = d.caption,
            .reportId = d.reportId,
            .base = R::Base::Grouped,
            .transaction = R::Transaction::Write,
            .conditions = d.payable ? std::span<const Condition>(kPayableDetail) : kReceivableDetail,
            .note = d.payable ? u"操作提示：采购金额、已付金额、未付金额为负数表示采购退库，"
                                u"选中一条明细记录点右键可查看单据信息与厂商信息"
                              : u"操作提示：销售金额、已收金额、未收金额为负数表示销售退库，"
                                u"选中一条明细记录点右键可查看单据信息与客户信息",
            .head = d.head,
            .tail = u" order by 4,3",
            .fields = d.payable ? std::span<const Field>(kPayableDetailFields) : kReceivableDetailFields,
            .columns = d.payable ? std::span<const Column>(kPayableDetailColumns) : kReceivableDetailColumns,
            .grouping = {u"customer", d.payable ? u"供应商" : u"客户",
                         d.payable ? std::span<const Summary>(kPayableDetailSummaries) : kReceivableDetailSummaries},
            .bill = {.keyField = u"billkind", .byKey = d.bills},
            .popup = R::Popup::ViewTrader | R::Popup::ViewBill,
            .calculated = d.payable ? std::span<const R::Calculated>(kUnpaid) : kUnreceived,
            .rowFilter = d.payable ? u" 期初应付款<>0 or 本期应付<>0 or 本期已付<>0 "
                                   : u" 期初应收款<>0 or 销售金额<>0 or 已收金额<>0 ",
            .noFindLog = true,
            .texts = d.payable ? std::span<const R::Text>(kSupplierTexts) : kCustomerTexts};
}

// Keys "1" and "2" match the billkind values the detail statement selects and names in typebill.
constexpr R::BillByKey kSalesBills[] = {{u"1", u"Tfrm_SaleCH", u"销售出货"}, {u"2", u"Tfrm_SaleTH", u"销售退货"}};
constexpr R::BillByKey kProcessingBills[] = {{u"1", u"Tfrm_RecOut", u"来料加工出货"},
                                             {u"2", u"Tfrm_RecOutT", u"来料加工退货"}};
constexpr R::BillByKey kPurchaseBills[] = {{u"1", u"Tfrm_PurJH", u"采购收货"}, {u"2", u"Tfrm_PurTH", u"采购退货"}};
constexpr R::BillByKey kOutsourcingBills[] = {{u"1", u"Tfrm_SenIn", u"外发加工收货"},
                                              {u"2", u"Tfrm_SenInT", u"外发加工退货"}};

// ---- the collection reconciliation -------------------------------------------

constexpr Condition kBillRange[] = {{.label = u"起始单号：",
                                     .control = Control::Edit,
                                     .name = u"edBillcode1",
                                     .name2 = u"edBillcode2",
                                     .param = u"startbillcode",
                                     .param2 = u"endBillcode",
                                     .required = u"起始单号或者结束单号不能为空!"}};

// Names match the reconciliation statement's quoted aliases. It counts approved kind-1 sal_sell
// bills whose code lies between the two edits, inclusive, and 应收款 is sum(amount) minus
// sum(payamt). For example, bills of 300 and 200 with 250 paid in cash give 2, 500, 250, 250.
constexpr Field kReconciliationFields[] = {{u"单据数", nullptr, Quantity},
                                           {u"销售总客额", nullptr, Amount},
                                           {u"现金", nullptr, Amount},
                                           {u"应收款", nullptr, Amount}};

// Builds the range text from the two bill-number edits; start 0001 and end 0050 give "统计单号: 0001 至
// 0050".
QString billRange(const R::RowContext &c)
{
    return QStringLiteral("统计单号: ") + c.condition(u"edBillcode1") + QStringLiteral(" 至 ")
           + c.condition(u"edBillcode2");
}
// The range text goes to the templates only, with no title.
constexpr R::Text kReconciliationTexts[] = {{u"billrange", nullptr, billRange}};

// ---- the reports -----------------------------------------------------------

constexpr ReportDescriptor kReports[] = {
    summary({u"Tfrm_repPayInSum", u"应收款汇总表", u"7023", false, TARVO_RECEIVABLE_SUMMARY(u"sal_sell")}),
    summary({u"Tfrm_repPayRecSum", u"来料加工应收账款汇总表", u"7083", false, TARVO_RECEIVABLE_SUMMARY(u"rec_out")}),
    summary({u"Tfrm_repPayOutSum", u"应付账款汇总表", u"7024", true, TARVO_PAYABLE_SUMMARY(u"pur_buy")}),
    summary({u"Tfrm_repPaySenSum", u"外发加工应付账款汇总表", u"7085", true, TARVO_PAYABLE_SUMMARY(u"sen_in")}),
    detail({u"Tfrm_reppayInDetail", u"销售开单收款明细表", u"7025", false,
            TARVO_RECEIVABLE_DETAIL(u"sal_sell", u"销售出货", u"销售退货"), kSalesBills}),
    detail({u"Tfrm_reppayRecDetail", u"来料加工应收账款明细表", u"7084", false,
            TARVO_RECEIVABLE_DETAIL(u"rec_out", u"来料加工出货", u"来料加工退货"), kProcessingBills}),
    detail({u"Tfrm_reppayoutDetail", u"采购开单付款明细表", u"7026", true,
            TARVO_PAYABLE_DETAIL(u"pur_buy", u"采购进货", u"采购退货"), kPurchaseBills}),
    detail({u"Tfrm_reppaySenDetail", u"外发加工应付账款明细表", u"7086", true,
            TARVO_PAYABLE_DETAIL(u"sen_in", u"外发加工收货", u"外发加工退货"), kOutsourcingBills}),
    // The last range's end number is the next range's start, on every
    // operator's window of the machine.
    {.className = u"Tfrm_repDZ",
     .caption = u"收款对账",
     .reportId = u"7106",
     .conditions = kBillRange,
     .head = u"select count(billcode) as \"单据数\", sum(amount) as \"销售总客额\", sum(payamt) as \"现金\", "
             u"sum(amount)-sum(payamt) as \"应收款\" from sal_sell where billkind=1 and billstate=1 and "
             u"billcode>=:startbillcode and billcode<=:endBillcode",
     .fields = kReconciliationFields,
     .noFindLog = true,
     .texts = kReconciliationTexts,
     .remembered = {u"\\Software\\Microsoft\\Ridizov\\", u"billcode", u"edBillcode1", u"edBillcode2"}},
};

#undef TARVO_BEFORE
#undef TARVO_WITHIN
#undef TARVO_FIGURES
#undef TARVO_RECEIVABLE_SUMMARY
#undef TARVO_PAYABLE_SUMMARY
#undef TARVO_DETAIL
#undef TARVO_RECEIVABLE_DETAIL
#undef TARVO_PAYABLE_DETAIL

// Registers all nine reports during this file's static initialisation; the bool only makes the
// call run.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// Returns a view of the same static array, valid for the whole run.
std::span<const ReportDescriptor> receivablePayableReports() { return kReports; }
