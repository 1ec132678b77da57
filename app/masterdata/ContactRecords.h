#pragma once

#include <QList>
#include <QString>

#include "platform/db/Value.h"
#include "platform/grid/GridColumn.h"

namespace db {
class DataSet;
}

// Contact records (BAS_LINKREC) as the trader list's pane and the contact
// windows show them. The content LINKCONTEXT is a binary blob holding GBK
// text (the mail and SMS notices store it so); it is decoded and encoded
// here, never through the data set's own text conversion.
class ContactRecords
{
public:
    // Adds the looked-up names LXFSNAME (method), LXMDNAME (purpose) and
    // OPNAME (the operator in EMPID), and CONTEXTTEXT, the content as text.
    static void addNames(db::DataSet &records);
    // The grid columns of the records list, "Mail或手机" with `mailOrTel`.
    [[nodiscard]] static QList<grid::GridColumn> columns(bool mailOrTel);

    // A new record is the logged-in operator's (EMPID, "业务员"), made now
    // (BILLDATE), unless it already says otherwise.
    static void presetNew(db::DataSet &record);

    [[nodiscard]] static QString contentText(const db::Value &content);
    [[nodiscard]] static db::Value contentValue(const QString &text);
};
