#include "app/core/bases/Tfrm_baseQry2.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>

#include "app/core/bases/ReportResult.h"
#include "app/core/grid/SaveGridToFile.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"

namespace {

QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace

Tfrm_baseQry2::Tfrm_baseQry2(QWidget *owner, const ReportDescriptor &record) : Tfrm_BaseQry(owner, record)
{
    cxComm = DBGridEh1;
    cxComm->setObjectName(QStringLiteral("cxComm"));
    // "导出Word文件" leaves the menu; its shortcut stays with the window.
    expoxt->removeAction(actExportWord);
    if (!record.designWidths)
        cxComm->viewport()->installEventFilter(this);
}

void Tfrm_baseQry2::InitWindow()
{
    Tfrm_BaseQry::InitWindow();
    ExportGrid = nullptr; // the grid's own exports serve it
    const ReportDescriptor::Grouping &g = record().grouping;
    QList<grid::GroupSummary> summaries;
    for (const ReportDescriptor::Summary &s : g.summaries)
        summaries.append({s.place == ReportDescriptor::Place::GroupRow ? grid::GroupSummary::Place::GroupRow
                                                                        : grid::GroupSummary::Place::GroupFooter,
                          text(s.field), s.kind, text(s.format)});
    cxComm->setGrouping(text(g.field), summaries, true);
    // The widths as designed (or as the operator's stored layout has them)
    // give the proportions the columns keep when they fill the grid.
    for (int c = 0; c < cxComm->columnCount(); ++c)
        m_designWidths << qMax(1, cxComm->column(c).width);
    fitColumns();
}

bool Tfrm_baseQry2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxComm->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitColumns();
    return Tfrm_BaseQry::eventFilter(watched, event);
}

void Tfrm_baseQry2::fitColumns()
{
    if (record().designWidths || m_fitting || !cxComm->isVisible())
        return;
    const int available = cxComm->viewport()->width();
    auto designed = [this](int c) { return c < m_designWidths.size() ? m_designWidths[c] : cxComm->columnWidth(c); };
    int total = 0;
    for (int c = 0; c < cxComm->columnCount(); ++c)
        if (!cxComm->isColumnHidden(c))
            total += designed(c);
    if (available <= 0 || total <= 0)
        return;
    m_fitting = true;
    int placed = 0, last = -1;
    for (int c = 0; c < cxComm->columnCount(); ++c) {
        if (cxComm->isColumnHidden(c))
            continue;
        const int width = qMax(20, int(qint64(designed(c)) * available / total));
        cxComm->setColumnWidth(c, width);
        placed += width;
        last = c;
    }
    if (last >= 0 && placed != available) // the rounding goes to the last column
        cxComm->setColumnWidth(last, qMax(20, cxComm->columnWidth(last) + available - placed));
    m_fitting = false;
}

void Tfrm_baseQry2::stepGridRow(int step)
{
    const int rows = cxComm->proxy()->rowCount();
    const int row = cxComm->currentIndex().row() + step;
    if (rows == 0 || row < 0 || row >= rows)
        return;
    const int column = qMax(0, cxComm->currentIndex().column());
    cxComm->setCurrentIndex(cxComm->proxy()->index(row, column));
}

void Tfrm_baseQry2::act_priorExecute()
{
    if (record().navigation == ReportDescriptor::Navigation::Grid)
        stepGridRow(-1);
}

void Tfrm_baseQry2::act_nextExecute()
{
    const int row = cxComm->currentIndex().row();
    const int before = qryComm->recNo();
    Tfrm_BaseQry::act_nextExecute();
    const int rows = cxComm->proxy()->rowCount();
    if (record().navigation != ReportDescriptor::Navigation::Grid || rows == 0)
        return;
    // The focus goes to the grid row after the operator's, whichever row the
    // result's move brought the grid to; on a group row or a footer the
    // result keeps the line it stood on, so a drill-down opens what the
    // operator last passed.
    const int target = qMin(row + 1, rows - 1);
    if (cxComm->proxy()->rowKind(target) != grid::GridProxyModel::RowKind::Data)
        qryComm->setRecNo(before);
    const int column = qMax(0, cxComm->currentIndex().column());
    cxComm->setCurrentIndex(cxComm->proxy()->index(target, column));
}

void Tfrm_baseQry2::actexportExcelExecute()
{
    Tfrm_BaseQry::actexportExcelExecute();
    SaveGridReplacingExtension(cxComm, windowTitle() + QStringLiteral(".xls"), grid::GridExporter::Format::Xls);
}

void Tfrm_baseQry2::actexporthtmExecute()
{
    Tfrm_BaseQry::actexporthtmExecute();
    SaveGridReplacingExtension(cxComm, windowTitle() + QStringLiteral(".htm"), grid::GridExporter::Format::Html);
}

void Tfrm_baseQry2::actexportTxtExecute()
{
    Tfrm_BaseQry::actexportTxtExecute();
    SaveGridReplacingExtension(cxComm, windowTitle() + QStringLiteral(".txt"), grid::GridExporter::Format::Text);
}
