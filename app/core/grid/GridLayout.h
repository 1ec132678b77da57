#pragma once

#include <QString>
#include <QStringList>

namespace grid {
class DataGrid;
struct GridColumn;
} // namespace grid

// The column layout of every data grid, kept per Windows user in the registry
// stand-in: key "Software\Microsoft\Quindal\GridSave\" + the grid's layout
// name (its window's class, the named containers between and its own
// name), the value "最后更新时间"
// and one value per column, "0000", "0001", ..., of 13 fields joined by "@",
// each trimmed and padded with blanks to its width:
//   field name 12, width 4, visible "T"/"F" 2, title 80, footer field 12,
//   footer value 20, footer type 2, footer alignment 2, read-only
//   "TRUE"/"FALSE" 5, colour 12, edit button "True"/"False" 5, button
//   style 2, display format 15.
// An "@" or "%" inside a text field is written as "%40" or "%25", so a title
// or format holding "@" does not shift the fields behind it.

// Trims the text and pads it with blanks on the right to the width (a longer
// text stays whole).
[[nodiscard]] QString PadField(const QString &text, int width);
// The n-th field (from 0) of an "@"-separated text, trimmed and unescaped;
// empty when there are fewer fields.
[[nodiscard]] QString GetAtField(const QString &text, int n);

// The stored text of one column, and the colour numbers as stored (Windows
// colour values: 0x00BBGGRR, the window colour 0x80000005).
[[nodiscard]] QString GridColumnLayoutText(const grid::GridColumn &column);

// Replaces the grid's stored layout by its present columns. `key` replaces
// the grid's layout name when not empty.
void SaveGridLayout(grid::DataGrid &grid, const QString &key = {});
// Applies the stored layout; nothing when none is stored. Columns the stored
// layout names are found (or appended) and moved to their stored places (a
// place beyond the last column becomes the last); columns it does not name
// keep their settings and end up behind. A stored field the grid's open data
// set lacks is skipped.
void RestoreGridLayout(grid::DataGrid &grid, const QString &key = {});
[[nodiscard]] bool GridLayoutExists(const grid::DataGrid &grid, const QString &key = {});

// The registry path of a layout name.
[[nodiscard]] QString GridLayoutKey(const QString &layoutName);
