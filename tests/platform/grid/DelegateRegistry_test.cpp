#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <memory>

#include "../db/TempDatabase.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Decimal.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DelegateRegistry.h"
#include "platform/grid/GridColumn.h"

namespace {

// Clicks the flag cell through the delegate as the view would; returns the flag after it.
int clickFlag(bool viewEdits)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), 0, Qt::EditRole);
    QTableView view;
    view.setModel(&model);
    view.setEditTriggers(viewEdits ? QAbstractItemView::DoubleClicked : QAbstractItemView::NoEditTriggers);
    std::unique_ptr<QAbstractItemDelegate> delegate(grid::DelegateRegistry::create(grid::ColumnKind::Check, nullptr));
    QStyleOptionViewItem option;
    option.widget = &view;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    delegate->editorEvent(&release, &model, option, model.index(0, 0));
    return model.data(model.index(0, 0), Qt::EditRole).toInt();
}

} // namespace

TEST(CheckDelegateTest, AClickTogglesAFlagOnlyWhereTheViewEdits)
{
    EXPECT_EQ(clickFlag(true), 1);
    EXPECT_EQ(clickFlag(false), 0);
}

namespace {

// One line of every column kind over a data set, as a bill's lines grid
// shows it: a quantity at three decimals, a price at two with groups, an
// amount without a format, an integer, a date and a text.
class CellEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("select id, qty, price, amount, pieces, made, remark from line order by id"));
        ds.generateStatements(QStringLiteral("LINE"), {QStringLiteral("ID")});
        ds.open();
        ds.setDisplayFormat(QStringLiteral("QTY"), QStringLiteral("#.###"));
        ds.setDisplayFormat(QStringLiteral("PRICE"), QStringLiteral("#,##0.00"));
        model = std::make_unique<db::DataSetModel>(&ds);
        auto column = [](const char *field, grid::ColumnKind kind) {
            grid::GridColumn c;
            c.fieldName = QLatin1String(field);
            c.kind = kind;
            return c;
        };
        g.setColumns({column("QTY", grid::ColumnKind::Quantity), column("PRICE", grid::ColumnKind::Price),
                      column("AMOUNT", grid::ColumnKind::Money), column("PIECES", grid::ColumnKind::Text),
                      column("MADE", grid::ColumnKind::Date), column("REMARK", grid::ColumnKind::Text)});
        g.setSourceModel(model.get());
        g.show();
        QApplication::setActiveWindow(&g);
    }

    // Opens the editor of the cell in column c of the first line.
    QWidget *openEditor(int c)
    {
        g.setCurrentIndex(g.proxy()->index(0, c));
        g.edit(g.currentIndex());
        QApplication::processEvents();
        return g.indexWidget(g.currentIndex());
    }
    static QString editorText(QWidget *editor)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            return edit->text();
        if (auto *box = qobject_cast<QAbstractSpinBox *>(editor))
            return box->text();
        return {};
    }
    static void press(QWidget *to, int key, const QString &text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &up);
    }

    TempDatabase t{"create table line(id integer not null primary key, qty numeric(18,4), price numeric(18,6), "
                   "amount numeric(18,2), pieces integer, made date, remark varchar(20))",
                   "insert into line values(1, 1234.5, 3.14159, 10, 7, '2024-03-01', 'abc')"};
    db::DataSet ds{t.db};
    std::unique_ptr<db::DataSetModel> model;
    grid::DataGrid g;
};

} // namespace

// Each editor opens with the cell's text as the cell shows it, and Tab
// through the whole line, every editor left as it opened, changes nothing:
// the line is not even put into edit.
TEST_F(CellEditorTest, EveryEditorOpensWithTheCellAsShownAndTabThroughChangesNothing)
{
    const struct
    {
        const char *kind;
        QString shown;
    } cells[] = {{"quantity", QStringLiteral("1234.5")}, {"price", QStringLiteral("3.14")},
                 {"amount", QStringLiteral("10.00")},    {"integer", QStringLiteral("7")},
                 {"date", QStringLiteral("2024-03-01")}, {"text", QStringLiteral("abc")}};
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(cells[c].kind);
        QWidget *editor = openEditor(c);
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, &g);
        EXPECT_EQ(editorText(editor), cells[c].shown);
        press(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
    QWidget *editor = openEditor(0);
    for (int c = 0; c < 6; ++c) {
        ASSERT_NE(editor, nullptr);
        press(editor, Qt::Key_Tab);
        QApplication::processEvents();
        editor = g.indexWidget(g.currentIndex());
    }
    EXPECT_EQ(ds.state(), db::DataSet::State::Browse);
    EXPECT_EQ(ds.value(u"QTY").toDecimal(), db::Decimal::fromString(u"1234.5"));
    EXPECT_EQ(ds.value(u"PRICE").toDecimal(), db::Decimal::fromString(u"3.14159"));
}

// A date typed into a cell is stored as typed, in every form the date boxes
// take.
TEST_F(CellEditorTest, ADateTypedIntoACellIsStoredAsTyped)
{
    for (const QString &typed : {QStringLiteral("2027-02-03"), QStringLiteral("2027/02/03"), QStringLiteral("2027.2.3"),
                                 QStringLiteral("20270203")}) {
        SCOPED_TRACE(typed.toStdString());
        QWidget *editor = openEditor(4);
        ASSERT_NE(qobject_cast<QAbstractSpinBox *>(editor), nullptr);
        for (const QChar ch : typed) {
            const int key = ch.isDigit() ? int(Qt::Key_0) + ch.digitValue()
                            : ch == u'-' ? int(Qt::Key_Minus)
                            : ch == u'/' ? int(Qt::Key_Slash)
                                         : int(Qt::Key_Period);
            press(editor, key, QString(ch));
        }
        press(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(ds.value(u"MADE").toDate(), QDate(2027, 2, 3));
        ds.cancel();
    }
}

// A number typed into a cell is taken at once; the cell then shows it at the
// column's decimals.
TEST_F(CellEditorTest, ATypedNumberIsWrittenExactly)
{
    auto *editor = qobject_cast<QLineEdit *>(openEditor(0));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("12.3456"));
    press(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ds.value(u"QTY").toDecimal(), db::Decimal::fromString(u"12.3456"));
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(), QStringLiteral("12.346"));
}
