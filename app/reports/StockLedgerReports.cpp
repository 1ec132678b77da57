/*
 * Describes two reports of one warehouse over a required period as constant data: a summary with
 * one row per goods and a detail with one row per ledger row of the period. Each record joins a
 * condition list, a statement head and tail, the fields, grid columns and print texts. The
 * statements are built at compile time from string-literal macros, which paste the goods alias and
 * the date bound into each subquery. Each condition clause begins with " and " so it can follow
 * the head's where clause. The array is registered with Tfrm_BaseQry during static initialisation,
 * and stockLedgerReports hands out the same array.
 */
#include "app/reports/StockLedgerReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/PeriodCondition.h"
#include "app/reports/ReportConditions.h"

// Both reports bind the period as dates (:startDate, :endDate) and the
// warehouse's key (:storeid). The balance at a point is the ledger's latest
// row up to it: the greatest BILLDATE, then the greatest ID, which the
// descending index on (GOODSID, STOREID, BILLDATE, ID) finds at once.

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

// ---- conditions ------------------------------------------------------------

constexpr Condition kPeriod = requiredPeriod(u"统计日期：", u"统计日期不能为空!");

// A keyed look-up over STOREID and NAME whose clause has no text: it adds no " and " of its own
// and only supplies the chosen key as :storeid, which every ledger subquery, join and where clause
// of both statements uses. The required message is what the user gets when nothing is chosen. The
// two reports pass different texts.
constexpr Condition warehouseOf(const char16_t *message)
{
    return {.label = u"仓库",
            .control = Control::Lookup,
            .name = u"dcbDepot",
            .clause = {.bind = Bind::Key},
            .listSql = u"select STOREID, NAME from BAS_DEPOT",
            .param = u"storeid",
            .required = message};
}

// The goods by code range, and by name, shelf and colour as beginnings; `g`
// is the goods table's alias in the statement.
#define TARVO_LEDGER_GOODS(g)                                                                                          \
    {.label = u"货物料号：",                                                                                          \
     .control = Control::Edit,                                                                                        \
     .name = u"edtGoods1",                                                                                            \
     .name2 = u"edtGoods2",                                                                                           \
     .clause = {u" and " g u".code>=? and " g u".code<=?", u" and " g u".code>=? ", u" and " g u".code<=? "}},        \
        {.label = u"货物：",                                                                                          \
         .control = Control::TextBox,                                                                                 \
         .name = u"cbWare",                                                                                           \
         .clause = {u" and " g u".name like ? escape '\\'", nullptr, nullptr, Bind::Begins}},                         \
        {.label = u"货架：",                                                                                          \
         .control = Control::Edit,                                                                                    \
         .name = u"cbspec",                                                                                           \
         .clause = {u" and " g u".BARCODE like ? escape '\\'", nullptr, nullptr, Bind::Begins}},                      \
    {                                                                                                                 \
        .label = u"颜色：", .control = Control::Edit, .name = u"cbColor",                                             \
        .clause = {u" and " g u".color like ? escape '\\'", nullptr, nullptr, Bind::Begins}                           \
    }

// A goods type takes in its subtypes: their path codes begin with its own.
constexpr Condition kGoodsType = byNameAndCode(
    {.label = u"货物类别：",
     .control = Control::Lookup,
     .name = u"DBLookupComboboxEh2",
     .clause = {u" and c.gdtypeid in (select gdtypeid from bas_waretype where lcode like ? escape '\\')", nullptr,
                nullptr, Bind::Begins},
     .listSql = u"select LCODE, NAME, CODE from BAS_WARETYPE order by CODE"},
    kGoodsTypeTitles);

// Seven conditions: the period, the warehouse, the four goods conditions on alias C, then the
// goods type. Unquoted SQL names ignore case, so C reaches the goods table joined as c. kGoodsType
// names c.gdtypeid, so it fits only this statement, where c is BAS_WAREINF.
constexpr Condition kSummaryConditions[] = {kPeriod, warehouseOf(u"统计仓库不能为空,请选择!"),
                                            TARVO_LEDGER_GOODS(u"C"), kGoodsType};
