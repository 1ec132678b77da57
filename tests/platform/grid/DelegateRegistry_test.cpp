#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <memory>

#include "platform/grid/DelegateRegistry.h"
#include "platform/grid/GridColumn.h"

namespace {

// Clicks the flag cell through the delegate as the view would; returns the flag after it.
int clickFlag(bool viewEdits)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), 0, Qt::EditRole);
    QTableView view;
    view.setModel(&model);
    view.setEditTriggers(viewEdits ? QAbstractItemView::DoubleClicked : QAbstractItemView::NoEditTriggers);
    std::unique_ptr<QAbstractItemDelegate> delegate(grid::DelegateRegistry::create(grid::ColumnKind::Check, nullptr));
    QStyleOptionViewItem option;
    option.widget = &view;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    delegate->editorEvent(&release, &model, option, model.index(0, 0));
    return model.data(model.index(0, 0), Qt::EditRole).toInt();
}

} // namespace

TEST(CheckDelegateTest, AClickTogglesAFlagOnlyWhereTheViewEdits)
{
    EXPECT_EQ(clickFlag(true), 1);
    EXPECT_EQ(clickFlag(false), 0);
}
