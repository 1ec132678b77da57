#pragma once

#include <initializer_list>
#include <utility>

namespace db {
class DataSet;
}

// Gives each field that is still null its default, before a dialog posts a
// new or edited row ({{u"CLOSED", 0}, {u"UPFLAG", 0}}).
void SetWhenNull(db::DataSet &dataSet, std::initializer_list<std::pair<const char16_t *, int>> defaults);
