#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include "platform/grid/GridProxyModel.h"

// One column of a printout as the window's grid shows it: what the default
// layout of a list, a bill or a report is made from (DefaultTemplates).
struct PrintColumn
{
    QString title;             // the column's title as shown
    QString field;             // the field of the print's rows it shows
    int width = 80;            // its width on screen, pixels
    // The narrowest it may print, pixels: its longest text that cannot wrap
    // (a bill number, an amount, a date). 0: the default layout measures it
    // from the rows.
    int minimumWidth = 0;
    Qt::Alignment alignment{}; // empty: numbers right, the rest left
    QString displayFormat;     // number or date format (db::DisplayFormat); empty: the value as it is
    bool footerSum = false;    // a total under the column, in footerText or else displayFormat
    // Else under the column: the number of rows in the format footerText
    // ("共##.##条"), or footerText as it stands ("合计:").
    bool footerCount = false;
    QString footerText;
    bool visible = true;       // a hidden column is never printed
    // A run of equal values down the rows prints once, at its top (the grid
    // draws such a run as one cell).
    bool hideRepeats = false;
};

// The groups of the grid a print shows: the rows grouped by `field` (they
// come in the grid's order), each under a group row with its text and the
// group-row summaries and, with footers, above a row of the group-footer
// summaries under their columns. An empty field: no groups.
struct PrintGrouping
{
    QString field;
    QList<grid::GroupSummary> summaries;
    bool footers = true;
};

// The display format of a flag: the tick a grid shows for yes, nothing for no.
[[nodiscard]] inline QString PrintFlagFormat() { return QStringLiteral("√;√;''"); }
