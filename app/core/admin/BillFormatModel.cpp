/*
 * Table model over the open bill types, loaded from BAS_BILLTYPE into a working list and a saved
 * copy. setData marks a row modified and, unless the separator changed, rebuilds the example
 * column from prefix, mode and start number at the clock's time. save writes only the modified
 * rows with one prepared update, then makes the working list the new saved copy; revert restores
 * that copy. The clock can be replaced so that examples are made for a fixed time.
 */
#include "app/core/admin/BillFormatModel.h"

#include "app/core/admin/BillNumberFormat.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

BillFormatModel::BillFormatModel(QObject *parent)
    : QAbstractTableModel(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
}

void BillFormatModel::load(Tfrm_Base0003 &dm)
{
    QList<Row> rows;
    // The rows are gathered into a local list first, so a read error thrown from ReadRows leaves
    // the model's current rows untouched and no reset begun.
    Tfrm_Base0003::ReadRows(dm.trRead(),
                            QStringLiteral("select ID, NAME, HEAD, SEPA, MODE, CODE, DEMO from BAS_BILLTYPE "
                                           "where CLOSED is null or CLOSED=0 order by ID"),
                            {}, [&](db::Statement &st) {
                                Row row;
                                row.id = st.value(0).toInt();
                                for (int c = 0; c < ColumnCount; ++c)
                                    row.values[c] = st.value(c + 1).toString();
                                rows << row;
                            });
    beginResetModel();
    m_rows = rows;
    m_saved = rows;
    endResetModel();
}

void BillFormatModel::save(Tfrm_Base0003 &dm)
{
    db::Transaction &tr = dm.trWrite();
    tr.run([&] {
        db::Statement st(tr, QStringLiteral("update BAS_BILLTYPE set HEAD=?, SEPA=?, MODE=?, CODE=?, DEMO=? where ID=?"));
        for (const Row &row : std::as_const(m_rows)) {
            if (!row.modified)
                continue;
            st.bind(0, row.values[Head]).bind(1, row.values[Separator]).bind(2, row.values[Mode]);
            st.bind(3, row.values[Code]).bind(4, row.values[Demo]).bind(5, row.id).execute();
        }
    });
    // This is reached only when tr.run returns without throwing; on an error the modified flags
    // and m_saved stay as they were, so the save can be tried again.
    for (Row &row : m_rows)
        row.modified = false;
    m_saved = m_rows;
}

void BillFormatModel::revert()
{
    beginResetModel();
    m_rows = m_saved;
    endResetModel();
}

bool BillFormatModel::isModified() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &r) { return r.modified; });
}

int BillFormatModel::rowOfType(int billType) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == billType)
            return i;
    }
    return -1;
}

QStringList BillFormatModel::pickList(int column)
{
    switch (column) {
    case Separator: return BillNumberFormat::separators();
    case Mode: return BillNumberFormat::modes();
    case Code: return BillNumberFormat::startNumbers();
    default: return {};
    }
}

int BillFormatModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BillFormatModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BillFormatModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(index.row()).values[index.column()];
}

QVariant BillFormatModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles follow the Column order, one for each section 0 to 5.
    static const char16_t *titles[ColumnCount] = {u"单据类型", u"单据代号", u"分隔符", u"编码方式", u"起始编号", u"样例"};
    return QString::fromUtf16(titles[section]);
}

Qt::ItemFlags BillFormatModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Name and Demo are read-only: Name comes from the table and Demo is derived from the other
    // columns.
    return index.column() == Name || index.column() == Demo ? base : base | Qt::ItemIsEditable;
}

bool BillFormatModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Row &row = m_rows[index.row()];
    const QString text = value.toString();
    // Writing the same text returns true without marking the row or emitting, so retyping a value
    // does not make the model modified.
    if (row.values[index.column()] == text)
        return true;
    row.values[index.column()] = text;
    row.modified = true;
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    // The separator is not part of example(), so changing it leaves Demo alone. For example, Head
    // "PO", mode "年" and Code "001" give "PO", the two-digit year, then "001".
    if (index.column() != Separator) {
        row.values[Demo] = BillNumberFormat::example(row.values[Head], row.values[Mode], row.values[Code], m_clock());
        const QModelIndex demo = index.siblingAtColumn(Demo);
        Q_EMIT dataChanged(demo, demo, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}
