#include "app/trade/Tfrm_SaleCH.h"


#include "app/core/datamodule/OperatorLimits.h"

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/Tfrm_SaleOrderselect.h"
#include "app/trade/TradeApproval.h"
#include "app/trade/TradeBills.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/db/Transaction.h"

namespace {

constexpr bill::Lookup kLookups[] = {
    bill::traderLookup(u"购买客户:", bill::kCustomerList, u"客户资料", u"2"),
    bill::warehouseLookup(u"出货仓库:"),
    bill::payModeLookup(u"结算方式:"),
};
constexpr auto kEdits = tradebill::cashEdits(u"本次现收:");
constexpr auto kList = tradebill::cashListColumns(u"客户", u"出货仓库", u"本次现收", u"业务员");
constexpr auto kFind = tradebill::findFields(u"客户", tradebill::kCustomerNames, u"出货仓库", u"销售日期");

constexpr bill::Descriptor kSaleCH{
    .billType = btSaleCH,
    .masterColumns = tradebill::kCashBillColumns,
    .lookups = kLookups,
    .listColumns = kList,
    .lineColumns = tradebill::kSalLines,
    .quantity = bill::QuantityRule::Packages,
    .lineFields = bill::kSalLineFields,
    .edits = kEdits,
    .defaults = {bill::kInUseCustomer, bill::kInUsePayMode, bill::kInUseStore},
    .cash = {u"PAYAMT", u"本次现收不能小于等于0！", u"isIntSalCh"},
    .lineZeroFields = u"REFERQTY",
    .masterZeroFields = u"REFERAMT",
    .defaultPriceKind = 2,
    .noPriceText = u"单价不能为空",
    .stockShortText = u"]的库存不足不允许出库，不能进行核准操作！",
    .find = kFind,
    .source = Tfrm_SaleOrderselect,
    .printHeaderFields = u"单号;日期;客户;客户代码;地址;电话;仓库;部门;业务员;制单人;审核人;单据备注;结算方式;付款期限;"
                         u"本次现收;已结算金额;合计金额",
};

} // namespace

Tfrm_SaleCH::Tfrm_SaleCH(QWidget *owner, int billId)
    : TradeCashBill(owner, kSaleCH, u"NotAllowSalPirce", u"请输入临时指定的出货单价           ")
{
    InitWindow(billId);
}

bool Tfrm_SaleCH::CheckBeforeApprove()
{
    if (!TradeApproval::checkStock(*this, CompanyKind))
        return false;
    Tfrm_Base0003 *dm = appContext().dataModule();
    if (CompanyKind != QLatin1String("1") || OperatorLimits::mayOverridePrice(appContext().logInfo().OpId))
        return true;
    qryDetail->fetchAll();
    for (int row = 0; row < qryDetail->rowCount(); ++row) {
        const db::Value goods = qryDetail->value(row, qryDetail->fieldIndex(u"GOODSID"));
        const db::Value reference =
            dm->SelectValue(QStringLiteral("select sprice from bas_wareinf where goodsid=?"), {goods});
        const db::Value price = qryDetail->value(row, qryDetail->fieldIndex(u"SALPRICE"));
        if (reference.isNull() || reference.toDecimal() <= db::Decimal() || price.isNull())
            continue;
        if (price.toDecimal() < reference.toDecimal()) {
            AppMessageBox(QStringLiteral("料号:【") + qryDetail->value(row, qryDetail->fieldIndex(u"F_WARECODE")).toString()
                          + QStringLiteral("】的单价小于其参考单价，不能核准。"));
            return false;
        }
    }
    return true;
}

// Under PriceTrack "2" each line's price is recorded with the approval, so
// a refused approval records nothing.
void Tfrm_SaleCH::WithinApproval(db::Transaction &tr)
{
    if (TradeApproval::option(QStringLiteral("PriceTrack")) != QLatin1String("2"))
        return;
    qryDetail->fetchAll();
    auto at = [this](int row, const char16_t *field) { return qryDetail->value(row, qryDetail->fieldIndex(field)); };
    for (int row = 0; row < qryDetail->rowCount(); ++row)
        tr.execute(QStringLiteral("execute procedure GETSALREPORT ?, ?, ?, ?, ?, ?, ?"),
                   {at(row, u"GOODSID"), qryMaster->value(u"TRADERID"), qryMaster->value(u"BILLDATE"),
                    qryMaster->value(u"BILLID"), at(row, u"ITEMNO"), at(row, u"SALPRICE"), at(row, u"SALQTY")});
}

TARVO_REGISTER_WINDOW(Tfrm_SaleCH)
