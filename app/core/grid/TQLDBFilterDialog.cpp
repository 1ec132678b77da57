#include "app/core/grid/TQLDBFilterDialog.h"

#include <QSet>

#include "app/core/AppContext.h"
#include "app/core/EditRoutines.h"
#include "app/core/Tfrm_Base0003.h"
#include "app/core/bases/AppError.h"
#include "app/core/grid/TQLDBFilterForm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"

TQLDBFilterDialog::TQLDBFilterDialog(QObject *owner) : QObject(owner) {}

void TQLDBFilterDialog::setConditions(const QList<FilterCondition> &conditions)
{
    m_conditions = conditions;
    if (!m_conditions.isEmpty())
        m_filterText = FilterCondition::filterText(m_conditions);
}

bool TQLDBFilterDialog::Execute()
{
    if (!DataSet)
        throw AppError(QStringLiteral("没有指定查询数据集，请指定！"));
    QList<TQLDBFilterForm::FieldChoice> fields;
    if (Grid) {
        for (int c = 0; c < Grid->columnCount(); ++c) {
            const grid::GridColumn &col = Grid->column(c);
            const int f = DataSet->fieldIndex(col.fieldName);
            if (!col.visible || f < 0)
                continue;
            TQLDBFilterForm::FieldChoice choice;
            choice.fieldName = DataSet->field(f).name;
            choice.title = col.shownTitle();
            choice.type = DataSet->field(f).type;
            // A lookup column offers the names it shows; the condition is on them.
            choice.lookup = DataSet->field(f).kind == db::Field::Kind::Lookup;
            if (choice.lookup) {
                QSet<QString> seen;
                for (int r = 0; r < DataSet->rowCount(); ++r) {
                    const QString v = DataSet->displayText(r, f);
                    if (!v.isEmpty() && !seen.contains(v)) {
                        seen.insert(v);
                        choice.values << v;
                    }
                }
                choice.values.sort();
            }
            fields << choice;
        }
    }
    TQLDBFilterForm form(fields, appContext().mainWidget());
    form.setWindowTitle(Caption);
    form.setConditions(m_conditions);
    if (form.exec() != QDialog::Accepted)
        return false;
    m_conditions = form.conditions();
    if (!m_conditions.isEmpty())
        m_filterText = FilterCondition::filterText(m_conditions);
    return true;
}

void ShowFilterDialog(db::DataSet *dataSet, grid::DataGrid *grid)
{
    TQLDBFilterDialog dialog;
    dialog.DataSet = dataSet;
    dialog.Grid = grid;
    if (!dialog.Execute())
        return;
    try {
        dataSet->setFiltered(false);
        dataSet->setFilter(dialog.FilterText());
        dataSet->setFiltered(true);
    } catch (const db::DbError &error) {
        dataSet->setFilter({});
        Tfrm_Base0003::ShowDbError(error);
    }
}
