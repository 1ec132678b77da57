#pragma once

// Start-up shared by the benchmarks that open the program's windows: the
// program folder (the build folder, parent of bench/), an account set copied
// from the restored template and loaded by the benchmark, and the program's
// main window and data module on it with the administrator logged in; and
// the report benchmarks' set-up: tables filled with their triggers off, a
// report window over a period, its find timed to the complete result and
// its statement read bare.

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/core/bases/NullableDateEdit.h"
#include "app/core/bases/ReportQuery.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "platform/db/Attachment.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"
#include "platform/grid/DataGrid.h"
#include "platform/win/ProgramFolder.h"

namespace windowbench {

inline QString programDir() { return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath(); }

// The account set: load fills the copy in a transaction of its own before
// the program attaches, and says what it loaded ("100000 goods"), which is
// printed with the time it took.
class Books
{
public:
    explicit Books(const std::function<QString(db::Transaction &)> &load)
    {
        path = dir.filePath(QStringLiteral("bench.fdb"));
        QFile::copy(programDir() + QStringLiteral("/database/template.restored.fdb"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QElapsedTimer clock;
        clock.start();
        {
            db::Attachment att;
            att.open(db::ConnectionString::parse(path));
            db::Transaction tr(att);
            const QString loaded = load(tr);
            if (tr.isActive())
                tr.commit();
            att.close();
            std::printf("Loaded %s in %.1f s\n", qPrintable(loaded), double(clock.elapsed()) / 1000);
        }
        mainWindow = std::make_unique<Tfrm_XD0001>();
        dataModule = std::make_unique<Tfrm_Base0003>();
        appContext().setDataModule(dataModule.get());
        dataModule->connectAccountSet(db::ConnectionString::parse(path));
        appContext().logInfo().OpId = 1; // the administrator: every right
    }

    ~Books() { appContext().setDataModule(nullptr); }

    Tfrm_Base0003 &dm() { return *dataModule; }

    QString path;

private:
    QTemporaryDir dir;
    std::unique_ptr<Tfrm_XD0001> mainWindow;
    std::unique_ptr<Tfrm_Base0003> dataModule;
};

// The books a report benchmark makes once for all its runs (kept in
// `books`), shown with three decimals for quantities and two for prices
// and amounts.
inline Books &reportBooks(std::unique_ptr<Books> &books, const std::function<QString(db::Transaction &)> &load)
{
    if (!books) {
        books = std::make_unique<Books>(load);
        TLogInfo &log = appContext().logInfo();
        log.QtyDecimal = 3;
        log.PriceDecimal = 2;
        log.AmountDecimal = 2;
    }
    return *books;
}

// The bare read a report window is measured against: a statement with
// positional values run through the data layer, a data set in the given
// transaction of the data module opened, read to its end and closed, and
// the transaction committed. One run; the rows read.
inline int readBareOnce(Books &books, db::Transaction &tr, const QString &statement, const QList<db::Value> &values)
{
    // The data set binds named parameters.
    QString sql = statement;
    for (int i = 0; i < values.size(); ++i)
        sql.replace(sql.indexOf(u'?'), 1, QStringLiteral(":P%1").arg(i));
    db::DataSet ds(books.dm().dbDemo());
    ds.setTransaction(&tr);
    for (int i = 0; i < values.size(); ++i)
        ds.setParam(QStringLiteral("P%1").arg(i), values[i]);
    ds.setSelectSql(sql);
    ds.open();
    ds.fetchAll();
    const int rows = ds.rowCount();
    ds.close();
    tr.commit();
    return rows;
}

// readBareOnce() as the benchmark's iterations.
inline void readBare(benchmark::State &state, Books &books, db::Transaction &tr, const QString &statement,
                     const QList<db::Value> &values)
{
    int rows = 0;
    for (auto _ : state)
        rows = readBareOnce(books, tr, statement, values);
    state.counters["rows"] = rows;
}

// Runs fill with the user triggers of the tables off (the database copy is
// the benchmark's own, so the rows go in as posting would have left them,
// without the triggers' work), then turns them on again and commits.
inline void withTriggersOff(db::Transaction &tr, std::initializer_list<const char *> tables,
                            const std::function<void()> &fill)
{
    QStringList names;
    for (const char *t : tables)
        names << QStringLiteral("'%1'").arg(QString::fromLatin1(t));
    QStringList triggers;
    {
        db::Statement st(tr, QStringLiteral("select trim(rdb$trigger_name) from rdb$triggers where rdb$system_flag=0 "
                                            "and rdb$relation_name in (%1)")
                                 .arg(names.join(u',')));
        st.execute();
        while (st.fetch())
            triggers << st.value(0).toString();
    }
    for (const QString &t : triggers)
        tr.execute(QStringLiteral("alter trigger %1 inactive").arg(t));
    tr.commit();
    fill();
    for (const QString &t : triggers)
        tr.execute(QStringLiteral("alter trigger %1 active").arg(t));
    tr.commit();
}

// The report window of the record with its period (dtBill1, dtBill2) filled.
inline std::unique_ptr<Tfrm_BaseQry> reportWindow(const ReportDescriptor &record, QDate from, QDate to)
{
    std::unique_ptr<Tfrm_BaseQry> w(Tfrm_BaseQry::create(nullptr, record));
    qobject_cast<NullableDateEdit *>(w->condition(QStringLiteral("dtBill1")))->setValue(from);
    qobject_cast<NullableDateEdit *>(w->condition(QStringLiteral("dtBill2")))->setValue(to);
    return w;
}

// The baseline of a report window: its statement with its values, as its
// find builds them, read bare on the record's kind of transaction.
inline void readReportBare(benchmark::State &state, Books &books, Tfrm_BaseQry &w)
{
    const ReportQuery q = w.BuildQuerySQL();
    const bool write = w.record().transaction == ReportDescriptor::Transaction::Write;
    readBare(state, books, write ? books.dm().trWrite() : books.dm().trRead(), q.sql(), q.values());
}

// A report window's find, shown at the size, from "查找" to the complete
// result: the find ended and the grid's footers summed (a grouped grid's
// last regrouping included).
inline void timeFind(benchmark::State &state, Tfrm_BaseQry &w, QSize size)
{
    w.resize(size);
    w.show();
    int rows = 0;
    for (auto _ : state) {
        bool ended = false;
        auto c = QObject::connect(&w, &Tfrm_BaseQry::findEnded, [&](bool) { ended = true; });
        w.act_find->trigger();
        while (!ended || !w.DBGridEh1->isFooterComplete())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // sleeps until an event comes
        QCoreApplication::processEvents();
        QObject::disconnect(c);
        rows = w.qryComm->recordCount();
    }
    state.counters["rows"] = rows;
}

// Runs the benchmarks offscreen, then report(reporter) prints the ratios and
// done() frees what the benchmarks kept before the application goes.
inline int run(int argc, char **argv, const std::function<void(const RatioReporter &)> &report,
               const std::function<void()> &done)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    win::ProgramFolder::setPath(programDir());
    appContext().setEndProgramHandler([] {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception &e) {
        // A fixture that cannot be built ends the runs; what ran is still
        // reported.
        reporter.failed.push_back(std::string("stopped: ") + e.what());
    }
    benchmark::Shutdown();
    std::printf("\n");
    report(reporter);
    done();
    return reporter.exitStatus();
}

} // namespace windowbench
