/*
 * Tests the code that stores a grid's columns in the registry and restores them. Each column is
 * one string of thirteen @-separated fields padded to fixed widths, stored under numbered values
 * 0000, 0001 and on, in a key named from the grid's layout name. The fixture points the registry
 * at a file in a temporary directory and builds a three-column grid over a one-row model. Tests
 * write raw values to check how restore treats unknown fields, bad widths, places and gaps.
 */
#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTemporaryDir>

#include "app/core/grid/GridLayout.h"
#include "platform/grid/DataGrid.h"
#include "platform/win/Registry.h"

using grid::DataGrid;
using grid::GridColumn;

namespace {

class GridLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registry access goes to an ini file in the temporary directory and is reset in TearDown,
        // so each test starts with no stored layout.
        win::Registry::setStorageFile(dir.filePath(QStringLiteral("registry.ini")));
        model.setHorizontalHeaderLabels({QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("PRICE")});
        model.appendRow({new QStandardItem(QStringLiteral("A")), new QStandardItem(QStringLiteral("扳手")),
                         new QStandardItem(QStringLiteral("1.5"))});
        window.resize(800, 400);
        g = new DataGrid(&window);
        g->setObjectName(QStringLiteral("DBGridEh1"));
        g->setLayoutName(QStringLiteral("Tfrm_TestDBGridEh1"));
        g->resize(600, 300);
        g->setSourceModel(&model);
    }
    void TearDown() override { win::Registry::setStorageFile({}); }

    // Opens the grid's key, creating it if needed, so a test can store strings that saveLayout
    // would not produce.
    void writeValue(const QString &name, const QString &text)
    {
        win::Registry reg(win::Registry::Root::CurrentUser);
        ASSERT_TRUE(reg.openKey(GridLayoutKey(g->layoutName()), true));
        reg.writeString(name, text);
    }

    QTemporaryDir dir;
    QStandardItemModel model;
    QWidget window;
    DataGrid *g = nullptr;
};

QString fields(const QStringList &f) { return f.join(u'@'); }

} // namespace

// PadField trims and then pads to the width but never cuts longer text; GetAtField trims the field
// it picks, gives empty text past the end, and turns %40 back into @.
TEST(GridLayoutFieldsTest, PadAndPickFields)
{
    EXPECT_EQ(PadField(QStringLiteral("  ab "), 4), QStringLiteral("ab  "));
    EXPECT_EQ(PadField(QStringLiteral("abcdef"), 4), QStringLiteral("abcdef"));
    EXPECT_EQ(GetAtField(QStringLiteral("a @ b@c"), 1), QStringLiteral("b"));
    EXPECT_EQ(GetAtField(QStringLiteral("a@b"), 5), QString());
    EXPECT_EQ(GetAtField(QStringLiteral("a%40b@c"), 0), QStringLiteral("a@b"));
}

TEST(GridLayoutFieldsTest, ColumnTextHasThirteenPaddedFields)
{
    GridColumn c;
    c.fieldName = QStringLiteral("PRICE");
    c.width = 75;
    c.title = QString(90, u'价') + QStringLiteral("@1");
    c.footerType = grid::FooterType::Sum;
    c.footerAlignment = Qt::AlignRight;
    c.displayFormat = QStringLiteral("#,##0.00");
    const QString text = GridColumnLayoutText(c);
    // Splitting on @ still gives 13 pieces although the title holds an @, because an @ inside a
    // field is written encoded and GetAtField decodes it.
    const QStringList f = text.split(u'@');
    ASSERT_EQ(f.size(), 13);
    const int widths[] = {12, 4, 2, -1, 12, 20, 2, 2, 5, 12, 5, 2, 15};
    for (int i = 0; i < 13; ++i) {
        if (widths[i] > 0) {
            EXPECT_EQ(f[i].size(), widths[i]) << i;
        }
    }
    EXPECT_EQ(f[0], QStringLiteral("PRICE       "));
    EXPECT_EQ(f[1], QStringLiteral("75  "));
    EXPECT_EQ(f[2], QStringLiteral("T "));
    EXPECT_EQ(GetAtField(text, 3), c.title); // longer than 80: whole, "@" kept inside
    EXPECT_EQ(f[6], QStringLiteral("1 "));
    EXPECT_EQ(f[7], QStringLiteral("1 "));
    EXPECT_EQ(f[8], QStringLiteral("FALSE"));
    EXPECT_EQ(f[9].trimmed(), QStringLiteral("-2147483643")); // the window colour
    EXPECT_EQ(f[10], QStringLiteral("False"));
    EXPECT_EQ(GetAtField(text, 12), QStringLiteral("#,##0.00"));
}

