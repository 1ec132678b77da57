/*
 * Editable grid of one holder's rights: one row per usable, visible module, with the name column
 * followed by one check column per flag. m_shown holds indexes into m_rows for the rows whose
 * parent matches the optional filter. Every row argument of the public accessors is a position in
 * m_shown, not in m_rows. Check edits go through setRights, which marks the row modified. load and
 * save both run inside committed, and save writes only the modified rows.
 */
#include "app/core/admin/RightsGridModel.h"

#include "app/core/Tfrm_Base0003.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

namespace {

// Runs work in the transaction and commits; a failure rolls back and passes
// on.
template<typename Work>
void committed(db::Transaction &tr, Work &&work)
{
    tr.start();
    try {
        work(tr);
        tr.commit();
    } catch (const db::DbError &) {
        if (tr.isActive())
            tr.rollback();
        throw;
    }
}

} // namespace

QString RightsGridModel::flagTitle(ModuleRights::Flag flag)
{
    static const char16_t *const titles[ModuleRights::FlagCount] = {
        u"增加", u"编辑", u"查找", u"保存", u"删除", u"审核", u"反审核", u"打印", u"打印设定", u"导出", u"列设置"};
    return QString::fromUtf16(titles[flag]);
}

RightsGridModel::RightsGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void RightsGridModel::load(Tfrm_Base0003 &dm, RightsHolder kind, int holderId)
{
    QString flags;
    for (int f = 0; f < ModuleRights::FlagCount; ++f) {
        const QString column = QString::fromLatin1(ModuleRights::column(ModuleRights::Flag(f)));
        // coalesce turns a NULL flag into 0, so a missing value reads as denied. Each flag is
        // aliased to its own column name, as in "coalesce(a.ACT_ADD,0) as ACT_ADD, ".
        flags += QStringLiteral("coalesce(a.%1,0) as %1, ").arg(column);
    }
    QList<Row> rows;
    // The read also runs in committed, so the read transaction is committed after the select
    // instead of being left open.
    committed(dm.trRead(), [&](db::Transaction &tr) {
        db::Statement st(tr, QStringLiteral("select b.NAME, b.MODID, ") + flags
                                 + QStringLiteral("b.PARENTID from BAS_RIGHT a join BAS_MODNAME b on a.MODID=b.MODID "
                                                  "where b.ISUSE=1 and b.ISVISIBLE=1 and a.RIGHTID=? and a.OPERID=? "
                                                  "order by b.PARENTID, b.MODID"));
        st.bind(0, int(kind)).bind(1, holderId).execute();
        while (st.fetch()) {
            Row row;
            row.name = st.value(0).toString();
            row.moduleId = st.value(1).toInt();
            for (int f = 0; f < ModuleRights::FlagCount; ++f)
                row.rights.flags[size_t(f)] = st.value(2 + f).toInt() == 1;
            row.parentId = st.value(2 + ModuleRights::FlagCount).toInt();
            rows << row;
        }
    });
    // The model is reset only after the whole read succeeded, so a failed load keeps the previous
    // rows, holder and kind.
    beginResetModel();
    m_kind = kind;
    m_holderId = holderId;
    m_rows = rows;
    refilter();
    endResetModel();
}

void RightsGridModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_shown.clear();
    endResetModel();
}

void RightsGridModel::save(Tfrm_Base0003 &dm)
{
    QString sets;
    // This builds "ACT_ADD=?, ACT_EDIT=?, ..." with placeholders 0 to 10; the WHERE parameters
    // then take 11, 12 and 13.
    for (int f = 0; f < ModuleRights::FlagCount; ++f)
        sets += (f ? QStringLiteral(", ") : QString()) + QString::fromLatin1(ModuleRights::column(ModuleRights::Flag(f)))
                + QStringLiteral("=?");
    committed(dm.trWrite(), [&](db::Transaction &tr) {
        db::Statement st(tr, QStringLiteral("update BAS_RIGHT set ") + sets
                                 + QStringLiteral(" where RIGHTID=? and OPERID=? and MODID=?"));
        for (const Row &row : std::as_const(m_rows)) {
            if (!row.modified)
                continue;
            for (int f = 0; f < ModuleRights::FlagCount; ++f)
                st.bind(f, row.rights.has(ModuleRights::Flag(f)) ? 1 : 0);
            st.bind(ModuleRights::FlagCount, int(m_kind))
                .bind(ModuleRights::FlagCount + 1, m_holderId)
                .bind(ModuleRights::FlagCount + 2, row.moduleId)
                .execute();
        }
    });
    // The flags are cleared only after committed returns; on an error the rows stay modified.
    for (Row &row : m_rows)
        row.modified = false;
}

