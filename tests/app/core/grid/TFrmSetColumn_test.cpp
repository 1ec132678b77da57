/*
 * Drives the TFrmSetColumn chooser over a DataGrid with three columns, the last of them hidden. It
 * covers how the check list mirrors the columns, how a rename goes through the title editor, and
 * how cancel, apply with auto-save, and OK carry changes into the grid and into the stored layout.
 * Registry storage goes to a file in a temporary directory for each test, so GridLayoutExists
 * starts from nothing.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/core/grid/GridLayout.h"
#include "app/core/grid/TFrmSetColumn.h"
#include "platform/grid/DataGrid.h"
#include "platform/win/Registry.h"

namespace {

class SetColumnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own empty registry file in the temporary directory.
        win::Registry::setStorageFile(dir.filePath(QStringLiteral("registry.ini")));
        QList<grid::GridColumn> columns;
        for (const auto &[field, title, visible] :
             {std::tuple{"CODE", " 代号 ", true}, {"NAME", "名称", true}, {"REMARK", "备注", false}}) {
            grid::GridColumn c;
            c.fieldName = QString::fromLatin1(field);
            c.title = QString::fromUtf8(title);
            c.visible = visible;
            columns << c;
        }
        grid.setObjectName(QStringLiteral("DBGridEh1"));
        grid.setColumns(columns);
        // The chooser has no parent. It is held in a QPointer, which becomes null if the chooser
        // is deleted, as after OK.
        chooser = new TFrmSetColumn;
        chooser->setGrid(&grid, QStringLiteral("仓库资料"));
    }
    void TearDown() override
    {
        if (chooser)
            chooser->close();
        // The storage file is unset again after each test.
        win::Registry::setStorageFile({});
    }

    // Acts as a user renaming a column. setCurrentItem and setText do not emit itemClicked or
    // textEdited in Qt, so both signals are emitted by hand, followed by editingFinished, for the
    // chooser to take the new title.
    void rename(int row, const QString &title)
    {
        QListWidgetItem *item = chooser->checkList()->item(row);
        chooser->checkList()->setCurrentItem(item);
        Q_EMIT chooser->checkList()->itemClicked(item);
        chooser->titleEdit()->setText(title);
        Q_EMIT chooser->titleEdit()->textEdited(title);
        Q_EMIT chooser->titleEdit()->editingFinished();
    }

    QTemporaryDir dir;
    grid::DataGrid grid;
    QPointer<TFrmSetColumn> chooser;
};

} // namespace

TEST_F(SetColumnTest, ListsTheColumnsAndEnablesButtonsOnAChange)
{
    QListWidget *list = chooser->checkList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("代号"));
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(chooser->UpperFields, QStringList({"CODE", "NAME", "REMARK"}));
    // OK and apply stay disabled until something changes. Ticking REMARK enables both.
    EXPECT_FALSE(chooser->okButton()->isEnabled() || chooser->applyButton()->isEnabled());
    list->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(chooser->okButton()->isEnabled() && chooser->applyButton()->isEnabled());
}

TEST_F(SetColumnTest, CancelBeforeApplyLeavesTheGrid)
{
    rename(1, QStringLiteral("仓库名称"));
    EXPECT_EQ(chooser->checkList()->item(1)->text(), QStringLiteral("仓库名称"));
    chooser->cancelButton()->click();
    // The list shows the new title, but cancel leaves the grid's title and stores nothing.
    EXPECT_EQ(grid.column(1).title, QStringLiteral("名称"));
    EXPECT_FALSE(GridLayoutExists(grid));
}

TEST_F(SetColumnTest, ApplyShowsTicksRenamesAndStoresWithAutoSave)
{
    chooser->checkList()->item(0)->setCheckState(Qt::Unchecked);
    chooser->checkList()->item(2)->setCheckState(Qt::Checked);
    rename(1, QStringLiteral("仓库名称"));
    // With auto-save ticked, apply also stores the grid's layout, which GridLayoutExists then
    // finds.
    chooser->autoSave()->setChecked(true);
    chooser->applyButton()->click();
    EXPECT_FALSE(grid.column(0).visible);
    EXPECT_TRUE(grid.column(2).visible);
    EXPECT_EQ(grid.column(1).title, QStringLiteral("仓库名称"));
    // After applying, apply is disabled again until the next change.
    EXPECT_FALSE(chooser->applyButton()->isEnabled());
    EXPECT_TRUE(GridLayoutExists(grid));

    // A column the grid lost since opening comes back when ticked.
    grid.removeColumn(2);
    chooser->checkList()->item(2)->setCheckState(Qt::Unchecked);
    chooser->checkList()->item(2)->setCheckState(Qt::Checked);
    chooser->okButton()->click();
    ASSERT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.column(2).fieldName, QStringLiteral("REMARK"));
    EXPECT_TRUE(chooser.isNull() || !chooser->isVisible());
}
