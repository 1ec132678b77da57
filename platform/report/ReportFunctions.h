#pragma once

#include "platform/db/Value.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace report {

// A function the program adds to the expression language (for example
// "RoundTo2"). Functions are plain computations over their arguments: they
// get no access to data sets, files or the database.
struct ReportFunction
{
    QString name;        // matched without case
    QString description; // shown in the designer
    QString parameters;  // the parameter text shown in the designer
    int minArgs = 0;
    int maxArgs = 0;
    // May throw std::exception for an argument it cannot take; the call then
    // gives null and the report notes a warning.
    std::function<db::Value(const QList<db::Value> &args)> call;
};

// The functions added for the whole run (GUI thread only). Adding one with
// the name of an added function replaces it; names of the built-in functions
// cannot be taken.
class ReportFunctions
{
public:
    static bool add(ReportFunction function);
    static void remove(const QString &name);
    [[nodiscard]] static const ReportFunction *find(QStringView name);
    [[nodiscard]] static QList<ReportFunction> all();
    // The built-in names: IIf, FormatFloat, FormatDateTime, Trim, Abs, Str and
    // the totals Sum, Count, Avg, Min, Max.
    [[nodiscard]] static bool isBuiltin(QStringView name);
};

} // namespace report
