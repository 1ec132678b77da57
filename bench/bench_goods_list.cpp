// The goods list over 100,000 goods against the list base over the same
// select and rows, in the same run:
//
// - All goods: the goods list made and "所有类型" clicked, until its rows
//   are read; the baseline is the list base opened on the goods select.
// - A typed code: in the open goods list, Enter in "料号：" holding a code
//   prefix, until its 100 rows are read; the baseline is the list base's
//   refresh on the same select with the same bound condition.
//
// Printed at the end: both ratios (goal: at most 1.0, as quick as the list
// base).
//
// Run from the build folder's bench/ (the program folder is its parent).
#include "bench/WindowBench.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

#include "app/core/bases/Tfrm_Baseabc.h"
#include "platform/grid/DataGrid.h"
#include "app/masterdata/Tfrm_WareInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"

namespace {

constexpr int kGoods = 100000;
constexpr const char *kPrefix = "G0123"; // G012300 to G012399

#define GOODS_SELECT                                                                                                   \
    u"SELECT GOODSID,CODE,NAME,SHORTNAME,SPECS,COLOR,GDTYPEID,UNITID,GCMID,BARCODE,WEIGHTCODE,KIND,APRICE,QUANTITY,"   \
    u"COSTTYPE,VALIDDATES,HIGHPRICE,LOWPRICE,PPRICE,SPRICE,STATUS,TRADERID,UINT2,U1U2RATE,PerNum,remark,weight,"       \
    u"topqty,downqty,addprice,addpricerate FROM  BAS_WAREINF where Goodsid>0 "

// The goods list's columns but for its three looked-up names.
using Kind = grid::ColumnKind;
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"料号", Kind::Text, grid::FooterType::Count, 100},
    {u"NAME", u"品名", Kind::Text, grid::FooterType::None, 120},
    {u"SPECS", u"规格"},
    {u"COLOR", u"颜色"},
    {u"PERNUM", u"单位含数", Kind::Quantity},
    {u"WEIGHTCODE", u"第二品名"},
    {u"WEIGHT", u"单重", Kind::Quantity},
    {u"BARCODE", u"货架"},
    {u"SPRICE", u"参考销价", Kind::Price},
    {u"REMARK", u"备注", Kind::Text, grid::FooterType::None, 120},
};
constexpr Tfrm_Baseabc::Descriptor kAll{GOODS_SELECT u"order by strLen(code) asc,code asc", nullptr, nullptr, u"Code",
                                        u"3001", kColumns};
constexpr Tfrm_Baseabc::Descriptor kByCode{GOODS_SELECT
                                           u" and code STARTING WITH CAST(:PCODE AS VARCHAR(4000)) order by strLen(code) asc,code asc,name asc ",
                                           nullptr, nullptr, u"Code", u"3001", kColumns};
#undef GOODS_SELECT

class BenchList : public Tfrm_Baseabc
{
public:
    explicit BenchList(const Descriptor &d, const QString &prefix = {}) : Tfrm_Baseabc(nullptr, d)
    {
        if (!prefix.isEmpty())
            viewFDB->setParam(QStringLiteral("PCODE"), prefix);
        InitWindow();
    }
};

QString load(db::Transaction &tr)
{
    tr.execute(QStringLiteral("insert into bas_unit (unitid, name) values (1, '个')"));
    tr.execute(QStringLiteral("execute block as declare i int = 1; begin while (i <= %1) do begin "
                              "insert into bas_wareinf (goodsid, code, name, specs, color, unitid, sprice) values "
                              "(:i, 'G' || lpad(:i, 6, '0'), '货品' || :i, 'M' || mod(:i, 50), '色' || mod(:i, 7), 1, "
                              "mod(:i, 100) + 0.25); i = i + 1; end end")
                   .arg(kGoods));
    return QStringLiteral("%1 goods").arg(kGoods);
}

std::unique_ptr<windowbench::Books> g_books;

void books()
{
    if (!g_books) {
        g_books = std::make_unique<windowbench::Books>(load);
        TLogInfo &log = appContext().logInfo();
        log.QtyDecimal = log.PriceDecimal = log.AmountDecimal = 2;
    }
}

std::unique_ptr<Tfrm_WareInfo> goodsList()
{
    auto w = std::make_unique<Tfrm_WareInfo>(nullptr, 0);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

void BM_ListBase_AllGoods(benchmark::State &state)
{
    books();
    int rows = 0;
    for (auto _ : state) {
        BenchList w(kAll);
        rows = w.viewFDB->rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_GoodsList_AllGoods(benchmark::State &state)
{
    books();
    int rows = 0;
    for (auto _ : state) {
        auto w = goodsList();
        w->tvWareType->setCurrentItem(w->tvWareType->topLevelItem(0));
        w->typeClicked();
        rows = w->viewFDB->rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_ListBase_TypedCode(benchmark::State &state)
{
    books();
    BenchList w(kByCode, QString::fromLatin1(kPrefix));
    int rows = 0;
    for (auto _ : state) {
        w.act_refExecute();
        rows = w.viewFDB->rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_GoodsList_TypedCode(benchmark::State &state)
{
    books();
    auto w = goodsList();
    w->edtCode->setText(QString::fromLatin1(kPrefix));
    int rows = 0;
    for (auto _ : state) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w->edtCode, &enter);
        rows = w->viewFDB->rowCount();
    }
    if (rows != 100)
        state.SkipWithError("the typed code did not list its 100 goods");
    state.counters["rows"] = rows;
}

BENCHMARK(BM_ListBase_AllGoods)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_GoodsList_AllGoods)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ListBase_TypedCode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_GoodsList_TypedCode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            for (const char *step : {"AllGoods", "TypedCode"}) {
                const double base = reporter.time(std::string("BM_ListBase_") + step);
                const double t = reporter.time(std::string("BM_GoodsList_") + step);
                if (base > 0 && t > 0)
                    std::printf("%s: %.1f ms, %.2f times the list base (%.1f ms; goal: at most 1.0)\n", step, t,
                                t / base, base);
            }
        },
        [] { g_books.reset(); });
}
