#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The order reports: the sales order lines by customer and by goods and the
// purchase plan lines, each with what the lines have completed and a choice
// of finished or open lines; and the two due-date warnings, the order lines
// due today or earlier that are neither fully executed nor closed, each
// opening its order by "查看订单".
[[nodiscard]] std::span<const ReportDescriptor> orderReports();
