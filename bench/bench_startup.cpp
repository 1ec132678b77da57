// The start-up road up to the account-set choice on the embedded engine,
// windows made but not shown on screen: the main window, the data module, the
// connection to the list of account sets and the choice with its list read.
// The baseline is the bare minimum of that road: attaching the list database
// and reading its rows. The embedded engine loads at the first attachment of
// a process; that one-time cost is timed once before the runs and printed
// apart. Printed at the end: the road's time per start in milliseconds, with
// and without the engine's load (well under 1000 is the goal), and its ratio
// to the baseline.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <map>
#include <string>

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/startup/AppStartup.h"
#include "app/core/startup/Tfrm_ZDManager.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/win/ProgramFolder.h"

namespace {

void BM_StartToAccountSetChoice(benchmark::State &state)
{
    for (auto _ : state) {
        Tfrm_XD0001 mainWindow;
        Tfrm_Base0003 dataModule;
        appContext().setDataModule(&dataModule);
        dataModule.connectCatalogue(AppStartup::ConnectAccountList());
        Tfrm_ZDManager choice;
        choice.setAttribute(Qt::WA_DontShowOnScreen);
        choice.show();
        if (choice.rows().isEmpty())
            state.SkipWithError("the program folder lists no account set");
        choice.hide();
        appContext().setDataModule(nullptr);
    }
}

void attachAndReadList()
{
    db::Attachment list;
    list.open(AppStartup::ConnectAccountList());
    db::Transaction tr(list);
    db::Statement st(tr, QStringLiteral("select CODE, ZDNAME, DATAPATH, SERVERNAME from TBL_ZD"));
    st.execute();
    while (st.fetch())
        benchmark::DoNotOptimize(st.value(1));
    tr.commit();
}

void BM_Baseline_AttachAndReadList(benchmark::State &state)
{
    for (auto _ : state)
        attachAndReadList();
}

BENCHMARK(BM_Baseline_AttachAndReadList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToAccountSetChoice)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The benchmark lives in bench/ of the build folder, the program folder.
    win::ProgramFolder::setPath(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath());
    appContext().setEndProgramHandler([] {});

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QElapsedTimer engineLoad;
    engineLoad.start();
    attachAndReadList();
    const double firstAttach = double(engineLoad.nsecsElapsed()) / 1e6;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto time = [&](const char *name) {
        for (const auto &[key, value] : reporter.times)
            if (key.rfind(name, 0) == 0)
                return value;
        return 0.0;
    };
    const double road = time("BM_StartToAccountSetChoice");
    const double base = time("BM_Baseline_AttachAndReadList");
    std::printf("\nFirst attachment of the process (the embedded engine loads): %.1f ms\n", firstAttach);
    if (road > 0 && base > 0)
        std::printf("Start to the account-set choice: %.1f ms, %.1f ms with the engine's load "
                    "(goal: well under 1000 ms); %.2f times the bare attach and list read\n",
                    road, road + firstAttach - base, road / base);
    return reporter.exitStatus();
}
