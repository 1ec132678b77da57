// The purchase receipt summary by goods over 1,000,000 receipt lines (10,000
// goods, 20 warehouses, 400 suppliers, two years of bills), as the report
// window runs it: from "查找" to the first rows shown in the grid, and to the
// footer sums over every row. The baseline is the same statement run through
// the data layer in the same run (a data set on the window's kind of
// transaction, opened and read to its last row).
//
// Two finds: the whole ledger (no condition), and one month of one
// warehouse, which the bill-date index of the masters serves.
//
// The floor under the statement: the same figures through a plain GROUP BY
// of the lines by goods, rounded with the built-in ROUND (no procedure call
// per row), the goods' names joined to the groups.
//
// Printed at the end: each find's time and its ratio to the bare statement
// (goal: at most 1.2), and the statement's ratio to its floor (goal: at
// most 1.5), the latter measured in pairs, the two run back to back in each
// iteration, and printed as the median of the iterations' ratios.
//
// Run from the build folder's bench/ (the program folder is its parent).
// Loading the lines takes a while before the timed runs.
#include <benchmark/benchmark.h>

#include "bench/PairedRatio.h"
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

namespace {

constexpr int kSuppliers = 400;

const ReportDescriptor &goodsSummary() { return purchaseledger::registeredReport("Tfrm_repPurJHSumH"); }

QString load(db::Transaction &tr) { return purchaseledger::load(tr, kSuppliers); }

// The account set with its receipts, made once for all runs, and the
// program's main window and data module on it.
std::unique_ptr<windowbench::Books> g_ledger;

windowbench::Books &ledger()
{
    if (!g_ledger) {
        g_ledger = std::make_unique<windowbench::Books>(load);
        TLogInfo &log = appContext().logInfo();
        log.QtyDecimal = 3;
        log.AmountDecimal = 2;
    }
    return *g_ledger;
}

struct Find
{
    const char *name;
    std::function<void(Tfrm_BaseQry &)> fill;
};

const Find kWhole{"Whole", [](Tfrm_BaseQry &) {}};
const Find kMonth{"Month", [](Tfrm_BaseQry &w) {
                      qobject_cast<QComboBox *>(w.condition(QStringLiteral("cbDepot")))->setEditText(QStringLiteral("仓库3"));
                      qobject_cast<NullableDateEdit *>(w.condition(QStringLiteral("dtBill1")))->setValue(QDate(2024, 5, 1));
                      qobject_cast<NullableDateEdit *>(w.condition(QStringLiteral("dtBill2")))->setValue(QDate(2024, 5, 31));
                  }};

// The floor: the lines grouped by goods alone, then named. The month find
// narrows as the report's find does, by warehouse name and bill date. The
// masters lead the join (an inner join lets the optimizer read the lines
// first, which is several times slower here).
double floorRead(const Find &find)
{
    const bool month = &find == &kMonth;
    const QString sql = QStringLiteral(
        "select g.goodsid, c.code, c.name, c.specs, c.color, e.name, g.quantity, g.goodsamt from ("
        "select d.goodsid, sum(d.quantity) as quantity, sum(round(cast(d.goodsamt as numeric(18,6)), 6)) as goodsamt "
        "from pur_buy m left join pur_buydetail d on m.billid=d.billid where m.billid>=0 and m.billkind=1 %1"
        "group by d.goodsid) g left join bas_wareinf c on c.goodsid=g.goodsid left join bas_unit e on c.unitid=e.unitid")
                            .arg(month ? QStringLiteral("and m.storeid in (select storeid from bas_depot where name=?) "
                                                        "and m.billdate between ? and ? ")
                                       : QString());
    const QList<db::Value> values =
        month ? QList<db::Value>{QStringLiteral("仓库3"), QDate(2024, 5, 1), QDate(2024, 5, 31)} : QList<db::Value>{};
    return paired::seconds([&] { windowbench::readBareOnce(ledger(), ledger().dm().trRead(), sql, values); });
}

// The report's statement against its floor, back to back in each iteration.
void statementAgainstFloor(benchmark::State &state, const Find &find)
{
    ledger();
    std::unique_ptr<Tfrm_BaseQry> w(Tfrm_BaseQry::create(nullptr, goodsSummary()));
    find.fill(*w);
    const ReportQuery q = w->BuildQuerySQL();
    paired::run(
        state, find.name, [&] { return floorRead(find); },
        [&] {
            return paired::seconds(
                [&] { windowbench::readBareOnce(ledger(), ledger().dm().trRead(), q.sql(), q.values()); });
        });
}

// The report's own statement, as its find builds it.
void baseline(benchmark::State &state, const Find &find)
{
    ledger();
    std::unique_ptr<Tfrm_BaseQry> w(Tfrm_BaseQry::create(nullptr, goodsSummary()));
    find.fill(*w);
    const ReportQuery q = w->BuildQuerySQL();
    windowbench::readBare(state, ledger(), ledger().dm().trRead(), q.sql(), q.values());
}

void window(benchmark::State &state, const Find &find, bool toFooter)
{
    ledger();
    std::unique_ptr<Tfrm_BaseQry> w(Tfrm_BaseQry::create(nullptr, goodsSummary()));
    find.fill(*w);
    w->resize(1000, 600);
    w->show();
    int rows = 0;
    for (auto _ : state) {
        bool ended = false;
        auto c = QObject::connect(w.get(), &Tfrm_BaseQry::findEnded, [&](bool) { ended = true; });
        w->act_find->trigger();
        if (toFooter) {
            while (!ended || !w->DBGridEh1->isFooterComplete())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // sleeps until an event comes
        } else {
            while (w->DBGridEh1->model()->rowCount() == 0 && !ended)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // sleeps until an event comes
            state.PauseTiming();
            while (!ended)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // sleeps until an event comes
            state.ResumeTiming();
        }
        QObject::disconnect(c);
        rows = w->qryComm->recordCount();
    }
    state.counters["rows"] = rows;
}

void BM_StatementAgainstFloor_Whole(benchmark::State &s) { statementAgainstFloor(s, kWhole); }
void BM_StatementAgainstFloor_Month(benchmark::State &s) { statementAgainstFloor(s, kMonth); }
void BM_Baseline_Whole(benchmark::State &s) { baseline(s, kWhole); }
void BM_FirstRows_Whole(benchmark::State &s) { window(s, kWhole, false); }
void BM_FooterSums_Whole(benchmark::State &s) { window(s, kWhole, true); }
void BM_Baseline_Month(benchmark::State &s) { baseline(s, kMonth); }
void BM_FirstRows_Month(benchmark::State &s) { window(s, kMonth, false); }
void BM_FooterSums_Month(benchmark::State &s) { window(s, kMonth, true); }

BENCHMARK(BM_StatementAgainstFloor_Whole)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StatementAgainstFloor_Month)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_Baseline_Whole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FirstRows_Whole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FooterSums_Whole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Baseline_Month)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_FirstRows_Month)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_FooterSums_Month)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            for (const Find *f : {&kWhole, &kMonth}) {
                if (const paired::Times *t = paired::find(f->name))
                    std::printf("%s, statement: %.1f ms, %.2f times its floor (%.1f ms; medians of %zu pairs; goal: at "
                                "most 1.5)\n",
                                f->name, t->subjectMs(), t->ratio(), t->baseMs(), t->ratios.size());
                const double base = reporter.time(std::string("BM_Baseline_") + f->name);
                for (const char *step : {"FirstRows", "FooterSums"}) {
                    const double t = reporter.time(std::string("BM_") + step + "_" + f->name);
                    if (base > 0 && t > 0)
                        std::printf("%s, %s: %.1f ms, %.2f times the bare statement (%.1f ms; goal: at most 1.2)\n",
                                    f->name, step, t, t / base, base);
                }
            }
        },
        [] { g_ledger.reset(); });
}
