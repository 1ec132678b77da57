// The goods finder over 200,000 goods, against the same work without the
// window, in the same run:
//
// - A code prefix typed into the finder (three letters, and one letter)
//   until its first 50 goods are in the list, shortest codes first, with the
//   stock of the first one and its proposed price read as the finder reads
//   them; the baseline is the same bound select of the 50 goods run through
//   the data layer (a data set opened, read and closed).
//
// Each iteration runs both back to back; printed at the end: the median of
// the iterations' ratios (goal: within 1.5 times the bound select).
//
// Run from the build folder's bench/ (the program folder is its parent).
#include <benchmark/benchmark.h>

#include "bench/PairedRatio.h"
#include "bench/WindowBench.h"

#include <QLineEdit>

#include <cstdio>
#include <memory>

#include "app/core/bases/GoodsFinderHook.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "app/core/kit/BillType.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"

namespace {

constexpr int kGoods = 200000;

// Codes of a letter, a letter of ten, a digit and a number: a
// three-letter prefix matches about 77 goods, a one-letter one about
// 7,700.
QString load(db::Transaction &tr)
{
    tr.execute(QStringLiteral("insert into bas_unit (unitid, name) values (1, '个')"));
    tr.execute(QStringLiteral(
        "execute block as declare i int = 1; begin while (i <= %1) do begin "
        "insert into bas_wareinf (goodsid, code, name, unitid, pprice, sprice) values (:i, "
        "ascii_char(65 + mod(:i, 26)) || ascii_char(65 + mod(:i / 26, 10)) || ascii_char(65 + mod(:i / 260, 10)) "
        "|| :i, '货品' || :i, 1, 1.5, 2.5); i = i + 1; end end")
                   .arg(kGoods));
    return QStringLiteral("%1 goods").arg(kGoods);
}

std::unique_ptr<windowbench::Books> g_books;

windowbench::Books &books()
{
    if (!g_books) {
        g_books = std::make_unique<windowbench::Books>(load);
        TLogInfo &log = appContext().logInfo();
        log.QtyDecimal = log.PriceDecimal = log.AmountDecimal = 2;
    }
    return *g_books;
}

const QString kPrefixes[] = {QStringLiteral("ABC"), QStringLiteral("B")};

// The bound select of the prefix's first 50 goods through the data layer.
double boundSelect(const QString &prefix)
{
    return paired::seconds([&] {
        db::DataSet goods(books().dm().dbDemo());
        goods.useOwnTransaction(db::TransactionOptions::read());
        goods.setSelectSql(QStringLiteral(
            "SELECT first 50 GOODSID,CODE,NAME,SPECS,COLOR,UNITID,WEIGHTCODE,PPRICE,SPRICE,UINT2,U1U2RATE,PERNUM,WEIGHT,"
            "BARCODE,SHORTNAME FROM BAS_WAREINF where GOODSID>0 and CODE STARTING WITH CAST(:P0 AS VARCHAR(4000)) "
            "order by char_length(CODE) asc,CODE asc"));
        goods.setParam(QStringLiteral("P0"), prefix);
        goods.open();
        goods.fetchAll();
        goods.close();
        goods.transaction().rollback();
    });
}

// The prefix typed into the open finder until its goods are listed.
double finderSearch(Tfrm_findWareInfo *finder, const QString &prefix)
{
    return paired::seconds([&] {
        finder->edtCode->setText(prefix);
        Q_EMIT finder->edtCode->textEdited(prefix);
        finder->viewFDB->fetchAll();
        QCoreApplication::processEvents();
    });
}

std::string pairName(int arg) { return "prefix " + kPrefixes[arg].toStdString(); }

// Each iteration the bound select and the finder's search of the same prefix,
// back to back.
void BM_FinderAgainstBoundSelect(benchmark::State &state)
{
    books();
    const QString prefix = kPrefixes[state.range(0)];
    db::DataSet lines(books().dm().dbDemo());
    lines.setSelectSql(QStringLiteral("select GOODSID, QUANTITY, PRICE from DEPOT_OTHERINDETAIL where 1=0"));
    lines.setCachedUpdates(true);
    lines.open();
    QWidget bill;
    Tfrm_findWareInfo::ShowGoodsFinder(GoodsFinderRequest::forBill(&bill, nullptr, &lines, btOtherIn));
    Tfrm_findWareInfo *finder = Tfrm_findWareInfo::instance();
    paired::run(
        state, pairName(int(state.range(0))), [&] { return boundSelect(prefix); },
        [&] { return finderSearch(finder, prefix); });
    state.counters["rows"] = finder->viewFDB->rowCount();
    delete finder;
}

BENCHMARK(BM_FinderAgainstBoundSelect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &) {
            for (int arg : {0, 1})
                if (const paired::Times *t = paired::find(pairName(arg)))
                    std::printf("Prefix \"%s\": the finder %.1f ms, %.2f times the bound select (%.1f ms; medians of "
                                "%zu pairs; goal: within 1.5)\n",
                                qPrintable(kPrefixes[arg]), t->subjectMs(), t->ratio(), t->baseMs(), t->ratios.size());
        },
        [] { g_books.reset(); });
}
