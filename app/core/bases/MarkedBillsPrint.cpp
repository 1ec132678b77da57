/*
 * Collects the BILLID of each selected grid row, mapping it through the proxy to the data set's
 * row. It reads those bills' rows from the print view in one read transaction, binding one
 * placeholder per bill, then hands the rows, the window's header and hidden fields, and the
 * template named in the window's template box to PrintWithTemplate.
 */
#include "app/core/bases/MarkedBillsPrint.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>

#include "app/core/bases/Tfrm_baseDanJu.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/AppContext.h"
#include "app/core/printing/PrintWithTemplate.h"
#include "app/core/printing/QueryDataSource.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"

void printMarkedBills(Tfrm_baseDanJu &window, const QString &printView, const QString &templateType)
{
    QList<db::Value> ids;
    const int idField = window.qryMaster->fieldIndex(u"BILLID");
    // Selected rows are proxy rows, because the grid may be sorted or filtered, so each is mapped
    // to its source row before BILLID is read.
    for (const QModelIndex &i : window.DBGridEh2->selectionModel()->selectedRows())
        ids << window.qryMaster->value(window.DBGridEh2->proxy()->mapToSource(i).row(), idField);
    if (ids.isEmpty())
        return;
    QStringList marks;
    // Three bills give "?,?,?".
    for (int i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    db::Transaction tr(appContext().dataModule()->dbDemo(), db::TransactionOptions::read());
    // The view name goes into the text as given; only the ids are bound.
    db::Statement st(tr, QStringLiteral("select * from %1 where \"单据ID\" in (%2) order by \"客户\", \"单号\", \"序号\"")
                             .arg(printView, marks.join(u',')));
    for (int i = 0; i < ids.size(); ++i)
        st.bind(i, ids[i]);
    st.execute();
    // The rows are taken from the statement before the transaction is committed.
    const report::MemoryDataSource rows = QueryDataSource(st);
    tr.commit();
    PrintOptions options;
    // Export is offered only while the window's own export action is enabled.
    options.canExport = window.actexportExcel->isEnabled();
    options.caption = window.windowTitle();
    // Each bill's own fields once above its lines, its total under them.
    options.headerFields = window.ReportHeaderFields;
    options.hiddenFields = window.ReportHiddenFields;
    options.parent = &window;
    PrintWithTemplate(window.objectName(), templateType, 1, QStringLiteral("数据字段"), rows,
                      window.dbRptName->currentText(), options);
}