bool RightsGridModel::isModified() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &r) { return r.modified; });
}

void RightsGridModel::setParentFilter(std::optional<int> parentId)
{
    beginResetModel();
    m_parentFilter = parentId;
    refilter();
    endResetModel();
}

void RightsGridModel::refilter()
{
    m_shown.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        // Without a filter every row is shown; with a filter only that parent's rows are. For
        // example, parents 5, 5, 7 with filter 5 give m_shown {0, 1}.
        if (!m_parentFilter || m_rows[i].parentId == *m_parentFilter)
            m_shown << i;
    }
}

int RightsGridModel::moduleId(int row) const
{
    return m_rows.at(m_shown.at(row)).moduleId;
}

QString RightsGridModel::moduleName(int row) const
{
    return m_rows.at(m_shown.at(row)).name;
}

const ModuleRights &RightsGridModel::rights(int row) const
{
    return m_rows.at(m_shown.at(row)).rights;
}

int RightsGridModel::rowOfModule(int moduleId) const
{
    // Only the shown rows are searched and a shown position is returned, so a module hidden by the
    // filter gives -1.
    for (int r = 0; r < m_shown.size(); ++r) {
        if (m_rows[m_shown[r]].moduleId == moduleId)
            return r;
    }
    return -1;
}

void RightsGridModel::setRights(int row, const ModuleRights &rights)
{
    Row &r = m_rows[m_shown.at(row)];
    // Identical flags return early, so no row is marked modified and no signal is sent.
    if (r.rights.flags == rights.flags)
        return;
    r.rights = rights;
    r.modified = true;
    // Columns 1 to 11 are the flag columns; the name column 0 is not in the changed range.
    Q_EMIT dataChanged(index(row, 1), index(row, ModuleRights::FlagCount), {Qt::CheckStateRole});
}

void RightsGridModel::setAllFlags(int row, bool granted)
{
    ModuleRights rights;
    rights.flags.fill(granted);
    setRights(row, rights);
}

void RightsGridModel::setAllFlagsShown(bool granted)
{
    // Only the shown rows are changed; rows hidden by the parent filter keep their flags.
    for (int row = 0; row < m_shown.size(); ++row)
        setAllFlags(row, granted);
}

int RightsGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int RightsGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1 + ModuleRights::FlagCount;
}

QVariant RightsGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Row &row = m_rows.at(m_shown.at(index.row()));
    if (index.column() == NameColumn)
        return role == Qt::DisplayRole ? QVariant(row.name) : QVariant();
    if (role != Qt::CheckStateRole)
        return {};
    // Column c shows flag c-1, so column 1 is Add and column 11 is Set.
    return row.rights.has(ModuleRights::Flag(index.column() - 1)) ? Qt::Checked : Qt::Unchecked;
}

QVariant RightsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == NameColumn)
        return QStringLiteral("模块名称");
    return flagTitle(ModuleRights::Flag(section - 1));
}

Qt::ItemFlags RightsGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Flag cells are checkable only while m_editable is set; the name column never is.
    if (index.column() != NameColumn && m_editable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool RightsGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    ModuleRights rights = this->rights(index.row());
    // Only Qt::Checked grants; Unchecked or PartiallyChecked clears the flag.
    rights.flags[size_t(index.column() - 1)] = value.toInt() == Qt::Checked;
    setRights(index.row(), rights);
    return true;
}
