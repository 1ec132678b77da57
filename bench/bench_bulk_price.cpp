// Setting one reference sale price for 100,000 picked goods in the bulk
// price window, from "确定修改" to the completion message, against one bare
// UPDATE of the same goods on the same connection, in the same run.
//
// Printed at the end: the ratio (goal: at most 1.5).
//
// Run from the build folder's bench/ (the program folder is its parent).
#include "bench/WindowBench.h"

#include <QLineEdit>
#include <QListWidget>

#include <cstdio>
#include <memory>

#include "app/masterdata/BulkPriceWindow.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/ui/DialogService.h"

namespace {

// Every goods code begins with "G", so the bare UPDATE's "starting with 'G'" and the window's pick
// both reach all of these rows, and both benchmarks check their counts against this number.
constexpr int kGoods = 100000;

// Answers every question with Yes and every message with OK.
class Agreeing : public ui::DialogService
{
public:
    // messageBox counts every call here and keeps the latest text in last; BM_BulkSet compares
    // both before and after one change.
    int messages = 0;
    QString last;
    Button messageBox(QWidget *, const QString &, const QString &text, Buttons buttons, Icon, Button) override
    {
        ++messages;
        last = text;
        // A box offering Yes (the confirmation question) gets Yes; any other box gets Ok.
        return buttons.testFlag(Yes) ? Yes : Ok;
    }
    std::optional<QString> prompt(QWidget *, const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &, const QString &, int *) override
    {
        return {};
    }
    QString folderName(QWidget *, const QString &, const QString &) override { return {}; }
};

QString load(db::Transaction &tr)
{
    tr.execute(QStringLiteral("insert into bas_unit (unitid, name) values (1, '个')"));
    // Goods id 42 gets code 'G000042' and price mod(42, 100) + 0.25 = 42.25; the starting prices
    // all end in .25, while nextPrice() always ends in .5, so no starting price matches a price
    // that a run sets.
    tr.execute(QStringLiteral("execute block as declare i int = 1; begin while (i <= %1) do begin "
                              "insert into bas_wareinf (goodsid, code, name, unitid, pernum, sprice) values "
                              "(:i, 'G' || lpad(:i, 6, '0'), '货品' || :i, 1, 1, mod(:i, 100) + 0.25); i = i + 1; end end")
                   .arg(kGoods));
    return QStringLiteral("%1 goods").arg(kGoods);
}

std::unique_ptr<windowbench::Books> g_books;
std::unique_ptr<Agreeing> g_dialogs;
std::unique_ptr<BulkPriceWindow> g_window;
int g_price = 0;

void books()
{
    if (g_books)
        return;
    // Built once for both benchmarks: the books first, then the dialog service, so that every box
    // the window shows from then on reaches Agreeing.
    g_books = std::make_unique<windowbench::Books>(load);
    g_dialogs = std::make_unique<Agreeing>();
    ui::setDialogService(g_dialogs.get());
    g_window = std::make_unique<BulkPriceWindow>(nullptr, BulkPriceWindow::SetSale);
    g_window->setAttribute(Qt::WA_DeleteOnClose, false);
    // BM_BulkSet refuses to run unless ListBox1 then holds all kGoods goods.
    g_window->edCode->setText(QStringLiteral("G"));
    g_window->pickAll();
}

// A new price for every run, so that each one changes every row.
QString nextPrice() { return QStringLiteral("%1.5").arg(++g_price); }

void BM_BareUpdate(benchmark::State &state)
{
    books();
    for (auto _ : state) {
        // A transaction of its own in every run, committed inside the timing like the window's
        // change.
        db::Transaction tr(g_books->dm().dbDemo());
        const qint64 rows = tr.execute(QStringLiteral("update bas_wareinf set sprice=? where code starting with 'G'"),
                                       {db::Decimal::fromString(nextPrice())});
        tr.commit();
        if (rows != kGoods)
            state.SkipWithError("the update missed goods");
    }
}

void BM_BulkSet(benchmark::State &state)
{
    books();
    // Skipping before the loop means no iteration runs.
    if (g_window->ListBox1->count() != kGoods)
        state.SkipWithError("not every goods was picked");
    for (auto _ : state) {
        const QString price = nextPrice();
        g_window->Edit1->setText(price);
        const int before = g_dialogs->messages;
        g_window->runChange();
        // Exactly two boxes per change, the question and the completion message; otherwise the
        // last text is printed to show what the window said instead.
        if (g_dialogs->messages != before + 2 || g_dialogs->last != QStringLiteral("批量修改参考销价完成！")) {
            std::printf("%s\n", qPrintable(g_dialogs->last));
            state.SkipWithError("no question and completion message");
            break;
        }
        // Untimed check: since each run's price is new, a count of kGoods can come only from this
        // run's change.
        state.PauseTiming();
        const int changed = g_books->dm()
                                .SelectValue(QStringLiteral("select count(*) from bas_wareinf where sprice=?"),
                                             {db::Decimal::fromString(price)})
                                .toInt();
        state.ResumeTiming();
        if (changed != kGoods) {
            state.SkipWithError("not every goods took the price");
            break;
        }
    }
}

BENCHMARK(BM_BareUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BulkSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            const double base = reporter.time("BM_BareUpdate");
            // Both names are prefixes of the reported runs; the ratio is printed only when both
            // benchmarks ran without error.
            const double t = reporter.time("BM_BulkSet");
            if (base > 0 && t > 0)
                std::printf("Bulk set of %d goods: %.1f ms, %.2f times one bare UPDATE (%.1f ms; goal: at most 1.5)\n",
                            kGoods, t, t / base, base);
        },
        [] {
            // Torn down in the reverse order of books(): the window while its dialog service and
            // data module still exist, and the books last.
            g_window.reset();
            ui::setDialogService(nullptr);
            g_dialogs.reset();
            g_books.reset();
        });
}
