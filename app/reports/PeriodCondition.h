#pragma once

#include "app/core/bases/ReportDescriptor.h"

namespace report_conditions {

// A required period of bill dates, bound to the statement's :startDate and
// :endDate; a find with either date empty shows the message and runs
// nothing.
constexpr ReportDescriptor::Condition requiredPeriod(const char16_t *label, const char16_t *message)
{
    return {.label = label,
            .control = ReportDescriptor::Control::Date,
            .name = u"dtBill1",
            .name2 = u"dtBill2",
            .clause = {.bind = ReportDescriptor::Bind::Date},
            .param = u"startDate",
            .param2 = u"endDate",
            .required = message};
}

// The period's bounds as the date edits show them ("yyyy-MM-dd"), for the
// row texts the print templates read.
inline QString periodStart(const ReportDescriptor::RowContext &c) { return c.condition(u"dtBill1"); }
inline QString periodEnd(const ReportDescriptor::RowContext &c) { return c.condition(u"dtBill2"); }

} // namespace report_conditions
