// Approving and unapproving a 200-line bill of one goods whose ledger in
// the warehouse already holds 100,000 rows over the last 400 days, as the
// database posts it: once dated today (nothing after it: the baseline) and
// once dated a year back (every later row of the goods and warehouse gets a
// new running balance, on approval and again on unapproval).
//
// Each run prints the time per bill line and, for the back-dated bill, the
// rows it shifts, its ratio to the baseline and the cost of each shifted
// row: the back-dated bill should cost the baseline plus a constant per row
// shifted, and the baseline should not grow with the ledger.
//
// The floor: a bare set-based UPDATE of the same ledger rows the back-dated
// bill shifts (quantity and amount of every later row, once down and once
// back up, as approval and unapproval do), with the ledger's trigger off. The back-dated bill's ratio to
// it (ratio_to_floor) is what the posting pays beyond moving the rows;
// the goal is at most 2.
//
// Run from the build folder's bench/ (the program folder is its parent).
// Building the ledger (by approving 400 bills of 250 lines) takes a while
// before the timed runs.
#include "platform/db/Attachment.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLedgerDays = 400;
constexpr int kLinesPerDay = 250; // 100,000 ledger rows
constexpr int kBillLines = 200;
constexpr int kGoods = 1, kStore = 1;

QString programDir()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}

QString restoredTemplate() { return programDir() + QStringLiteral("/database/template.restored.fdb"); }

// The account set with its ledger, made once for all runs.
struct Ledger
{
    QTemporaryDir dir;
    db::Attachment db;
    std::unique_ptr<db::Transaction> tr;
    int todayBill = 0;
    int yearBackBill = 0;
    QDate yearBack;
    double baselineSecondsPerRun = 0;
    double floorSecondsPerRun = 0;

    int bill(const char *table, QDate date)
    {
        const int id = tr->selectValue(QStringLiteral("select newkey from fin_fun0021(?)"),
                                       {QString::fromLatin1(table)}).toInt();
        tr->execute(QStringLiteral("insert into %1 (billid, billcode, billdate, billkind, billstate, storeid)"
                                   " values (?, ?, ?, 1, 0, ?)").arg(QString::fromLatin1(table)),
                    {id, QStringLiteral("B%1").arg(id), date, kStore});
        return id;
    }

    void lines(const char *table, int billId, int count, const char *qty, int price)
    {
        db::Statement st(*tr, QStringLiteral("insert into %1 (billid, itemno, goodsid, quantity, price, amount)"
                                             " values (?, ?, ?, ?, ?, ?)").arg(QString::fromLatin1(table)));
        const db::Decimal q = db::Decimal::fromString(QString::fromLatin1(qty));
        for (int i = 1; i <= count; ++i)
            st.bindAll(billId, i, kGoods, q, price, q * db::Decimal(price)).execute();
    }

    void setState(const char *table, int billId, int state)
    {
        tr->execute(QStringLiteral("update %1 set billstate = ? where billid = ?").arg(QString::fromLatin1(table)),
                    {state, billId});
        tr->commit();
    }

