#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "platform/db/Value.h"

namespace db {
class DataSet;
}

// The lines of the money bills (receipts, payments, settlements): rows of
// a select that also shows the bills they name, so their statements name
// exactly the line table's columns; and a picked open bill becoming a line.
class MoneyLines
{
public:
    // Appends a line filled from the row of `bills` by `copies`
    // ("FIELD=COLUMN;...") and with the values of `fixed`, and posts it.
    static void append(db::DataSet &lines, const db::DataSet &bills, int row, const QString &copies,
                       const QList<QPair<QString, db::Value>> &fixed = {});
};
