#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The quick views of the business: the two business briefs (one row per
// document kind with its approved bills' count, total, settled and unsettled
// amounts over a date range, optionally for one warehouse) and the sales
// lines sold below the goods' reference price, as the deliveries recorded
// them in SAL_REPORT.
[[nodiscard]] std::span<const ReportDescriptor> businessBriefs();
