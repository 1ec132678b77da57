/*
 * Registers a drop-down editor for the PickList columns of every grid, and offers a helper that
 * reads a list of lines from a file in the program's folder. The registry's factory builds one
 * delegate per grid. createEditor fills an editable combo box from the column's pickList.
 * setEditorData puts the cell's text into the box and records the opening with the registry.
 * setModelData writes the text back, storing an empty text as a null value.
 */
#include "app/core/grid/PickListCellDelegate.h"

#include <QComboBox>
#include <QFile>

#include "platform/grid/DataGrid.h"
#include "platform/grid/DelegateRegistry.h"
#include "platform/win/Gbk.h"
#include "platform/win/ProgramFolder.h"

namespace {

// Every grid of the program edits its pick-list columns with one.
[[maybe_unused]] const bool installed = [] {
    grid::DelegateRegistry::setFactory(grid::ColumnKind::PickList, [](QObject *parent) -> QAbstractItemDelegate * {
        // When the parent is not a DataGrid, m_grid is null and createEditor gives a drop-down
        // with no items.
        return new PickListCellDelegate(qobject_cast<grid::DataGrid *>(parent));
    });
    return true;
}();

} // namespace

PickListCellDelegate::PickListCellDelegate(grid::DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QStringList PickListCellDelegate::fromProgramFile(const QString &fileName)
{
    const std::optional<QString> path = win::ProgramFolder::resolve(fileName);
    if (!path)
        return {};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString all = win::Gbk::toUnicode(file.readAll());
    // An empty file gives no lines rather than one empty line.
    if (all.isEmpty())
        return {};
    // Splitting "a\r\nb\r\n" gives "a\r", "b\r" and "". The empty last part is dropped, and the
    // "\r" endings are chopped below.
    QStringList lines = all.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

QWidget *PickListCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // A typed text stays in the cell only and is never added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    if (m_grid && index.column() >= 0 && index.column() < m_grid->columnCount())
        box->addItems(m_grid->column(index.column()).pickList);
    return box;
}

void PickListCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant v = index.data(Qt::EditRole);
    static_cast<QComboBox *>(editor)->setCurrentText(v.isNull() ? QString() : v.toString());
    grid::DelegateRegistry::rememberOpening(editor);
}

void PickListCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString text = static_cast<QComboBox *>(editor)->currentText();
    model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
}
