#pragma once

#include <QList>
#include <QTreeWidget>

#include "app/messaging/YbqhImport.h"

struct YbqhEntry;

// The entry list of the postcode tool: directory, place name, area code and
// postcode, one row per entry record, multi-select and read-only. Each row
// keeps the offset of its record in the image and its directory id. A click
// on a column header sorts by it, ascending unless it already was, without
// regard to case.
class YbqhEntryList : public QTreeWidget
{
    Q_OBJECT
public:
    enum Column { DirectoryColumn, NameColumn, AreaCodeColumn, PostcodeColumn };

    explicit YbqhEntryList(QWidget *parent = nullptr);
    Q_DISABLE_COPY(YbqhEntryList)

    QTreeWidgetItem *addEntry(qsizetype offset, const YbqhEntry &entry, const QString &directory);
    void setEntry(QTreeWidgetItem *item, const YbqhEntry &entry);
    [[nodiscard]] static qsizetype offsetOf(const QTreeWidgetItem *item);
    // Renames the directory in the rows of its entries.
    void renameDirectory(int id, const QString &name);

    // The selected rows in list order; the first selected is the first.
    [[nodiscard]] QList<QTreeWidgetItem *> selectedRows() const;
    // The texts of every row in list order.
    [[nodiscard]] QList<YbqhImport::Line> rows() const;

    void sortBy(int column, Qt::SortOrder order);
    // The column sorted by, -1 for none.
    [[nodiscard]] int sortedColumn() const { return m_sortColumn; }
    [[nodiscard]] Qt::SortOrder sortedOrder() const { return m_sortOrder; }

private:
    void headerClicked(int column);

    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
