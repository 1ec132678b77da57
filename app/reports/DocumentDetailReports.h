#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The document detail reports: one grid row per bill line, grouped by
// partner or by goods (transfers: by goods), each group with its count and
// sums, under "经营报表". Each record is a report window registered under its
// class name; "查看单据信息" opens the line's bill.
[[nodiscard]] std::span<const ReportDescriptor> documentDetailReports();
