#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// What partners owe the firm and what it owes them, from the approved bills
// of sales, contract processing, purchases and outsourcing: a summary per
// partner (opening, new, settled, closing) and a detail of the period's
// bills grouped by partner under the partner's opening balance, with the
// collection reconciliation over a range of sales bill numbers. Each record
// is a report window registered under its class name.
[[nodiscard]] std::span<const ReportDescriptor> receivablePayableReports();
