// Restoring the account-set template (sample/sample.fbk) and opening the new
// account set, as the new-account-set wizard does (the embedded engine's
// service manager, in this process, page size 4096), against the baseline of
// copying an already restored database file and opening that. Each run of the restore also times the copy, and prints the
// ratio restore / copy and the restore time in milliseconds; the goal is a
// restore and open well under a second.
//
// Run from the build folder's bench/ (the program folder is its parent). The
// embedded engine is started before the timed runs: its one-time start-up
// belongs to the program's start, not to a restore.
#include "platform/db/Attachment.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Services.h"
#include "platform/db/Transaction.h"

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

QString programDir()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}

QString templateBackup() { return programDir() + QStringLiteral("/sample/sample.fbk"); }
QString restoredTemplate() { return programDir() + QStringLiteral("/database/template.restored.fdb"); }

void restoreTemplate(const QString &backup, const QString &database)
{
    db::Services(db::ConnectionString::parse(database)).restore(backup);
}

// Opens the account set and reads one option, as the login does first.
void openAndRead(const QString &database)
{
    db::Attachment a;
    a.open(db::ConnectionString::parse(database));
    db::Transaction tr(a, db::TransactionOptions::read());
    benchmark::DoNotOptimize(tr.selectValue(QStringLiteral("select * from fin_fun0026('StartNum')")));
    tr.rollback();
    a.close();
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_CopyRestoredAndOpen(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("copy%1.fdb").arg(n++));
        QFile::copy(restoredTemplate(), target);
        openAndRead(target);
    }
}
BENCHMARK(BM_CopyRestoredAndOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RestoreTemplateAndOpen(benchmark::State &state)
{
    Clock::duration restore{}, copy{};
    int n = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString restored = dir.filePath(QStringLiteral("restored%1.fdb").arg(n));
        const QString copied = dir.filePath(QStringLiteral("copied%1.fdb").arg(n));
        ++n;
        const auto t0 = Clock::now();
        restoreTemplate(templateBackup(), restored);
        openAndRead(restored);
        const auto t1 = Clock::now();
        QFile::copy(restoredTemplate(), copied);
        openAndRead(copied);
        const auto t2 = Clock::now();
        restore += t1 - t0;
        copy += t2 - t1;
        state.SetIterationTime(seconds(t1 - t0));
    }
    state.counters["restore_ms"] = 1000 * seconds(restore) / n;
    state.counters["copy_ms"] = 1000 * seconds(copy) / n;
    state.counters["ratio_to_copy"] = seconds(restore) / seconds(copy);
}
BENCHMARK(BM_RestoreTemplateAndOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(templateBackup()) || !QFile::exists(restoredTemplate())) {
        std::fprintf(stderr, "build the databases first (target database_template)\n");
        return 1;
    }
    {
        // Start the embedded engine outside the timed runs.
        QTemporaryDir dir;
        const QString warm = dir.filePath(QStringLiteral("warm.fdb"));
        QFile::copy(restoredTemplate(), warm);
        openAndRead(warm);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.exitStatus();
}
