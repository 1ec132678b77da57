/*
 * Added expression functions live in one table keyed by the upper-cased name. add, remove and find
 * therefore match without case, and adding a name again replaces the earlier entry.
 */
#include "platform/report/ReportFunctions.h"

#include <QtCore/QHash>

namespace report {

namespace {

QHash<QString, ReportFunction> &registry()
{
    static QHash<QString, ReportFunction> functions;
    return functions;
}

} // namespace

bool ReportFunctions::isBuiltin(QStringView name)
{
    static const QStringList builtins = {
        QStringLiteral("IIF"),  QStringLiteral("FORMATFLOAT"), QStringLiteral("FORMATDATETIME"),
        QStringLiteral("TRIM"), QStringLiteral("ABS"),         QStringLiteral("STR"),
        QStringLiteral("SUM"),  QStringLiteral("COUNT"),       QStringLiteral("AVG"),
        QStringLiteral("MIN"),  QStringLiteral("MAX")};
    return builtins.contains(name.toString().toUpper());
}

bool ReportFunctions::add(ReportFunction function)
{
    // A function is refused when it has no name, no callable, or a built-in name in any case, such
    // as "sum".
    if (function.name.isEmpty() || isBuiltin(function.name) || !function.call)
        return false;
    registry().insert(function.name.toUpper(), std::move(function));
    return true;
}

void ReportFunctions::remove(const QString &name)
{
    registry().remove(name.toUpper());
}

const ReportFunction *ReportFunctions::find(QStringView name)
{
    const auto &r = registry();
    const auto it = r.constFind(name.toString().toUpper());
    // The pointer points into the table itself, so a later add or remove can move or drop the
    // entry it points to.
    return it == r.constEnd() ? nullptr : &*it;
}

QList<ReportFunction> ReportFunctions::all()
{
    return registry().values();
}

} // namespace report
