/*
 * Rounds a decimal to a digit count and offers that to reports as RoundTo2, a two-argument
 * function that first turns its value into a decimal.
 */
#include "app/core/printing/RoundTo2.h"

#include "platform/db/DbError.h"
#include "platform/report/Formatting.h"
#include "platform/report/ReportFunctions.h"

#include <cstdlib>
#include <stdexcept>

db::Decimal RoundTo2(const db::Decimal &value, int digits)
{
    // The sign of digits is dropped and the count is capped at MaxScale; for 1.005 with -2, places
    // is 2, which is below scale 3, so the value is rounded.
    const int places = std::min(std::abs(digits), db::Decimal::MaxScale);
    if (places >= value.scale())
        return value; // nothing to drop
    return value.rounded(places);
}

void RegisterReportFunctions()
{
    report::ReportFunction f;
    f.name = QStringLiteral("RoundTo2");
    f.description = QStringLiteral("四舍五入函数");
    f.parameters = QStringLiteral("实数, 四舍五入位数");
    f.minArgs = f.maxArgs = 2;
    f.call = [](const QList<db::Value> &args) -> db::Value {
        if (args[0].isNull())
            return {};
        // A value the engine cannot convert is tried once more as trimmed text.
        std::optional<db::Decimal> value = report::toDecimal(args[0]);
        if (!value)
            value = db::Decimal::parse(args[0].toString().trimmed());
        if (!value)
            throw std::invalid_argument("RoundTo2: not a number");
        return RoundTo2(*value, args[1].toInt());
    };
    report::ReportFunctions::add(std::move(f));
}
