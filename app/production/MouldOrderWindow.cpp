/*
 * Sets up the mould order window on the master-detail base: hides the finder and column settings
 * actions, makes the goods code and name columns read-only text, and formats the due-date fields.
 * mouldorder::SaveRules::validate refuses a save while any line lacks a due date, then copies each
 * line's goods code and name into CODE and NAME.
 */
#include "app/production/MouldOrderWindow.h"

#include <QAction>
#include <QMenu>

#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

using bill::text;

namespace {

// Each is formatted only when the lines carry that field.
constexpr const char16_t *kDueDates[] = {u"POSTMODDATE", u"POSTBOARDDATE"};

} // namespace

MouldOrderWindow::MouldOrderWindow(QWidget *owner, const bill::Descriptor &descriptor)
    : Tfrm_MasterDetail2(owner, descriptor)
{
    // Lines come from "增加明细" (the goods finder); no column settings.
    for (QAction *a : {act_findDetail, act_Set}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    pmDetail->addAction(act_company);
}

void MouldOrderWindow::InitWindow(int billId)
{
    Tfrm_MasterDetail2::InitWindow(billId);
    // The goods' code and name show what the finder chose; they are not
    // chosen in the grid.
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        grid::GridColumn c = DBGridEh1->column(i);
        if (c.fieldName.compare(QStringLiteral("F_WARECODE"), Qt::CaseInsensitive) != 0
            && c.fieldName.compare(QStringLiteral("F_WARENAME"), Qt::CaseInsensitive) != 0)
            continue;
        c.readOnly = true;
        c.alwaysShowEditButton = false;
        c.kind = grid::ColumnKind::Text;
        DBGridEh1->setColumn(i, c);
    }
}

void MouldOrderWindow::SetNumberFormats()
{
    Tfrm_MasterDetail2::SetNumberFormats();
    for (const char16_t *f : kDueDates)
        if (qryDetail->fieldIndex(f) >= 0)
            qryDetail->setDisplayFormat(text(f), QStringLiteral("yyyy年mm月dd日"));
}

void MouldOrderWindow::RefreshActionStates()
{
    Tfrm_MasterDetail2::RefreshActionStates();
    // The base refresh may enable the finder again, so it is disabled after it.
    act_findDetail->setEnabled(false);
}

// Column settings do nothing, even if the action is triggered.
void MouldOrderWindow::act_SetExecute() {}

bill::Outcome mouldorder::SaveRules::validate(BillDocument &document) const
{
    db::DataSet &lines = document.lines();
    // Fetching every row first makes rowCount cover all lines.
    lines.fetchAll();
    for (int row = 0; row < lines.rowCount(); ++row) {
        const char *missing = nullptr;
        if (lines.value(row, lines.fieldIndex(u"POSTMODDATE")).isNull())
            missing = "交模日期不能为空,请填写!";
        else if (m_boardDate && lines.value(row, lines.fieldIndex(u"POSTBOARDDATE")).isNull())
            missing = "交板日期不能为空,请填写!";
        if (missing) {
            // The cursor is left on the line that lacks the date.
            lines.setRecNo(row);
            return bill::Outcome::refused(QString::fromUtf8(missing));
        }
    }
    for (int row = 0; row < lines.rowCount(); ++row) {
        const db::Value code = lines.value(row, lines.fieldIndex(u"F_WARECODE"));
        const db::Value name = lines.value(row, lines.fieldIndex(u"F_WARENAME"));
        // Only lines whose CODE or NAME differ are edited, so unchanged lines are not touched.
        if (lines.value(row, lines.fieldIndex(u"CODE")) == code && lines.value(row, lines.fieldIndex(u"NAME")) == name)
            continue;
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(u"CODE", code);
        lines.setValue(u"NAME", name);
        lines.post();
    }
    return bill::Outcome::done();
}
