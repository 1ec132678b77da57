// The data grid over a million rows: open it, scroll to the last row and sum
// a money column in the footer, against a plain QTableView over the same
// model scrolled to the end with the column summed by a loop. Both read the
// rows lazily from one in-memory model (2048 rows a block, exact decimals),
// so the ratio is the grid's own cost: column mapping, footer, delegates.

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>

#include <cstdio>
#include <vector>

#include "platform/db/Decimal.h"
#include "platform/grid/DataGrid.h"

namespace {

// Row count used by the model's fill loop, canFetchMore and fetchMore alike; the label printed in
// main names the same figure.
constexpr int kRows = 1000000;

// Flat three-column table whose rows become visible only through fetchMore, 2048 per call, so both
// views read it lazily. Amounts are held as integer units and turned into decimals only when a
// cell is read.
class MillionRows : public QAbstractTableModel
{
public:
    // Builds every amount once and sums them here, so each run's result can be checked against
    // m_total without a second pass. Example: row 2 stores 2 * 125 + 1 = 251 units, and row 9973
    // starts the cycle again at 1.
    MillionRows()
    {
        m_units.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            m_units.push_back(qint64(r % 9973) * 125 + 1);
            m_total += db::Decimal::fromUnits(m_units.back(), 2);
        }
    }
    // The sum of the amount column, for checking each run's result.
    [[nodiscard]] const db::Decimal &total() const { return m_total; }
    // A model reset brings the visible rows back to zero, so each benchmark iteration pays for
    // fetching all blocks again; the stored amounts stay.
    void restart()
    {
        beginResetModel();
        m_fetched = 0;
        endResetModel();
    }
    // Only fetched rows are counted, and a valid parent gets none, which keeps the table flat.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_fetched; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Any other role gets an empty variant.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const int r = index.row();
        switch (index.column()) {
        case 0: return r;
        // The name text repeats every 5000 rows.
        case 1: return QStringLiteral("货品%1").arg(r % 5000);
        default: {
            const db::Decimal amount = db::Decimal::fromUnits(m_units[size_t(r)], 2);
            // EditRole hands out the Decimal itself, which the baseline's loop sums; DisplayRole
            // gets its text.
            return role == Qt::EditRole ? QVariant::fromValue(amount) : QVariant(amount.toString());
        }
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // These texts match the fieldName values BM_DataGrid gives its three columns.
        static const char *names[] = {"ID", "NAME", "AMOUNT"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromLatin1(names[section]);
        return {};
    }
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && m_fetched < kRows; }
    void fetchMore(const QModelIndex &) override
    {
        // The last call inserts a short block: 1,000,000 = 488 * 2048 + 576, so call 489 adds 576
        // rows.
        const int n = qMin(2048, kRows - m_fetched);
        // The insert range is inclusive, so the first call announces rows 0 to 2047.
        beginInsertRows({}, m_fetched, m_fetched + n - 1);
        m_fetched += n;
        endInsertRows();
    }

private:
    std::vector<qint64> m_units;
    db::Decimal m_total;
    int m_fetched = 0;
};

// Both benchmarks share this single model, which is built on the first call.
MillionRows &rows()
{
    static MillionRows model;
    return model;
}

void BM_Baseline_QTableView(benchmark::State &state)
{
    for (auto _ : state) {
        rows().restart();
        QTableView view;
        view.resize(800, 600);
        view.setModel(&rows());
        view.show();
        // Fetches block by block until canFetchMore turns false, which takes 489 calls.
        while (rows().canFetchMore({}))
            rows().fetchMore({});
        view.scrollToBottom();
        // Lets pending layout and paint work run inside the timed iteration.
        QCoreApplication::processEvents();
        db::Decimal sum;
        for (int r = 0; r < rows().rowCount(); ++r)
            sum += rows().index(r, 2).data(Qt::EditRole).value<db::Decimal>();
        // The sum is checked with == only, so a mismatch marks the run as failed instead of timing
        // a wrong result.
        if (!(sum == rows().total()))
            state.SkipWithError("wrong sum");
        benchmark::DoNotOptimize(sum);
    }
}

void BM_DataGrid(benchmark::State &state)
{
    for (auto _ : state) {
        rows().restart();
        grid::DataGrid view;
        view.resize(800, 600);
        grid::GridColumn amount;
        amount.fieldName = QStringLiteral("AMOUNT");
        // The amount column is the only one given the Money kind and a summing footer.
        amount.kind = grid::ColumnKind::Money;
        amount.footerType = grid::FooterType::Sum;
        grid::GridColumn id, name;
        id.fieldName = QStringLiteral("ID");
        name.fieldName = QStringLiteral("NAME");
        view.setColumns({id, name, amount});
        view.setFooterVisible(true);
        view.setSourceModel(&rows());
        view.show();
        view.fetchAllRows();
        view.scrollToBottom();
        QCoreApplication::processEvents();
        // footerValue(2) is the amount column's footer; it must be complete and equal to the
        // model's precomputed total.
        if (!view.isFooterComplete() || !(view.footerValue(2) == rows().total()))
            state.SkipWithError("footer incomplete or wrong");
        benchmark::DoNotOptimize(view.footerValue(2));
    }
}

BENCHMARK(BM_Baseline_QTableView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DataGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the views can show with no display attached.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double base = 0, ours = 0;
    // Keys are matched by prefix, so a run name that carries text after the function name still
    // counts.
    for (const auto &[key, value] : reporter.times) {
        if (key.rfind("BM_Baseline_QTableView", 0) == 0)
            base = value;
        if (key.rfind("BM_DataGrid", 0) == 0)
            ours = value;
    }
    // The ratio is printed only when a baseline time was recorded; a value above 1 means the grid
    // is slower.
    if (base > 0)
        std::printf("data grid / plain QTableView over 1,000,000 rows: %.2f\n", ours / base);
    return reporter.exitStatus();
}
