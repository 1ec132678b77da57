#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace grid {
class DataGrid;
}

// The editor of a grid's PickList columns: an editable drop-down offering
// the column's pickList; any text may still be typed.
class PickListCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PickListCellDelegate(grid::DataGrid *grid);

    // The lines of a file in the program's folder, read as GBK, as they
    // stand (a last line break ends the last line); no lines when the file
    // is missing or cannot be read, and nothing is said.
    [[nodiscard]] static QStringList fromProgramFile(const QString &fileName);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    grid::DataGrid *m_grid;
};
