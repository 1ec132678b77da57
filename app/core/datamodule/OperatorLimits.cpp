/*
 * Turns the view and edit range codes stored in BAS_OPTER into their texts, recognises the
 * administrator by his operator code, and answers the price questions through the program's data
 * module: the override flag from ISADMIN, and the price password through OperatorPassword.
 */
#include "app/core/datamodule/OperatorLimits.h"

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/datamodule/OperatorPassword.h"

namespace {

// The stored value picks its text by position: "0" gives the first, "1" the second; anything else,
// an empty value included, gives an empty string.
QString textOf(const QStringList &texts, const QString &stored)
{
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

bool OperatorLimits::mayOverridePrice(int opId)
{
    // SelectValue turns a missing row or a NULL into 0, so an unknown operator may not override.
    return appContext().dataModule()->SelectValue(QStringLiteral("select isadmin from bas_opter where opid=?"), {opId}).toInt()
           == 1;
}

bool OperatorLimits::checkPricePassword(int opId, const QString &typed)
{
    return OperatorPassword::checkPrice(*appContext().dataModule(), opId, typed);
}
