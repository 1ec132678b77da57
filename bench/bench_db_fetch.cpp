// Fetching 200,000 rows of 10 columns (integers, texts in Chinese and Latin,
// exact decimals, a date, a timestamp) from the embedded engine:
//
//   Raw          Firebird's own interface: a cursor and fetchNext() into one
//                buffer, every column read in place (the floor);
//   QtIbase      Qt's Firebird driver (QIBASE), forward only, every value read;
//   DataSet      our data set: open() and fetchAll(), the rows kept;
//   DataSetRead  the same, then every value of every row read as a typed value.
//
// Each run prints its ratio to Raw and to QtIbase. The goal: DataSet and
// DataSetRead within 1.3 times Raw and no slower than QtIbase, which reads
// every value too. The embedded engine works in the calling thread, so the
// same ratios are also printed for that thread's CPU time (cpu_ratio_...):
// on a busy machine they stay steady where the wall-clock ones wander.
//
// Memory: the data set runs print the heap bytes its rows take (row_bytes,
// measured with mallinfo2 from before the data set to after the last read)
// beside the bytes of the raw message buffers they came from (raw_bytes: one
// output message a row, as Raw fetches them) and their ratio (goal: at most 2).
//
// The raw variant includes firebird/Interface.h here on purpose: it is the
// baseline the layer is measured against.
#include "platform/db/Attachment.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <firebird/Interface.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 200000;
const char *const kSelect = "select id, code, name, qty, price, amount, made, stamp, note, flag from r";

// The database, made once.
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    std::map<std::string, double> secondsPerRun;
    std::map<std::string, double> cpuSecondsPerRun;
    double messageBytes = 0; // one output message of the select, as Raw fetches it

    Fixture()
    {
        path = dir.filePath(QStringLiteral("fetch.fdb"));
        db::Attachment a;
        a.create(db::ConnectionString::parse(path));
        a.executeImmediate(
            "create table r(id integer primary key, code varchar(20), name varchar(60), qty numeric(18,4),"
            " price numeric(18,2), amount numeric(18,2), made date, stamp timestamp, note varchar(100), flag smallint)");
        a.executeImmediate(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < %1) do begin"
            " insert into r values(:i, 'G' || lpad(:i, 8, '0'), '五金货品名称 ' || :i, :i * 1.5, 12.34,"
            " :i * 12.34, dateadd(mod(:i, 3650) day to date '2015-01-01'), current_timestamp,"
            " 'note text for row ' || :i, mod(:i, 2)); i = i + 1; end end").arg(kRows));
        a.close();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Times `run` (one fetch of the table; it returns the rows it read) over the
// benchmark's iterations, after one run that is not timed: every variant
// starts with the engine's page cache as warm as the others.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template<typename Run>
void measure(benchmark::State &state, const char *name, Run run)
{
    run();
    Clock::duration total{};
    double cpuTotal = 0;
    int runs = 0;
    long long rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double cpu0 = threadCpuSeconds();
        rows = run();
        cpuTotal += threadCpuSeconds() - cpu0;
        total += Clock::now() - t0;
        ++runs;
    }
    Fixture &f = fixture();
    const double perRun = std::chrono::duration<double>(total).count() / runs;
    const double cpuPerRun = cpuTotal / runs;
    f.secondsPerRun[name] = perRun;
    f.cpuSecondsPerRun[name] = cpuPerRun;
    state.counters["rows"] = double(rows);
    state.counters["ms_per_run"] = perRun * 1e3;
    const auto ratioTo = [&](const char *baseline, const char *suffix) {
        if (!f.secondsPerRun.count(baseline) || std::strcmp(name, baseline) == 0)
            return;
        state.counters[std::string("ratio_to_") + suffix] = perRun / f.secondsPerRun[baseline];
        state.counters[std::string("cpu_ratio_to_") + suffix] = cpuPerRun / f.cpuSecondsPerRun[baseline];
    };
    ratioTo("Raw", "raw");
    ratioTo("QtIbase", "qt");
}

// ---- Raw -------------------------------------------------------------------

void check(Firebird::CheckStatusWrapper &st)
{
    if (st.getState() & Firebird::IStatus::STATE_ERRORS) {
        char text[512];
        Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, &st);
        std::fprintf(stderr, "raw: %s\n", text);
        std::abort();
    }
}

