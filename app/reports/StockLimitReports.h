#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The stock limit alarms: the stock rows above the goods' upper limit
// ("高于库存上限报警") or below its lower limit ("低于库存下限报警"); a
// limit of 0 never alarms. Each record is a report window registered under
// its class name.
[[nodiscard]] std::span<const ReportDescriptor> stockLimitReports();
