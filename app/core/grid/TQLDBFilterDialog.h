#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/core/grid/FilterCondition.h"

namespace db {
class DataSet;
}
namespace grid {
class DataGrid;
}

// The condition filter: holds the data set, the grid whose visible columns
// offer the fields, the conditions and the filter text they make, and runs
// the form "数据过滤" (TQLDBFilterForm) in which the operator defines them.
class TQLDBFilterDialog : public QObject
{
    Q_OBJECT
public:
    explicit TQLDBFilterDialog(QObject *owner = nullptr);

    QPointer<db::DataSet> DataSet;
    QPointer<grid::DataGrid> Grid;
    QString Caption = QStringLiteral("筛选");

    [[nodiscard]] const QList<FilterCondition> &Conditions() const { return m_conditions; }
    // Rebuilds FilterText() when the list is not empty.
    void setConditions(const QList<FilterCondition> &conditions);
    // Empty while no condition was ever set.
    [[nodiscard]] const QString &FilterText() const { return m_filterText; }

    // Runs the form; true when it ended with "确定" (the conditions are then
    // the form's). Throws AppError "没有指定查询数据集，请指定！" without a data set.
    bool Execute();

private:
    QList<FilterCondition> m_conditions;
    QString m_filterText;
};

// Runs a new filter dialog on the data set and grid; after "确定" its filter
// text becomes the data set's filter (no condition: every row shows), while
// "取消" leaves the data set's filter as it was. A filter the data set
// refuses is shown and leaves the data set unfiltered.
void ShowFilterDialog(db::DataSet *dataSet, grid::DataGrid *grid);
