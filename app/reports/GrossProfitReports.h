#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The gross profit of sales under "经营报表" > "销售报表": by goods code as
// a summary, and line by line grouped by goods code, each delivery line's
// cost taken from the stock ledger row its posting made. Each record is a
// report window registered under its class name.
[[nodiscard]] std::span<const ReportDescriptor> grossProfitReports();
