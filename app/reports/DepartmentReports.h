#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The department reports under "经营报表" > "仓库报表": goods received into
// stock from departments and drawn from stock by them (the view
// DEPARTINOUTSUM), summed by department and warehouse, summed by goods, and
// line by line grouped by department with "查看单据信息" opening the line's
// bill by the name of its bill type. Each record is a report window
// registered under its class name.
[[nodiscard]] std::span<const ReportDescriptor> departmentReports();

// The bill types the department reports choose from, in their list's order:
// the names DEPARTINOUTSUM gives them.
[[nodiscard]] std::span<const char16_t *const> departmentBillTypes();
