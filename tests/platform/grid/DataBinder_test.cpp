/*
 * Tests grid::DataBinder, which ties controls to the fields of a db::DataSet over a temporary
 * depot table with a filled row W1 and a row W2 whose date and kind are null. Each test binds
 * controls by field name and hands the binder a data set. It then moves between rows or imitates a
 * user through key events and signals, and checks both the control and the data set's buffer and
 * state. The helpers send key press and release pairs and emit textEdited, so the binder reacts as
 * it would to real typing.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QToolTip>

#include "../db/TempDatabase.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/LookupComboBox.h"

namespace {

class DataBinderTest : public ::testing::Test
{
protected:
    // Row 1 has every column set; row 2 has a null made and kind, which the tests use to check
    // empty controls.
    TempDatabase t{
        "create table depot(id integer not null primary key, code varchar(10), closed smallint, made date, kind integer)",
        "insert into depot values(1, 'W1', 0, '2024-01-31', 2)",
        "insert into depot values(2, 'W2', 1, null, null)",
    };
};

// A key pressed and released on a control, with its text.
void key(QWidget *control, int code, const QString &text = {})
{
    // sendEvent delivers at once, so the control has handled both press and release when key
    // returns.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(control, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(control, &release);
}

void keys(QWidget *control, const QString &text)
{
    // Only digits and '-' map to key codes: '-' becomes Key_Minus, a digit becomes Key_0 plus its
    // value, so "2024-03-01" sends ten key pairs.
    for (const QChar c : text)
        key(control, c == QLatin1Char('-') ? int(Qt::Key_Minus) : int(Qt::Key_0) + c.digitValue(), QString(c));
}

void type(QLineEdit *edit, const QString &text)
{
    // setText alone does not emit textEdited, so the signal is emitted by hand to look like the
    // user typing.
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

} // namespace

TEST_F(DataBinderTest, ControlsFollowTheRowAndTypingEditsIt)
{
    db::DataSet ds(t.db);
    ds.setSelectSql(QStringLiteral("select id, code, closed, made from depot order by id"));
    ds.generateStatements(QStringLiteral("DEPOT"), {QStringLiteral("ID")});
    QLineEdit code;
    QCheckBox closed;
    QDateEdit made;
    grid::DataBinder binder;
    binder.bind(&code, QStringLiteral("CODE"));
    binder.bind(&closed, QStringLiteral("CLOSED"));
    binder.bind(&made, QStringLiteral("MADE"));
    // Lookup by field name ignores case: the control is bound as "CODE" and found as "code".
    EXPECT_EQ(binder.control(QStringLiteral("code")), &code);

    // No data set: nothing to edit.
    EXPECT_FALSE(code.isEnabled() && !code.isReadOnly());
    // Attaching the data set opens it and fills every control from the first row.
    binder.setDataSet(&ds);
    ASSERT_TRUE(ds.isActive());
    EXPECT_EQ(code.text(), QStringLiteral("W1"));
    EXPECT_FALSE(closed.isChecked());
    EXPECT_EQ(made.date(), QDate(2024, 1, 31));
    ds.next();
    EXPECT_EQ(code.text(), QStringLiteral("W2"));
    EXPECT_TRUE(closed.isChecked());

    // Typing starts an edit and writes the buffer; cancel shows the row again.
    type(&code, QStringLiteral("X2"));
    EXPECT_EQ(ds.state(), db::DataSet::State::Edit);
    EXPECT_EQ(ds.value(u"CODE").toString(), QStringLiteral("X2"));
    // Row 2 holds closed = 1, so the click unchecks the box and writes 0.
    closed.click();
    EXPECT_EQ(ds.value(u"CLOSED").toInt(), 0);
    // cancel drops the buffer, and the controls show row 2's stored values again.
    ds.cancel();
    EXPECT_EQ(code.text(), QStringLiteral("W2"));
    EXPECT_TRUE(closed.isChecked());

    // Another data source takes over; the old one no longer moves the controls.
    db::DataSet other(t.db);
    other.setSelectSql(QStringLiteral("select id, code, closed, made from depot order by id desc"));
    other.open();
    // other is ordered by id descending, so its first row is W2; ds.first() would show W1 if ds
    // still drove the controls, so W2 staying proves the old data set is let go.
    binder.setDataSet(&other);
    EXPECT_EQ(code.text(), QStringLiteral("W2"));
    ds.first();
    EXPECT_EQ(code.text(), QStringLiteral("W2"));
}

TEST_F(DataBinderTest, LookupBoxWritesTheChosenKeyAndEmptiesOnlyWhileEditing)
{
    db::DataSet ds(t.db);
    ds.setSelectSql(QStringLiteral("select id, kind from depot order by id"));
    ds.generateStatements(QStringLiteral("DEPOT"), {QStringLiteral("ID")});
    QStandardItemModel kinds(0, 2);
    kinds.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("甲"))});
    kinds.appendRow({new QStandardItem(QStringLiteral("2")), new QStandardItem(QStringLiteral("乙"))});
    ui::LookupComboBox kind;
    kind.setList(&kinds, 0, 1);
    grid::DataBinder binder;
    binder.bind(&kind, QStringLiteral("KIND"));
    binder.setDataSet(&ds);
    // Row 1 holds kind 2, so the box shows the display column of the list row whose key is 2.
    EXPECT_EQ(kind.currentText(), QStringLiteral("乙"));

    // While browsing, the clear button neither starts an edit nor changes the field.
    kind.clearButton()->click(); // browsing: nothing happens
    EXPECT_EQ(ds.value(u"KIND").toInt(), 2);
    EXPECT_EQ(ds.state(), db::DataSet::State::Browse);

    // Emitted as the box does on a pick: the binder starts an edit and writes key 1 into the
    // integer field.
    Q_EMIT kind.keyChosen(QStringLiteral("1"));
    EXPECT_EQ(ds.state(), db::DataSet::State::Edit);
    EXPECT_EQ(ds.value(u"KIND").toInt(), 1);
    // In Edit the clear button sets the field to NULL and empties the box's text.
    kind.clearButton()->click();
    EXPECT_TRUE(ds.value(u"KIND").isNull());
    EXPECT_TRUE(kind.currentText().isEmpty());
}

// A choice that brings values into other fields (a trader's department and
// salesman) shows them at once, not only after a save.
TEST_F(DataBinderTest, FieldsAChoiceFillsShowAtOnce)
{
    db::DataSet ds(t.db);
    ds.setSelectSql(QStringLiteral("select id, code, kind, made from depot order by id"));
    ds.generateStatements(QStringLiteral("DEPOT"), {QStringLiteral("ID")});
    QStandardItemModel kinds(0, 2);
    kinds.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("甲"))});
    ui::LookupComboBox kind;
    kind.setList(&kinds, 0, 1);
    QLineEdit code;
    ui::DateBox made;
    grid::DataBinder binder;
    binder.bind(&kind, QStringLiteral("KIND"));
    binder.bind(&code, QStringLiteral("CODE"));
    binder.bind(&made, QStringLiteral("MADE"));
    binder.setDataSet(&ds);
    ds.next();
    ASSERT_TRUE(ds.edit());
    // Stands in for a rule that fills other fields when KIND changes; code and made must show the
    // new values right after keyChosen, while the row is still being edited.
    QObject::connect(&ds, &db::DataSet::valueChanged, &ds, [&](int, int field) {
        if (field == ds.fieldIndex(u"KIND")) {
            ds.setValue(u"CODE", QStringLiteral("K1"));
            ds.setValue(u"MADE", QDate(2025, 5, 6));
        }
    });
    Q_EMIT kind.keyChosen(QStringLiteral("1"));
    EXPECT_EQ(code.text(), QStringLiteral("K1"));
    EXPECT_EQ(made.value(), QDate(2025, 5, 6));
}

// The date box over a date field: empty shows empty and stays NULL, a typed
// date is taken as typed, a set date can be cleared to NULL, and the
// calendar speaks Chinese.
TEST_F(DataBinderTest, TheDateBoxShowsTypesAndClearsDates)
{
    db::DataSet ds(t.db);
    ds.setSelectSql(QStringLiteral("select id, made from depot order by id"));
    ds.generateStatements(QStringLiteral("DEPOT"), {QStringLiteral("ID")});
    ui::DateBox made;
    grid::DataBinder binder;
    binder.bind(&made, QStringLiteral("MADE"));
    binder.setDataSet(&ds);
    // Shown so that setFocus below can give the box focus for the key events.
    made.show();
    EXPECT_EQ(made.value(), QDate(2024, 1, 31));

    struct Case
    {
        const char *typed;
        QDate stored;
    } cases[] = {{"2024-03-01", QDate(2024, 3, 1)}, {"20231105", QDate(2023, 11, 5)}, {"1999-12-31", QDate(1999, 12, 31)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts on row 2, whose made is NULL, and cancels afterwards, so each one types
        // into an empty box.
        ds.locate(QStringLiteral("ID"), 2);
        ASSERT_TRUE(made.isNull());
        EXPECT_TRUE(made.text().trimmed().isEmpty()) << "an empty date shows no text";
        made.setFocus();
        keys(&made, QString::fromLatin1(c.typed));
        EXPECT_EQ(made.value(), c.stored);
        EXPECT_EQ(ds.value(u"MADE").toDate(), c.stored);
        ds.cancel();
    }

    // A set date cleared: Delete over the whole text saves NULL.
    ds.locate(QStringLiteral("ID"), 1);
    made.setFocus();
    // The whole inner text is selected so that Delete removes all of it and the box turns null
    // rather than keeping part of a date.
    made.findChild<QLineEdit *>()->selectAll();
    key(&made, Qt::Key_Delete);
    EXPECT_TRUE(made.isNull());
    ds.post();
    EXPECT_TRUE(ds.value(u"MADE").isNull());

    const QLocale calendar = made.calendarWidget()->locale();
    // A Chinese calendar locale names March 三月.
    EXPECT_EQ(calendar.language(), QLocale::Chinese);
    EXPECT_EQ(calendar.standaloneMonthName(3), QStringLiteral("三月"));
}

// A radio group shows what the row holds, none when it holds none, also
// inside an exclusive group; what is ticked is what is written.
TEST_F(DataBinderTest, ARadioGroupShowsNoneForAnEmptyField)
{
    db::DataSet ds(t.db);
    ds.setSelectSql(QStringLiteral("select id, kind from depot order by id"));
    ds.generateStatements(QStringLiteral("DEPOT"), {QStringLiteral("ID")});
    QRadioButton one, two;
    // A QButtonGroup is exclusive by default, which normally keeps one button checked; the test
    // still expects none checked for a null field.
    QButtonGroup group;
    group.addButton(&one);
    group.addButton(&two);
    grid::DataBinder binder;
    // Buttons pair with values by position: one stands for 1, two for 2.
    binder.bindRadio({&one, &two}, {1, 2}, QStringLiteral("KIND"));
    binder.setDataSet(&ds);
    EXPECT_TRUE(two.isChecked());
    ds.next();
    EXPECT_FALSE(one.isChecked());
    EXPECT_FALSE(two.isChecked());
    // A new row starts with a null kind, so neither button may be checked.
    ds.append();
    EXPECT_FALSE(one.isChecked() || two.isChecked()) << "a new row holds no choice";
    one.click();
    EXPECT_EQ(ds.value(u"KIND").toInt(), 1);
}

// Lines and text boxes take no more characters than their column holds.
TEST_F(DataBinderTest, TextBoxesAreLimitedToTheirColumn)
{
    db::DataSet ds(t.db);
    ds.setSelectSql(QStringLiteral("select id, code from depot order by id"));
    ds.generateStatements(QStringLiteral("DEPOT"), {QStringLiteral("ID")});
    QLineEdit line;
    QPlainTextEdit memo;
    grid::DataBinder binder;
    binder.bind(&line, QStringLiteral("CODE"));
    binder.setDataSet(&ds);
    // The limit comes from the column's varchar(10).
    EXPECT_EQ(line.maxLength(), 10);
    line.show();
    memo.show();
    // What is cut is told, in a line as in a memo.
    ds.edit();
    // Hidden first so that the tooltip checked below can only come from this cut.
    QToolTip::hideText();
    line.selectAll();
    // Twelve characters into a limit of ten: two are cut, and the notice for 10 is shown.
    line.insert(QString(12, QLatin1Char('y')));
    EXPECT_EQ(line.text(), QString(10, QLatin1Char('y')));
    EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == ui::lengthLimitNotice(10));
    ds.cancel();

    // A line with a smaller limit of its own keeps it, and tells its cut too.
    QLineEdit shortLine;
    // The line's own limit of 4 is below the column's 10, and binding keeps the smaller one.
    shortLine.setMaxLength(4);
    grid::DataBinder shortBinder;
    shortBinder.bind(&shortLine, QStringLiteral("CODE"));
    shortBinder.setDataSet(&ds);
    shortLine.show();
    ds.edit();
    QToolTip::hideText();
    shortLine.selectAll();
    shortLine.insert(QStringLiteral("abcdef"));
    EXPECT_EQ(shortLine.text(), QStringLiteral("abcd"));
    EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == ui::lengthLimitNotice(4));
    ds.cancel();

    grid::DataBinder memoBinder;
    memoBinder.bind(&memo, QStringLiteral("CODE"));
    memoBinder.setDataSet(&ds);
    ds.edit();
    QToolTip::hideText();
    // QPlainTextEdit has no maxLength: the binder cuts the 30 characters to 10 and writes the cut
    // text to the field.
    memo.setPlainText(QString(30, QLatin1Char('x')));
    EXPECT_EQ(memo.toPlainText(), QString(10, QLatin1Char('x')));
    EXPECT_EQ(ds.value(u"CODE").toString(), QString(10, QLatin1Char('x')));
    EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == ui::lengthLimitNotice(10));
    QToolTip::hideText();
}
