// The purchase receipt lines by goods ("采购进货明细表--按货品") over 1,000,000
// receipt lines (10,000 goods, 20 warehouses, 2,000 suppliers, two years of
// bills), as the report window runs it: from "查找" to the complete grouped
// result, every group with its row and footer summaries and the view footer
// summed. The baseline is the same statement with the same values run
// through the data layer in the same run (a data set on the window's kind of
// transaction, opened and read to its last row).
//
// Two finds: the whole range (no condition), and one month, which the
// bill-date index of the masters serves.
//
// Printed at the end: each find's time and its ratio to the bare statement
// (goal: at most 1.5).
//
// Run from the build folder's bench/ (the program folder is its parent).
// Loading the lines takes a while before the timed runs.
#include <benchmark/benchmark.h>

#include "bench/PurchaseLedger.h"
#include "bench/WindowBench.h"

#include <QComboBox>
#include <QDate>

#include <cstdio>
#include <memory>

#include "app/core/bases/NullableDateEdit.h"
#include "app/core/bases/ReportQuery.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"

namespace {

constexpr int kSuppliers = 2000;

const ReportDescriptor &goodsDetail() { return purchaseledger::registeredReport("Tfrm_repPurJhDetailH"); }

QString load(db::Transaction &tr) { return purchaseledger::load(tr, kSuppliers); }

// The account set with its receipts, made once for all runs, and the
// program's main window and data module on it.
std::unique_ptr<windowbench::Books> g_ledger;

windowbench::Books &ledger()
{
    return windowbench::reportBooks(g_ledger, load);
}

struct Find
{
    const char *name;
    std::function<void(Tfrm_BaseQry &)> fill;
};

const Find kWhole{"whole", [](Tfrm_BaseQry &) {}};
const Find kMonth{"month", [](Tfrm_BaseQry &w) {
                      qobject_cast<NullableDateEdit *>(w.condition(QStringLiteral("dtBill1")))->setValue(QDate(2024, 5, 1));
                      qobject_cast<NullableDateEdit *>(w.condition(QStringLiteral("dtBill2")))->setValue(QDate(2024, 5, 31));
                  }};

// The statement through the data layer, in the report's transaction.
void baseline(benchmark::State &state, const Find &find)
{
    windowbench::Books &l = ledger();
    std::unique_ptr<Tfrm_BaseQry> w(Tfrm_BaseQry::create(nullptr, goodsDetail()));
    find.fill(*w);
    const ReportQuery q = w->BuildQuerySQL();
    windowbench::readBare(state, l, l.dm().trWrite(), q.sql(), q.values());
}

// From "查找" to the grouped result complete: every row read, the groups
// built with their summaries, the view footer summed.
void window(benchmark::State &state, const Find &find)
{
    ledger();
    std::unique_ptr<Tfrm_BaseQry> w(Tfrm_BaseQry::create(nullptr, goodsDetail()));
    find.fill(*w);
    w->resize(1000, 600);
    w->show();
    int rows = 0, gridRows = 0;
    for (auto _ : state) {
        bool ended = false;
        auto c = QObject::connect(w.get(), &Tfrm_BaseQry::findEnded, [&](bool) { ended = true; });
        w->act_find->trigger();
        while (!ended || !w->DBGridEh1->isFooterComplete())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // sleeps until an event comes
        QCoreApplication::processEvents(); // the last regrouping
        QObject::disconnect(c);
        rows = w->qryComm->recordCount();
        gridRows = w->DBGridEh1->proxy()->rowCount();
    }
    state.counters["rows"] = rows;
    state.counters["gridRows"] = gridRows;
}

void BM_Baseline_Whole(benchmark::State &s) { baseline(s, kWhole); }
void BM_Grouped_Whole(benchmark::State &s) { window(s, kWhole); }
void BM_Baseline_Month(benchmark::State &s) { baseline(s, kMonth); }
void BM_Grouped_Month(benchmark::State &s) { window(s, kMonth); }

BENCHMARK(BM_Baseline_Whole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Grouped_Whole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Baseline_Month)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Grouped_Month)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            for (const char *find : {"Whole", "Month"}) {
                const double base = reporter.time(std::string("BM_Baseline_") + find);
                const double t = reporter.time(std::string("BM_Grouped_") + find);
                if (base > 0 && t > 0)
                    std::printf("%s: grouped result %.1f ms, %.2f times the bare statement (%.1f ms; goal: at most "
                                "1.5)\n",
                                find, t, t / base, base);
            }
        },
        [] { g_ledger.reset(); });
}
