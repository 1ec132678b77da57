#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include "AdminFixture.h"
#include "app/core/admin/Tfrm_sysLog.h"
#include "app/core/grid/GridLayout.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

class SysLogTest : public admintest::AdminFixture
{
};

// The window logs its own opening first, so two rows of before make three.
TEST_F(SysLogTest, TheFooterCountsTheRowsAndTheWindowOpensForAnyOperator)
{
    execAccountSet(QStringLiteral("delete from SYSLOGMARK"));
    for (const char *operation : {"进入操作员资料", "关闭操作员资料"})
        execAccountSet(QStringLiteral("insert into SYSLOGMARK (OPID, USERCODE, USENAME, OPERATION, WINDOWNAME, EXETIME) "
                                      "values (1, 'ADMIN', '系统管理员', ?, '操作员资料', '2026-12-01 08:05:00')"),
                       {QString::fromUtf8(operation)});
    // An operator without any rights row.
    addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
    loginAs(5, QStringLiteral("C01"), QStringLiteral("张三"));

    Tfrm_sysLog w;
    grid::DataGrid *g = w.DBGridEh1;
    g->fetchAllRows();
    EXPECT_EQ(w.viewFDB->rowCount(), 3);
    EXPECT_EQ(g->footerText(0), QStringLiteral("共3条日誌"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select USERCODE from SYSLOGMARK where OPERATION='进入系统日誌'")).toString(),
              QStringLiteral("C01"));
    ASSERT_TRUE(w.viewFDB->locate(QStringLiteral("OPERATION"), QStringLiteral("进入操作员资料")));
    // The grid follows the data set's row (its own order may differ).
    const int row = g->currentIndex().row();
    const int time = g->findColumn(QStringLiteral("EXETIME"));
    ASSERT_GE(time, 0);
    EXPECT_EQ(g->model()->index(row, time).data().toString(), QStringLiteral("2026-12-01 08:05"));
    // Nothing edits the log.
    EXPECT_TRUE(w.viewFDB->insertSql().isEmpty());
    EXPECT_TRUE(w.viewFDB->deleteSql().isEmpty());

    // Closing logs but stores no grid layout.
    w.close();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION='关闭系统日誌'")).toInt(), 1);
    EXPECT_FALSE(GridLayoutExists(*g));
}

// "Excel" offers every format and logs; of the export menu only the Word
// export writes no log row.
TEST_F(SysLogTest, TheExcelActionSavesThroughTheFormatChoiceAndOnlyTheWordExportLogsNothing)
{
    Tfrm_sysLog w;
    QTemporaryDir out;
    auto logged = [this](const char *operation) {
        return queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION=?"),
                               {QString::fromUtf8(operation)})
            .toInt();
    };

    dialogs.expectSaveFile(out.filePath(QStringLiteral("log")), 1);
    w.act_export->trigger();
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("log.txt"))));
    EXPECT_EQ(logged("Excel"), 1);

    dialogs.expectSaveFile(out.filePath(QStringLiteral("log.rtf")));
    w.actExportWord->trigger();
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("log.rtf"))));
    EXPECT_EQ(logged("导出Word文件"), 0);

    dialogs.expectSaveFile(out.filePath(QStringLiteral("log.htm")));
    w.actExporthtm->trigger();
    EXPECT_EQ(logged("导出网页"), 1);
    EXPECT_EQ(dialogs.pendingCount(), 0);
}
