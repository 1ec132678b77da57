#include "app/trade/Tfrm_DepotChek.h"

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/FieldRules.h"
#include "app/core/bases/StockBills.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/ui/LookupComboBox.h"

namespace {

using bill::Decimals;
using grid::ColumnKind;

// a - b, or a + b; empty when either is.
db::Value combine(const db::Value &a, const db::Value &b, bool subtract)
{
    if (a.isNull() || b.isNull())
        return {};
    return subtract ? a.toDecimal() - b.toDecimal() : a.toDecimal() + b.toDecimal();
}

// The counted stock beside the book stock of the warehouse the bill names:
// a line keeps the differences, which follow the count and the book.
class StocktakeRules final : public bill::Rules
{
public:
    void couple(BillDocument &doc) const override
    {
        FieldRules &rules = doc.lineRules();
        // A goods chosen: its book stock and, without a price, its default
        // stock price in the bill's warehouse (the line keeps it twice:
        // APRICE follows).
        rules.on(QStringLiteral("GOODSID"), [this, &doc](db::DataSet &line) {
            const db::Value goods = line.value(u"GOODSID");
            if (goods.isNull())
                return;
            readStoreFigures(doc, line);
            if (!line.isNull(u"PRICE"))
                return;
            const db::Value store = doc.master().value(u"STOREID");
            line.setValue(u"PRICE", doc.context().dm.SelectValue(
                                        QStringLiteral("select DEFAULTPRICE from fin_fun0139(0, ?, 0, 0, ?)"),
                                        {goods, store.isNull() ? db::Value(0) : store}));
        });
        // The counted quantity from the counted weight and remainder, empty
        // when one of its parts is.
        rules.on(QStringLiteral("REALPAKAGE;ACCDPAGE;REALMODQTY;ACCMODQTY;PAKAGEQTY"), [](db::DataSet &line) {
            const db::Value weight = line.value(u"REALPAKAGE");
            const db::Value perWeight = line.value(u"PAKAGEQTY");
            const db::Value product = weight.isNull() || perWeight.isNull()
                                          ? db::Value()
                                          : db::Value(weight.toDecimal() * perWeight.toDecimal());
            line.setValue(u"REALQTY", combine(product, line.value(u"REALMODQTY"), false));
        });
        // The weight and remainder differences, where counted and booked.
        rules.on(QStringLiteral("REALPAKAGE;ACCDPAGE"), [](db::DataSet &line) {
            const db::Value d = combine(line.value(u"REALPAKAGE"), line.value(u"ACCDPAGE"), true);
            if (!d.isNull())
                line.setValue(u"D_PAKAGE", d);
        });
        rules.on(QStringLiteral("REALMODQTY;ACCMODQTY"), [](db::DataSet &line) {
            const db::Value d = combine(line.value(u"REALMODQTY"), line.value(u"ACCMODQTY"), true);
            if (!d.isNull())
                line.setValue(u"MODQTY", d);
        });
        // The quantity difference once counted; without a book quantity the
        // count is the difference. The amount follows it (the base's rule).
        rules.on(QStringLiteral("ACCQTY;REALQTY"), [](db::DataSet &line) {
            const db::Value counted = line.value(u"REALQTY");
            if (counted.isNull())
                return;
            const db::Value book = line.value(u"ACCQTY");
            line.setValue(u"QUANTITY", book.isNull() ? counted : combine(counted, book, true));
        });
        // A new line books no weight and no remainder until its goods say so.
        doc.lines().setOnNewRecord([](db::DataSet &line) {
            line.setValue(u"ACCDPAGE", db::Decimal());
            line.setValue(u"ACCMODQTY", db::Decimal());
        });
    }

    // The book stock follows the warehouse: read when the goods are
    // chosen, again for every line when the warehouse changes and, at save,
    // for a line read under another warehouse or none.
    [[nodiscard]] bool followsStore() const override { return true; }

