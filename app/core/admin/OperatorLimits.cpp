#include "app/core/admin/OperatorLimits.h"

#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/startup/OperatorPassword.h"
#include "platform/db/DbError.h"

namespace {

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

bool OperatorLimits::checkPricePassword(Tfrm_Base0003 &dm, int opId, const QString &typed)
{
    // "p" marks a row found: SelectValue gives 0 when there is none.
    const QString found = dm.SelectValue(
        QStringLiteral("select 'p' || coalesce(DESCRIPT, '') from BAS_OPTER where OPID=?"), {opId}).toString();
    if (!found.startsWith(u'p'))
        return false;
    const QString text = found.mid(1);
    if (!OperatorPassword::matches(typed, text))
        return false;
    if (!text.isEmpty() && !OperatorPassword::isHashed(text)) {
        try {
            dm.RunSQL(QStringLiteral("update BAS_OPTER set DESCRIPT=? where OPID=? and DESCRIPT=?"),
                      {OperatorPassword::hash(typed), opId, text});
        } catch (const db::DbError &e) {
            qWarning("Price password not upgraded: %s", qPrintable(e.message()));
        }
    }
    return true;
}
