#pragma once

#include <QString>
#include <Qt>

// One column of a printout as the window's grid shows it: what the default
// layout of a list, a bill or a report is made from (DefaultTemplates), and
// the captions of the preview's "Excel".
struct PrintColumn
{
    QString title;             // the column's title as shown
    QString field;             // the field of the print's rows it shows
    int width = 80;            // its width on screen, pixels
    // The narrowest it may print, pixels: its longest text that cannot wrap
    // (a bill number, an amount). 0: it shrinks with the others.
    int minimumWidth = 0;
    Qt::Alignment alignment{}; // empty: numbers right, the rest left
    QString displayFormat;     // number or date format (db::DisplayFormat); empty: the value as it is
    bool footerSum = false;    // a total under the column, in footerText or else displayFormat
    // Else under the column: the number of rows in the format footerText
    // ("共##.##条"), or footerText as it stands ("合计:").
    bool footerCount = false;
    QString footerText;
    bool visible = true;       // a hidden column is never printed
};