// Six conditions, with the goods conditions on alias d, because in the detail statement D is
// BAS_WAREINF and c is the unit table. There is no goods type condition, since nothing here is
// joined as c with a gdtypeid.
constexpr Condition kDetailConditions[] = {kPeriod, warehouseOf(u"统计仓库不能不空,请选择!"),
                                           TARVO_LEDGER_GOODS(u"d")};
#undef TARVO_LEDGER_GOODS

// ---- statements ------------------------------------------------------------

// The latest row of goods `g` in the warehouse dated before the period
// ("<:startDate") or up to its end ("<=:endDate").
#define TARVO_LATEST(what, g, until)                                                                                   \
    u"coalesce((select first 1 coalesce(" what u",0) from bas_fullbill b where b.billdate" until u" and goodsid=" g    \
    u".goodsid and storeid=:storeid order by billDate desc, id desc),0)"

// Three correlated subqueries that take the latest ledger row of goods g in the warehouse dated
// before :startDate, giving its quantity, its price and their product as the amount. The outer
// coalesce makes a goods with no earlier row open at 0. For example, goods first received inside
// the period shows 0, 0, 0. Both heads use it, with alias c in the summary and d in the detail.
#define TARVO_OPENING(g)                                                                                               \
    TARVO_LATEST(u"b.eqty", g, u"<:startDate") u" as \"期初数量\", " TARVO_LATEST(u"b.eprice", g, u"<:startDate")     \
        u" as \"期初单价\", " TARVO_LATEST(u"b.eprice*b.eqty", g, u"<:startDate") u" as \"期初金额\""

// The stocktake gain is valued at the closing cost, like the closing figures.
constexpr const char16_t *kSummaryHead =
    u"select c.goodsid, Max(c.code) as \"料号\",Max(c.name) as \"品名\",Max(c.specs) as \"规格\","
    u"Max(c.color) as \"颜色\",Max(d.name) as \"单位\", " TARVO_OPENING(u"c") u","
    u"sum(case when ioflag=1 and billtype<>30 then coalesce(a.quantity,0) else 0 end) as \"进货数量\","
    u"sum(case when (ioflag=1 or ioflag=0) and billtype<>30 then coalesce(a.quantity*a.price,0) else 0 end) as "
    u"\"进货金额\","
    u"sum(case when ioflag=1 and billtype=30 then coalesce(a.quantity,0) else 0 end) as \"盈亏数量\", "
    u"sum(case when ioflag=1 and billtype=30 then coalesce(a.quantity,0) else 0 end)*" TARVO_LATEST(
        u"b.eprice", u"c", u"<=:endDate") u" as \"盈亏单价\", "
    u"sum(case when ioflag=-1 then coalesce(a.quantity,0) else 0 end) as \"出货数量\", "
    u"sum(case when ioflag=-1 then coalesce(a.quantity*a.eprice,0) else 0 end) as \"出货金额\", " TARVO_LATEST(
        u"b.eqty", u"c", u"<=:endDate") u" as \"期末数量\", " TARVO_LATEST(u"b.eprice", u"c", u"<=:endDate")
        u" as \"期末单价\", " TARVO_LATEST(u"b.eamount", u"c", u"<=:endDate")
            u" as \"期末金额\" from bas_ondepot e join bas_wareinf c on e.goodsid=c.goodsid left join bas_fullbill a "
            u"on c.goodsid=a.goodsid and a.billdate>=:startDate and a.billdate<=:endDate and a.storeid=:storeid "
            u"left join bas_unit D on c.unitid=d.unitid where e.storeid=:storeid ";

// One row per ledger row of the period; an opening row (bill type 0 or
// below) reads "初始入库" as number and type.
constexpr const char16_t *kDetailHead =
    u" select a.billid ,a.goodsid ,d.code ,d.name ,d.color ,d.specs ,c.name as name1, "
    u"case when billtype>0 then a.billcode else '初始入库' end as \"单号\", a.billdate \"发生日期\", "
    u"case when billtype>0 then b.name else '初始入库' end as \"单据类型\", "
    u"case when ioflag=1 then a.quantity else null end as \"入库数量\", "
    u"case when ioflag=1 then a.price*a.quantity else null end \"入库金额\", "
    u"case when ioflag=1 then a.price else null end \"入库单价\", "
    u"case when ioflag=-1 then a.eprice else null end \"出库单价\", "
    u"case when ioflag=-1 then a.quantity else null end as \"出库数量\", "
    u"case when ioflag=-1 then a.eprice*a.quantity else null end as \"出库金额\", "
    u"a.eqty as \"结存数量\", a.eprice as \"结存单价\", a.eamount as \"结存金额\", " TARVO_OPENING(u"d")
        u" from bas_wareinf D left join bas_fullbill a on d.goodsid=a.goodsid left join bas_billtype b on "
        u"a.billtype=b.id left join bas_unit c on d.unitid=c.unitid "
        u"where a.billDate>=:startDate and a.billDate<=:endDate and a.Storeid=:storeid ";

