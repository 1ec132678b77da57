// The cost settlement "成本核算" of one month and one warehouse over a ledger
// of 1,000,000 rows (10,000 goods costed by the monthly weighted average,
// 100 rows each), from "开始结算" to the label that tells the end, against a
// bare set-based statement that computes the same averages and writes them
// into the month's rows, on a connection of its own, in the same run.
//
// Printed at the end: the ratio (goal: at most 1.5).
//
// Run from the build folder's bench/ (the program folder is its parent).
#include "bench/WindowBench.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <memory>

#include "app/trade/Tfrm_CalcCB.h"
#include "platform/db/Transaction.h"

namespace {

constexpr int kGoods = 10000;
constexpr int kRowsPerGoods = 100;

// Per goods: the opening row on 31 January, then receipts of 10 at a price
// that varies and issues of 4 in turn through February, with their running
// balances; written as the posting writes them, so that the ledger trigger
// leaves them alone. The opening row's check has already made the goods'
// stock row (the lock of its balances): the stock on hand goes into it.
QString load(db::Transaction &tr)
{
    tr.execute(QStringLiteral("insert into bas_unit (unitid, name) values (1, '个')"));
    tr.execute(QStringLiteral("insert into bas_depot (storeid, code, name) values (1, 'W1', '主仓')"));
    tr.execute(QStringLiteral(
                   "execute block as declare g int = 1; declare r int; declare id int = 0; declare q numeric(18,6); "
                   "declare a numeric(18,4); declare p numeric(18,6); declare io smallint; declare n numeric(18,6); "
                   "begin rdb$set_context('USER_TRANSACTION', 'TARVO_POSTING', '1'); "
                   "while (g <= %1) do begin "
                   "insert into bas_wareinf (goodsid, code, name, unitid, pernum, costtype) values "
                   "(:g, 'G' || lpad(:g, 6, '0'), '货品' || :g, 1, 1, 3); "
                   "q = 100; a = 200; id = id + 1; "
                   "insert into bas_fullbill (id, billid, billtype, itemno, billcode, billdate, goodsid, storeid, ioflag, "
                   "quantity, price, amount, eqty, eprice, eamount, pernum) values (:id, -3, -3, :id, '期初~~3', "
                   "'2024-01-31', :g, 1, 1, 100, 2, 200, 100, 2, 200, 1); "
                   "r = 1; while (r < %2) do begin "
                   "id = id + 1; "
                   "if (mod(r, 2) = 1) then begin io = 1; n = 10; p = 2 + mod(r, 7) * 0.25; end "
                   "else begin io = -1; n = 4; p = a / q; end "
                   "q = q + io * n; a = a + io * n * p; "
                   "insert into bas_fullbill (id, billid, billtype, itemno, billcode, billdate, goodsid, storeid, ioflag, "
                   "quantity, price, amount, eqty, eprice, eamount, pernum) values (:id, :id, iif(:io = 1, 4, 14), 1, "
                   "'B' || :id, dateadd(mod(:r, 28) day to date '2024-02-01'), :g, 1, :io, :n, :p, :n * :p, :q, :a / :q, "
                   ":a, 1); "
                   "r = r + 1; end "
                   "update or insert into bas_ondepot (goodsid, storeid, quantity) values (:g, 1, :q) "
                   "matching (goodsid, storeid); "
                   "g = g + 1; end end")
                   .arg(kGoods)
                   .arg(kRowsPerGoods));
    return QStringLiteral("%1 ledger rows of %2 goods").arg(kGoods * kRowsPerGoods).arg(kGoods);
}

std::unique_ptr<windowbench::Books> g_books;

void books()
{
    if (!g_books)
        g_books = std::make_unique<windowbench::Books>(load);
}

// February's average cost of each goods written into the month's rows, set
// based; the posting context keeps the ledger trigger out, as the procedure
// does.
void BM_SetBased_Averages(benchmark::State &state)
{
    books();
    for (auto _ : state) {
        appContext().dataModule()->RunSQLOwnConnection(QStringLiteral(
            "execute block as begin rdb$set_context('USER_TRANSACTION', 'TARVO_POSTING', '1'); "
            "merge into bas_fullbill f using (select o.goodsid, "
            "(coalesce((select first 1 e.eamount from bas_fullbill e where e.goodsid = o.goodsid and e.storeid = 1 and "
            "e.billdate < '2024-02-01' order by e.goodsid desc, e.storeid desc, e.billdate desc, e.id desc), 0) + "
            "o.ain) / nullif(coalesce((select first 1 e.eqty from bas_fullbill e where e.goodsid = o.goodsid and "
            "e.storeid = 1 and e.billdate < '2024-02-01' order by e.goodsid desc, e.storeid desc, e.billdate desc, "
            "e.id desc), 0) + o.qin, 0) as p from (select goodsid, sum(quantity) qin, sum(amount) ain from bas_fullbill "
            "where storeid = 1 and billdate >= '2024-02-01' and billdate < '2024-03-01' and ioflag = 1 group by "
            "goodsid) o) a on f.goodsid = a.goodsid and f.storeid = 1 and f.billdate >= '2024-02-01' and f.billdate < "
            "'2024-03-01' and f.ioflag in (1, -1) when matched then update set f.setprice = a.p; "
            "rdb$set_context('USER_TRANSACTION', 'TARVO_POSTING', null); end"));
    }
}

void BM_CalcCB_Settle(benchmark::State &state)
{
    books();
    auto w = std::make_unique<Tfrm_CalcCB>(nullptr, 0);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->cbND->setEditText(QStringLiteral("2024"));
    w->cbQB->setCurrentIndex(1);
    w->dcbDepot->setCurrentIndex(0);
    for (auto _ : state) {
        w->BitBtn1->click();
        while (w->isRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // sleeps until an event comes
    }
    if (w->lblState->text() != QStringLiteral("成本结算完成"))
        state.SkipWithError("the settlement did not end well");
}

BENCHMARK(BM_SetBased_Averages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_CalcCB_Settle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            const double base = reporter.time("BM_SetBased_Averages");
            const double t = reporter.time("BM_CalcCB_Settle");
            if (base > 0 && t > 0)
                std::printf("Settlement: %.1f ms, %.2f times the set-based averaging (%.1f ms; goal: at most 1.5)\n",
                            t, t / base, base);
        },
        [] { g_books.reset(); });
}
