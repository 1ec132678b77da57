#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The sales and purchase analyses under "经营报表" > "统计分析": monthly
// totals, the structure by goods with each goods item's share of the
// period's total, and the price range of each goods item, over approved
// bills of a required period. Each record is a report window registered
// under its class name; a find writes no log row.
[[nodiscard]] std::span<const ReportDescriptor> analysisReports();
