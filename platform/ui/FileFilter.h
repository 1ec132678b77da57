#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// File dialog filters in the Windows form "Description|*.a;*.b|..." turned
// into Qt's name filters "Description (*.a *.A *.b *.B)". Patterns are matched
// without case on Windows, so each gets its other-case twin; "*.*" (every file
// there, also one without an extension) becomes "*". A text without "|" is
// already in Qt's form (entries separated by ";;").
struct FileFilter
{
    [[nodiscard]] static QStringList toQt(const QString &filter);
    // The number, from 1, of the entry a file dialog reports as chosen, which
    // is either the whole Qt filter or, with the patterns hidden, its shown
    // name; 0 when it is none of them.
    [[nodiscard]] static int entryNumber(const QStringList &qtFilters, const QString &chosen);
};

} // namespace ui
