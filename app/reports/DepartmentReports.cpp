/*
 * Describes three report windows over the view departinoutsum and registers them with Tfrm_BaseQry
 * when the program starts: a sum by department and warehouse, a sum by goods, and a line-by-line
 * detail grouped by department. Each descriptor has a statement head that ends open on "where 1=1
 * " and a tail, and every condition clause here starts with " and", so the chosen clauses can be
 * appended in any combination between the two. For that to work, each tail must begin by closing
 * what its head opened (a group by, or a ")"). The two sums share one condition array and the
 * detail uses the same six records in another order. departmentReports and departmentBillTypes
 * return views of the static arrays.
 */
#include "app/reports/DepartmentReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/PeriodCondition.h"
#include "app/reports/ReportConditions.h"

// The three reports read the view departinoutsum (one row per line of an
// approved bill between a warehouse and a department, IOFLAG 1 received
// into stock, -1 drawn from it) inside, with the conditions' clauses on the
// view's own columns, and name the department, warehouse and goods of each
// result row outside, from their keys.

namespace {

using namespace report_conditions;
using R = ReportDescriptor;
using Field = R::Field;
using Column = R::Column;
using Summary = R::Summary;
using Calculated = R::Calculated;
using grid::FooterType;
using Place = R::Place;

// In the order of the list "单据类型：", as the view names them.
constexpr const char16_t *kBillTypes[] = {u"其他入库单", u"其他出库单", u"生产入仓单", u"生产出仓单", u"生产领料单",
                                          u"生产退料单", u"成品入库单", u"成品出库单", u"模具进货单", u"模具退货单"};

// Entry i here must stay the clause for kBillTypes[i], because the list shows one array and
// selects from the other by the same position. Adding or reordering a type means editing both
// arrays together. For example, the third item, 生产入仓单, appends " and BILLTYPE='生产入仓单'".
constexpr const char16_t *kBillTypeClauses[] = {
    u" and BILLTYPE='其他入库单'", u" and BILLTYPE='其他出库单'", u" and BILLTYPE='生产入仓单'",
    u" and BILLTYPE='生产出仓单'", u" and BILLTYPE='生产领料单'", u" and BILLTYPE='生产退料单'",
    u" and BILLTYPE='成品入库单'", u" and BILLTYPE='成品出库单'", u" and BILLTYPE='模具进货单'",
    u" and BILLTYPE='模具退货单'"};

// ---- conditions ------------------------------------------------------------

constexpr Condition kDepot{.label = u"仓库：",
                           .control = Control::Lookup,
                           .name = u"dlDepot",
                           .clause = {u" and storeid=?", nullptr, nullptr, Bind::Key},
                           .listSql = u"select STOREID, NAME||' '||coalesce(CODE,'') from BAS_DEPOT order by CODE"};
// Binds the chosen department's key into the view's departmentid column. The lookup lists
// DEPARTMENTID with NAME, sorted by the department code rather than by name.
constexpr Condition kDepartment{.label = u"部门：",
                                .control = Control::Lookup,
                                .name = u"dlDepet",
                                .clause = {u" and departmentid=?", nullptr, nullptr, Bind::Key},
                                .listSql = u"select DEPARTMENTID, NAME from BAS_DEPT order by CODE"};
// coalesce turns each missing part into an empty piece, because in SQL || with a null makes the
// whole text null. Without it, goods with no colour would show a blank entry instead of "code name
// specs".
constexpr Condition kGoodsItem{
    .label = u"货物料号：",
    .control = Control::Lookup,
    .name = u"dlWareinfo",
    .clause = {u" and goodsid=?", nullptr, nullptr, Bind::Key},
    .listSql = u"select GOODSID, coalesce(CODE,'')||' '||coalesce(NAME,'')||' '||coalesce(COLOR,'')||' '||coalesce(SPECS,'') "
               u"from BAS_WAREINF order by CODE"};
// A List control takes no SQL and no bound value: its items and its clause strings both come from
// the two arrays above.
constexpr Condition kBillType{.label = u"单据类型：",
                              .control = Control::List,
                              .name = u"ComboBox1",
                              .items = kBillTypes,
                              .choices = kBillTypeClauses};
// A goods type takes its subtypes along: their path codes begin with its.
constexpr Condition kGoodsType = byNameAndCode(
    {.label = u"货物类别：",
     .control = Control::Lookup,
     .name = u"DBLookupComboboxEh2",
     .clause = {u"  and goodsid in (select goodsid from bas_wareinf where gdtypeid in "
                u"(select gdtypeid  from bas_waretype where lcode like ? escape '\\'))",
                nullptr, nullptr, Bind::Begins},
     .listSql = u"select LCODE, NAME, CODE from BAS_WARETYPE where LCODE is not null order by LCODE"},
    kGoodsTypeTitles);
// There are three forms: both ends of the range, the start only, or the end only, so a range open
// on one side still filters on the other. Both bounds are inclusive, so a range from the 1st to
// the 31st takes bills dated on either of those days.
constexpr Condition kDates{
    .label = u"统计日期：",
    .control = Control::Date,
    .name = u"dtBill1",
    .name2 = u"dtBill2",
    .clause = {u" and BILLDATE >=? and BILLDATE<=?", u" and BILLDATE >=?", u" and BILLDATE<=?", Bind::Date}};

// The two sums and the detail use the same six records. The only difference is that the detail
// puts the dates before the bill type.
constexpr Condition kSumConditions[] = {kDepot, kDepartment, kGoodsItem, kBillType, kGoodsType, kDates};
constexpr Condition kDetailConditions[] = {kDepot, kDepartment, kGoodsItem, kDates, kBillType, kGoodsType};

// ---- statements ------------------------------------------------------------

#define TARVO_INOUT_SUMS                                                                                              \
    u"sum(case ioflag when 1 then quantity else 0 end ) as \"入库数量\",sum(case ioflag when 1 then amount else 0 "  \
    u"end ) as \"入库金额\",sum(case ioflag when -1 then quantity else 0 end ) as  \"领用数量\",  sum(case ioflag "    \
    u"when -1 then amount else 0 end ) as  \"领用金额\""

// The inner select splits by IOFLAG. A line with IOFLAG 1 adds its quantity and amount to the
// received pair and 0 to the drawn pair, and -1 does the reverse. For example, lines of +5 and -2
// for one department and warehouse give 入库数量 5 and 领用数量 2, not a net 3. Max(goodsid) keeps one
// goods key per group so the hidden GOODSID field has a value. The outer left joins keep a group
// even when its department or warehouse key has no master row.
constexpr const char16_t *kByDepartmentHead =
    u"select dp.name as f_depet, w.name as F_depoet, s.* from (select departmentid,storeid," TARVO_INOUT_SUMS
    u",  Max(goodsid) as goodsid from departinoutsum  where 1=1 ";
// This starts with "group by", so it must come straight after the last appended clause. It has no
// order by, so the database chooses the row order.
constexpr const char16_t *kByDepartmentTail =
    u" group by departmentid,storeid) s left join bas_dept dp on dp.departmentid=s.departmentid left join "
    u"bas_depot w on w.storeid=s.storeid";

// Sums each goods over every department and warehouse that the conditions leave in. The outer
// select then adds the goods' code, name, specs and colour from BAS_WAREINF.
constexpr const char16_t *kByGoodsHead =
    u"select g.code as f_warecode, g.name as f_warename, g.specs as f_warespec, g.color as f_warecolor, s.* from "
    u"(select " TARVO_INOUT_SUMS u",  goodsid from departinoutsum  where 1=1 ";
// The group key is goodsid itself, so GOODSID here needs no aggregate. The rows are ordered by the
// goods code from the outer join.
constexpr const char16_t *kByGoodsTail =
    u" group by goodsid) s left join bas_wareinf g on g.goodsid=s.goodsid order by g.code";

// Nothing is grouped here: there is one row per view line. The IOFLAG split fills either the
// received quantity and price or the drawn pair, and leaves the other pair at 0. Prices are
// selected instead of amounts, and the amounts are rebuilt by kDetailCalculated.
constexpr const char16_t *kDetailHead =
    u"select s.*, dp.name as f_depet, w.name as f_depot, g.code as f_warecode, g.name as f_wareName, g.specs as "
    u"f_spec, g.color as f_color from (select billdate,billcode,billtype,storeid,departmentid, billid,goodsid ,case "
    u"ioflag when 1 then quantity else 0 end as \"入库数量\",case ioflag when 1 then price else 0 end as "
    u"\"入库单价\", case ioflag when -1 then quantity else 0 end as \"领用数量\" , case ioflag when -1 then price "
    u"else 0 end as \"领用单价\" from departinoutsum where 1=1 ";
// The leading ")" closes the inner select opened in the head. This places the appended clauses
// inside it, so they filter the view's own columns before the name joins.
constexpr const char16_t *kDetailTail =
    u") s left join bas_dept dp on dp.departmentid=s.departmentid left join bas_depot w on w.storeid=s.storeid left "
    u"join bas_wareinf g on g.goodsid=s.goodsid";

#undef TARVO_INOUT_SUMS

// ---- fields ----------------------------------------------------------------

constexpr const char16_t *kSums = u"#,##0.00";

// The field names are the column aliases the sum statements produce, so they must match those
// aliases character for character. The "#,##0.00" format shows 12345.6 as 12,345.60.
#define TARVO_SUM_FIELDS                                                                                              \
    {u"入库数量", nullptr, R::Number::None, true, kSums}, {u"入库金额", nullptr, R::Number::None, true, kSums},       \
        {u"领用数量", nullptr, R::Number::None, true, kSums}, {                                                     \
        u"领用金额", nullptr, R::Number::None, true, kSums                                                          \
    }
// A Sum footer on each of the four figures totals them over all rows in the grid.
#define TARVO_SUM_COLUMNS                                                                                             \
    {u"入库数量", FooterType::Sum}, {u"入库金额", FooterType::Sum}, {u"领用数量", FooterType::Sum}, {                 \
        u"领用金额", FooterType::Sum                                                                                   \
    }

// Like the other key fields in this file, these take false in their fourth member and get no
// column below. F_depoet keeps the exact alias spelling from kByDepartmentHead and has to change
// along with it.
constexpr Field kByDepartmentFields[] = {{u"f_depet", u"部门"},
                                         {u"F_depoet", u"仓库"},
                                         {u"DEPARTMENTID", nullptr, R::Number::None, false},
                                         {u"STOREID", nullptr, R::Number::None, false},
                                         TARVO_SUM_FIELDS,
                                         {u"GOODSID", nullptr, R::Number::None, false}};
constexpr Column kByDepartmentColumns[] = {{u"f_depet"}, {u"F_depoet"}, TARVO_SUM_COLUMNS};

// The goods key sits last, after the four sums, as in the department sum.
constexpr Field kByGoodsFields[] = {{u"f_warecode", u"料号"},
                                    {u"f_warename", u"品名"},
                                    {u"f_warespec", u"规格"},
                                    {u"f_warecolor", u"颜色"},
                                    TARVO_SUM_FIELDS,
                                    {u"GOODSID", nullptr, R::Number::None, false}};
constexpr Column kByGoodsColumns[] = {{u"f_warecode"}, {u"f_warename"}, {u"f_warespec"}, {u"f_warecolor"},
                                      TARVO_SUM_COLUMNS};

#undef TARVO_SUM_FIELDS
#undef TARVO_SUM_COLUMNS

// "0.##" shows quantities with at most two decimals, for example 3 as 3 and 2.5 as 2.5, and
// "0.###" shows prices with up to three. C_inAmount and c_outAmount do not come from the
// statement; kDetailCalculated fills them.
constexpr Field kDetailFields[] = {{u"BILLDATE", u"日期", R::Number::None, true, u"yyyy-mm-dd"},
                                   {u"BILLCODE", u"单号"},
                                   {u"BILLTYPE", u"单据类型"},
                                   {u"STOREID", nullptr, R::Number::None, false},
                                   {u"DEPARTMENTID", nullptr, R::Number::None, false},
                                   {u"BILLID", nullptr, R::Number::None, false},
                                   {u"GOODSID", nullptr, R::Number::None, false},
                                   {u"入库数量", nullptr, R::Number::None, true, u"0.##"},
                                   {u"入库单价", nullptr, R::Number::None, true, u"0.###"},
                                   {u"领用数量", nullptr, R::Number::None, true, u"0.##"},
                                   {u"领用单价", nullptr, R::Number::None, true, u"0.###"},
                                   {u"f_depet", u"部门"},
                                   {u"f_depot", u"仓库"},
                                   {u"f_warecode", u"料号"},
                                   {u"f_wareName", u"品名"},
                                   {u"f_spec", u"规格"},
                                   {u"f_color", u"颜色"},
                                   {u"C_inAmount", u"入库金额", R::Number::None, true, u"0.##"},
                                   {u"c_outAmount", u"领用金额", R::Number::None, true, u"0.##"}};

// Each amount is that side's quantity times that side's price. A drawn line therefore gets 入库金额 0
// * 0 = 0, while 领用数量 4 at 领用单价 2.5 gives 领用金额 10.
constexpr Calculated kDetailCalculated[] = {{u"C_inAmount", u"\"入库数量\" * \"入库单价\"", u"入库金额"},
                                            {u"c_outAmount", u"\"领用数量\" * \"领用单价\"", u"领用金额"}};

// The period as the print templates show it.
constexpr R::Text kDetailTexts[] = {{u"dt1", u"开始日期", periodStart}, {u"dt2", u"结束日期", periodEnd}};

// The footers sum the quantities and amounts but not the prices, since adding unit prices across
// lines gives no meaningful figure. The hidden keys have no column.
constexpr Column kDetailColumns[] = {{u"BILLCODE"},
                                     {u"BILLTYPE"},
                                     {u"BILLDATE"},
                                     {u"f_warecode"},
                                     {u"f_wareName"},
                                     {u"f_spec"},
                                     {u"f_color"},
                                     {u"f_depot"},
                                     {u"入库数量", FooterType::Sum, u"0.##"},
                                     {u"入库单价"},
                                     {u"C_inAmount", FooterType::Sum, u"0.##"},
                                     {u"领用数量", FooterType::Sum, u"0.##"},
                                     {u"领用单价"},
                                     {u"c_outAmount", FooterType::Sum, u"0"}};

// These totals repeat the grid footer's four figures for each department, which is the group field
// f_depet in the detail descriptor.
constexpr Summary kDetailSummaries[] = {{Place::GroupFooter, u"入库数量", FooterType::Sum, u"0.##"},
                                        {Place::GroupFooter, u"领用数量", FooterType::Sum, u"0.##"},
                                        {Place::GroupFooter, u"C_inAmount", FooterType::Sum, u"0.##"},
                                        {Place::GroupFooter, u"c_outAmount", FooterType::Sum, u"0"}};

// "查看单据信息": the bill window by the name of the row's bill type, under
// that name, so that a window of that caption already open is the one shown.
constexpr R::BillByKey kBillWindows[] = {
    {u"产品接外加工收货单", u"Tfrm_RecIn", u"产品接外加工收货单"},
    {u"其他入库单", u"Tfrm_DepotOtherIn", u"其他入库单"},
    {u"其他出库单", u"Tfrm_DepotOtherOut", u"其他出库单"},
    {u"生产入仓单", u"Tfrm_DepotProduceINOUT", u"生产入仓单"},
    {u"生产出仓单", u"Tfrm_DepotProduceINOUTT", u"生产出仓单"},
    {u"生产领料单", u"Tfrm_DepotWareINOUT", u"生产领料单"},
    {u"生产退料单", u"Tfrm_DepotWareINOUTT", u"生产退料单"},
    {u"成品入库单", u"Tfrm_DepotProductINOUT", u"成品入库单"},
    {u"成品出库单", u"Tfrm_DepotProductINOUTT", u"成品出库单"},
    {u"产品接外加工送货单", u"Tfrm_RecOut", u"产品接外加工送货单"},
    {u"产品接外加工退货单", u"Tfrm_RecOutT", u"产品接外加工退货单"},
    {u"外发出货单", u"Tfrm_SenOut", u"外发出货单"},
    {u"外发收货单", u"Tfrm_SenIn", u"外发收货单"},
    {u"外发退货单", u"Tfrm_SenInT", u"外发退货单"},
    {u"模具进货单", u"Tfrm_MODIN", u"模具进货单"},
    {u"模具退货单", u"Tfrm_MODINT", u"模具退货单"}};

// Only the detail is Grouped, runs in a Write transaction, opens bills and goods from its popup,
// and adds calculated fields and period texts. The two sums leave those members at their defaults.
// The detail's bill lookup matches the row's billtype against the first name of each kBillWindows
// entry.
constexpr ReportDescriptor kReports[] = {
    {.className = u"Tfrm_repDepetInOutSum",
     .caption = u"部门进出汇总统计",
     .reportId = u"7081",
     .conditions = kSumConditions,
     .head = kByDepartmentHead,
     .tail = kByDepartmentTail,
     .fields = kByDepartmentFields,
     .columns = kByDepartmentColumns},
    {.className = u"Tfrm_repDepetInoutDetail",
     .caption = u"部门进出明细统计表",
     .reportId = u"7082",
     .base = R::Base::Grouped,
     .transaction = R::Transaction::Write,
     .conditions = kDetailConditions,
     .head = kDetailHead,
     .tail = kDetailTail,
     .fields = kDetailFields,
     .columns = kDetailColumns,
     .grouping = {u"f_depet", u"部门", kDetailSummaries},
     .bill = {.keyField = u"billtype", .byKey = kBillWindows},
     .popup = R::Popup::ViewBill | R::Popup::ViewGoods,
     .calculated = kDetailCalculated,
     .texts = kDetailTexts},
    {.className = u"Tfrm_repMaterInOutSum",
     .caption = u"料号进出汇总统计",
     .reportId = u"7110",
     .conditions = kSumConditions,
     .head = kByGoodsHead,
     .tail = kByGoodsTail,
     .fields = kByGoodsFields,
     .columns = kByGoodsColumns},
};

// This runs while the file's statics are initialised, so the three reports are registered before
// any window asks for them. The bool only gives the call somewhere to run.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// Returns a view of the static array, which stays valid for the whole run.
std::span<const ReportDescriptor> departmentReports() { return kReports; }

// These are the same strings the bill-type list shows and its clauses compare, so callers get the
// names exactly as the view spells them.
std::span<const char16_t *const> departmentBillTypes() { return kBillTypes; }