#undef TARVO_OPENING
#undef TARVO_LATEST

// ---- fields and columns ----------------------------------------------------

// The period and the warehouse as the print templates show them.
QString warehouseName(const R::RowContext &c) { return c.condition(u"dcbDepot"); }

// Print template variables: a name, its title and the function that gives its value. The dates
// come from the period condition and the warehouse from the text of the dcbDepot look-up. Only the
// titles differ from kDetailTexts.
constexpr R::Text kSummaryTexts[] = {
    {u"dt1", u"开始时间", periodStart}, {u"dt2", u"结束时间", periodEnd}, {u"depot", u"统计仓库", warehouseName}};
constexpr R::Text kDetailTexts[] = {
    {u"dt1", u"开始日期", periodStart}, {u"dt2", u"结束日期", periodEnd}, {u"depot", u"统计仓库", warehouseName}};

// One field per column of kSummaryHead's select list, in order, and GOODSID is hidden. 盈亏单价 is
// shown titled 盈亏金额 because the statement multiplies the gain quantity by the closing price. For
// example, a gain of 3 at a closing price of 2.5 reads 7.5, so it is formatted as an amount. The
// gain quantity has its own format instead of a number kind.
constexpr Field kSummaryFields[] = {
    {u"GOODSID", nullptr, R::Number::None, false},
    {u"料号"},
    {u"品名"},
    {u"规格"},
    {u"颜色"},
    {u"单位"},
    {u"期初数量", nullptr, Quantity},
    {u"期初单价", nullptr, Price},
    {u"期初金额", nullptr, Amount},
    {u"进货数量", nullptr, Quantity},
    {u"进货金额", nullptr, Amount},
    {u"出货数量", nullptr, Quantity},
    {u"出货金额", nullptr, Amount},
    {u"盈亏数量", nullptr, R::Number::None, true, u"0.####"},
    {u"盈亏单价", u"盈亏金额", Amount},
    {u"期末数量", nullptr, Quantity},
    {u"期末单价", nullptr, Price},
    {u"期末金额", nullptr, Amount},
};

// Grid order without GOODSID. The 料号 footer counts the rows under "共0条", and quantities and
// amounts are summed. Opening and closing prices are not summed, but 盈亏单价 is, since it holds an
// amount.
constexpr Column kSummaryColumns[] = {
    {u"料号", FooterType::Count, u"共0条"},
    {u"品名"},
    {u"规格"},
    {u"颜色"},
    {u"单位"},
    {u"期初数量", FooterType::Sum, u"0.0"},
    {u"期初单价"},
    {u"期初金额", FooterType::Sum, u"0.0"},
    {u"进货数量", FooterType::Sum, u"0.0"},
    {u"进货金额", FooterType::Sum, u"0.0"},
    {u"出货数量", FooterType::Sum, u"0.0"},
    {u"出货金额", FooterType::Sum, u"0.0"},
    {u"盈亏数量", FooterType::Sum, u"0.0"},
    {u"盈亏单价", FooterType::Sum, u"0.0"},
    {u"期末数量", FooterType::Sum, u"0.0"},
    {u"期末单价"},
    {u"期末金额", FooterType::Sum, u"0.0"},
};

