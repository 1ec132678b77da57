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

} // namespace report_conditions