void BM_Raw(benchmark::State &state)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    CheckStatusWrapper st(master->getStatus());
    IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    const QByteArray path = fixture().path.toUtf8();
    IProvider *provider = master->getDispatcher();
    IAttachment *att = provider->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    check(st);
    measure(state, "Raw", [&] {
        ITransaction *tra = att->startTransaction(&st, 0, nullptr);
        IStatement *stmt = att->prepare(&st, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
        check(st);
        IMessageMetadata *meta = stmt->getOutputMetadata(&st);
        const unsigned n = meta->getCount(&st);
        std::vector<unsigned> type(n), offset(n), nullOffset(n);
        for (unsigned i = 0; i < n; ++i) {
            type[i] = meta->getType(&st, i) & ~1u;
            offset[i] = meta->getOffset(&st, i);
            nullOffset[i] = meta->getNullOffset(&st, i);
        }
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        fixture().messageBytes = double(buffer.size());
        IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        check(st);
        long long sum = 0;
        long long rows = 0;
        while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
            ++rows;
            for (unsigned i = 0; i < n; ++i) {
                if (*reinterpret_cast<short *>(&buffer[nullOffset[i]]))
                    continue;
                const unsigned char *p = &buffer[offset[i]];
                switch (type[i]) {
                case SQL_VARYING: sum += *reinterpret_cast<const ISC_USHORT *>(p); break;
                case SQL_SHORT: sum += *reinterpret_cast<const ISC_SHORT *>(p); break;
                case SQL_LONG: sum += *reinterpret_cast<const ISC_LONG *>(p); break;
                case SQL_INT64: sum += *reinterpret_cast<const ISC_INT64 *>(p); break;
                case SQL_TYPE_DATE: sum += *reinterpret_cast<const ISC_DATE *>(p); break;
                case SQL_TIMESTAMP: sum += reinterpret_cast<const ISC_TIMESTAMP *>(p)->timestamp_time; break;
                default: break;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
        check(st);
        return rows;
    });
    att->detach(&st);
    dpb->dispose();
    provider->release();
    st.dispose();
}

// ---- Qt's driver ----------------------------------------------------------------

void BM_QtIbase(benchmark::State &state)
{
    {
        QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("bench"));
        qdb.setDatabaseName(fixture().path);
        qdb.setUserName(QStringLiteral("SYSDBA"));
        qdb.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!qdb.open()) {
            state.SkipWithError("QIBASE does not open the database");
            return;
        }
        measure(state, "QtIbase", [&] {
            qdb.transaction();
            QSqlQuery q(qdb);
            q.setForwardOnly(true);
            q.exec(QString::fromLatin1(kSelect));
            const int n = q.record().count();
            long long rows = 0;
            long long sum = 0;
            while (q.next()) {
                ++rows;
                for (int i = 0; i < n; ++i)
                    sum += q.value(i).isNull() ? 0 : 1;
            }
            benchmark::DoNotOptimize(sum);
            q.finish();
            qdb.commit();
            return rows;
        });
        qdb.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

// ---- The data set --------------------------------------------------------------

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void dataSet(benchmark::State &state, bool readValues, const char *name)
{
    db::Attachment a;
    a.open(db::ConnectionString::parse(fixture().path));
    size_t rowBytes = 0;
    long long rows = 0;
    measure(state, name, [&] {
        const size_t heapBefore = heapInUse();
        db::DataSet ds(a);
        ds.useOwnTransaction(db::TransactionOptions::read());
        ds.setSelectSql(QString::fromLatin1(kSelect));
        ds.open();
        ds.fetchAll();
        rows = ds.rowCount();
        if (readValues) {
            long long sum = 0;
            const int n = ds.fieldCount();
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < n; ++c)
                    sum += ds.value(r, c).isNull() ? 0 : 1;
            }
            benchmark::DoNotOptimize(sum);
        }
        rowBytes = heapInUse() - heapBefore;
        ds.transaction().commit();
        return rows;
    });
    state.counters["row_bytes"] = double(rowBytes);
    const double rawBytes = fixture().messageBytes * double(rows);
    if (rawBytes > 0) {
        state.counters["raw_bytes"] = rawBytes;
        state.counters["bytes_to_raw"] = double(rowBytes) / rawBytes;
    }
}

void BM_DataSet(benchmark::State &state) { dataSet(state, false, "DataSet"); }
void BM_DataSetRead(benchmark::State &state) { dataSet(state, true, "DataSetRead"); }

} // namespace

BENCHMARK(BM_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QtIbase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DataSet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DataSetRead)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    fixture();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.exitStatus();
}
