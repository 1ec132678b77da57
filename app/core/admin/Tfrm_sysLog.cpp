/*
 * Shows the rows of SYSLOGMARK, read-only, in the base grid, with a count in the footer of the
 * operator-code column. The export action writes an operation-log row of its own before saving the
 * grid, while the Word export only saves. CheckRights is empty, so the window has no rights check
 * of its own.
 */
#include "app/core/admin/Tfrm_sysLog.h"

#include <QAction>

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/SaveGridToFile.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_sysLog)

namespace {

using grid::ColumnKind;
using grid::FooterType;

constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"USERCODE", u"操作员代码", ColumnKind::Text, FooterType::Count, 90},
    {u"USENAME", u"操作员姓名"},
    {u"OPERATION", u"操作", ColumnKind::Text, FooterType::None, 160},
    {u"EXETIME", u"时间", ColumnKind::Date, FooterType::None, 120, u"yyyy-mm-dd hh:mm"},
    {u"WINDOWNAME", u"窗口", ColumnKind::Text, FooterType::None, 120},
    {u"COMPUTERNAME", u"计算机名"},
    {u"COMPUTERIP", u"IP地址", ColumnKind::Text, FooterType::None, 100},
    {u"COMPUTERUSER", u"计算机用户"},
    {u"DOMAINNAME", u"域"},
    {u"BILLCODE", u"单据编号", ColumnKind::Text, FooterType::None, 100},
};

// saveLayoutOnClose is false, so closing the window does not store the grid layout.
constexpr Tfrm_Baseabc::Descriptor kList{
    u"select SYSLOGID, OPID, USERCODE, USENAME, OPERATION, EXETIME, WINDOWNAME, COMPUTERNAME, COMPUTERIP, "
    u"COMPUTERUSER, DOMAINNAME, BILLCODE from SYSLOGMARK",
    nullptr, nullptr, nullptr, nullptr, kColumns, nullptr, /*saveLayoutOnClose=*/false};

} // namespace

Tfrm_sysLog::Tfrm_sysLog(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("系统日誌"));
    InitWindow();
    // The column is copied, given the new footer text, and set back. Column 0 is USERCODE, the
    // column with the Count footer.
    grid::GridColumn count = DBGridEh1->column(0);
    count.footerValue = QStringLiteral("共##.##条日誌");
    DBGridEh1->setColumn(0, count);
    // The log row, with the window title and the action's text, is written before the file is
    // saved.
    connect(act_export, &QAction::triggered, this, [this] {
        appContext().dataModule()->WriteOpLog(windowTitle(), act_export->text());
        SaveGridToFile(DBGridEh1, windowTitle());
    });
}

void Tfrm_sysLog::actExportWordExecute()
{
    SaveGridAsWord(DBGridEh1, windowTitle());
}

// Overridden with nothing, so this window does no rights check of its own.
void Tfrm_sysLog::CheckRights() {}
