#pragma once

#include <functional>

namespace db {
class DataSet;
}

// Before a list with cached rows shows other rows (another trader, goods
// or search): an open edit is posted, and when rows are still unsaved the
// operator is asked "该记录没有保存，是否保存？". Yes runs `save`, No drops the
// changes. True when the list may move on: nothing was pending, the rows
// were saved, or they were dropped; false when the save was refused (the
// rows stay, the refusal has been told).
bool SettleUnsavedRows(db::DataSet &rows, const std::function<bool()> &save);
