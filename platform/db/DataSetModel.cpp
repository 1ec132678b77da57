/*
 * Presents a data set as a flat Qt table model. Row insertions, removals, resets and cell changes
 * come from the data set's own signals and are passed on as the model's begin/end calls and
 * `dataChanged`. Reads go through `displayText` and `value`. `setData` moves to the row, starts
 * editing when needed and sets the value, and it turns any `DbError` into a restored row plus
 * `databaseError`. `fetchMore` reads `m_block` rows at a time.
 */
#include "platform/db/DataSetModel.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace db {

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), m_set(dataSet)
{
    // The `begin` and `end` calls are paired only through the data set sending each about-to
    // signal before its done signal.
    connect(dataSet, &DataSet::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataSet, &DataSet::rowsInserted, this, [this] { endInsertRows(); });
    connect(dataSet, &DataSet::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(dataSet, &DataSet::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(dataSet, &DataSet::aboutToReset, this, [this] { beginResetModel(); });
    connect(dataSet, &DataSet::resetDone, this, [this] { endResetModel(); });
    connect(dataSet, &DataSet::valueChanged, this, [this](int row, int field) {
        const QModelIndex i = index(row, field);
        Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    });
    // A negative row (no current row) and a set with no columns send nothing, since no valid index
    // range exists.
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    });
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // `m_set` is a `QPointer`, so once the data set is gone the model is empty.
    return parent.isValid() || !m_set ? 0 : m_set->rowCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_set ? 0 : m_set->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_set)
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_set->displayText(index.row(), index.column());
    case Qt::EditRole: return m_set->value(index.row(), index.column()).toVariant();
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_set)
        return {};
    // Vertical headers are row numbers counted from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_set->fieldCount())
        return {};
    return m_set->field(section).displayLabel;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_set)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only fields get no `ItemIsEditable`, and `setData` refuses them through this same
    // check.
    if (!m_set->field(index.column()).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_set || !(flags(index) & Qt::ItemIsEditable))
        return false;
    bool startedEdit = false;
    QList<Value> before;
    try {
        // The data set is moved to the edited row first; if the move is refused, nothing changes
        // and the method returns false.
        if (m_set->recNo() != index.row() && !m_set->setRecNo(index.row()))
            return false;
        if (m_set->state() == DataSet::State::Browse) {
            if (!m_set->edit())
                return false;
            startedEdit = true;
        }
        // Every field is captured after editing starts and before the value is set, so `restore`
        // can undo what rules following the field changed as well.
        for (int f = 0; f < m_set->fieldCount(); ++f)
            before << m_set->value(index.row(), f);
        m_set->setValue(index.column(), Value::fromVariant(value));
    } catch (const DbError &e) {
        restore(index.row(), before, startedEdit);
        Q_EMIT databaseError(e);
        return false;
    }
    return true;
}

// The row as it was before a refused value: whatever the rules that
// follow the field had set by then goes too.
void DataSetModel::restore(int row, const QList<Value> &before, bool startedEdit)
{
    if (!m_set || !m_set->isEditing() || m_set->recNo() != row)
        return;
    try {
        // When the edit began in this call, cancelling discards everything at once.
        if (startedEdit) {
            m_set->cancel();
            return;
        }
        for (int f = 0; f < before.size(); ++f) {
            const Field &field = m_set->field(f);
            // Only data fields are written back, and only where they differ.
            if (field.kind == Field::Kind::Data && !(m_set->value(row, f) == before[f]))
                m_set->setValue(f, before[f]);
        }
    } catch (const DbError &) {
        // The values were the row's own a moment ago; a rule refusing them
        // again leaves what it could restore.
    }
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_set && m_set->isActive() && !m_set->isAllFetched();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_set)
        return;
    try {
        // Errors while reading are reported through the signal instead of escaping into the view.
        m_set->fetchMore(m_block);
    } catch (const DbError &e) {
        Q_EMIT databaseError(e);
    }
}

} // namespace db
