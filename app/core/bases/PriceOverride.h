#pragma once

#include <QString>

namespace db {
class DataSet;
}

// "指定单价": the price of the focused line set by hand, only by an operator
// allowed to (ISADMIN 1) who types the price authorisation password. The
// price prompt shows `prompt`; cancelling it, or a text that is not a
// number, leaves the price as it was.
class PriceOverride
{
public:
    static void run(db::DataSet &lines, const QString &priceField, const QString &prompt);
};
