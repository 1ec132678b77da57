/*
 * Describes twenty-four summary reports over purchase, sales-order, sales, purchase-plan,
 * warehouse-transfer, contract-processing and outsourcing bills as constant ReportDescriptor
 * records, and hands them all to Tfrm_BaseQry::registerReports when this file's statics are
 * initialized. Each record pairs a condition list, which sets the query boxes and the clauses they
 * add, with an SQL head and tail. Every head ends in an open WHERE (a billkind test or 1=1 and
 * more), and every tail begins with the grouping, so clauses that start with " and" fit between
 * them. Field lists name the columns the SQL returns, with hidden ids and optional display names,
 * and column lists set the grid footers. Partner reports group lines by trader. Goods reports sum
 * lines by goods in a derived table that the tail closes and joins to the goods and unit tables.
 */
#include "app/reports/DocumentSummaryReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/ReportConditions.h"

// The goods summaries read the goods table beside the lines, so their goods
// clauses name the lines' D.GOODSID: a bare GOODSID would be ambiguous
// there and the server would refuse the statement.

namespace {

using namespace report_conditions;
using R = ReportDescriptor;
using Field = R::Field;
using Column = R::Column;
using R::Number::Amount;
using R::Number::Quantity;
using grid::FooterType;

// ---- conditions ------------------------------------------------------------

// Purchase receipts and returns by supplier.
constexpr Condition kPurchaseByPartner[] = {
    partner(u"厂商:", kSuppliers), warehouse(),
    billDates(u"采购日期:"),      goodsName(kGoods, Match::Contains),
    goodsSpecs(kGoods, Match::Contains), goodsColor(kGoods, Match::Contains),
    goodsCodes(kGoods),           billCodes(),
    billState()};

// By-goods purchase receipts (7002). Here the goods name, specs and colour match only at the start
// of the value, while the by-supplier list and the by-goods return list match anywhere in it. Like
// every goods list here except the transfer's, the goods conditions use kLineGoods.
constexpr Condition kPurchaseReceiptByGoods[] = {
    partner(u"厂商:", kSuppliers), warehouse(),
    billDates(u"日期："),          goodsName(kLineGoods, Match::Begins),
    goodsSpecs(kLineGoods, Match::Begins), goodsColor(kLineGoods, Match::Begins),
    goodsCodes(kLineGoods),       billCodes(),
    billState()};

// By-goods purchase returns (7004) have the same boxes as the receipts, except that goods name,
// specs and colour match anywhere in the value.
constexpr Condition kPurchaseReturnByGoods[] = {
    partner(u"厂商:", kSuppliers), warehouse(),
    billDates(u"采购日期:"),      goodsName(kLineGoods, Match::Contains),
    goodsSpecs(kLineGoods, Match::Contains), goodsColor(kLineGoods, Match::Contains),
    goodsCodes(kLineGoods),       billCodes(),
    billState()};

// Sales orders carry no warehouse: their summaries have no warehouse box.
constexpr Condition kSalesOrderByPartner[] = {
    partner(u"客户:", kCustomers), billDates(u"日期："),
    goodsName(kGoods, Match::Contains), goodsSpecs(kGoods, Match::Contains),
    goodsColor(kGoods, Match::Contains), goodsCodes(kGoods),
    billCodes(),                   billState()};

// By-goods sales orders (7092) have no warehouse box, like the by-customer orders. Name and specs
// match anywhere but colour matches only at the start, and the date label differs from the
// by-customer list's.
constexpr Condition kSalesOrderByGoods[] = {
    partner(u"客户:", kCustomers), billDates(u"销售日期:"),
    goodsName(kLineGoods, Match::Contains), goodsSpecs(kLineGoods, Match::Contains),
    goodsColor(kLineGoods, Match::Begins), goodsCodes(kLineGoods),
    billCodes(),                   billState()};

// Shared by the delivery and return summaries by customer (7010 and 7012). Their heads differ only
// in billkind, 1 or 2, so one list of boxes serves both.
constexpr Condition kSalesByPartner[] = {
    partner(u"客户:", kCustomers), warehouse(),
    billDates(u"销售日期:"),      goodsName(kGoods, Match::Contains),
    goodsSpecs(kGoods, Match::Contains), goodsColor(kGoods, Match::Contains),
    goodsCodes(kGoods),           billCodes(),
    billState()};

// Shared by the delivery and return summaries by goods (7011 and 7013), whose heads likewise
// differ only in billKind.
constexpr Condition kSalesByGoods[] = {
    partner(u"客户:", kCustomers), warehouse(),
    billDates(u"销售日期:"),      goodsName(kLineGoods, Match::Contains),
    goodsSpecs(kLineGoods, Match::Contains), goodsColor(kLineGoods, Match::Contains),
    goodsCodes(kLineGoods),       billCodes(),
    billState()};

// The purchase plan names neither partner nor warehouse.
constexpr Condition kPurchasePlan[] = {
    billDates(u"日期："),          goodsName(kLineGoods, Match::Begins),
    goodsSpecs(kLineGoods, Match::Begins), goodsColor(kLineGoods, Match::Begins),
    goodsCodes(kLineGoods),       billCodes(),
    billState()};

// Transfers involve two warehouses, so this list has two text boxes, one for each side of the
// move, instead of the warehouse() box the other lists use. Each clause turns the typed name into
// ids with a subquery on bas_depot, matching the name exactly against the ? parameter. It then
// tests the transfer bill's instoreid or storeid against those ids, so a name that matches no
// depot leaves no rows. kDepots supplies the choices. There is no partner box and no bill-number
// box.
constexpr Condition kTransfer[] = {
    {.label = u"入库仓库：",
     .control = Control::TextBox,
     .name = u"cbinDeot",
     .clause = {u" and a.instoreid in (select storeid from bas_depot where name=?)"},
     .listSql = kDepots},
    {.label = u"仓库：",
     .control = Control::TextBox,
     .name = u"cbDepot",
     .clause = {u" and a.storeid in (select storeid from bas_depot where name=?)"},
     .listSql = kDepots},
    billDates(u"采购日期："),
    goodsName(kTransferGoods, Match::Contains, u"货物名称："),
    goodsSpecs(kTransferGoods, Match::Contains),
    goodsColor(kTransferGoods, Match::Contains),
    goodsCodes(kTransferGoods),
    billState()};

// Contract processing: no bill numbers, goods texts as beginnings.
constexpr Condition kProcessingByPartner[] = {
    partner(u"客户:", kCustomers), warehouse(),
    billDates(u"单据日期:"),      goodsName(kGoods, Match::Begins),
    goodsSpecs(kGoods, Match::Begins), goodsColor(kGoods, Match::Begins),
    goodsCodes(kGoods),           billState()};

// The by-goods processing summaries (7066, 7068 and 7070) share this list. Goods texts match at
// the start, and as in the by-customer list there is no bill-number box.
constexpr Condition kProcessingByGoods[] = {
    partner(u"客户:", kCustomers), warehouse(),
    billDates(u"单据日期:"),      goodsName(kLineGoods, Match::Begins),
    goodsSpecs(kLineGoods, Match::Begins), goodsColor(kLineGoods, Match::Begins),
    goodsCodes(kLineGoods),       billState()};

// Outsourcing: no bill numbers.
constexpr Condition kOutsourcingByPartner[] = {
    partner(u"厂商:", kSuppliers), warehouse(),
    billDates(u"单据日期:"),      goodsName(kGoods, Match::Contains),
    goodsSpecs(kGoods, Match::Contains), goodsColor(kGoods, Match::Contains),
    goodsCodes(kGoods),           billState()};

// The by-goods outsourcing receipts and returns (7057 and 7062) share this list. The outsourcing
// delivery by goods uses the next list instead, which offers goods names in its box.
constexpr Condition kOutsourcingByGoods[] = {
    partner(u"厂商:", kSuppliers), warehouse(),
    billDates(u"单据日期:"),      goodsName(kLineGoods, Match::Begins),
    goodsSpecs(kLineGoods, Match::Begins), goodsColor(kLineGoods, Match::Begins),
    goodsCodes(kLineGoods),       billState()};

// The outsourcing delivery by goods offers the goods names in its box.
constexpr Condition kOutsourcingDeliveryByGoods[] = {
    partner(u"厂商:", kSuppliers), warehouse(),
    billDates(u"单据日期:"),      goodsName(kLineGoods, Match::Begins, u"货物：", kGoodsNames),
    goodsSpecs(kLineGoods, Match::Begins), goodsColor(kLineGoods, Match::Begins),
    goodsCodes(kLineGoods),       billState()};

// ---- fields and columns ----------------------------------------------------

// By partner: the partner's id (hidden), name and code, the amount.
constexpr Field kSupplierReceipts[] = {
    {u"厂商ID", nullptr, R::Number::None, false}, {u"厂商名称"}, {u"厂商编号"}, {u"进货金额", nullptr, Amount}};
// Purchase-return heads alias the sum as 进货金额, just as the receipt heads do. So the field keeps
// that name and shows it as 退货金额.
constexpr Field kSupplierReturns[] = {
    {u"厂商ID", nullptr, R::Number::None, false}, {u"厂商名称"}, {u"厂商编号"}, {u"进货金额", u"退货金额", Amount}};
// Sales-order heads reuse the supplier aliases 厂商名称, 厂商编号 and 进货金额, so the field names must stay
// as they are. The second entries show them under customer captions. The hidden 厂商ID keeps the
// trader id in each row without giving it a grid column.
constexpr Field kCustomerOrders[] = {{u"厂商ID", nullptr, R::Number::None, false},
                                     {u"厂商名称", u"客户名称"},
                                     {u"厂商编号", u"客户编号"},
                                     {u"进货金额", u"订单金额", Amount}};
// Sales deliveries by customer (7010) use the same aliases under customer captions. This is the
// only partner summary that also has an explicit column list.
constexpr Field kCustomerDeliveries[] = {{u"厂商ID", nullptr, R::Number::None, false},
                                         {u"厂商名称", u"客户名称"},
                                         {u"厂商编号", u"客户编号"},
                                         {u"进货金额", u"出货金额", Amount}};
// Sales returns by customer (7012) are laid out like the deliveries, with the summed amount shown
// as 退货金额.
constexpr Field kCustomerReturns[] = {{u"厂商ID", nullptr, R::Number::None, false},
                                      {u"厂商名称", u"客户名称"},
                                      {u"厂商编号", u"客户编号"},
                                      {u"进货金额", u"退货金额", Amount}};
// Processing heads alias the sum as 金额, so the amount keeps its name. Only the partner name gets a
// customer caption, and the code keeps 厂商编号.
constexpr Field kProcessingCustomer[] = {
    {u"厂商ID", nullptr, R::Number::None, false}, {u"厂商名称", u"客户名称"}, {u"厂商编号"}, {u"金额", nullptr, Amount}};
// Outsourcing partners are suppliers, so nothing is relabelled. The amount is 金额, as in the
// processing heads.
constexpr Field kOutsourcingSupplier[] = {
    {u"厂商ID", nullptr, R::Number::None, false}, {u"厂商名称"}, {u"厂商编号"}, {u"金额", nullptr, Amount}};

// Shows the code before the name and sums the amount in the footer. The hidden id field has no
// column here.
constexpr Column kCustomerDeliveryColumns[] = {{u"厂商编号"}, {u"厂商名称"}, {u"进货金额", FooterType::Sum}};

// By goods: the goods' id (hidden), code, name, size (规格), colour,
// unit, quantity and amount; some add package figures the grid leaves out.
#define TARVO_GOODS_FIELDS(qty, amount)                                                                               \
    {u"货品ID", nullptr, R::Number::None, false}, {u"货号"}, {u"品名"}, {u"规格"}, {u"颜色"}, {u"单位"},             \
        {u"QUANTITY", qty, Quantity}, {u"GOODSAMT", amount, Amount}
// Defines two hidden quantity fields for the package sum and the remainder that four goods heads
// select. The packages argument sets the display name of the first, and nullptr keeps 进货支数. Every
// head that selects them quotes exactly these aliases, so the two spellings must not change.
#define TARVO_PACKAGE_FIELDS(packages)                                                                                \
    {u"进货支数", packages, Quantity, false}, { u"余数", nullptr, Quantity, false }

// For heads that select only the eight goods columns. QUANTITY and GOODSAMT are the inner query's
// unquoted Quantity and GoodsAmt aliases, written in capitals, so they must match the name the
// driver reports for those aliases.
constexpr Field kGoodsPlain[] = {TARVO_GOODS_FIELDS(u"数量", u"金额")};
// Purchase returns (7004) also select the package columns, so this list adds them. The package sum
// keeps its query name.
constexpr Field kGoodsPurchaseReturns[] = {TARVO_GOODS_FIELDS(u"进货数量", u"进货金额"),
                                           TARVO_PACKAGE_FIELDS(nullptr)};
// Sales orders (7092) add the package fields, with the package sum shown as 销售支数.
constexpr Field kGoodsSalesOrders[] = {TARVO_GOODS_FIELDS(u"订单数量", u"订单金额"),
                                       TARVO_PACKAGE_FIELDS(u"销售支数")};
// Sales deliveries (7011) sum salQty, sald_pakage and salModqty but alias them as the other goods
// heads do, so the same field names fit.
constexpr Field kGoodsSalesDeliveries[] = {TARVO_GOODS_FIELDS(u"销售数量", u"销售金额"),
                                           TARVO_PACKAGE_FIELDS(u"销售支数")};
// Sales returns (7013) select the same columns as the deliveries. Here the package sum keeps its
// query name.
constexpr Field kGoodsSalesReturns[] = {TARVO_GOODS_FIELDS(u"销售数量", u"销售金额"),
                                        TARVO_PACKAGE_FIELDS(nullptr)};
#undef TARVO_GOODS_FIELDS
#undef TARVO_PACKAGE_FIELDS

// Footers: a count under 货号, formatted by its pattern, and sums under quantity and amount. The
// hidden id and the package fields get no column. For example, three goods rows with quantities 2,
// 3 and 5 give a count of three and a quantity footer of 10.
constexpr Column kGoodsColumns[] = {{u"货号", FooterType::Count, u"共##.##条"},
                                    {u"品名"},
                                    {u"规格"},
                                    {u"颜色"},
                                    {u"单位"},
                                    {u"QUANTITY", FooterType::Sum},
                                    {u"GOODSAMT", FooterType::Sum}};
// Same as kGoodsColumns plus a fixed 合计: text under the unit column. The three outsourcing
// by-goods reports use it.
constexpr Column kOutsourcingGoodsColumns[] = {{u"货号", FooterType::Count, u"共##.##条"},
                                               {u"品名"},
                                               {u"规格"},
                                               {u"颜色"},
                                               {u"单位", FooterType::StaticText, u"合计:"},
                                               {u"QUANTITY", FooterType::Sum},
                                               {u"GOODSAMT", FooterType::Sum}};

// The transfer head selects e.goodsid unquoted, hence GOODSID in capitals. It groups by goods and
// the two warehouse names, so the goods texts pass through Max(): they are the same on every line
// of one goods, and Max picks that single value for the group. For example, one goods moved from A
// to B twice and from A to C once gives two rows, with its A-to-B quantities summed.
constexpr Field kTransferFields[] = {{u"GOODSID", nullptr, R::Number::None, false},
                                     {u"料号"},
                                     {u"品名"},
                                     {u"规格"},
                                     {u"颜色"},
                                     {u"单位"},
                                     {u"出库仓库"},
                                     {u"入库仓库"},
                                     {u"出入库支数", nullptr, Quantity},
                                     {u"出入库零码", nullptr, Quantity},
                                     {u"出入库数量", nullptr, Quantity},
                                     {u"出入库金额", nullptr, Amount}};

// Groups by C.name and c.code as well as TraderID because the partner heads select them outside
// any aggregate. For example, two receipt bills for one supplier with lines of 100 and 50 give one
// row of 150.
constexpr const char16_t *kPartnerTail = u" Group By M.TraderID,C.name,c.code";
// The goods summaries add up the lines by goods alone, then name the goods:
// the names are joined to ten thousand sums, not to a million lines.
constexpr const char16_t *kGoodsTail =
    u" Group By D.GoodsID) G left join bas_wareinf c on G.GoodsID=c.goodsid Left join bas_unit e on c.unitid=e.unitid";
// The same, the goods' second unit named.
constexpr const char16_t *kGoodsSecondUnitTail =
    u" Group By D.GoodsID) G left join bas_wareinf c on G.GoodsID=c.goodsid Left join bas_unit e on c.uint2=e.unitid";

// ---- the reports -----------------------------------------------------------

constexpr ReportDescriptor kReports[] = {
    {.className = u"Tfrm_repPurJHSum",
     .caption = u"采购进货汇总表--按厂商",
     .reportId = u"7001",
     .conditions = kPurchaseByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"进货金额\"  From pur_buy M  Left Outer Join pur_buydetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=1 ",
     .tail = kPartnerTail,
     .fields = kSupplierReceipts},
    {.className = u"Tfrm_repPurJHSumH",
     .caption = u"采购进货汇总表--按货品",
     .reportId = u"7002",
     .conditions = kPurchaseReceiptByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  "
             u"Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt From Pur_buy M   Left Outer Join "
             u"Pur_buyDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=1",
     .tail = kGoodsTail,
     .fields = kGoodsPlain,
     .columns = kGoodsColumns},
    {.className = u"Tfrm_repPurTHSum",
     .caption = u"采购退货汇总表--按厂商",
     .reportId = u"7003",
     .conditions = kPurchaseByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"进货金额\"  From pur_buy M  Left Outer Join pur_buydetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=2 ",
     .tail = kPartnerTail,
     .fields = kSupplierReturns},
    {.className = u"Tfrm_repPurTHSumH",
     .caption = u"采购退货汇总表--按货品",
     .reportId = u"7004",
     .conditions = kPurchaseReturnByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt, G.\"进货支数\", G.\"余数\" From (Select D.GoodsID, "
             u"Sum(D.Quantity) As Quantity,  Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt, "
             u"Sum(d_pakage) As \"进货支数\", sum(D.Modqty) As \"余数\" From Pur_buy M   Left Outer Join Pur_buyDetail D "
             u"On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=2",
     .tail = kGoodsTail,
     .fields = kGoodsPurchaseReturns,
     .columns = kGoodsColumns},
    {.className = u"Tfrm_repSalOrderSum",
     .caption = u"销售订单汇总表--按客户",
     .reportId = u"7091",
     .conditions = kSalesOrderByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"进货金额\"  From sal_order M  Left Outer Join Sal_orderDetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=1 ",
     .tail = kPartnerTail,
     .fields = kCustomerOrders},
    {.className = u"Tfrm_repSalorderSumH",
     .caption = u"销售订单汇总表--按货品",
     .reportId = u"7092",
     .conditions = kSalesOrderByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt, G.\"进货支数\", G.\"余数\" From (Select D.GoodsID, "
             u"Sum(D.Quantity) As Quantity,  Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt, "
             u"Sum(D_PAKAGE) As \"进货支数\", sum(D.MODQTY) As \"余数\" From sal_order M   Left Outer Join "
             u"Sal_orderDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=1",
     .tail = kGoodsTail,
     .fields = kGoodsSalesOrders,
     .columns = kGoodsColumns},
    {.className = u"Tfrm_repSalcHSum",
     .caption = u"销售出货汇总表--按客户",
     .reportId = u"7010",
     .conditions = kSalesByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"进货金额\"  From sal_sell M  Left Outer Join Sal_sellDetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=1 ",
     .tail = kPartnerTail,
     .fields = kCustomerDeliveries,
     .columns = kCustomerDeliveryColumns},
    {.className = u"Tfrm_repSalcHSumH",
     .caption = u"销售出货汇总表--按货品",
     .reportId = u"7011",
     .conditions = kSalesByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt, G.\"进货支数\", G.\"余数\" From (Select D.GoodsID, "
             u"Sum(D.salQty) As Quantity,  Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt, "
             u"Sum(sald_pakage) As \"进货支数\", sum(D.salModqty) As \"余数\" From Sal_sell M   Left Outer Join "
             u"Sal_SellDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=1",
     .tail = kGoodsSecondUnitTail,
     .fields = kGoodsSalesDeliveries,
     .columns = kGoodsColumns},
    {.className = u"Tfrm_repSalTHSum",
     .caption = u"销售退货汇总表--按客户",
     .reportId = u"7012",
     .conditions = kSalesByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"进货金额\"  From sal_sell M  Left Outer Join Sal_sellDetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=2 ",
     .tail = kPartnerTail,
     .fields = kCustomerReturns},
    {.className = u"Tfrm_repSalTHSumH",
     .caption = u"销售退货汇总表--按货品",
     .reportId = u"7013",
     .conditions = kSalesByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt, G.\"进货支数\", G.\"余数\" From (Select D.GoodsID, "
             u"Sum(D.salQty) As Quantity,  Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt, "
             u"Sum(sald_pakage) As \"进货支数\", sum(D.salModqty) As \"余数\" From Sal_sell M   Left Outer Join "
             u"Sal_SellDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=2",
     .tail = kGoodsSecondUnitTail,
     .fields = kGoodsSalesReturns,
     .columns = kGoodsColumns},
    {.className = u"Tfrm_repPurorderSumH",
     .caption = u"采购计划汇总表",
     .reportId = u"7095",
     .conditions = kPurchasePlan,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  "
             u"Sum(D.GoodsAmt) As GoodsAmt From pur_order M   Left Outer Join Pur_orderDetail D On "
             u"M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=1",
     .tail = kGoodsTail,
     .fields = kGoodsPlain,
     .columns = kGoodsColumns},
    {.className = u"Tfrm_repDepotInoutSum",
     .caption = u"仓库调拔汇总表",
     .reportId = u"7021",
     .conditions = kTransfer,
     .head = u"select e.goodsid,Max(e.code) \"料号\",max(e.name) \"品名\",Max(e.specs) \"规格\",Max(e.color) "
             u"\"颜色\",Max(f.name) as \"单位\",c.name as \"出库仓库\",d.name as \"入库仓库\", sum(b.d_pakage ) as "
             u"\"出入库支数\",sum(b.modqty ) as \"出入库零码\",sum(b.quantity) as \"出入库数量\", sum(b.amount) as "
             u"\"出入库金额\" from depot_inout A join  depot_inoutdetail b on a.billid=b.billid  left join bas_depot c "
             u"on c.storeid=a.storeid  left join bas_depot d on d.storeid=a.instoreid  left join bas_wareinf e on "
             u"b.goodsid=e.goodsid   left join bas_unit f on e.unitid=f.unitid  where 1=1",
     .tail = u" group by e.goodsid, c.name  ,d.name",
     .fields = kTransferFields,
     .columns = {}},
    {.className = u"Tfrm_repRecInSum",
     .caption = u"来料加工收货汇总表--按客户",
     .reportId = u"7065",
     .conditions = kProcessingByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"金额\"  From Rec_in M  Left Outer Join Rec_indetail  D On M.BillID=D.BillID   Left join bas_company "
             u"C on M.traderid=C.traderid  Where M.billkind=1 ",
     .tail = kPartnerTail,
     .fields = kProcessingCustomer},
    {.className = u"Tfrm_repRecInSumH",
     .caption = u"来料加工收货汇总表--按货品",
     .reportId = u"7066",
     .conditions = kProcessingByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  "
             u"Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt From Rec_in M   Left Outer Join "
             u"Rec_inDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=1",
     .tail = kGoodsTail,
     .fields = kGoodsPlain,
     .columns = kGoodsColumns},
    {.className = u"Tfrm_repRecOutSum",
     .caption = u"来料加工送货汇总表--按客户",
     .reportId = u"7067",
     .conditions = kProcessingByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"金额\"  From Rec_Out M  Left Outer Join Rec_Outdetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=1 ",
     .tail = kPartnerTail,
     .fields = kProcessingCustomer},
    {.className = u"Tfrm_repRecOutSumH",
     .caption = u"来料加工送货汇总表--按货品",
     .reportId = u"7068",
     .conditions = kProcessingByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  "
             u"Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt From Rec_Out M   Left Outer Join "
             u"Rec_OutDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=1",
     .tail = kGoodsTail,
     .fields = kGoodsPlain,
     .columns = kGoodsColumns},
    {.className = u"Tfrm_repRecOutTSum",
     .caption = u"来料加工退货汇总表--按客户",
     .reportId = u"7069",
     .conditions = kProcessingByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"金额\"  From Rec_Out M  Left Outer Join Rec_Outdetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=2 ",
     .tail = kPartnerTail,
     .fields = kProcessingCustomer},
    {.className = u"Tfrm_repRecOutTSumH",
     .caption = u"来料加工退货汇总表--按货品",
     .reportId = u"7070",
     .conditions = kProcessingByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  "
             u"Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt From Rec_Out M   Left Outer Join "
             u"Rec_OutDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=2",
     .tail = kGoodsTail,
     .fields = kGoodsPlain,
     .columns = kGoodsColumns},
    {.className = u"Tfrm_reSenOutSum",
     .caption = u"外发出货汇总表--按厂商",
     .reportId = u"7001",
     .conditions = kOutsourcingByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"金额\"  From Sen_out M  Left Outer Join Sen_outdetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=1 ",
     .tail = kPartnerTail,
     .fields = kOutsourcingSupplier},
    {.className = u"Tfrm_SenOutSumH",
     .caption = u"外发出货汇总表--按货品",
     .reportId = u"7053",
     .conditions = kOutsourcingDeliveryByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  "
             u"Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt From sen_out M   Left Outer Join "
             u"sen_outDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=1",
     .tail = kGoodsTail,
     .fields = kGoodsPlain,
     .columns = kOutsourcingGoodsColumns},
    {.className = u"Tfrm_reSenInSum",
     .caption = u"外发收货汇总表--按厂商",
     .reportId = u"7056",
     .conditions = kOutsourcingByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"金额\"  From Sen_In M  Left Outer Join Sen_Indetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=1 ",
     .tail = kPartnerTail,
     .fields = kOutsourcingSupplier},
    {.className = u"Tfrm_SenInSumH",
     .caption = u"外发收货汇总表--按货品",
     .reportId = u"7057",
     .conditions = kOutsourcingByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  "
             u"Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt From sen_In M   Left Outer Join "
             u"sen_InDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=1",
     .tail = kGoodsTail,
     .fields = kGoodsPlain,
     .columns = kOutsourcingGoodsColumns},
    {.className = u"Tfrm_reSentInSum",
     .caption = u"外发退货汇总表--按厂商",
     .reportId = u"7063",
     .conditions = kOutsourcingByPartner,
     .head = u"Select M.TraderID As \"厂商ID\", C.name as \"厂商名称\",c.code as \"厂商编号\", Sum(D.GoodsAmt) As "
             u"\"金额\"  From Sen_In M  Left Outer Join Sen_Indetail  D On M.BillID=D.BillID   Left join "
             u"bas_company C on M.traderid=C.traderid  Where M.billkind=2 ",
     .tail = kPartnerTail,
     .fields = kOutsourcingSupplier},
    {.className = u"Tfrm_SenIntSumH",
     .caption = u"外发退货汇总表--按货品",
     .reportId = u"7062",
     .conditions = kOutsourcingByGoods,
     .head = u" Select G.GoodsID As \"货品ID\",C.code \"货号\",C.name as \"品名\",C.specs \"规格\",C.color as "
             u"\"颜色\",E.name \"单位\", G.Quantity, G.GoodsAmt From (Select D.GoodsID, Sum(D.Quantity) As Quantity,  "
             u"Sum(Round(Cast(D.GoodsAmt As Numeric(18,6)),6)) As GoodsAmt From sen_In M   Left Outer Join "
             u"sen_InDetail D On M.BillID=D.BillID  Where 1=1  And m.BillID>=0   and billKind=2",
     .tail = kGoodsTail,
     .fields = kGoodsPlain,
     .columns = kOutsourcingGoodsColumns},
};

// Registration runs during this file's dynamic initialization. kReports has static storage, so any
// view that registerReports keeps stays valid for the whole program. [[maybe_unused]] keeps the
// never-read flag from raising a warning.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// Returns a view of the same static array that was registered, with all twenty-four descriptors in
// table order and no copy made.
std::span<const ReportDescriptor> documentSummaryReports() { return kReports; }
