#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The mould reports: the lines of the customers' mould orders, of the mould
// purchase orders, of the mould receipts and of the mould returns, grouped
// by customer or by goods; "查看单据信息" opens the line's bill.
[[nodiscard]] std::span<const ReportDescriptor> mouldReports();
