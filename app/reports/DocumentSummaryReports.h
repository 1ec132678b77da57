#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The document summaries: the lines of one kind of bill summed by partner,
// by goods, or (transfers) by goods and pair of warehouses, under
// "经营报表". Each record is a report window registered under its class name.
[[nodiscard]] std::span<const ReportDescriptor> documentSummaryReports();
