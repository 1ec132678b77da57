/*
 * Display texts for the stored view-range and edit-range codes, and the test for the
 * administrator's operator code, which ignores case, so "admin" also matches.
 */
#include "app/core/admin/OperatorLimits.h"

namespace {

QString textOf(const QStringList &texts, const QString &stored)
{
    // Only an exact "0" or "1" maps to a text (index 0 or 1). Blanks, " 1" or any other value give
    // an empty string.
    if (stored == QLatin1String("0"))
        return texts.at(0);
    if (stored == QLatin1String("1"))
        return texts.at(1);
    return {};
}

} // namespace

QStringList OperatorLimits::viewRangeTexts()
{
    return {QStringLiteral("只能查看自身所建资料"), QStringLiteral("可以查看所有资料")};
}

QStringList OperatorLimits::editRangeTexts()
{
    return {QStringLiteral("只能编辑自身所建资料"), QStringLiteral("可以编辑所有资料")};
}

QString OperatorLimits::viewRangeText(const QString &stored)
{
    return textOf(viewRangeTexts(), stored);
}

QString OperatorLimits::editRangeText(const QString &stored)
{
    return textOf(editRangeTexts(), stored);
}

bool OperatorLimits::isAdministrator(const QString &opCode)
{
    return opCode.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0;
}
