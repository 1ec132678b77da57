// The gross-profit line list ("销售毛利明细表", grouped by goods code) and the
// monthly sales totals ("月销售额统计") over 1,000,000 approved delivery lines
// (10,000 goods, 20 warehouses, two years of bills), each with the ledger
// row its posting made, as the windows run them: from "查找" to the
// complete result (the grouped grid with its group and view footers, the
// month rows). The baseline is the same statement with the same values run
// through the data layer in the same run (a data set on the window's kind
// of transaction, opened and read to its last row).
//
// Printed at the end: each find's time and its ratio to the bare statement
// (goal: at most 1.2).
//
// Run from the build folder's bench/ (the program folder is its parent).
// Loading the lines takes a while before the timed runs.
#include <benchmark/benchmark.h>

#include "bench/PurchaseLedger.h"
#include "bench/WindowBench.h"

#include <QDate>

#include <cstdio>
#include <memory>

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "platform/db/Transaction.h"

namespace {

// The receipts' shape: 20,000 bills of 50 lines over 730 days, 10,000 goods
// in 20 warehouses.
using purchaseledger::kBills;
using purchaseledger::kDays;
using purchaseledger::kGoods;
using purchaseledger::kLinesPerBill;
using purchaseledger::kStores;
constexpr int kCustomers = 2000;

// Approved deliveries and their ledger rows, as posting would leave them.
QString load(db::Transaction &tr)
{
    windowbench::withTriggersOff(tr, {"SAL_SELL", "SAL_SELLDETAIL", "BAS_FULLBILL"}, [&tr] {
        purchaseledger::addMasters(tr, kCustomers, true);
        tr.commit();
        tr.execute(QStringLiteral(
            "execute block as declare b int = 1; declare l int; declare g int; declare s int; declare d date; "
            "declare q numeric(18,6); begin "
            "while (b <= %1) do begin "
            "d = dateadd(mod(:b, %2) day to date '2023-01-02'); s = mod(:b, %4) + 1; "
            "insert into sal_sell (billid, billcode, billdate, billkind, billstate, traderid, storeid) values "
            "(:b, 'XC' || lpad(:b, 6, '0'), :d, 1, 1, mod(:b, %3) + 1, :s); "
            "l = 1; while (l <= %5) do begin "
            "g = mod(:b * 37 + :l * 101, %6) + 1; q = mod(:l, 9) + 1.5; "
            "insert into sal_selldetail (billid, itemno, goodsid, storeid, salqty, salprice, salamount, quantity, "
            "price, amount, referqty) values (:b, :l, :g, :s, :q, 3.25, :q * 3.25, :q, 3.25, :q * 3.25, mod(:l, 5)); "
            "insert into bas_fullbill (id, billid, itemno, billtype, billkind, billcode, billdate, goodsid, storeid, "
            "ioflag, quantity, price, amount) values ((:b - 1) * %5 + :l, :b, :l, 14, 1, 'XC' || lpad(:b, 6, '0'), "
            ":d, :g, :s, -1, :q, 2.25, :q * 2.25); "
            "l = l + 1; end b = b + 1; end end")
                       .arg(kBills)
                       .arg(kDays)
                       .arg(kCustomers)
                       .arg(kStores)
                       .arg(kLinesPerBill)
                       .arg(kGoods));
        tr.commit();
    });
    return QStringLiteral("%1 delivery lines").arg(kBills * kLinesPerBill);
}

std::unique_ptr<windowbench::Books> g_ledger;

windowbench::Books &ledger()
{
    return windowbench::reportBooks(g_ledger, load);
}

// The window of the report, its period the two years.
std::unique_ptr<Tfrm_BaseQry> window(const char *className)
{
    return windowbench::reportWindow(purchaseledger::registeredReport(className), QDate(2023, 1, 1),
                                     QDate(2024, 12, 31));
}

void baseline(benchmark::State &state, const char *className)
{
    windowbench::Books &books = ledger(); // before the window: it needs the data module
    windowbench::readReportBare(state, books, *window(className));
}

void find(benchmark::State &state, const char *className)
{
    ledger();
    windowbench::timeFind(state, *window(className), QSize(1000, 600));
}

void BM_Baseline_Lines(benchmark::State &s) { baseline(s, "Tfrm_repSalGainDetailH"); }
void BM_Window_Lines(benchmark::State &s) { find(s, "Tfrm_repSalGainDetailH"); }
void BM_Baseline_Months(benchmark::State &s) { baseline(s, "Tfrm_repSalTJ"); }
void BM_Window_Months(benchmark::State &s) { find(s, "Tfrm_repSalTJ"); }

BENCHMARK(BM_Baseline_Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Window_Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Baseline_Months)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Window_Months)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            for (const auto &[name, label] : {std::pair{"Lines", "销售毛利明细表"}, std::pair{"Months", "月销售额统计"}}) {
                const double base = reporter.time(std::string("BM_Baseline_") + name);
                const double t = reporter.time(std::string("BM_Window_") + name);
                if (base > 0 && t > 0)
                    std::printf("%s: %.1f ms, %.2f times the bare statement (%.1f ms; goal: at most 1.2)\n", label, t,
                                t / base, base);
            }
        },
        [] { g_ledger.reset(); });
}
