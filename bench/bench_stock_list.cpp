// The stock list "仓库库存" over 100,000 goods in stock against the list base
// opening the same rows, in the same run: "刷新" in a stock list just opened
// until every row is read, against the refresh of the list base made on the
// stock list's select.
//
// Printed at the end: the ratio (goal: at most 1.0, as quick as the list
// base).
//
// Run from the build folder's bench/ (the program folder is its parent).
#include "bench/WindowBench.h"

#include <QAction>

#include <cstdio>
#include <memory>

#include "app/core/bases/Tfrm_Baseabc.h"
#include "app/trade/Tfrm_OnDepot.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"

namespace {

constexpr int kGoods = 100000;

using Kind = grid::ColumnKind;
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"STORE_CODE", u"仓库代码"}, {u"STORE_NAME", u"仓库"},     {u"货架", u"货架"},
    {u"WARECODE", u"货品代码"},   {u"WARENAME", u"货品名称"},   {u"WARESPEC", u"货品规格"},
    {u"WARECOLOR", u"货品颜色"},  {u"单位", u"单位"},           {u"PERNUM", u"公斤含数", Kind::Quantity},
    {u"QUANTITY", u"库存数量", Kind::Quantity}, {u"PRICE", u"成本单价", Kind::Price},
    {u"AMOUNT", u"库存金额", Kind::Money},      {u"WARETYPE", u"货品类别"}, {u"WEIGHTCODE", u"第二品名"},
};
constexpr Tfrm_Baseabc::Descriptor kAll{
    u"select * from V_BAS_ONDEPOT where 1=1 order by STORE_CODE asc,strlen(WARECODE) asc,WARECODE asc", nullptr,
    nullptr, u"wareCode", u"2002", kColumns};

class BenchList : public Tfrm_Baseabc
{
public:
    BenchList() : Tfrm_Baseabc(nullptr, kAll) { InitWindow(); }
};

// One opening row and its stock per goods, in one warehouse; written as the
// posting writes them, so that the ledger trigger leaves them alone. The
// opening row's check has already made the goods' stock row (the lock of its
// balances): the stock on hand goes into it.
QString load(db::Transaction &tr)
{
    tr.execute(QStringLiteral("insert into bas_unit (unitid, name) values (1, '个')"));
    tr.execute(QStringLiteral("insert into bas_depot (storeid, code, name) values (1, 'W1', '主仓')"));
    tr.execute(QStringLiteral(
                   "execute block as declare i int = 1; begin "
                   "rdb$set_context('USER_TRANSACTION', 'TARVO_POSTING', '1'); "
                   "while (i <= %1) do begin "
                   "insert into bas_wareinf (goodsid, code, name, specs, color, unitid, pernum, costtype) values "
                   "(:i, 'G' || lpad(:i, 6, '0'), '货品' || :i, 'M' || mod(:i, 50), '色' || mod(:i, 7), 1, 1, 3); "
                   "insert into bas_fullbill (id, billid, billtype, itemno, billcode, billdate, goodsid, storeid, ioflag, "
                   "quantity, price, amount, eqty, eprice, eamount, pernum) values (:i, -3, -3, :i, '期初~~3', "
                   "'2023-12-31', :i, 1, 1, mod(:i, 90) + 1, 2, 2 * (mod(:i, 90) + 1), mod(:i, 90) + 1, 2, "
                   "2 * (mod(:i, 90) + 1), 1); "
                   "update or insert into bas_ondepot (goodsid, storeid, quantity) values (:i, 1, mod(:i, 90) + 1) "
                   "matching (goodsid, storeid); "
                   "i = i + 1; end end")
                   .arg(kGoods));
    return QStringLiteral("%1 goods in stock").arg(kGoods);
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

void BM_ListBase_Stock(benchmark::State &state)
{
    books();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<BenchList>();
        state.ResumeTiming();
        w->act_refExecute();
        rows = w->viewFDB->rowCount();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_StockList_Refresh(benchmark::State &state)
{
    books();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Tfrm_OnDepot>(nullptr, 0);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        state.ResumeTiming();
        w->act_ref->trigger();
        rows = w->viewFDB->rowCount();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    if (rows != kGoods)
        state.SkipWithError("the refresh did not list every stock row");
    state.counters["rows"] = rows;
}

BENCHMARK(BM_ListBase_Stock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_StockList_Refresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            const double base = reporter.time("BM_ListBase_Stock");
            const double t = reporter.time("BM_StockList_Refresh");
            if (base > 0 && t > 0)
                std::printf("Refresh: %.1f ms, %.2f times the list base (%.1f ms; goal: at most 1.0)\n", t, t / base,
                            base);
        },
        [] { g_books.reset(); });
}
