#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "platform/db/Value.h"

namespace db {
class DataSet;
}
namespace grid {
class DataGrid;
}

// A lower list with cached rows that shows the rows of the upper list's
// current row, chosen by one parameter (a trader's goods, a goods' process
// steps). Before it moves on, rows not yet saved are settled: the operator
// is asked "该记录没有保存，是否保存？"; Yes saves them for the row they were
// added to, No drops them. When the save is refused the upper list goes
// back to that row and the rows stay.
class FollowingDetail : public QObject
{
    Q_OBJECT
public:
    // `key` is the upper list's field, `param` the lower list's parameter;
    // `save` writes the lower rows (false when refused, told).
    FollowingDetail(db::DataSet *upper, QString key, db::DataSet *lower, QString param, std::function<bool()> save,
                    QObject *parent);

    // Shows the rows of the upper list's current row.
    void follow();
    // Settles unsaved rows; false when they stay.
    bool settle();
    // The upper row whose rows are shown (0 for none).
    [[nodiscard]] db::Value shown() const;
    // Runs work while the upper list moves without the lower one following.
    void withoutFollowing(const std::function<void()> &work);
    // Drops unsaved rows and follows no more (the window closes).
    void stop(grid::DataGrid *grid);

private:
    db::DataSet *m_upper;
    QString m_key;
    db::DataSet *m_lower;
    QString m_param;
    std::function<bool()> m_save;
    bool m_busy = false;
};
