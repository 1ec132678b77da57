#pragma once

#include "platform/grid/GridColumn.h"

#include <functional>

class QAbstractItemDelegate;
class QObject;

namespace grid {

// The one place that says how cells of each column kind are drawn and
// edited. Built in: money, quantity and price cells edit exact decimal text;
// dates edit with a calendar and show yyyy-MM-dd; flags show and toggle a
// check box; text uses the view's own delegate. A lookup column needs its
// list, so windows give the grid a LookupDelegate for it. setFactory
// replaces the entry of a kind for every grid made afterwards.
class DelegateRegistry
{
public:
    using Factory = std::function<QAbstractItemDelegate *(QObject *parent)>;

    static void setFactory(ColumnKind kind, Factory factory);
    // The factory of a kind as it stands (empty where the view's own serves).
    [[nodiscard]] static Factory factory(ColumnKind kind);
    // A new delegate for the kind, or nullptr where the view's own serves.
    [[nodiscard]] static QAbstractItemDelegate *create(ColumnKind kind, QObject *parent);
};

} // namespace grid
