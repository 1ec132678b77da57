/*
 * Describes four mould report windows as line reports: the customers' mould orders grouped by
 * customer, and the mould purchase orders, receipts and returns grouped by goods. Each entry
 * passes only its differences to lineReport, which supplies the grouped base and the write
 * transaction. Because no entry gives its own columns, lineReport also picks the partner or goods
 * column set by byGoods. The array is registered while this file's statics are initialized, and
 * mouldReports hands out the same array.
 */
#include "app/reports/MouldReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/LineReports.h"

namespace {

using namespace report_conditions;
using namespace line_reports;

// The customers' mould orders carry no warehouse; the mould purchase orders'
// warehouse is not asked; the receipts and returns keep to the warehouse
// named.
constexpr Condition kMouldOrders[] = {partner(u"客户:", kCustomers), billDates(u"单据日期:"), TARVO_LINE_GOODS(nullptr),
                                      billState()};
constexpr Condition kMouldPurchases[] = {partner(u"厂商", kSuppliers), billDates(u"单据日期:"),
                                         TARVO_LINE_GOODS(nullptr), billState()};
// Shared by the receipts and the returns, which read the same tables and differ only in the bill
// kind their heads test.
constexpr Condition kMouldReceipts[] = {partner(u"厂商:", kSuppliers), warehouse(), billDates(u"单据日期:"),
                                        TARVO_LINE_GOODS(nullptr), billState()};

// The mould orders compute each line's amount from its price and quantity, while the other three
// read the line's stored amount. The receipts use bill kind 1 and the returns bill kind 2 on
// Mod_in.
constexpr ReportDescriptor kReports[] = {
    // A mould order line's amount is its price times its quantity.
    lineReport({.className = u"Tfrm_repModorderDetail",
                .caption = u"客户起模订单明细表",
                .reportId = u"7098",
                .conditions = kMouldOrders,
                .byGoods = false,
                .head = TARVO_PARTNER_HEAD(u"mod_order", u"mod_orderdetail", u"b.QUANTITY", u"B.price*b.quantity",
                                           u"c.unitid", u"1"),
                .tail = u" order by e.code",
                .summaries = kShipped,
                .bill = {u"Tfrm_Modorder", u"客户起模订货单"}}),
    lineReport({.className = u"Tfrm_repModPurDetailH",
                .caption = u"模具加工订购明细表",
                .reportId = u"7099",
                .conditions = kMouldPurchases,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Mod_pur", u"Mod_purDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by c.code",
                .summaries = kReceipts,
                .bill = {u"Tfrm_ModPur", u"模具加工订购单"}}),
    lineReport({.className = u"Tfrm_repModInDetailH",
                .caption = u"模具进货明细表",
                .reportId = u"7102",
                .conditions = kMouldReceipts,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Mod_in", u"Mod_inDetail", u"b.quantity", u"b.amount", u"c.unitid", u"1"),
                .tail = u" order by c.code",
                .summaries = kReceipts,
                .bill = {u"Tfrm_MODIN", u"模具进货单"}}),
    lineReport({.className = u"Tfrm_repModInDetailHT",
                .caption = u"模具退货明细表",
                .reportId = u"7103",
                .conditions = kMouldReceipts,
                .byGoods = true,
                .head = TARVO_GOODS_HEAD(u"Mod_in", u"Mod_inDetail", u"b.quantity", u"b.amount", u"c.unitid", u"2"),
                .tail = u" order by c.code",
                .summaries = kReturns,
                .bill = {u"Tfrm_MODINT", u"模具退货单"}}),
};

// The value is never read; initializing it is what runs the registration.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// The span views the file-scope array, which has static storage, so it stays valid for the
// program's life.
std::span<const ReportDescriptor> mouldReports() { return kReports; }