    Ledger()
    {
        const QString path = dir.filePath(QStringLiteral("bench.fdb"));
        QFile::copy(restoredTemplate(), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db.open(db::ConnectionString::parse(path));
        tr = std::make_unique<db::Transaction>(db);
        tr->execute("insert into bas_wareinf(goodsid, code, name) values (1, 'G', 'bench')");
        tr->execute("insert into bas_depot(storeid, code, name) values (1, 'S', 'bench')");
        tr->commit();
        // Receipts on even days at changing prices, issues on odd days.
        const QDate today = QDate::currentDate();
        for (int day = kLedgerDays; day >= 1; --day) {
            const bool receipt = day % 2 == 0;
            const char *master = receipt ? "DEPOT_OTHERIN" : "DEPOT_OTHEROUT";
            const int id = bill(master, today.addDays(-day));
            lines(receipt ? "DEPOT_OTHERINDETAIL" : "DEPOT_OTHEROUTDETAIL", id, kLinesPerDay,
                  receipt ? "3" : "1", 5 + day % 7);
            tr->commit();
            setState(master, id, 1);
        }
        todayBill = bill("DEPOT_OTHEROUT", today);
        lines("DEPOT_OTHEROUTDETAIL", todayBill, kBillLines, "0.5", 0);
        yearBack = today.addDays(-365);
        yearBackBill = bill("DEPOT_OTHEROUT", yearBack);
        lines("DEPOT_OTHEROUTDETAIL", yearBackBill, kBillLines, "0.5", 0);
        tr->commit();
    }

    // The floor: the later rows shifted by a bare set-based update, down by
    // the bill's quantity and back, with the ledger's trigger switched off
    // (the database copy is the benchmark's own); returns the rows changed
    // by each update.
    qint64 shiftLaterRows()
    {
        const db::Decimal qty = db::Decimal::fromString(QStringLiteral("0.5")) * db::Decimal(kBillLines);
        const QString shift = QStringLiteral("update bas_fullbill set eqty = eqty + ?, eamount = eamount + ?"
                                             " where goodsid = ? and storeid = ? and billdate > ?");
        const db::Decimal amount = qty * db::Decimal(5);
        const qint64 rows = tr->execute(shift, {-qty, -amount, kGoods, kStore, yearBack});
        tr->execute(shift, {qty, amount, kGoods, kStore, yearBack});
        tr->commit();
        return rows;
    }

    void setLedgerTrigger(bool active)
    {
        tr->execute(QStringLiteral("alter trigger bas_fullbill_outside %1").arg(active ? "active" : "inactive"));
        tr->commit();
    }

    int rowsAfter(int billId)
    {
        return tr->selectValue("select count(*) from bas_fullbill f where f.goodsid = 1 and f.storeid = 1"
                               " and f.billdate > (select billdate from depot_otherout where billid = ?)",
                               {billId}).toInt();
    }
};

Ledger &ledger()
{
    static Ledger l;
    return l;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void approveAndUnapprove(benchmark::State &state, int billId, bool baseline)
{
    Ledger &l = ledger();
    const int shifted = l.rowsAfter(billId);
    Clock::duration total{};
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        l.setState("DEPOT_OTHEROUT", billId, 1);
        l.setState("DEPOT_OTHEROUT", billId, 0);
        total += Clock::now() - t0;
        ++runs;
    }
    const double perRun = seconds(total) / runs;
    state.counters["us_per_line"] = 1e6 * perRun / kBillLines;
    state.counters["rows_shifted"] = shifted;
    if (baseline) {
        l.baselineSecondsPerRun = perRun;
    } else if (l.baselineSecondsPerRun > 0) {
        state.counters["ratio_to_today"] = perRun / l.baselineSecondsPerRun;
        // Approval and unapproval each shift the later rows once.
        state.counters["us_per_shifted_row"] =
            shifted > 0 ? 1e6 * (perRun - l.baselineSecondsPerRun) / (2.0 * shifted) : 0;
    }
    if (!baseline && l.floorSecondsPerRun > 0)
        state.counters["ratio_to_floor"] = perRun / l.floorSecondsPerRun;
}

void BM_FloorSetBasedShift(benchmark::State &state)
{
    Ledger &l = ledger();
    Clock::duration total{};
    int runs = 0;
    qint64 rows = 0;
    l.setLedgerTrigger(false);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rows = l.shiftLaterRows();
        total += Clock::now() - t0;
        ++runs;
    }
    l.setLedgerTrigger(true);
    l.floorSecondsPerRun = seconds(total) / runs;
    state.counters["rows_shifted"] = double(rows);
    state.counters["us_per_shifted_row"] = rows > 0 ? 1e6 * l.floorSecondsPerRun / (2.0 * rows) : 0;
}
BENCHMARK(BM_FloorSetBasedShift)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PostBillDatedToday(benchmark::State &state)
{
    approveAndUnapprove(state, ledger().todayBill, true);
}
BENCHMARK(BM_PostBillDatedToday)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PostBillDatedAYearBack(benchmark::State &state)
{
    approveAndUnapprove(state, ledger().yearBackBill, false);
}
BENCHMARK(BM_PostBillDatedAYearBack)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(restoredTemplate())) {
        std::fprintf(stderr, "build the databases first (target database_template)\n");
        return 1;
    }
    const auto t0 = Clock::now();
    ledger();
    std::fprintf(stderr, "ledger of %d rows built in %.1f s\n", kLedgerDays * kLinesPerDay,
                 seconds(Clock::now() - t0));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.exitStatus();
}
