/*
 * Keeps the lower data set's parameter equal to the key of the upper list's current row. On each
 * change of row or reset it reopens the lower set, after settling its unsaved rows. m_busy stops
 * re-entry while the upper list is moved from here or inside withoutFollowing.
 */
#include "app/masterdata/FollowingDetail.h"

#include <utility>

#include "app/core/grid/GridLayout.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/masterdata/UnsavedRows.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

FollowingDetail::FollowingDetail(db::DataSet *upper, QString key, db::DataSet *lower, QString param,
                                 std::function<bool()> save, QObject *parent)
    : QObject(parent), m_upper(upper), m_key(std::move(key)), m_lower(lower), m_param(std::move(param)),
      m_save(std::move(save))
{
    // Starts on parameter 0, the value shown() reports for no upper row.
    m_lower->setParam(m_param, 0);
    auto run = [this] { CommandBoundary::run([this] { follow(); }); };
    connect(m_upper, &db::DataSet::currentRowChanged, this, run);
    connect(m_upper, &db::DataSet::resetDone, this, run);
}

db::Value FollowingDetail::shown() const { return m_lower->param(m_param); }

void FollowingDetail::withoutFollowing(const std::function<void()> &work)
{
    const bool was = std::exchange(m_busy, true);
    struct Restore
    {
        bool &flag;
        bool was;
        // A destructor restores the flag, so it comes back even when work throws, and a nested
        // call keeps the outer call's true.
        ~Restore() { flag = was; }
    } restore{m_busy, was};
    work();
}

void FollowingDetail::follow()
{
    if (m_busy)
        return;
    const db::Value current =
        m_upper->isActive() && !m_upper->isEmpty() ? m_upper->value(m_key) : db::Value(0);
    // Keys are compared as integers: with upper row 7 current, 7 already shown and the lower list
    // open, nothing happens.
    if (m_lower->isActive() && shown().toInt() == current.toInt())
        return;
    withoutFollowing([&] {
        const db::Value before = shown();
        if (!settle()) {
            // The rows stay with their upper row, which becomes current again.
            if (m_upper->isActive() && before.toInt() > 0)
                m_upper->locate(m_key, before);
            return;
        }
        m_lower->close();
        m_lower->setParam(m_param, current);
        m_lower->open();
    });
}

bool FollowingDetail::settle() { return SettleUnsavedRows(*m_lower, m_save); }

void FollowingDetail::stop(grid::DataGrid *grid)
{
    // m_busy stays true, so follow does nothing from now on.
    m_busy = true;
    disconnect(m_upper, nullptr, this, nullptr);
    // A database error while dropping the rows is ignored, so the grid layout is still saved.
    try {
        m_lower->cancelUpdates();
        m_lower->close();
    } catch (const db::DbError &) {
    }
    if (grid)
        SaveGridLayout(*grid);
}
