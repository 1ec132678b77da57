#pragma once

#include "platform/grid/GridColumn.h"

#include <functional>

class QAbstractItemDelegate;
class QObject;
class QWidget;

namespace grid {

// The one place that says how cells of each column kind are drawn and
// edited. Built in: money, quantity and price cells edit exact decimal text;
// dates edit in a date box (typed with "-", "/", "." or digits only, or
// picked from its calendar) and show yyyy-MM-dd; flags show and toggle a
// check box; text uses the view's own delegate. A lookup column needs its
// list, so windows give the grid a LookupDelegate for it. setFactory
// replaces the entry of a kind for every grid made afterwards.
//
// Every editor opens with the cell's value as the cell shows it (a number
// at the column's decimals) and an editor left as it opened writes nothing
// back: a delegate calls rememberOpening() at the end of setEditorData, and
// the grid asks isUntouched() before it commits.
class DelegateRegistry
{
public:
    using Factory = std::function<QAbstractItemDelegate *(QObject *parent)>;

    static void setFactory(ColumnKind kind, Factory factory);
    // The factory of a kind as it stands (empty where the view's own serves).
    [[nodiscard]] static Factory factory(ColumnKind kind);
    // A new delegate for the kind, or nullptr where the view's own serves.
    [[nodiscard]] static QAbstractItemDelegate *create(ColumnKind kind, QObject *parent);

    // Keeps what the editor holds now (its user property) as what it opened
    // with.
    static void rememberOpening(QWidget *editor);
    // Whether the editor still holds what it opened with; false for an
    // editor that never remembered its opening.
    [[nodiscard]] static bool isUntouched(const QWidget *editor);
};

} // namespace grid
