#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

namespace grid {

// What a column holds, which picks its editor and drawing from the delegate
// registry (DelegateRegistry). A Picture column holds an image's bytes; a
// PickList column is text offered from its pickList, typing kept free.
enum class ColumnKind { Text, Money, Quantity, Price, Date, Lookup, Check, Picture, PickList };

// What a footer cell or a group summary shows. The numbers are those the
// stored grid layouts use.
enum class FooterType { None = 0, Sum = 1, Average = 2, Count = 3, FieldValue = 4, StaticText = 5 };

// How the edit button of a column's cells looks (stored in layouts).
enum class ButtonStyle { Auto = 0, Ellipsis = 1, None = 2, UpDown = 3, DropDown = 4 };

// One column of a data grid: which field it shows and how.
struct GridColumn
{
    QString fieldName;
    QString title;                          // the field name when empty
    int width = 80;                         // pixels
    bool visible = true;
    Qt::Alignment titleAlignment = Qt::AlignCenter;
    Qt::Alignment alignment = {};           // empty: numbers right, the rest left
    ColumnKind kind = ColumnKind::Text;
    QString displayFormat;                  // see db::DisplayFormat; empty: the field's own
    bool readOnly = false;
    QColor color;                           // invalid: the grid's colour
    bool alwaysShowEditButton = false;
    ButtonStyle buttonStyle = ButtonStyle::Auto;
    QStringList pickList;                   // a PickList column's texts
    // Equal neighbouring data cells of the column (same text, no group row
    // between them) are drawn as one cell.
    bool mergeEqual = false;

    // The footer cell under the column.
    FooterType footerType = FooterType::None;
    QString footerFieldName;                // the field summed; empty: the column's field
    QString footerValue;                    // the text of StaticText, else the number format
    Qt::Alignment footerAlignment = Qt::AlignRight;

    // Money drawing (see the application's money cell).
    bool isCurrency = false;
    QString curSymbol;
    int curDecimals = 0;

    [[nodiscard]] QString shownTitle() const { return title.isEmpty() ? fieldName : title; }
};

} // namespace grid
