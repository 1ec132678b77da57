#pragma once

#include "platform/report/DataSource.h"

namespace db {
class Statement;
}

// The rows of an executed select as report rows: the columns by the names
// the statement gives them, every row fetched. For print queries run as
// statements (a bill's print view, a list's select).
[[nodiscard]] report::MemoryDataSource QueryDataSource(db::Statement &select);
