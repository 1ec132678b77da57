/*
 * Defines five report windows over the order bills. Two list sales order lines, one grouped by
 * customer and one by goods, and one lists purchase plan lines flat; all three go through
 * lineReport and add the completed quantity as an extra column. The sales order heads inner-join
 * their lines, so an order without lines gives no row, while the plan head keeps such a bill as
 * one row with empty line columns. The two warnings are plain descriptors listing sales or
 * purchase order lines that are due by today, not closed and not fully executed, oldest due date
 * first, with a popup that opens the order.
 */
#include "app/reports/OrderReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/LineReports.h"

namespace {

using namespace report_conditions;
using namespace line_reports;
using R = ReportDescriptor;
using Field = R::Field;
using Column = R::Column;
using R::Number::Quantity;

// ---- the order lines -------------------------------------------------------

// Finished lines are closed; open ones are not, and a line never completed
// holds no flag at all.
constexpr const char16_t *kFinishItems[] = {u"", u"已完成", u"未完成"};
// The items and the clauses are matched by position: the empty first item has a null clause, so
// the finish state is not filtered, and a line whose closed flag is null counts as not finished.
constexpr const char16_t *kFinishClauses[] = {nullptr, u" and b.closed=1 ", u" and (b.closed=0 or b.closed is null)"};

// Builds the finish filter as a list box named cbFinish; only the label differs between reports,
// which is why the sales orders by goods show a shorter one.
constexpr Condition finish(const char16_t *label)
{
    return {.label = label,
            .control = Control::List,
            .name = u"cbFinish",
            .items = kFinishItems,
            .choices = kFinishClauses};
}

// Sales orders carry no warehouse, so their reports have no warehouse box.
// By customer the size is not asked.
constexpr Condition kSalesOrdersByCustomer[] = {partner(u"客户:", kCustomers),
                                                billDates(u"销售日期:"),
                                                goodsName(kDetailGoods, Match::Contains),
                                                goodsColor(kDetailGoods, Match::Contains),
                                                goodsCodes(kDetailGoods),
                                                billCodes(),
                                                billState(),
                                                finish(u"完成与否：")};
// TARVO_LINE_GOODS expands to four goods conditions, name, size, colour and code range, each text
// matched anywhere, with no list offered for the name box; the finish filter comes last.
constexpr Condition kSalesOrdersByGoods[] = {partner(u"客户:", kCustomers), billDates(u"销售日期:"),
                                             TARVO_LINE_GOODS(nullptr),       billCodes(),
                                             billState(),                     finish(u"完成否：")};
// The purchase plans: the supplier typed, not listed.
constexpr Condition kPurchasePlans[] = {partner(u"厂商:", nullptr), billDates(u"单据日期:"), TARVO_LINE_GOODS(nullptr),
                                        billState(), finish(u"完成与否：")};

// What the line has completed: delivered against a sales order line,
// received against a plan line. Both show unformatted, in their shortest
// form.
constexpr Field kSalesOrderFields[] = {TARVO_LINE_FIELDS, {u"完成数量"}};
// The plan head selects b.referqty without an alias, so the unquoted name comes back upper-cased
// as REFERQTY and needs its own caption; the sales orders' alias 完成数量 already serves as the
// caption.
constexpr Field kPlanFields[] = {TARVO_LINE_FIELDS, {u"REFERQTY", u"进货数量"}};

// TARVO_LINE_SUMS_WITH places its extra columns right before the price, so the argument carries
// its own trailing comma. The completed quantity gets no footer; only the quantity and the amount
// are summed, and the unit column counts the lines.
constexpr Column kSalesOrderByCustomerColumns[] = {TARVO_BY_PARTNER_COLUMNS, TARVO_LINE_SUMS_WITH(u"0", {u"完成数量"}, )};
// Same footer as by customer, after the by-goods columns, which show the partner in place of the
// goods.
constexpr Column kSalesOrderByGoodsColumns[] = {TARVO_BY_GOODS_COLUMNS, TARVO_LINE_SUMS_WITH(u"0", {u"完成数量"}, )};
// The plans are a flat list, so the goods show in their own columns.
constexpr Column kPlanColumns[] = {{u"往来单位代号"}, {u"往来单位名称"}, {u"单号"}, {u"单据项次"}, kDateColumn,
                                   {u"料号"},        {u"品名"},        {u"规格"}, {u"颜色"},
                                   TARVO_LINE_SUMS_WITH(u"0", {u"REFERQTY"}, )};

// Both sales order line reports name this bill window as the one opened from a line.
constexpr R::BillWindow kSalesOrderBill{u"Tfrm_SaleOrder", u"销售订单"};

// ---- the due-date warnings -------------------------------------------------

#define TARVO_WARNING_HEAD(master, lines)                                                                             \
    u" select a.billid,a.billcode,b.itemno,b.needdate ,c.code, c.name ,c.specs ,c.color,d.name as unitname "         \
    u",b.quantity,b.referqty,e.name as CompanyName from " master u" a join  " lines u" b on a.billid=b.billid "     \
    u"left join  bas_wareinf c on b.goodsid=c.goodsid  left join  bas_unit d on  c.unitid=d.unitid  left join  "    \
    u"bas_company  e on a.traderid=e.traderid  where b.needdate<=current_date and (b.quantity>b.referqty and "       \
    u"(b.closed=0 or b.closed is null)) "

// Matched by position with kStateItems; both choices add a BILLSTATE clause on the order master
// `a`, so each of these choices filters the warnings by state.
constexpr const char16_t *kWarningStateClauses[] = {u" and a.BILLSTATE=0", u" and a.BILLSTATE=1"};

// The partner by a part of its name, the order and due dates, the goods by
// the beginnings of their texts and a range of codes, the state.
#define TARVO_WARNING_CONDITIONS(partnerLabel, partnerList, dueLabel)                                                 \
    {.label = partnerLabel,                                                                                           \
     .control = Control::TextBox,                                                                                     \
     .name = u"cbTrader",                                                                                             \
     .clause = {u" and a.traderid in (select traderid from BAS_COMPANY where name like ? escape '\\')", nullptr,      \
                nullptr, Bind::Contains},                                                                             \
     .listSql = partnerList},                                                                                         \
        billDates(u"下单日期:"),                                                                                      \
        {.label = dueLabel,                                                                                           \
         .control = Control::Date,                                                                                    \
         .name = u"dtNeed1",                                                                                          \
         .name2 = u"dtNeed2",                                                                                         \
         .clause = {u" and b.NeedDate >=? and b.NeedDate<=?", u" and b.NeedDate >=?", u" and B.NeedDate<=?",          \
                    Bind::Date}},                                                                                     \
        {.label = u"货物：",                                                                                          \
         .control = Control::TextBox,                                                                                 \
         .name = u"cbWare",                                                                                           \
         .clause = {u" and c.NAME like ? escape '\\'", nullptr, nullptr, Bind::Begins}},                              \
        {.label = u"型号规格：",                                                                                      \
         .control = Control::Edit,                                                                                    \
         .name = u"cbspec",                                                                                           \
         .clause = {u" and c.SPECS like ? escape '\\'", nullptr, nullptr, Bind::Begins}},                             \
        {.label = u"颜色：",                                                                                          \
         .control = Control::Edit,                                                                                    \
         .name = u"cbColor",                                                                                          \
         .clause = {u" and c.COLOR like ? escape '\\'", nullptr, nullptr, Bind::Begins}},                             \
        {.label = u"货物料号：",                                                                                      \
         .control = Control::Edit,                                                                                    \
         .name = u"edtGoods1",                                                                                        \
         .name2 = u"edtGoods2",                                                                                       \
         .clause = {u" and  c.Code>=? and c.CODE<=?", u" and c.Code>=?", u" and  c.Code<=?"}},                        \
    {                                                                                                                 \
        .label = u"单据状态：", .control = Control::List, .name = u"cbBillState", .items = kStateItems,              \
        .choices = kWarningStateClauses                                                                               \
    }

// The customer is matched by any part of its name and the goods name, size and colour by their
// beginnings. The due date and the goods code are each taken as a range, and a bound left empty
// drops its side of the clause.
constexpr Condition kSalesWarning[] = {TARVO_WARNING_CONDITIONS(u"客户:", kCustomers, u"出货日期:")};
// The same conditions for purchase orders, with the suppliers listed and the due date labelled as
// the receiving date.
constexpr Condition kPurchaseWarning[] = {TARVO_WARNING_CONDITIONS(u"厂商:", kSuppliers, u"收货日期:")};

// The names match the warning head's columns as the server returns them, upper-cased, so
// CompanyName arrives as COMPANYNAME and the unit name as UNITNAME. The due date shows as year,
// month and day, and REFERQTY carries the executed quantity under the caption passed in.
#define TARVO_WARNING_FIELDS(partner, due, executed)                                                                  \
    {u"COMPANYNAME", partner}, {u"BILLCODE", u"单号"}, {u"ITEMNO", u"单据项次"},                                      \
        {u"NEEDDATE", due, R::Number::None, true, u"YYYY-MM-DD"}, {u"CODE", u"货品编码"}, {u"NAME", u"品名"},         \
        {u"SPECS", u"规格"}, {u"COLOR", u"颜色"}, {u"UNITNAME", u"单位"}, {u"QUANTITY", u"数量", Quantity},           \
    {                                                                                                                 \
        u"REFERQTY", executed, Quantity                                                                               \
    }

// BILLID, taken from the order master, follows the shown fields with its flag off, as the line
// reports set their id fields.
constexpr Field kSalesWarningFields[] = {TARVO_WARNING_FIELDS(u"客户名称", u"出货日期", u"已出货数量"),
                                         {u"BILLID", nullptr, R::Number::None, false}};
// The purchase warning's fields differ from the sales ones only in the captions for the supplier,
// the receiving date and the received quantity.
constexpr Field kPurchaseWarningFields[] = {TARVO_WARNING_FIELDS(u"厂商名称", u"收货日期", u"已收货数量"),
                                            {u"BILLID", nullptr, R::Number::None, false}};

// ---- the reports -----------------------------------------------------------

constexpr ReportDescriptor kReports[] = {
    lineReport({.className = u"Tfrm_repSalorderDetail",
                .caption = u"销售订单明细表--按客户",
                .reportId = u"7093",
                .conditions = kSalesOrdersByCustomer,
                .byGoods = false,
                .head = TARVO_DETAIL_HEAD_JOINED(TARVO_BY_PARTNER, u"join", u"", u",b.referqty as \"完成数量\"",
                                                 u"sal_order", u"sal_orderdetail", u"b.QUANTITY", u"b.Goodsamt",
                                                 u"c.unitid", u"1"),
                .tail = u" order by e.code",
                .summaries = kShipped,
                .bill = kSalesOrderBill,
                .fields = kSalesOrderFields,
                .columns = kSalesOrderByCustomerColumns}),
    lineReport({.className = u"Tfrm_repSalorderDetailH",
                .caption = u"销售订单明细表--按货品",
                .reportId = u"7094",
                .conditions = kSalesOrdersByGoods,
                .byGoods = true,
                .head = TARVO_DETAIL_HEAD_JOINED(TARVO_BY_GOODS, u"join", u"", u",b.referqty as \"完成数量\"",
                                                 u"sal_order", u"Sal_orderDetail", u"b.quantity", u"b.Goodsamt",
                                                 u"c.unitid", u"1"),
                .tail = u" order by c.code",
                .summaries = kShipped,
                .bill = kSalesOrderBill,
                .fields = kSalesOrderFields,
                .columns = kSalesOrderByGoodsColumns}),
    // A plan line's amount is its goods amount, the plans having no other.
    lineReport({.className = u"Tfrm_repPurOrderDetailH",
                .caption = u"采购进货明细表--按货品",
                .reportId = u"7096",
                .conditions = kPurchasePlans,
                .byGoods = true,
                .head = TARVO_DETAIL_HEAD(TARVO_BY_GOODS, u"", u",b.referqty", u"Pur_Order", u"Pur_OrderDetail",
                                          u"b.quantity", u"b.goodsamt", u"c.unitid", u"1"),
                .tail = u" order by c.code",
                .summaries = {},
                .bill = {u"Tfrm_PurOrder", u"采购计划单"},
                .fields = kPlanFields,
                .columns = kPlanColumns,
                .grouped = false}),
    {.className = u"Tfrm_repSalOrdeDateOut",
     .caption = u"销售订单到期预警",
     .reportId = u"7079",
     .conditions = kSalesWarning,
     .head = TARVO_WARNING_HEAD(u"sal_order", u"sal_orderdetail"),
     .tail = u" order by NeedDate asc",
     .fields = kSalesWarningFields,
     .bill = {.className = u"Tfrm_SaleOrder", .caption = u"销售订单", .itemCaption = u"查看订单"},
     .popup = R::Popup::ViewBill},
    {.className = u"Tfrm_repPurOrdeDateOut",
     .caption = u" 采购订购单到期预警",
     .reportId = u"7080",
     .conditions = kPurchaseWarning,
     .head = TARVO_WARNING_HEAD(u"pur_order", u"pur_orderdetail"),
     .tail = u" order by NeedDate asc",
     .fields = kPurchaseWarningFields,
     .bill = {.className = u"Tfrm_PurOrder", .caption = u"采购订购单", .itemCaption = u"查看订单"},
     .popup = R::Popup::ViewBill},
};

#undef TARVO_WARNING_HEAD
#undef TARVO_WARNING_CONDITIONS
#undef TARVO_WARNING_FIELDS

// Registers all five records while this file's statics are initialized; the value itself is never
// read.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// Returns a view of the same five records; the array has static storage, so the span stays valid.
std::span<const ReportDescriptor> orderReports() { return kReports; }
