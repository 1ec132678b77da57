#include "app/production/ProcessingBills.h"

#include "platform/db/DataSet.h"

using bill::Outcome;
using bill::text;

bool processingbill::Rules::storeCounts(const BillDocument &document)
{
    return !document.descriptor().storeOption || document.storeKept();
}

Outcome processingbill::Rules::validate(BillDocument &document) const
{
    const bill::Descriptor &d = document.descriptor();
    db::DataSet &master = document.master();
    const bool counts = storeCounts(document);
    if (counts) {
        // The other required boxes are named first, as the base does.
        for (const bill::Lookup &l : d.lookups)
            if (l.required && master.isNull(text(l.field)))
                return Outcome::done();
        const db::Value store = master.value(u"STOREID");
        if (store.isNull() || store.toInt() == 0) {
            QString label;
            for (const bill::Lookup &l : d.lookups)
                if (text(l.field).compare(QStringLiteral("STOREID"), Qt::CaseInsensitive) == 0)
                    label = text(l.label);
            return Outcome::refused(label + QStringLiteral("不能为空"), QStringLiteral("STOREID"));
        }
    }
    // Every line in the bill's warehouse where it counts, else in none.
    const db::Value store = counts ? master.value(u"STOREID") : db::Value(0);
    db::DataSet &lines = document.lines();
    lines.fetchAll();
    const int field = lines.fieldIndex(u"STOREID");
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

Outcome processingbill::Rules::beforeApprove(BillDocument &document) const
{
    return storeCounts(document) ? document.checkStock() : Outcome::done();
}

Outcome processingbill::Rules::beforeUnapprove(BillDocument &document) const
{
    if (!m_completes)
        return Outcome::done();
    const db::Value closed = document.master().value(u"CLOSED");
    if (closed.isNull() || closed.toInt() != 1)
        return Outcome::done();
    return Outcome::refused(QStringLiteral("本单已经完成，不能对此单正行反核准，如需反核准，请先反完成此单。"));
}
