#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The stock balance summary and the stock ledger detail of one warehouse
// over a period, read from the stock ledger (BAS_FULLBILL) that approving
// bills keeps: opening, received, issued, stocktake gain and closing per
// goods, and the ledger's rows of each goods with the balance after each.
// Each record is a report window registered under its class name.
[[nodiscard]] std::span<const ReportDescriptor> stockLedgerReports();
