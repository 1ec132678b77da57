// The stock balance summary and the stock ledger detail of one warehouse,
// and the sales receivable summary and detail, as the report windows run
// them: from "查找" to the complete result with its groups and footers. The
// account set, made once per run, holds 1,000,000 ledger rows (1,000 goods
// in 4 warehouses over two years, dated in ledger order) and 300,000
// approved sales bills of 5,000 customers over the same two years.
//
// Each find is measured against its bare statement: the same text with the
// same values run through the data layer in the same run (a data set on the
// window's kind of transaction, opened and read to its last row).
//
// Printed at the end: each find's time and its ratio to the bare statement
// (goals: summaries at most 1.2, grouped details at most 1.5), and each stock
// report's last month against its first (goal: at most 1.5; the balance
// before a month is an index look-up, never a walk through the history).
//
// Run from the build folder's bench/ (the program folder is its parent).
// Loading takes a while before the timed runs.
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
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"

namespace {

constexpr int kGoods = 1000;
constexpr int kStores = 4;
constexpr int kLedgerRows = 1000000;
constexpr int kCustomers = 5000;
constexpr int kBills = 300000;
constexpr int kDays = 730; // from 2023-01-02

// Rows written by the server itself with the triggers of the tables off (the
// database copy is the benchmark's own). Ledger row i is goods i mod 1000 in
// warehouse (i / 1000) mod 4, dated in the order of i, so that ids follow
// dates as the posting writes them; the balances are plausible figures.
void fill(db::Transaction &tr)
{
    tr.execute(QStringLiteral(
        "execute block as declare i int = 1; begin insert into bas_unit (unitid, name) values (1, '个'); "
        "while (i <= %1) do begin "
        "insert into bas_wareinf (goodsid, code, name, specs, color, barcode, unitid) values "
        "(:i, 'G' || lpad(:i, 5, '0'), '货品' || :i, 'M' || mod(:i, 50), '色' || mod(:i, 7), 'A' || mod(:i, 30), 1); "
        "i = i + 1; end "
        "i = 1; while (i <= %2) do begin "
        "insert into bas_depot (storeid, code, name) values (:i, 'K' || :i, '仓库' || :i); i = i + 1; end "
        "i = 1; while (i <= %3) do begin "
        "insert into bas_company (traderid, code, name, isvendor, isclient, closed) values "
        "(:i, 'C' || lpad(:i, 5, '0'), '客户' || :i, 0, 1, 0); i = i + 1; end end")
                   .arg(kGoods)
                   .arg(kStores)
                   .arg(kCustomers));
    tr.execute(QStringLiteral(
        "execute block as declare g int = 1; declare s int; begin while (g <= %1) do begin s = 1; "
        "while (s <= %2) do begin insert into bas_ondepot (goodsid, storeid, quantity) values (:g, :s, 100); "
        "s = s + 1; end g = g + 1; end end")
                   .arg(kGoods)
                   .arg(kStores));
    tr.commit();
    tr.execute(QStringLiteral(
        "execute block as declare i int = 1; declare io int; begin while (i <= %1) do begin "
        "io = iif(mod(:i, 3) = 0, -1, iif(mod(:i, 97) = 0, 0, 1)); "
        "insert into bas_fullbill (id, billid, itemno, billtype, billkind, billcode, billdate, goodsid, storeid, "
        "ioflag, quantity, price, amount, eqty, eprice, eamount) values (:i, :i, 1, iif(mod(:i, 50) = 0, 30, "
        "iif(:io = -1, 14, 4)), 1, 'B' || :i, dateadd(cast(:i as bigint) * %2 / %1 day to date '2023-01-02'), "
        "mod(:i, %3) + 1, mod(:i / %3, %4) + 1, :io, mod(:i, 9) + 1, 2.5, (mod(:i, 9) + 1) * 2.5, "
        "100 + mod(:i, 13), 2.5, (100 + mod(:i, 13)) * 2.5); i = i + 1; end end")
                   .arg(kLedgerRows)
                   .arg(kDays)
                   .arg(kGoods)
                   .arg(kStores));
    tr.commit();
    tr.execute(QStringLiteral(
        "execute block as declare b int = 1; begin while (b <= %1) do begin "
        "insert into sal_sell (billid, billcode, billdate, billkind, billstate, traderid, ctraderid, storeid, amount, "
        "payamt, referamt) values (:b, 'XC' || lpad(:b, 7, '0'), dateadd(cast(:b as bigint) * %2 / %1 day to date "
        "'2023-01-02'), iif(mod(:b, 10) = 0, 2, 1), 1, mod(:b, %3) + 1, mod(:b, %3) + 1, mod(:b, %4) + 1, "
        "100 + mod(:b, 50), 0, mod(:b, 3) * 20); b = b + 1; end end")
                   .arg(kBills)
                   .arg(kDays)
                   .arg(kCustomers)
                   .arg(kStores));
    tr.commit();
}

QString load(db::Transaction &tr)
{
    windowbench::withTriggersOff(tr, {"BAS_FULLBILL", "BAS_ONDEPOT", "SAL_SELL"}, [&] { fill(tr); });
    return QStringLiteral("%1 ledger rows and %2 sales bills").arg(kLedgerRows).arg(kBills);
}

std::unique_ptr<windowbench::Books> g_books;

windowbench::Books &books()
{
    return windowbench::reportBooks(g_books, load);
}

struct Find
{
    const char *className;
    QDate from, to;
};

const Find kFinds[] = {
    {"Tfrm_repDepotSum", {2023, 1, 1}, {2023, 1, 31}},     // 0: the first month
    {"Tfrm_repDepotSum", {2024, 12, 1}, {2024, 12, 31}},   // 1: the last month
    {"Tfrm_repDepotSum", {2024, 1, 1}, {2024, 12, 31}},    // 2: a year
    {"Tfrm_repDepotDetail", {2023, 1, 1}, {2023, 1, 31}},  // 3
    {"Tfrm_repDepotDetail", {2024, 12, 1}, {2024, 12, 31}}, // 4
    {"Tfrm_repDepotDetail", {2024, 1, 1}, {2024, 12, 31}}, // 5
    {"Tfrm_repPayInSum", {2024, 12, 1}, {2024, 12, 31}},   // 6
    {"Tfrm_reppayInDetail", {2024, 12, 1}, {2024, 12, 31}}, // 7
};

// The window of a find with its conditions filled: the period, and the
// stock reports' first warehouse.
std::unique_ptr<Tfrm_BaseQry> windowOf(const Find &f)
{
    std::unique_ptr<Tfrm_BaseQry> w(
        Tfrm_BaseQry::create(nullptr, purchaseledger::registeredReport(f.className)));
    qobject_cast<NullableDateEdit *>(w->condition(QStringLiteral("dtBill1")))->setValue(f.from);
    qobject_cast<NullableDateEdit *>(w->condition(QStringLiteral("dtBill2")))->setValue(f.to);
    if (auto *depot = qobject_cast<QComboBox *>(w->condition(QStringLiteral("dcbDepot"))))
        depot->setCurrentIndex(depot->findData(1));
    return w;
}

void baseline(benchmark::State &state, const Find &f)
{
    windowbench::Books &b = books();
    std::unique_ptr<Tfrm_BaseQry> w = windowOf(f);
    const ReportQuery q = w->BuildQuerySQL();
    const bool write = w->record().transaction == ReportDescriptor::Transaction::Write;
    windowbench::readBare(state, b, write ? b.dm().trWrite() : b.dm().trRead(), q.sql(), q.values());
}

void window(benchmark::State &state, const Find &f)
{
    books();
    std::unique_ptr<Tfrm_BaseQry> w = windowOf(f);
    w->resize(1200, 700);
    w->show();
    int rows = 0;
    for (auto _ : state) {
        bool ended = false;
        auto c = QObject::connect(w.get(), &Tfrm_BaseQry::findEnded, [&](bool) { ended = true; });
        w->act_find->trigger();
        while (!ended || !w->DBGridEh1->isFooterComplete())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        QObject::disconnect(c);
        rows = w->qryComm->recordCount();
    }
    state.counters["rows"] = rows;
}

void registerAll()
{
    for (int i = 0; i < int(std::size(kFinds)); ++i) {
        const Find &f = kFinds[i];
        const std::string name = std::string(f.className) + "/" + f.from.toString(Qt::ISODate).toStdString() + "/"
                                 + f.to.toString(Qt::ISODate).toStdString();
        const int iterations = f.to.month() - f.from.month() > 1 ? 2 : 5;
        benchmark::RegisterBenchmark(("BM_Bare/" + name).c_str(), [i](benchmark::State &s) { baseline(s, kFinds[i]); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark(("BM_Window/" + name).c_str(), [i](benchmark::State &s) { window(s, kFinds[i]); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations);
    }
}

} // namespace

int main(int argc, char **argv)
{
    registerAll();
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            auto name = [](const Find &f) {
                return std::string(f.className) + "/" + f.from.toString(Qt::ISODate).toStdString() + "/"
                       + f.to.toString(Qt::ISODate).toStdString();
            };
            double windowTimes[std::size(kFinds)] = {};
            for (int i = 0; i < int(std::size(kFinds)); ++i) {
                const Find &f = kFinds[i];
                const double base = reporter.time("BM_Bare/" + name(f));
                const double t = reporter.time("BM_Window/" + name(f));
                windowTimes[i] = t;
                const bool grouped = QByteArray(f.className).contains("Detail");
                if (base > 0 && t > 0)
                    std::printf("%s: %.1f ms, %.2f times the bare statement (%.1f ms; goal: at most %s)\n",
                                name(f).c_str(), t, t / base, base, grouped ? "1.5" : "1.2");
            }
            for (auto [first, last] : {std::pair{0, 1}, std::pair{3, 4}})
                if (windowTimes[first] > 0 && windowTimes[last] > 0)
                    std::printf("%s: last month %.1f ms, %.2f times the first month (%.1f ms; goal: at most 1.5)\n",
                                kFinds[first].className, windowTimes[last], windowTimes[last] / windowTimes[first],
                                windowTimes[first]);
        },
        [] { g_books.reset(); });
}
