/*
 * Declares the line-by-line reports of purchase, sales, outsourcing and processing bills, plus a
 * warehouse transfer report, and registers them with Tfrm_BaseQry when the program starts. Most
 * entries go through lineReport from a short record. That record holds the condition set, whether
 * rows run by partner or by goods, and a head built from the line_reports macros. The macros take
 * the bill and line tables, the quantity and amount columns, the unit column and a final "1" or
 * "2". The record also holds an ordering tail, the summaries and the bill window to open. The
 * transfer report is written out in full and grouped by goods. Condition sets, summaries and bill
 * windows are shared, so changing one affects every report that names it.
 */
#include "app/reports/DocumentDetailReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/LineReports.h"

// Every member joins its lines with left joins: a bill without lines gives
// one row with empty line columns, a line whose goods are gone keeps its row.

namespace {

using namespace report_conditions;
using namespace line_reports;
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

// Purchase receipts and returns: 1 to 8 and the payment mode.
constexpr Condition kPurchase[] = {partner(u"厂商:", kSuppliers), warehouse(), billDates(u"单据日期:"),
                                   TARVO_LINE_GOODS(nullptr), billState(), payMode()};

// The purchase returns by supplier name their boxes as the sales reports do.
constexpr Condition kPurchaseReturnByPartner[] = {partner(u"客户:", kSuppliers), warehouse(), billDates(u"销售日期:"),
                                                  TARVO_LINE_GOODS(nullptr), billState(), payMode()};

// Sales deliveries and returns: the bill numbers between the goods and the
// state.
constexpr Condition kSales[] = {partner(u"客户:", kCustomers), warehouse(), billDates(u"销售日期:"),
                                TARVO_LINE_GOODS(nullptr), billCodes(), billState()};

// Processing for customers and outsourcing: 1 to 8. The processing reports
// by goods label the customer without a colon; its deliveries by goods
// offer the goods names.
constexpr Condition kProcessingByPartner[] = {partner(u"客户:", kCustomers), warehouse(), billDates(u"单据日期:"),
                                              TARVO_LINE_GOODS(nullptr), billState()};
// Same as kProcessingByPartner except for the partner label. It is used by the processing receipts
// and returns by goods.
constexpr Condition kProcessingByGoods[] = {partner(u"客户", kCustomers), warehouse(), billDates(u"单据日期:"),
                                            TARVO_LINE_GOODS(nullptr), billState()};
// This is the only set that passes kGoodsNames to TARVO_LINE_GOODS; every other set here passes
// nullptr.
constexpr Condition kProcessingDeliveryByGoods[] = {partner(u"客户", kCustomers), warehouse(),
                                                    billDates(u"单据日期:"), TARVO_LINE_GOODS(kGoodsNames),
                                                    billState()};
// All six outsourcing reports use this set, whether the bill is sent out, received or returned.
constexpr Condition kOutsourcing[] = {partner(u"厂商:", kSuppliers), warehouse(), billDates(u"单据日期:"),
                                      TARVO_LINE_GOODS(nullptr), billState()};

// The warehouses are typed by name rather than chosen by key. Each clause keeps the transfers
// whose a.storeid or a.instoreid belongs to any depot with exactly that name, so two depots with
// the same name are both included and a misspelt name returns no rows. Here "a" is the depot_inout
// alias in the transfer head.
constexpr Condition kTransfer[] = {
    {.label = u"调入仓库：",
     .control = Control::TextBox,
     .name = u"cbInDepot",
     .clause = {u" and a.instoreid in (select storeid from bas_depot where name=?)"},
     .listSql = kDepots},
    {.label = u"调出仓库：",
     .control = Control::TextBox,
     .name = u"cbDepot",
     .clause = {u" and a.storeid in (select storeid from bas_depot where name=?)"},
     .listSql = kDepots},
    billDates(u"单据日期:"),
    goodsName(kDetailGoods, Match::Contains),
    goodsSpecs(kDetailGoods, Match::Contains),
    goodsColor(kDetailGoods, Match::Contains),
    goodsCodes(kDetailGoods),
    billState()};

// ---- fields, columns, summaries --------------------------------------------

// The sales deliveries add the goods' second name (by customer) and the
// line's remark.
constexpr Field kDeliveryFields[] = {TARVO_LINE_FIELDS, {u"WEIGHTCODE", u"第二品名"}, {u"Remark", u"备注"}};
// Like kDeliveryFields but without WEIGHTCODE, because the by-goods head passes an empty string
// where the by-customer head adds ",c.WEIGHTCODE".
constexpr Field kDeliveryByGoodsFields[] = {TARVO_LINE_FIELDS, {u"Remark", u"备注"}};

// The partner columns with the line sums shown to two decimals. Only the purchase receipts by
// supplier use them.
constexpr Column kByPartnerColumnsFine[] = {TARVO_BY_PARTNER_COLUMNS, TARVO_LINE_SUMS(u"0.##")};
// WEIGHTCODE and Remark come from the extra select items given to TARVO_DETAIL_HEAD. Dropping
// either one from the head means dropping it here and in kDeliveryFields as well, or the grid will
// name a column the statement does not return.
constexpr Column kDeliveryColumns[] = {{u"单号"}, {u"单据项次"}, kDateColumn, {u"料号"}, {u"品名"}, {u"WEIGHTCODE"},
                                       {u"规格"}, {u"颜色"}, TARVO_LINE_SUMS(u"0"), {u"Remark"}};
// Remark goes after the sums, as it does for the deliveries by customer.
constexpr Column kDeliveryByGoodsColumns[] = {TARVO_BY_GOODS_COLUMNS, TARVO_LINE_SUMS(u"0"),
                                              {u"Remark"}};

// Fine versions of the sums for purchase receipts: "0.##" keeps up to two decimals, so 12.4 stays
// 12.4.
constexpr Summary kReceiptsFine[] = {TARVO_LINE_SUMMARIES(u"进货", u"0.##")};
// The "0" format shows whole numbers only, so 12.4 shows as 12. The word passed to the macro
// distinguishes these totals from the delivered ones below.
constexpr Summary kReceived[] = {TARVO_LINE_SUMMARIES(u"收货", u"0")};
// Used by the processing deliveries to customers, by customer and by goods.
constexpr Summary kDelivered[] = {TARVO_LINE_SUMMARIES(u"送货", u"0")};

// COMM joins the goods' code, name, specs and colour into one label, and the report groups on it.
// The separate goods parts and the keys take false in their fourth member and get no column. Each
// quantity and amount field uses the Quantity or Amount number kind.
constexpr Field kTransferFields[] = {{u"BILLID", nullptr, R::Number::None, false},
                                     {u"GOODSID", nullptr, R::Number::None, false},
                                     {u"COMM", nullptr, R::Number::None, false},
                                     {u"料号", nullptr, R::Number::None, false},
                                     {u"品名", nullptr, R::Number::None, false},
                                     {u"规格", nullptr, R::Number::None, false},
                                     {u"颜色", nullptr, R::Number::None, false},
                                     {u"单位"},
                                     {u"出库仓库"},
                                     {u"入库仓库"},
                                     {u"单号"},
                                     {u"单据日期"},
                                     {u"出入库支数", nullptr, Quantity},
                                     {u"出入库零码", nullptr, Quantity},
                                     {u"出入库数量", nullptr, Quantity},
                                     {u"出入库金额", nullptr, Amount}};

// The quantity's colon is the narrow one, the others' the wide one; the
// summed columns are wide enough for their captions.
constexpr Column kTransferColumns[] = {{u"单位"},
                                       {u"出库仓库"},
                                       {u"入库仓库"},
                                       {u"单号"},
                                       {u"单据日期"},
                                       {u"出入库支数", FooterType::Sum, u"出入库支数：0", 130},
                                       {u"出入库零码", FooterType::Sum, u"出入库零码：0", 130},
                                       {u"出入库数量", FooterType::Sum, u"出入库数量:0", 130},
                                       {u"出入库金额", FooterType::Sum, u"出入库金额：0", 130}};

// The group row shows the odd pieces, quantity and amount next to each goods label, and the group
// footer adds the piece count. Each format includes its caption as literal text, so a quantity
// total of 120 reads 出入库数量:120.
constexpr Summary kTransferSummaries[] = {
    {Place::GroupRow, u"出入库零码", FooterType::Sum, u"出入库零码：0"},
    {Place::GroupRow, u"出入库数量", FooterType::Sum, u"出入库数量:0"},
    {Place::GroupRow, u"出入库金额", FooterType::Sum, u"出入库金额：0"},
    {Place::GroupFooter, u"出入库支数", FooterType::Sum, u"出入库支数：0"},
    {Place::GroupFooter, u"出入库数量", FooterType::Sum, u"出入库数量:0"},
    {Place::GroupFooter, u"出入库金额", FooterType::Sum, u"出入库金额：0"},
    {Place::GroupFooter, u"出入库零码", FooterType::Sum, u"出入库零码：0"}};

// ---- the reports -----------------------------------------------------------

constexpr R::BillWindow kReceiptBill{u"Tfrm_PurJH", u"采购进货"};
// The receipt and return windows are separate classes, even though both purchase reports read
// Pur_Buy and Pur_buyDetail.
constexpr R::BillWindow kReturnBill{u"Tfrm_PurTH", u"采购退货"};
// Shared by the two sales delivery reports, by customer and by goods.
constexpr R::BillWindow kDeliveryBill{u"Tfrm_SaleCH", u"销售出货"};
constexpr R::BillWindow kSalesReturnBill{u"Tfrm_SaleTH", u"销售退货"};
// Each processing window pairs its class with a caption, and each is shared by its by-customer and
// by-goods reports.
constexpr R::BillWindow kProcessingInBill{u"Tfrm_RecIn", u"来料加工收货单"};
constexpr R::BillWindow kProcessingOutBill{u"Tfrm_RecOut", u"来料加工送货单"};
constexpr R::BillWindow kProcessingReturnBill{u"Tfrm_RecOutT", u"来料加工退货单"};
// Outsourced receipts and returns read the same tables, Sen_in and Sen_inDetail, and differ only
// in the head's final "1" or "2". They still open different windows, Tfrm_SenIn and Tfrm_SenInT.
constexpr R::BillWindow kOutsourcedOutBill{u"Tfrm_SenOut", u"外发出货"};
constexpr R::BillWindow kOutsourcedInBill{u"Tfrm_SenIn", u"外发收货"};
constexpr R::BillWindow kOutsourcedReturnBill{u"Tfrm_SenInT", u"外发退货"};

constexpr ReportDescriptor kReports[] = {
    lineReport({.className = u"Tfrm_repPurJhDetail",
                .caption = u"采购进货明细表--按厂商",
                .reportId = u"7005",
                .conditions = kPurchase,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"Pur_Buy", u"Pur_buyDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by e.code",
                .summaries = kReceiptsFine,
                .bill = kReceiptBill,
                .columns = kByPartnerColumnsFine}),
    lineReport({.className = u"Tfrm_repPurJhDetailH",
                .caption = u"采购进货明细表--按货品",
                .reportId = u"7006",
                .conditions = kPurchase,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Pur_buy", u"Pur_buyDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by c.code",
                .summaries = kReceipts,
                .bill = kReceiptBill}),
    lineReport({.className = u"Tfrm_repPurThDetail",
                .caption = u"采购退货明细表--按厂商",
                .reportId = u"7007",
                .conditions = kPurchaseReturnByPartner,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"Pur_Buy", u"Pur_buyDetail", u"b.quantity", u"b.amount", u"c.unitid", u"2"),
                .tail = u" order by e.code",
                .summaries = kReturns,
                .bill = kReturnBill}),
    lineReport({.className = u"Tfrm_repPurThDetailH",
                .caption = u"采购退货明细表--按货品",
                .reportId = u"7008",
                .conditions = kPurchase,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Pur_buy", u"Pur_buyDetail", u"b.quantity", u"b.amount", u"c.unitid", u"2"),
                .tail = u" order by c.code",
                .summaries = kReturns,
                .bill = kReturnBill}),
    // Sales: the quantity and amount in the sales unit; the deliveries by
    // customer keep the widths of their columns.
    lineReport({.className = u"Tfrm_repSalchDetail",
                .caption = u"销售出货明细表--按客户",
                .reportId = u"7014",
                .conditions = kSales,
                .byGoods = false,
                .head = TARVO_DETAIL_HEAD(TARVO_BY_PARTNER, u",c.WEIGHTCODE", u",b.remark", u"Sal_sell",
                                          u"Sal_SellDetail", u"b.salqty", u"b.salamount", u"c.unitid", u"1"),
                .tail = u" order by e.code,M.billdate desc",
                .summaries = kShipped,
                .bill = kDeliveryBill,
                .fields = kDeliveryFields,
                .columns = kDeliveryColumns,
                .designWidths = true}),
    lineReport({.className = u"Tfrm_repSalchDetailH",
                .caption = u"销售出货明细表--按货品",
                .reportId = u"7015",
                .conditions = kSales,
                .byGoods = true,
                .head = TARVO_DETAIL_HEAD(TARVO_BY_GOODS, u"", u",b.remark", u"Sal_sell", u"Sal_SellDetail",
                                          u"b.salqty", u"b.salamount", u"c.unitid", u"1"),
                .tail = u" order by c.code,M.billdate desc ",
                .summaries = kShipped,
                .bill = kDeliveryBill,
                .fields = kDeliveryByGoodsFields,
                .columns = kDeliveryByGoodsColumns}),
    lineReport({.className = u"Tfrm_repSalthDetail",
                .caption = u"销售退货明细表--按客户",
                .reportId = u"7016",
                .conditions = kSales,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"Sal_sell", u"Sal_SellDetail", u"b.salqty", u"b.salamount", u"c.unitid",
                                           u"2"),
                .tail = u" order by e.code",
                .summaries = kReturns,
                .bill = kSalesReturnBill}),
    // The returns by goods read the unit through the goods' second unit.
    lineReport({.className = u"Tfrm_repSalThDetailH",
                .caption = u"销售退货明细表--按货品",
                .reportId = u"7017",
                .conditions = kSales,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Sal_sell", u"Sal_SellDetail", u"b.salqty", u"b.salamount", u"c.uint2",
                                         u"2"),
                .tail = u" order by c.code",
                .summaries = kReturns,
                .bill = kSalesReturnBill}),
    {.className = u"Tfrm_repDepotinOutDetailH",
     .caption = u"仓库调拔明细表",
     .reportId = u"7022",
     .base = R::Base::Grouped,
     .transaction = R::Transaction::Write,
     .conditions = kTransfer,
     .head = u" select a.billid ,e.goodsid,'料号:'||coalesce(e.code, '')||' 品名:'||coalesce(e.name,'')||' 规格:'||"
             u"coalesce(e.specs,'')||' 颜色:'||coalesce(e.color,'') as comm,  e.code \"料号\",e.name \"品名\",e.specs "
             u"\"规格\",e.color \"颜色\",f.name as \"单位\",c.name as \"出库仓库\", d.name as \"入库仓库\",a.billcode "
             u"\"单号\" ,a.billdate \"单据日期\" , b.d_pakage  as \"出入库支数\", b.modqty  as \"出入库零码\","
             u"b.quantity as \"出入库数量\",b.amount as \"出入库金额\"  from depot_inout A join  depot_inoutdetail b on "
             u"a.billid=b.billid  left join bas_depot c on c.storeid=a.storeid  left join bas_depot d on "
             u"d.storeid=a.instoreid  join bas_wareinf e on b.goodsid=e.goodsid  left join bas_unit f on "
             u"e.unitid=f.unitid where 1=1 ",
     .tail = u" order by a.billDate asc ,a.billcode asc",
     .fields = kTransferFields,
     .columns = kTransferColumns,
     .grouping = {u"COMM", u"料号", kTransferSummaries},
     .bill = {u"Tfrm_DepotInOut", u"仓库调拔"}},
    // Outsourcing: goods sent out to and received back from suppliers.
    lineReport({.className = u"Tfrm_repSenOutDetail",
                .caption = u"外发出货明细表--按厂商",
                .reportId = u"7054",
                .conditions = kOutsourcing,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"Sen_out", u"Sen_outDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by e.code",
                .summaries = kShipped,
                .bill = kOutsourcedOutBill}),
    lineReport({.className = u"Tfrm_repSenOutDetailH",
                .caption = u"外发出货明细表--按货品",
                .reportId = u"7055",
                .conditions = kOutsourcing,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Sen_out", u"Sen_outDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by c.code",
                .summaries = kShipped,
                .bill = kOutsourcedOutBill}),
    lineReport({.className = u"Tfrm_repSenINDetail",
                .caption = u"外发收货明细表--按厂商",
                .reportId = u"7058",
                .conditions = kOutsourcing,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"Sen_in", u"Sen_inDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by e.code",
                .summaries = kReceived,
                .bill = kOutsourcedInBill}),
    lineReport({.className = u"Tfrm_repSenInDetailH",
                .caption = u"外发收货明细表--按货品",
                .reportId = u"7059",
                .conditions = kOutsourcing,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Sen_in", u"Sen_InDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by c.code",
                .summaries = kReceived,
                .bill = kOutsourcedInBill}),
    lineReport({.className = u"Tfrm_repSenINTDetail",
                .caption = u"外发退货明细表--按厂商",
                .reportId = u"7061",
                .conditions = kOutsourcing,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"Sen_in", u"Sen_inDetail", u"b.quantity", u"b.amount", u"c.unitid", u"2"),
                .tail = u" order by e.code",
                .summaries = kReturns,
                .bill = kOutsourcedReturnBill}),
    lineReport({.className = u"Tfrm_repSenIntDetailH",
                .caption = u"外发退货明细表--按货品",
                .reportId = u"7060",
                .conditions = kOutsourcing,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Sen_in", u"Sen_InDetail", u"b.quantity", u"b.amount", u"c.unitid", u"2"),
                .tail = u" order by c.code",
                .summaries = kReturns,
                .bill = kOutsourcedReturnBill}),
    // Processing of customers' materials: received from, delivered to and
    // returned to customers.
    lineReport({.className = u"Tfrm_repRecInDetail",
                .caption = u"来料加工收货明细表--按客户",
                .reportId = u"7071",
                .conditions = kProcessingByPartner,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"Rec_In", u"Rec_InDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by e.code",
                .summaries = kReceived,
                .bill = kProcessingInBill}),
    lineReport({.className = u"Tfrm_repRecInDetailH",
                .caption = u"来料加工收货明细表--按货品",
                .reportId = u"7072",
                .conditions = kProcessingByGoods,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Rec_In", u"Rec_InDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by c.code",
                .summaries = kReceived,
                .bill = kProcessingInBill}),
    lineReport({.className = u"Tfrm_repRecOutDetail",
                .caption = u"来料加工送货明细表--按客户",
                .reportId = u"7073",
                .conditions = kProcessingByPartner,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"Rec_out", u"Rec_OutDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by e.code",
                .summaries = kDelivered,
                .bill = kProcessingOutBill}),
    lineReport({.className = u"Tfrm_repRecOutDetailH",
                .caption = u"来料加工送货明细表--按货品",
                .reportId = u"7074",
                .conditions = kProcessingDeliveryByGoods,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Rec_out", u"Rec_outDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by c.code",
                .summaries = kDelivered,
                .bill = kProcessingOutBill}),
    lineReport({.className = u"Tfrm_repRecOutTDetail",
                .caption = u"来料加工退货明细表--按客户",
                .reportId = u"7075",
                .conditions = kProcessingByPartner,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"Rec_out", u"Rec_OutDetail", u"b.quantity", u"b.amount", u"c.unitid", u"2"),
                .tail = u" order by e.code",
                .summaries = kReturns,
                .bill = kProcessingReturnBill}),
    lineReport({.className = u"Tfrm_repRecOutTDetailH",
                .caption = u"来料加工退货明细表--按货品",
                .reportId = u"7076",
                .conditions = kProcessingByGoods,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Rec_out", u"Rec_outDetail", u"b.quantity", u"b.amount", u"c.unitid", u"2"),
                .tail = u" order by c.code",
                .summaries = kReturns,
                .bill = kProcessingReturnBill}),
};


// Registers every entry at static initialisation, including the transfer report, which is not
// built through lineReport.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// Returns a view of the static array, which stays valid for the whole run.
std::span<const ReportDescriptor> documentDetailReports() { return kReports; }
