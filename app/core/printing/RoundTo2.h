#pragma once

#include "platform/db/Decimal.h"

// Rounds to |digits| decimal places, halves away from zero, on the exact
// decimal value: RoundTo2(1.005, 2) is 1.01 (rounding its binary neighbour
// 1.00499999... would give 1.00). A positive and a negative digit count mean
// the same; 0 gives whole numbers. Bill saves call it as (amount, 0).
[[nodiscard]] db::Decimal RoundTo2(const db::Decimal &value, int digits);

// Registers the program's added report functions ("RoundTo2", "四舍五入函数",
// "实数, 四舍五入位数") with the report engine. Called at start; calling it
// again changes nothing.
void RegisterReportFunctions();
