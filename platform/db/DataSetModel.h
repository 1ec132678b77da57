#pragma once

#include <QtCore/QAbstractTableModel>
#include <QtCore/QList>
#include <QtCore/QPointer>

#include "platform/db/Value.h"

namespace db {

class DataSet;
class DbError;

// A table model over a data set: one row per row shown, one column per field.
// Rows are read lazily in blocks (canFetchMore/fetchMore), so a list of a
// million rows opens at once; every change of the data set is reported
// exactly (inserted and removed rows, changed cells, a reset on open, close
// and filter changes).
//
// Roles: DisplayRole is the field's display text (its display format
// applied); EditRole the typed value (Decimal as QVariant::fromValue);
// headers show the display labels. Editing a cell moves the data set to that
// row, starts editing when browsing and sets the value; posting is left to
// the caller (or to moving to another row). A database error while editing
// (a value that does not convert or that a rule following the field refuses,
// a post refused on moving) makes setData() return false, leaves the row as
// it was before the value and is reported through databaseError(), since
// views call these where nothing may throw.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    [[nodiscard]] DataSet *dataSet() const { return m_set; }
    void setFetchBlock(int rows) { m_block = qMax(1, rows); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    // A database error in setData() or in reading more rows.
    void databaseError(const db::DbError &error);

private:
    void restore(int row, const QList<Value> &before, bool startedEdit);

    QPointer<DataSet> m_set;
    int m_block = 2048;
    Q_DISABLE_COPY_MOVE(DataSetModel)
};

} // namespace db
