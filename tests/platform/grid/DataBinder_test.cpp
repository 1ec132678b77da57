#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include "../db/TempDatabase.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/LookupComboBox.h"

namespace {

class DataBinderTest : public ::testing::Test
{
protected:
    TempDatabase t{
        "create table depot(id integer not null primary key, code varchar(10), closed smallint, made date, kind integer)",
        "insert into depot values(1, 'W1', 0, '2024-01-31', 2)",
        "insert into depot values(2, 'W2', 1, null, null)",
    };
};

void type(QLineEdit *edit, const QString &text)
{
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
    EXPECT_EQ(binder.control(QStringLiteral("code")), &code);

    // No data set: nothing to edit.
    EXPECT_FALSE(code.isEnabled() && !code.isReadOnly());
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
    closed.click();
    EXPECT_EQ(ds.value(u"CLOSED").toInt(), 0);
    ds.cancel();
    EXPECT_EQ(code.text(), QStringLiteral("W2"));
    EXPECT_TRUE(closed.isChecked());

    // Another data source takes over; the old one no longer moves the controls.
    db::DataSet other(t.db);
    other.setSelectSql(QStringLiteral("select id, code, closed, made from depot order by id desc"));
    other.open();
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
    EXPECT_EQ(kind.currentText(), QStringLiteral("乙"));

    kind.clearButton()->click(); // browsing: nothing happens
    EXPECT_EQ(ds.value(u"KIND").toInt(), 2);
    EXPECT_EQ(ds.state(), db::DataSet::State::Browse);

    Q_EMIT kind.keyChosen(QStringLiteral("1"));
    EXPECT_EQ(ds.state(), db::DataSet::State::Edit);
    EXPECT_EQ(ds.value(u"KIND").toInt(), 1);
    kind.clearButton()->click();
    EXPECT_TRUE(ds.value(u"KIND").isNull());
    EXPECT_TRUE(kind.currentText().isEmpty());
}
