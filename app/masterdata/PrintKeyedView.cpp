/*
 * Reads the print view's rows in a read transaction of its own, binding the key as parameter 0,
 * and passes them to the template printer with the list's name, module code, template, title and
 * export right.
 */
#include "app/masterdata/PrintKeyedView.h"

#include <QAction>
#include <QComboBox>

#include "app/core/bases/Tfrm_Baseabc.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/AppContext.h"
#include "app/core/printing/PrintWithTemplate.h"
#include "app/core/printing/QueryDataSource.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

void PrintKeyedView(Tfrm_Baseabc &list, const QString &select, const db::Value &key, int mode)
{
    db::Transaction tr(appContext().dataModule()->dbDemo(), db::TransactionOptions::read());
    db::Statement st(tr, select);
    st.bind(0, key);
    st.execute();
    const report::MemoryDataSource rows = QueryDataSource(st);
    // The transaction ends before printing starts.
    tr.commit();
    PrintOptions options;
    options.canExport = list.actExportExcel->isEnabled();
    options.caption = list.windowTitle();
    options.parent = &list;
    PrintWithTemplate(list.objectName(), list.ModuleCode, mode, QStringLiteral("数据字段"), rows,
                      list.dbRptName->currentText(), options);
}
