/*
 * Turns the UTF-8 string views of the bill-type table into QStrings and hands out the table
 * itself. Each accessor builds a new QString on every call.
 */
#include "app/core/kit/BillType.h"

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

QString BillType::windowClassText() const { return text(windowClass); }
QString BillType::captionText() const { return text(caption); }
QString BillType::titleText() const { return text(title); }
QString BillType::billTableText() const { return text(billTable); }
QString BillType::linesTableText() const { return text(linesTable); }
QString BillType::printViewText() const { return text(printView); }

const std::array<BillType, 32> &BillType::all()
{
    return kBillTypes;
}
