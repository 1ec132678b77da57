#pragma once

// Filling a report window's condition boxes as a clerk would, and reading
// its statement with the blanks collapsed.

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "app/core/bases/NullableDateEdit.h"
#include "app/core/bases/Tfrm_BaseQry.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"

namespace reporttest {

// Blanks collapsed and the escape clause of LIKE taken out: what remains
// must read as the report's statement.
inline QString normalised(QString sql)
{
    sql.remove(QStringLiteral(" escape '\\'"));
    return sql.simplified();
}

inline void setText(Tfrm_BaseQry &w, const char *name, const QString &text)
{
    QWidget *c = w.condition(QString::fromLatin1(name));
    ASSERT_NE(c, nullptr) << name;
    if (auto *box = qobject_cast<QComboBox *>(c))
        box->setEditText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(c))
        edit->setText(text);
}

inline void setDate(Tfrm_BaseQry &w, const char *name, QDate date)
{
    auto *edit = qobject_cast<NullableDateEdit *>(w.condition(QString::fromLatin1(name)));
    ASSERT_NE(edit, nullptr) << name;
    edit->setValue(date);
}

// The registered report record of that class.
inline const ReportDescriptor &recordOf(const char *className)
{
    for (const ReportDescriptor *r : Tfrm_BaseQry::registeredReports())
        if (QString::fromUtf16(r->className) == QLatin1String(className))
            return *r;
    ADD_FAILURE() << className << " is not registered";
    return *Tfrm_BaseQry::registeredReports().constFirst();
}

inline void choose(Tfrm_BaseQry &w, const char *name, int item)
{
    auto *box = qobject_cast<QComboBox *>(w.condition(QString::fromLatin1(name)));
    ASSERT_NE(box, nullptr) << name;
    box->setCurrentIndex(item);
}

// The label left of a condition's box.
inline QString labelOf(Tfrm_BaseQry &w, const char *name)
{
    QWidget *box = w.condition(QString::fromLatin1(name));
    if (!box)
        return QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
    auto *grid = qobject_cast<QGridLayout *>(box->parentWidget()->layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(box), &row, &column, &rows, &columns);
    auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(row, column - 1)->widget());
    return label ? label->text() : QString();
}

// The texts of a grid's group rows.
inline QStringList groupRows(grid::DataGrid &g)
{
    QStringList out;
    for (int r = 0; r < g.proxy()->rowCount(); ++r)
        if (g.proxy()->rowKind(r) == grid::GridProxyModel::RowKind::Group)
            out << g.proxy()->index(r, 0).data().toString();
    return out;
}

// What a grid column shows, row by row (group rows and footers included).
inline QStringList columnTexts(grid::DataGrid &g, const QString &field)
{
    QStringList out;
    const int column = g.findColumn(field);
    for (int r = 0; r < g.proxy()->rowCount(); ++r)
        out << g.proxy()->index(r, column).data().toString();
    return out;
}

// The titles of the grid's shown columns, left to right.
inline QStringList shownTitles(grid::DataGrid &g)
{
    QStringList titles;
    for (const grid::GridColumn &c : g.columns())
        if (c.visible)
            titles << c.shownTitle();
    return titles;
}

} // namespace reporttest
