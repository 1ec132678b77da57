/*
 * Adds two checks to the processing bills. validate sets every line's STOREID to the bill's
 * warehouse, or to 0 where the warehouse does not count. beforeUnapprove refuses to unapprove a
 * completing bill whose CLOSED is 1.
 */
#include "app/production/ProcessingBills.h"

#include "platform/db/DataSet.h"

using bill::Outcome;

Outcome processingbill::Rules::validate(BillDocument &document) const
{
    // Every line in the bill's warehouse where it counts, else in none.
    const db::Value store = document.storeCounts() ? document.master().value(u"STOREID") : db::Value(0);
    db::DataSet &lines = document.lines();
    lines.fetchAll();
    const int field = lines.fieldIndex(u"STOREID");
    // A line set without a STOREID field makes the loop end at once.
    for (int row = 0; field >= 0 && row < lines.rowCount(); ++row) {
        if (lines.value(row, field) == store)
            continue;
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(u"STOREID", store);
        lines.post();
    }
    return Outcome::done();
}

Outcome processingbill::Rules::beforeUnapprove(BillDocument &document) const
{
    // Rules built for non-completing bills never refuse an unapprove.
    if (!m_completes)
        return Outcome::done();
    const db::Value closed = document.master().value(u"CLOSED");
    // A CLOSED that is null, 0 or any value other than 1 lets the unapprove go ahead.
    if (closed.isNull() || closed.toInt() != 1)
        return Outcome::done();
    return Outcome::refused(QStringLiteral("本单已经完成，不能对此单正行反核准，如需反核准，请先反完成此单。"));
}
