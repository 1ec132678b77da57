#pragma once

#include <span>

#include "app/core/bases/ReportDescriptor.h"

// The price-list reports: every line of the sales and the purchase
// quotations, grouped by partner, each partner's goods by effect date;
// "查看单据信息" opens the quotation.
[[nodiscard]] std::span<const ReportDescriptor> priceListReports();
