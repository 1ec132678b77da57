/*
 * Shows entries as flat rows in four columns: directory name, place name, area code and postcode.
 * Each row keeps its record offset and directory id in hidden roles of column 0, so offsetOf and
 * renameDirectory can map rows back to the data without reading the texts. Clicking a header sorts
 * by that column, and rows compare that column's text without regard to case.
 */
#include "app/messaging/YbqhEntryList.h"

#include <QHeaderView>

#include "app/messaging/YbqhImage.h"

namespace {

// The record's offset, stored on column 0 only and read back by offsetOf.
constexpr int OffsetRole = Qt::UserRole;
// The directory id set by setEntry, matched by renameDirectory.
constexpr int DirectoryRole = Qt::UserRole + 1;

// Rows compare their texts without regard to case.
class EntryItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // A row that is not yet in a view compares on column 0.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

YbqhEntryList::YbqhEntryList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    // Rows can be dragged out, but the list accepts no drops.
    setDragDropMode(DragOnly);
    setHeaderLabels({QStringLiteral("所属"), QStringLiteral("地区名称"), QStringLiteral("区号"),
                     QStringLiteral("邮编(时差)")});
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    for (int c : {0, 1})
        setColumnWidth(c, 120);
    connect(header(), &QHeaderView::sectionClicked, this, &YbqhEntryList::headerClicked);
}

QTreeWidgetItem *YbqhEntryList::addEntry(qsizetype offset, const YbqhEntry &entry, const QString &directory)
{
    auto *item = new EntryItem(this);
    item->setText(DirectoryColumn, directory);
    item->setData(0, OffsetRole, offset);
    // setEntry stores the directory id but leaves the directory text, which comes from addEntry's
    // own argument.
    setEntry(item, entry);
    return item;
}

void YbqhEntryList::setEntry(QTreeWidgetItem *item, const YbqhEntry &entry)
{
    item->setData(0, DirectoryRole, entry.directoryId);
    item->setText(NameColumn, entry.name);
    item->setText(AreaCodeColumn, entry.areaCode);
    item->setText(PostcodeColumn, entry.postcode);
}

// A row not made by addEntry holds no offset, so it reads as 0.
qsizetype YbqhEntryList::offsetOf(const QTreeWidgetItem *item)
{
    return item->data(0, OffsetRole).value<qsizetype>();
}

void YbqhEntryList::renameDirectory(int id, const QString &name)
{
    // Only top-level rows are checked, and every row with the matching id is renamed.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, DirectoryRole).toInt() == id)
            topLevelItem(i)->setText(DirectoryColumn, name);
}

QList<QTreeWidgetItem *> YbqhEntryList::selectedRows() const
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            rows.append(topLevelItem(i));
    return rows;
}

QList<YbqhImport::Line> YbqhEntryList::rows() const
{
    QList<YbqhImport::Line> rows;
    rows.reserve(topLevelItemCount());
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = topLevelItem(i);
        rows.append({item->text(DirectoryColumn), item->text(NameColumn), item->text(AreaCodeColumn),
                     item->text(PostcodeColumn)});
    }
    return rows;
}

void YbqhEntryList::sortBy(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    // The indicator stays hidden until the first sort.
    header()->setSortIndicatorShown(true);
    sortItems(column, order);
}

void YbqhEntryList::headerClicked(int column)
{
    // Ascending on column 1, a click on column 1 sorts descending, and a later click on column 2
    // sorts ascending.
    const bool ascending = m_sortColumn == column && m_sortOrder == Qt::AscendingOrder;
    sortBy(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
}
