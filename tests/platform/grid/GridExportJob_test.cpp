/*
 * Runs a grid export through GridExportJob on a model large enough to bring up its progress
 * dialog, and checks three outcomes in turn. A zero-interval timer counts ticks during the first
 * run to show that events keep being handled while rows are written. The text file from that run
 * is kept as the reference. A second run, in CSV to the same path, is cancelled from a single-shot
 * callback and must leave that file byte for byte unchanged. A third run, to a missing folder,
 * must fail with an error string.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExportJob.h"

namespace {

// Rows enough for the progress dialog.
class ManyRows : public QAbstractTableModel
{
public:
    // A valid parent would mean a child level, which a flat table has none of; ProgressFrom plus
    // 5000 keeps the count above the job's threshold.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : grid::GridExportJob::ProgressFrom + 5000; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("行%1").arg(i.row())) : QVariant();
    }
    QVariant headerData(int, Qt::Orientation o, int role) const override
    {
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(QStringLiteral("NAME")) : QVariant();
    }
};

} // namespace

TEST(GridExportJobTest, LargeExportKeepsTheWindowLiveAndCanBeCancelled)
{
    ManyRows model;
    QWidget window;
    grid::DataGrid g(&window);
    grid::GridColumn name;
    name.fieldName = QStringLiteral("NAME");
    g.setColumns({name});
    g.setSourceModel(&model);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.txt"));

    // Events are handled while the rows are read and written.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    grid::GridExportJob job;
    ASSERT_TRUE(job.run(g, path, grid::GridExporter::Format::Text)) << job.errorString().toStdString();
    timer.stop();
    EXPECT_GT(ticks, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Each row gives one line, plus one for the captions.
    EXPECT_EQ(text.count('\n'), model.rowCount() + 1);
    file.close();

    // Cancelling from the progress leaves the file as it was.
    QTimer::singleShot(0, [] {
        // The single shot fires only once run() handles events, so the dialog is looked up among
        // top-level widgets at that point rather than before the call.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<QProgressDialog *>(w))
                p->cancel();
    });
    grid::GridExportJob cancelled;
    EXPECT_FALSE(cancelled.run(g, path, grid::GridExporter::Format::Csv));
    // A cancel is not an error: the string stays empty, unlike the refused run below.
    EXPECT_TRUE(cancelled.errorString().isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);

    grid::GridExportJob refused;
    EXPECT_FALSE(refused.run(g, dir.filePath(QStringLiteral("no/such/folder/x.txt")), grid::GridExporter::Format::Text));
    EXPECT_FALSE(refused.errorString().isEmpty());
}
