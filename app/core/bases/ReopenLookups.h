#pragma once

namespace db {
class DataSet;
}

// Reads the open data sets behind the lookup fields of a list again, so that
// rows added since (an area, a unit added from a dialog) show their names.
void ReopenLookups(db::DataSet &list);
