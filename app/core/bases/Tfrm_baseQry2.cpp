#include "app/core/bases/Tfrm_baseQry2.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/kit/AppContext.h"
#include "app/core/grid/SaveGridToFile.h"
#include "app/core/kit/WindowHost.h"
#include "platform/grid/DataGrid.h"

namespace {

QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace

Tfrm_baseQry2::Tfrm_baseQry2(QWidget *owner, const ReportDescriptor &record) : Tfrm_BaseQry(owner, record)
{
    cxComm = DBGridEh1;
    cxComm->setObjectName(QStringLiteral("cxComm"));

    act_viewCompany = MakeWindowAction(this, QStringLiteral("查看往来单位"), {}, "act_viewCompany");
    act_BillCode = MakeWindowAction(this, QStringLiteral("查看单据信息"), {}, "act_BillCode");
    act_ware = MakeWindowAction(this, QStringLiteral("查看料号信息"), {}, "act_ware");
    onCommand(act_viewCompany, &QAction::triggered, [this] { act_viewCompanyExecute(); });
    onCommand(act_BillCode, &QAction::triggered, [this] { act_BillCodeExecute(); });
    onCommand(act_ware, &QAction::triggered, [this] { act_wareExecute(); });
    // A report without a bill window has no command here.
    act_BillCode->setEnabled(record.bill.className != nullptr);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({act_viewCompany, act_BillCode, act_ware});
    cxComm->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxComm, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(cxComm->viewport()->mapToGlobal(pos)); });

    // "导出Word文件" leaves the menu; its shortcut stays with the window.
    expoxt->removeAction(actExportWord);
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
}

void Tfrm_baseQry2::act_priorExecute() {}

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

void Tfrm_baseQry2::act_viewCompanyExecute()
{
    const db::Value id = qryComm->value(u"traderid");
    if (!id.isNull())
        ShowTraderCard(QStringLiteral("Tfrm_companyaddtion"), id.toInt(), QStringLiteral("往来单位资料查看"),
                       QStringLiteral("traderid"));
}

void Tfrm_baseQry2::act_wareExecute()
{
    const db::Value id = qryComm->value(u"goodsid");
    if (!id.isNull())
        ShowTraderCard(QStringLiteral("Tfrm_WareInfoaddtion"), id.toInt(), QStringLiteral("料号资料查看"),
                       QStringLiteral("Goodsid"));
}

void Tfrm_baseQry2::act_BillCodeExecute()
{
    const ReportDescriptor::BillWindow &bill = record().bill;
    const db::Value id = qryComm->value(u"billid");
    WindowHost *main = appContext().windowHost();
    if (bill.className && !id.isNull() && main)
        main->OpenMDIChild(text(bill.className), main->hostWidget(), id.toInt(), text(bill.caption));
}
