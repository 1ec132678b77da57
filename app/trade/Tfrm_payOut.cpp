/*
 * Builds the payment window from the same paybill helpers as the receipt, with supplier texts. The
 * payment types come from BAS_DATALIB kind 10, the lines come from the Payable set of open bills,
 * and the find filters go through the pur_buy bills or goods that the lines refer to. PayBill also
 * receives kSide.
 */
#include "app/trade/Tfrm_payOut.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/PayBills.h"

namespace {

constexpr auto kLookups =
    paybill::lookups(u"厂商:", u"付款类型:", u"select ID as BILLKIND, NAME from BAS_DATALIB where KIND=10 order by ID", u"0");
constexpr auto kList = paybill::listColumns(u"厂商", u"付款单号", u"付款日期", u"付款类型", u"付款额");
constexpr auto kLines = paybill::lineColumns(u"本次付款");
constexpr auto kFind = paybill::findFields(
    u"厂商:", u"付款日期:", u"采购单号",
    u" and Billid in (select BillID from %LINES% where REFERBILLID in (select Billid from pur_buy where %1))",
    u"付款类型:", u"预付款;应付款",
    u" and billid in (select billid from %LINES% where referbillid in (select billid from pur_buydetail where goodsid "
    u"in (select goodsid from bas_wareinf where %1)))",
    u"付款额：");

constexpr bill::HeaderEdit kTotal[] = {{u"AMOUNT", u"付款总额:"}};

// Declared ahead of kPayOut so it is initialised first. kPayOut holds only a pointer into it,
// which stays valid for the program's lifetime.
const std::u16string kLinesSelect = paybill::linesSelect(btPayOut, openbills::Set::Payable);

const bill::Descriptor kPayOut = paybill::descriptor(btPayOut, kLookups, kList, kTotal, bill::kInUseVendor, u"付款人", kLines, kFind,
                                                         u"单据类型;单号;日期;供应商;供应商代码;付款类型;结算方式;部门;经手人;制单人;审核人;单据备注;合计金额",
                                                         kLinesSelect.c_str());

// The Payable set, the prompt shown when no supplier is chosen, and the frm_payoutselect picker.
constexpr PaySide kSide{
    openbills::Set::Payable,
    u"请选要进行付款的厂商！",
    u"frm_payoutselect",
};

} // namespace

TARVO_REGISTER_BILL(kPayOut)

Tfrm_payOut::Tfrm_payOut(QWidget *owner, int billId) : PayBill(owner, kPayOut, kSide) { InitWindow(billId); }

TARVO_REGISTER_WINDOW(Tfrm_payOut)
