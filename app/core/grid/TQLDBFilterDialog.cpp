/*
 * Builds the field offers for the filter form from a grid's visible columns, runs the form, and
 * turns the accepted conditions into filter text. fillLookup() supplies the shown names and their
 * keys for lookup columns, so a condition picked by name is stored against its key.
 * ShowFilterDialog() then puts the text on the data set.
 */
#include "app/core/grid/TQLDBFilterDialog.h"

#include "app/core/kit/AppError.h"
#include "app/core/kit/AppMessages.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/TQLDBFilterForm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"

namespace {

void fillLookup(db::DataSet &dataSet, int field, TQLDBFilterForm::FieldChoice &choice)
{
    // Without a key field or a lookup data set, the choice keeps no values and the form's name box
    // starts empty.
    const db::DataSet::LookupDefinition def = dataSet.lookupDefinition(field);
    if (def.keyFields.isEmpty() || !def.lookupDataSet)
        return;
    choice.keyFieldName = def.keyFields.first();
    const int keyField = dataSet.fieldIndex(choice.keyFieldName);
    if (keyField >= 0)
        choice.keyType = dataSet.field(keyField).type;
    db::DataSet &lookup = *def.lookupDataSet;
    if (!lookup.isActive())
        lookup.open();
    // Fetches every row so that rowCount() covers the whole lookup set, not just the rows already
    // loaded.
    lookup.fetchAll();
    const int name = lookup.fieldIndex(def.resultField);
    // Only the first entry of a ';'-separated key list is used: "ID;CODE" gives "ID".
    const int key = lookup.fieldIndex(def.lookupKeyFields.section(u';', 0, 0));
    if (name < 0 || key < 0)
        return;
    // values and keys stay parallel: entry r of each comes from lookup row r.
    for (int r = 0; r < lookup.rowCount(); ++r) {
        choice.values << lookup.value(r, name).toString();
        choice.keys << lookup.value(r, key).toString();
    }
}

} // namespace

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
            // Hidden columns and columns with no field in the data set are not offered; without a
            // grid the form has no fields at all.
            if (!col.visible || f < 0)
                continue;
            TQLDBFilterForm::FieldChoice choice;
            choice.fieldName = DataSet->field(f).name;
            choice.title = col.shownTitle();
            choice.type = DataSet->field(f).type;
            // A lookup column offers the names of its lookup data set; the
            // condition is on the key behind the chosen name.
            choice.lookup = DataSet->field(f).kind == db::Field::Kind::Lookup;
            if (choice.lookup)
                fillLookup(*DataSet, f, choice);
            fields << choice;
        }
    }
    TQLDBFilterForm form(fields, appContext().mainWidget());
    form.setWindowTitle(Caption);
    form.setConditions(m_conditions);
    if (form.exec() != QDialog::Accepted)
        return false;
    m_conditions = form.conditions();
    // An empty result keeps the previous text, so a fresh dialog that ends with no conditions
    // leaves FilterText() empty.
    if (!m_conditions.isEmpty())
        m_filterText = FilterCondition::filterText(m_conditions);
    return true;
}

void ShowFilterDialog(db::DataSet *dataSet, grid::DataGrid *grid)
{
    TQLDBFilterDialog dialog;
    dialog.DataSet = dataSet;
    dialog.Grid = grid;
    // "取消" leaves the data set's filter as it was.
    if (!dialog.Execute())
        return;
    try {
        dataSet->setFiltered(false);
        dataSet->setFilter(dialog.FilterText());
        dataSet->setFiltered(true);
    } catch (const db::DbError &) {
        // A filter the data set refuses is cleared before the error is passed on to the caller.
        dataSet->setFilter({});
        throw;
    }
}
