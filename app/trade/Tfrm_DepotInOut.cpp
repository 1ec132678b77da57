#include "app/trade/Tfrm_DepotInOut.h"

#include "app/core/bases/StockBills.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"

namespace {

// Goods cannot be moved into the warehouse they leave. Both boxes empty or
// one of them: the required lookups speak first. A line's default price is
// the running cost of its goods in the sending warehouse, as the posting
// moves them: read when its goods are chosen without a price (the base's
// price kind 0) and again for every line whenever that warehouse changes.
class TransferRules final : public bill::Rules
{
public:
    [[nodiscard]] bool followsStore() const override { return true; }

    void readStoreFigures(BillDocument &doc, db::DataSet &line) const override
    {
        const db::Value store = doc.master().value(u"STOREID");
        line.setValue(u"PRICE", doc.context().dm.SelectValue(
                                    QStringLiteral("select DEFAULTPRICE from fin_fun0139(0, ?, 0, 0, ?)"),
                                    {line.value(u"GOODSID"), store.isNull() ? db::Value(0) : store}));
    }

    bill::Outcome validate(BillDocument &doc) const override
    {
        const db::Value from = doc.master().value(u"STOREID");
        const db::Value to = doc.master().value(u"INSTOREID");
        if (!from.isNull() && !to.isNull() && from.toInt() == to.toInt())
            return bill::Outcome::refused(QStringLiteral("调出与调入仓库不能相同"), QStringLiteral("INSTOREID"));
        return bill::Outcome::done();
    }
};
constexpr TransferRules kRules{};

// The receiving box lists every warehouse, its key named as the field.
constexpr bill::Lookup kLookups[] = {
    bill::warehouseLookup(u"调出仓库:"),
    {u"INSTOREID", u"调入仓库:", u"select STOREID as INSTOREID, NAME, CODE from BAS_DEPOT order by CODE",
     u"Tfrm_DepotAddtion", u"仓库资料"},
};

constexpr bill::ListColumn kList[] = {
    {u"billcode", u"单号", 110, bill::Decimals::None, grid::FooterType::Count},
    {u"BILLDATE", u"调拔日期", 80},
    {u"STOREID", u"仓库", 90},
    {u"INSTOREID", u"调入仓库", 90},
    {u"OPID", u"制单人", 70},
    {u"REMARK", u"备注", 150},
};

// The goods of the lines anywhere in their name, size (规格) and colour; the
// goods' code and the bill number as ranges.
constexpr const char16_t *kGoods =
    u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where %1))";
using K = bill::FindField::Kind;
constexpr bill::FindField kFind[] = {
    bill::warehouseFind(u"调出仓库"),
    {u"调入仓库", K::Choice, u" and instoreid in (select storeid from bas_depot where name=?)", nullptr, false,
     u"select name from bas_Depot"},
    {u"日期从", K::DateFrom, u" and BILLDATE >= ?"},
    {u"到", K::DateTo, u" and BILLDATE <= ?"},
    {u"品名", K::Text, kGoods, u"NAME"},
    {u"规格", K::Text, kGoods, u"SPECS"},
    {u"颜色", K::Text, kGoods, u"COLOR"},
    {u"料号从", K::TextFrom, kGoods, u"CODE"},
    {u"料号到", K::TextTo, nullptr},
    {u"单据状态", K::State, u" and BILLSTATE=?"},
    {u"单号从", K::TextFrom, u" and %1", u"billcode"},
    {u"单号到", K::TextTo, nullptr},
};

constexpr bill::Descriptor kTransfer{
    .billType = btTransfer,
    .masterColumns = u"a.storeid, a.billid, a.instoreid, a.refercount, a.billkind, a.billcode, a.billstate, "
                     u"a.shopid, a.amount, a.departmentid, a.empid, a.opid, a.checkorid, a.BILLDATE, a.REMARK, "
                     u"a.SFLAG",
    .lookups = kLookups,
    .listColumns = kList,
    .departmentLabel = u"部门",
    .employeeLabel = u"仓库员",
    .lineColumns = stockbill::kLines,
    .quantity = bill::QuantityRule::Packages,
    .stockShortText = u"]的库存为零或负数，不允许出库，不能进行核准操作！",
    .find = kFind,
    .printHeaderFields = u"单号;日期;调出仓库;部门;经手人;制单人;审核人;单据备注;调入仓库;合计金额",
    .rules = &kRules,
};

} // namespace

TARVO_REGISTER_BILL(kTransfer)

Tfrm_DepotInOut::Tfrm_DepotInOut(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kTransfer)
{
    InitWindow(billId);
}

TARVO_REGISTER_WINDOW(Tfrm_DepotInOut)
