#pragma once

#include <QList>
#include <QString>

#include "platform/db/Value.h"

namespace db {
class DataSet;
}

// Gives a (closed) data set a select written with "?" and its values in
// order: the data set binds named parameters, so each "?" becomes one.
void SetSelectWithValues(db::DataSet &dataSet, QString sql, const QList<db::Value> &values);
