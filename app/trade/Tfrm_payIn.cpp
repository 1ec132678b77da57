/*
 * Builds the receipt window from the shared paybill helpers, filling in the customer side. The
 * receipt types come from BAS_DATALIB kind 11, the lines come from the Receivable set of open
 * bills, and the find filters reach receipts through the sales bills or goods their lines refer
 * to. PayBill receives the descriptor together with kSide.
 */
#include "app/trade/Tfrm_payIn.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/PayBills.h"

namespace {

constexpr auto kLookups =
    paybill::lookups(u"客户:", u"收款类型:", u"select ID as BILLKIND, NAME from BAS_DATALIB where KIND=11 order by ID", u"2");
constexpr auto kList = paybill::listColumns(u"客户", u"收款单号", u"收款日期", u"收款类型", u"收款额");
constexpr auto kLines = paybill::lineColumns(u"本次收款");
constexpr auto kFind = paybill::findFields(
    u"客户:", u"收款日期:", u"销售单号",
    u" and Billid in (select BillID from %LINES% where REFERBILLID in (select Billid from sal_sell where %1))",
    u"收款类型:", u"预收款;应收款",
    u" and billid in (select billid from %LINES% where referbillid in (select billid from sal_selldetail where goodsid "
    u"in (select goodsid from bas_wareinf where %1)))",
    u"收款额：");

constexpr bill::HeaderEdit kTotal[] = {{u"AMOUNT", u"收款总额:"}};

// This is defined before kPayIn, so it is initialised first within this file. kPayIn keeps only
// its c_str pointer, which stays valid because the string lives for the whole program.
const std::u16string kLinesSelect = paybill::linesSelect(btPayIn, openbills::Set::Receivable);

const bill::Descriptor kPayIn = paybill::descriptor(btPayIn, kLookups, kList, kTotal, bill::kInUseCustomer, u"收款人", kLines, kFind,
                                                         u"单据类型;单号;日期;客户;客户代码;对方单位;收款类型;结算方式;部门;经手人;制单人;审核人;单据备注;合计金额",
                                                         kLinesSelect.c_str());

// The side names the Receivable set, the message shown when no customer is chosen, and the
// frm_payinselect picker.
constexpr PaySide kSide{
    openbills::Set::Receivable,
    u"请选择收款客户！",
    u"frm_payinselect",
};

} // namespace

TARVO_REGISTER_BILL(kPayIn)

Tfrm_payIn::Tfrm_payIn(QWidget *owner, int billId) : PayBill(owner, kPayIn, kSide) { InitWindow(billId); }

TARVO_REGISTER_WINDOW(Tfrm_payIn)
