/*
 * Adjusts the processing bills' master-detail window. InitWindow first lets the base set up the
 * window. It then rewrites the master's refresh query so a reread bill computes its open amount.
 * Last, it shows or hides the warehouse box, report column and find fields by whether the bill's
 * warehouse counts. BuildFindSQL replaces the list's order with the bill-number order, and
 * addCompletion builds the lines' completion entries.
 */
#include "app/production/ProcessingBill.h"

#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/production/ProcessingBills.h"
#include "platform/db/DataSet.h"

using bill::text;

ProcessingBill::ProcessingBill(QWidget *owner, const bill::Descriptor &descriptor)
    : Tfrm_MasterDetail2(owner, descriptor)
{
}

void ProcessingBill::InitWindow(int billId)
{
    Tfrm_MasterDetail2::InitWindow(billId);
    // The open amount is the list's own column, not the table's: a bill read
    // again (saved, approved) computes it as the list does.
    const QString refresh = qryMaster->refreshSql();
    if (qryMaster->fieldIndex(u"UNPAYAMOUNT") >= 0 && !refresh.isEmpty()) {
        // Only the first " from " in any case is used, and it must not open the text. For example,
        // "select a.* from T a" becomes "select a.*, AMOUNT - REFERAMT as UNPAYAMOUNT from T a".
        const qsizetype from = refresh.indexOf(QStringLiteral(" from "), 0, Qt::CaseInsensitive);
        if (from > 0)
            qryMaster->setRefreshSql(refresh.left(from) + QStringLiteral(", AMOUNT - REFERAMT as UNPAYAMOUNT")
                                     + refresh.mid(from));
    }
    const bool shown = processingbill::Rules::storeCounts(document());
    showLookup(u"STOREID", shown);
    // Where the warehouse does not count, the report hides the column titled as the warehouse.
    ReportHiddenFields = shown ? QStringList() : QStringList{QStringLiteral("仓库")};
    if (!FindPanel)
        return;
    const std::span<const bill::FindField> find = descriptor().find;
    // Find fields are matched by their clause and toggled by position, so the panel's field order
    // must follow descriptor().find.
    for (int i = 0; i < int(find.size()); ++i)
        if (find[i].clause == processingbill::kStoreClause)
            FindPanel->showField(i, shown);
}

QString ProcessingBill::BuildFindSQL(const QString &detailTable, QList<db::Value> &values)
{
    QString sql = Tfrm_MasterDetail2::BuildFindSQL(detailTable, values);
    const QString order = text(descriptor().listOrder);
    // With listOrder " order by billdate Desc" at the end, that text is cut off before " order by
    // billcode Desc" is added. SQL ending any other way keeps its text and gains the new order.
    if (sql.endsWith(order))
        sql.chop(order.size());
    return sql + QStringLiteral(" order by billcode Desc");
}

OrderCompletion *ProcessingBill::addCompletion()
{
    return new OrderCompletion(*this, processingbill::kCompletion);
}
