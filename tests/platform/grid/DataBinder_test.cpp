#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include "../db/TempDatabase.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataBinder.h"

namespace {

class DataBinderTest : public ::testing::Test
{
protected:
    TempDatabase t{
        "create table depot(id integer not null primary key, code varchar(10), closed smallint, made date)",
        "insert into depot values(1, 'W1', 0, '2024-01-31')",
        "insert into depot values(2, 'W2', 1, null)",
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