    // The goods' book stock in the bill's warehouse and, where not counted
    // yet, the counted values as booked; without a warehouse, or a stock
    // row there, the book is none.
    void readStoreFigures(BillDocument &doc, db::DataSet &line) const override
    {
        const db::Value goods = line.value(u"GOODSID");
        const db::Value store = doc.master().value(u"STOREID");
        bool booked = false;
        db::Value quantity, weight, remainder;
        if (!store.isNull())
            Tfrm_Base0003::ReadRows(doc.context().dm.trRead(),
                                    QStringLiteral("select Quantity, packNum, LsNum from bas_onDepot where Goodsid=? "
                                                   "and Storeid=?"),
                                    {goods, store}, [&](db::Statement &row) {
                                        booked = true;
                                        quantity = row.value(0);
                                        weight = row.value(1);
                                        remainder = row.value(2);
                                    });
        if (!booked) {
            // A goods put in place of another, or a warehouse without it,
            // keeps none of the other's book.
            line.setValue(u"ACCQTY", db::Decimal());
            for (const char16_t *f : {u"ACCDPAGE", u"ACCMODQTY"})
                if (!line.isNull(f) && line.value(f).toDecimal() != db::Decimal())
                    line.setValue(f, db::Decimal());
            return;
        }
        line.setValue(u"ACCQTY", quantity);
        line.setValue(u"ACCDPAGE", weight);
        line.setValue(u"ACCMODQTY", remainder);
        if (line.isNull(u"REALQTY"))
            line.setValue(u"REALQTY", line.value(u"ACCQTY"));
        if (line.isNull(u"REALPAKAGE"))
            line.setValue(u"REALPAKAGE", line.value(u"ACCDPAGE"));
        if (line.isNull(u"REALMODQTY"))
            line.setValue(u"REALMODQTY", line.value(u"ACCMODQTY"));
    }
};
constexpr StocktakeRules kRules{};

constexpr bill::Lookup kLookups[] = {
    bill::warehouseLookup(u"盘点仓库"),
    {u"IOTYPEID", u"出入库类型:", u"select IOTYPEID, NAME, CODE from BAS_IOTYPE order by CODE", u"Tfrm_IOtypeAddtion",
     u"出入库类型"},
};

constexpr bill::ListColumn kList[] = {
    {u"billcode", u"单号", 110, Decimals::None, grid::FooterType::Count},
    {u"BILLDATE", u"盘点日期", 80},
    {u"STOREID", u"仓库", 90},
    {u"EMPID", u"盘点人", 70},
    {u"OPID", u"制单人", 70},
    {u"CHECKORID", u"核准", 70},
    {u"REMARK", u"备注", 150},
};

constexpr auto kLines = bill::withGoods({
    {.field = u"ACCQTY", .title = u"账面库存", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
     .readOnly = true, .footerSum = true},
    bill::kWeightUnitColumn,
    {.field = u"REALPAKAGE", .title = u"重量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity},
    {.field = u"PAKAGEQTY", .title = u"重量含数", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity},
    {.field = u"REALMODQTY", .title = u"余数", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity},
    bill::kUnitColumn,
    {.field = u"REALQTY", .title = u"实际库存", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity},
    {.field = u"QUANTITY", .title = u"盈亏数量", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
     .readOnly = true},
    {.field = u"PRICE", .title = u"单价", .kind = ColumnKind::Price, .decimals = Decimals::Price},
    {.field = u"AMOUNT", .title = u"金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .footerSum = true,
     .width = 90},
    {.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 120},
});

// The goods of the lines by the beginning of their name, size (规格),
// colour and code; the counter by the beginning of his name.
constexpr const char16_t *kGoods =
    u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where %1))";
using K = bill::FindField::Kind;
constexpr bill::FindField kFind[] = {
    bill::warehouseFind(u"仓库"),
    {u"日期从", K::DateFrom, u" and BILLDATE >= ?"},
    {u"到", K::DateTo, u" and BILLDATE <= ?"},
    {u"品名", K::Text, kGoods, u"NAME", true},
    {u"规格", K::Text, kGoods, u"SPECS", true},
    {u"颜色", K::Text, kGoods, u"COLOR", true},
    {u"料号", K::Text, kGoods, u"CODE", true},
    {u"单据状态", K::State, u" and BILLSTATE=?"},
    {u"盘点人", K::Text, u" and empid in (select empid from bas_emp where %1)", u"NAME", true},
    {u"单号", K::Text, u" and %1", u"billcode", true},
};

constexpr bill::Descriptor kCheck{
    .billType = btCheck,
    .masterColumns = u"a.storeid, a.billid, a.billkind, a.billcode, a.billstate, a.shopid, a.departmentid, a.amount, "
                     u"a.refercount, a.empid, a.opid, a.checkorid, a.sflag, a.BILLDATE, a.REMARK, a.iotypeid",
    .lookups = kLookups,
    .listColumns = kList,
    .employeeLabel = u"盘点人",
    .lineColumns = kLines,
    .quantity = bill::QuantityRule::Typed,
    // The line keeps its price twice.
    .lineFields = {.priceCopy = u"APRICE"},
    .defaults = {.store = bill::kInUseStore},
    .lineZeroFields = u"REFERCOUNT;REFERQTY;IOQTY",
    .goodsTextsOnly = true,
    .find = kFind,
    .printHeaderFields = u"单据类型;单号;日期;仓库;部门;经手人;制单人;审核人;单据备注;调价文号;合计金额",
    .unlimitedLines = true,
    .lineExtraColumns = u"d.ACCQTY + d.QUANTITY as REALQTY, d.ACCDPAGE + d.D_PAKAGE as REALPAKAGE, "
                        u"d.ACCMODQTY + d.MODQTY as REALMODQTY",
    .rules = &kRules,
};

} // namespace

TARVO_REGISTER_BILL(kCheck)

Tfrm_DepotChek::Tfrm_DepotChek(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kCheck) { InitWindow(billId); }

void Tfrm_DepotChek::act_addExecute()
{
    Tfrm_MasterDetail2::act_addExecute();
    focusType();
}

void Tfrm_DepotChek::act_EditExecute()
{
    Tfrm_MasterDetail2::act_EditExecute();
    focusType();
}

void Tfrm_DepotChek::focusType()
{
    if (qryMaster->isEditing())
        TryFocus(lookupBox(u"IOTYPEID"));
}

TARVO_REGISTER_WINDOW(Tfrm_DepotChek)