TEST_F(GridLayoutTest, SaveAndRestoreRoundTrip)
{
    EXPECT_FALSE(GridLayoutExists(*g));
    // With no stored values, restore leaves the three columns untouched.
    RestoreGridLayout(*g); // nothing stored: unchanged
    EXPECT_EQ(g->columnCount(), 3);

    QList<GridColumn> cols = g->columns();
    cols.move(2, 0);
    cols[0].width = 123;
    cols[0].title = QStringLiteral("单价@元");
    cols[0].color = QColor(10, 20, 30);
    cols[0].displayFormat = QStringLiteral("0.00");
    cols[2].visible = false;
    g->setColumns(cols);
    g->saveLayout(); // every grid stores through the installed hooks
    EXPECT_TRUE(GridLayoutExists(*g));

    // A fresh grid with the same layout name restores the order (PRICE first), width, a title
    // containing @, colour, format and hidden state.
    DataGrid fresh(&window);
    fresh.setLayoutName(g->layoutName());
    fresh.resize(600, 300);
    fresh.setSourceModel(&model);
    fresh.restoreLayout();
    ASSERT_EQ(fresh.columnCount(), 3);
    EXPECT_EQ(fresh.column(0).fieldName, QStringLiteral("PRICE"));
    EXPECT_EQ(fresh.column(0).width, 123);
    EXPECT_EQ(fresh.column(0).title, QStringLiteral("单价@元"));
    EXPECT_EQ(fresh.column(0).color, QColor(10, 20, 30));
    EXPECT_EQ(fresh.column(0).displayFormat, QStringLiteral("0.00"));
    EXPECT_EQ(fresh.column(1).fieldName, QStringLiteral("CODE"));
    EXPECT_FALSE(fresh.column(2).visible);
    EXPECT_TRUE(fresh.isColumnHidden(2));
}

TEST_F(GridLayoutTest, RestoreMendsWidthsPlacesAndMissingFields)
{
    const QString tail = QStringLiteral("@    @    @ 0@ 0@FALSE@-2147483643@False@ 0@   ");
    // Width "abc" falls back to 60, 9999 is cut to the grid width minus 6, and F hides CODE.
    // "name" matches NAME but keeps its stored spelling, and PRICE, whose value is never read,
    // keeps width 80.
    writeValue(QStringLiteral("0000"), fields({QStringLiteral("GONE"), QStringLiteral("50"), QStringLiteral("T"), QString()}) + tail);
    writeValue(QStringLiteral("0001"), fields({QStringLiteral("name"), QStringLiteral("abc"), QStringLiteral("T"), QString()}) + tail);
    writeValue(QStringLiteral("0002"), fields({QStringLiteral("CODE"), QStringLiteral("9999"), QStringLiteral("F"), QStringLiteral("代号")}) + tail);
    writeValue(QStringLiteral("0009"), fields({QStringLiteral("PRICE"), QStringLiteral("40"), QStringLiteral("T"), QString()}) + tail);
    window.show();
    RestoreGridLayout(*g);
    ASSERT_EQ(g->columnCount(), 3); // GONE is not a field of the open model: skipped
    // NAME moved to place 1, then CODE to place 2; "0003" is missing, so
    // reading stops there and "0009" is never read.
    EXPECT_EQ(g->column(0).fieldName, QStringLiteral("name"));
    EXPECT_EQ(g->column(0).width, 60);                     // "abc" is no number
    EXPECT_EQ(g->column(0).title, QStringLiteral("name")); // empty title: the field name
    EXPECT_EQ(g->column(1).fieldName, QStringLiteral("PRICE"));
    EXPECT_EQ(g->column(1).width, 80);
    EXPECT_EQ(g->column(2).fieldName, QStringLiteral("CODE"));
    EXPECT_EQ(g->column(2).width, g->width() - 6);
    EXPECT_FALSE(g->column(2).visible);
    EXPECT_EQ(g->column(2).title, QStringLiteral("代号"));
}

TEST_F(GridLayoutTest, PlaceBeyondTheLastColumnIsClamped)
{
    const QString tail = QStringLiteral("@    @    @ 0@ 0@FALSE@-2147483643@False@ 0@   ");
    // Four values name fields missing from the model and are skipped; the fifth puts CODE at place
    // 4 of a three-column grid, which lands it at the last place, 2.
    for (int i = 0; i < 5; ++i)
        writeValue(QStringLiteral("000%1").arg(i),
                   fields({i < 4 ? QStringLiteral("GONE%1").arg(i) : QStringLiteral("CODE"), QStringLiteral("50"),
                           QStringLiteral("T"), QString()})
                       + tail);
    RestoreGridLayout(*g);
    ASSERT_EQ(g->columnCount(), 3);
    EXPECT_EQ(g->column(2).fieldName, QStringLiteral("CODE"));
}