// The select list names the goods and unit columns unquoted (code, name, color, specs, name1), so
// those fields carry titles here. The quoted aliases are already titles. BILLID and GOODSID are
// hidden, and the receipt price has its own six-decimal format.
constexpr Field kDetailFields[] = {
    {u"BILLID", nullptr, R::Number::None, false},
    {u"GOODSID", nullptr, R::Number::None, false},
    {u"CODE", u"料号"},
    {u"NAME", u"品名"},
    {u"COLOR", u"颜色"},
    {u"SPECS", u"规格"},
    {u"NAME1", u"单位"},
    {u"单号"},
    {u"发生日期", nullptr, R::Number::None, true, u"yyyy-mm-dd"},
    {u"单据类型"},
    {u"入库数量", nullptr, Quantity},
    {u"入库金额", nullptr, Amount},
    {u"入库单价", nullptr, R::Number::None, true, u"#,##0.000000"},
    {u"出库单价", nullptr, Price},
    {u"出库数量", nullptr, Quantity},
    {u"出库金额", nullptr, Amount},
    {u"结存数量", nullptr, Quantity},
    {u"结存单价", nullptr, Price},
    {u"结存金额", nullptr, Amount},
    {u"期初数量", nullptr, Quantity},
    {u"期初单价", nullptr, Price},
    {u"期初金额", nullptr, Amount},
};

// The goods and its opening figures stand once beside all its rows.
constexpr Column kDetailColumns[] = {
    {.field = u"NAME", .merge = true},
    {.field = u"COLOR", .merge = true},
    {.field = u"SPECS", .merge = true},
    {.field = u"NAME1", .merge = true},
    {.field = u"期初数量", .merge = true},
    {.field = u"期初单价", .merge = true},
    {.field = u"期初金额", .merge = true},
    {.field = u"发生日期"},
    {.field = u"单据类型", .footer = FooterType::Count, .footerText = u"合计:", .merge = true},
    {u"入库数量", FooterType::Sum, u"0.##"},
    {u"入库单价"},
    {u"入库金额", FooterType::Sum, u"0.##"},
    {u"出库数量", FooterType::Sum, u"0.##"},
    {u"出库单价"},
    {u"出库金额", FooterType::Sum, u"0.##"},
    {u"结存数量"},
    {u"结存单价"},
    {u"结存金额"},
};

// Footers for each group of rows sharing a goods code: the row count under 单据类型, and the sums of
// received and issued quantities and amounts. The balance columns are left out because each row
// already holds the running figure after it.
constexpr Summary kDetailSummaries[] = {
    {Place::GroupFooter, u"单据类型", FooterType::Count, u"合计:"},
    {Place::GroupFooter, u"入库数量", FooterType::Sum, u"0.##"},
    {Place::GroupFooter, u"入库金额", FooterType::Sum, u"0.##"},
    {Place::GroupFooter, u"出库数量", FooterType::Sum, u"0.##"},
    {Place::GroupFooter, u"出库金额", FooterType::Sum, u"0.##"},
};

// ---- the reports -----------------------------------------------------------

// Both keep "上一条" still, as the grouped base without grid steps does, and
// offer only "查看料号信息"; neither logs its finds.
constexpr ReportDescriptor kReports[] = {
    {.className = u"Tfrm_repDepotSum",
     .caption = u"仓库进出存汇总表",
     .reportId = u"7019",
     .base = R::Base::Grouped,
     .conditions = kSummaryConditions,
     .head = kSummaryHead,
     .tail = u" group by c.goodsid ",
     .fields = kSummaryFields,
     .columns = kSummaryColumns,
     .popup = R::Popup::ViewGoods,
     .navigation = R::Navigation::Result,
     .designWidths = true,
     .noFindLog = true,
     .texts = kSummaryTexts},
    // The rows of a goods in the ledger's order: by date, then id, so the
    // balance after each reads in sequence even after a back-dated bill.
    {.className = u"Tfrm_repDepotDetail",
     .caption = u"仓库进出存明细表",
     .reportId = u"7020",
     .base = R::Base::Grouped,
     .conditions = kDetailConditions,
     .head = kDetailHead,
     .tail = u" order by d.goodsid, a.billdate, a.id",
     .fields = kDetailFields,
     .columns = kDetailColumns,
     .grouping = {u"CODE", u"料号", kDetailSummaries},
     .popup = R::Popup::ViewGoods,
     .navigation = R::Navigation::Result,
     .designWidths = true,
     .noFindLog = true,
     .texts = kDetailTexts},
};

// Calling registerReports here runs it while this file's statics are initialised. The bool exists
// only to hold that call and nothing reads it.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// The same two records that were registered, in the same order.
std::span<const ReportDescriptor> stockLedgerReports() { return kReports; }
