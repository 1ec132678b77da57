// The receipt's open-bill picker over 100,000 approved bills of 1,000
// customers, spread over the four receivable types (deliveries, purchase
// returns, contract processing deliveries, outsourcing returns), a fifth of
// them settled in full:
//
// - opening the picker for one customer in a receipt window that opened it
//   before (its four selects in one union, read whole into the kept
//   picker's grid), against one bound select of that customer's open
//   deliveries alone run through the data layer (a data set opened, read
//   and closed), in the same run.
//
// Printed at the end: the ratio (goal: within 4 times, the union reading
// four tables), the ratio of the picker's select alone, and that of the
// first opening in a window, which builds the dialog.
//
// Run from the build folder's bench/ (the program folder is its parent).
#include <benchmark/benchmark.h>

#include "bench/WindowBench.h"

#include <cstdio>
#include <memory>

#include "app/core/bases/PositionalSelect.h"
#include "app/trade/OpenBills.h"
#include "app/trade/PayBills.h"
#include "app/trade/Tfrm_payinselect.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"

namespace {

constexpr int kTraders = 1000;
constexpr int kBillsPerTable = 25000;
constexpr int kTrader = 500;

QString load(db::Transaction &tr)
{
    tr.execute(QStringLiteral("execute block as declare i int = 1; begin while (i <= %1) do begin "
                              "insert into bas_company (traderid, code, name, closed, isclient) values (:i, 'C' || :i, "
                              "'客户' || :i, 0, 1); i = i + 1; end end")
                   .arg(kTraders));
    // Bills approved as they are written; every fifth paid in full.
    const struct
    {
        const char *table;
        int kind;
    } tables[] = {{"SAL_SELL", 1}, {"PUR_BUY", 2}, {"REC_OUT", 1}, {"SEN_IN", 2}};
    for (const auto &t : tables) {
        tr.execute(QStringLiteral("execute block as declare i int = 1; begin while (i <= %1) do begin "
                                  "insert into %2 (billid, billcode, billdate, billkind, billstate, traderid, amount, "
                                  "payamt) values (:i, 'B' || :i, current_date, %3, 1, mod(:i, %4) + 1, 100 + mod(:i, "
                                  "7), iif(mod(:i / %4, 5) = 0, 100 + mod(:i, 7), mod(:i, 30))); i = i + 1; end end")
                       .arg(kBillsPerTable)
                       .arg(QString::fromLatin1(t.table))
                       .arg(t.kind)
                       .arg(kTraders));
    }
    return QStringLiteral("%1 approved bills of %2 customers").arg(4 * kBillsPerTable).arg(kTraders);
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

// A select run through the data layer as a window runs it: a data set
// opened, read whole and closed; each run's rows are counted.
void runSelect(benchmark::State &state, const QString &sql, const QList<db::Value> &params)
{
    Tfrm_Base0003 &dm = books().dm();
    int rows = 0;
    for (auto _ : state) {
        db::DataSet bills(dm.dbDemo());
        bills.useOwnTransaction(db::TransactionOptions::read());
        SetSelectWithValues(bills, sql, params);
        bills.open();
        bills.fetchAll();
        rows = bills.rowCount();
        bills.close();
        bills.transaction().rollback();
    }
    state.counters["rows"] = rows;
}

void BM_DeliveriesSelect(benchmark::State &state)
{
    runSelect(state,
              QStringLiteral("select a.BILLID, a.BILLCODE, a.BILLDATE, a.AMOUNT, a.REFERAMT, a.AMOUNT - a.REFERAMT as "
                             "TOTALUNPAID from SAL_SELL a where a.BILLSTATE = 1 and a.AMOUNT - a.REFERAMT <> 0 and "
                             "a.BILLKIND = 1 and a.CTRADERID = ?"),
              {kTrader});
}

// The picker's select alone: what the union of the four tables costs apart
// from the window.
void BM_OpenBillsSelect(benchmark::State &state)
{
    runSelect(state, openbills::pickerSelect(openbills::Set::Receivable, openbills::Labels::Pay),
              openbills::pickerParams(openbills::Set::Receivable, kTrader));
}

const std::u16string &pickerSelect()
{
    static const std::u16string select =
        openbills::pickerSelect(openbills::Set::Receivable, openbills::Labels::Pay).toStdU16String();
    return select;
}

const bill::SourceLines kSource{0, u"选择单据", pickerSelect().c_str(), nullptr, paybill::kPickerColumns,
                                paybill::kCopies};

// Opening the picker in a receipt window that opened it before: the window
// keeps its picker and reads the customer's bills into it again.
void BM_ReceiptPicker(benchmark::State &state)
{
    books();
    const QList<db::Value> params = openbills::pickerParams(openbills::Set::Receivable, kTrader);
    Tfrm_payinselect picker(nullptr, kSource, params, [](const db::DataSet &, int) {});
    int rows = 0;
    for (auto _ : state) {
        picker.refill(params);
        rows = picker.lines()->rowCount();
    }
    state.counters["rows"] = rows;
}

// The first opening in a window: the dialog and its grid built.
void BM_ReceiptPickerFirst(benchmark::State &state)
{
    books();
    const QList<db::Value> params = openbills::pickerParams(openbills::Set::Receivable, kTrader);
    int rows = 0;
    for (auto _ : state) {
        Tfrm_payinselect picker(nullptr, kSource, params, [](const db::DataSet &, int) {});
        rows = picker.lines()->rowCount();
    }
    state.counters["rows"] = rows;
}

// Each once unmeasured first, so that neither pays for reading the bills'
// pages into the cache.
BENCHMARK(BM_DeliveriesSelect)->Name("warm/deliveries")->Iterations(1);
BENCHMARK(BM_ReceiptPicker)->Name("warm/picker")->Iterations(1);
BENCHMARK(BM_DeliveriesSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_OpenBillsSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_ReceiptPicker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_ReceiptPickerFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            const double bare = reporter.time("BM_DeliveriesSelect");
            const double picker = reporter.time("BM_ReceiptPicker/");
            const double first = reporter.time("BM_ReceiptPickerFirst");
            const double select = reporter.time("BM_OpenBillsSelect");
            if (bare > 0 && select > 0)
                std::printf("Its select alone: %.1f ms, %.2f times the bound select\n", select, select / bare);
            if (bare > 0 && picker > 0)
                std::printf("Receipt picker for one customer: %.1f ms, %.2f times the bound select of its open "
                            "deliveries (%.1f ms; goal: within 4)\n",
                            picker, picker / bare, bare);
            if (bare > 0 && first > 0)
                std::printf("Its first opening in a receipt window (dialog and grid built): %.1f ms, %.2f times\n",
                            first, first / bare);
        },
        [] { g_books.reset(); });
}
