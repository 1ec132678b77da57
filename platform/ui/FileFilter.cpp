/*
 * Converts Windows-form filters to Qt name filters, and maps the filter a dialog reports back to
 * its entry number, counted from 1.
 */
#include "platform/ui/FileFilter.h"

namespace ui {

QStringList FileFilter::toQt(const QString &filter)
{
    if (filter.trimmed().isEmpty())
        return {};
    if (!filter.contains(QLatin1Char('|')))
        return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);

    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // A description without its pattern at the end is ignored, as on Windows.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            // For "*.fbk" this gives "*.fbk *.FBK", because the lowercase twin equals the pattern
            // and is skipped; "*" yields a single entry.
            for (const QString &variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!variant.isEmpty() && !patterns.contains(variant))
                    patterns.append(variant);
        }
        if (patterns.isEmpty()) // keeps the entries' numbers as on Windows
            patterns.append(QStringLiteral("*"));
        const QString description = parts.at(i).trimmed();
        const QString joined = patterns.join(QLatin1Char(' '));
        // An empty description shows the patterns in its place, e.g. "*.txt *.TXT (*.txt *.TXT)".
        result.append((description.isEmpty() ? joined : description) + QStringLiteral(" (") + joined
                      + QLatin1Char(')'));
    }
    return result;
}

int FileFilter::entryNumber(const QStringList &qtFilters, const QString &chosen)
{
    if (const qsizetype i = qtFilters.indexOf(chosen); i >= 0)
        return int(i) + 1;
    // A dialog may report only the shown name, so the text before the last "(" is compared, with
    // spaces simplified on both sides.
    for (qsizetype i = 0; i < qtFilters.size(); ++i) {
        const QString &filter = qtFilters.at(i);
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        if (open > 0 && filter.left(open).simplified() == chosen.simplified())
            return int(i) + 1;
    }
    return 0;
}

} // namespace ui
