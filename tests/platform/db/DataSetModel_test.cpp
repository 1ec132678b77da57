/*
 * Tests DataSetModel, the item model over a DataSet, against a temporary table of 20000 items.
 * ModelLog turns every row insert, removal, data change and reset the model signals into a line of
 * text. Each test can then compare the exact sequence of notifications with a list. The tests
 * cover block fetching, the signals for edits, posts, inserts, deletes and cancelled cached
 * updates, refused edits reported through databaseError instead of thrown, and a requery that is
 * one reset even when its select fails.
 */
#include "platform/db/DataSetModel.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Every change the model reports, as text.
class ModelLog
{
public:
    explicit ModelLog(QAbstractItemModel &m)
    {
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int a, int b) {
            lines << QStringLiteral("insert %1-%2").arg(a).arg(b);
        });
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex &, int a, int b) {
            lines << QStringLiteral("remove %1-%2").arg(a).arg(b);
        });
        // Only the corners of the changed range are logged, as row,column-row,column.
        QObject::connect(&m, &QAbstractItemModel::dataChanged, [this](const QModelIndex &a, const QModelIndex &b) {
            lines << QStringLiteral("changed %1,%2-%3,%4").arg(a.row()).arg(a.column()).arg(b.row()).arg(b.column());
        });
        QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { lines << QStringLiteral("reset"); });
    }
    QStringList lines;
};

class DataSetModelTest : public ::testing::Test
{
protected:
    // The 20000 rows are made by one execute block on the server. Amount is i / 4.0, so row 3,
    // holding id 4, has amount 1.00.
    TempDatabase t{
        "create table item(id integer not null primary key, name varchar(20), amount numeric(18,2))",
        "execute block as declare i integer = 1; begin while (i <= 20000) do begin"
        " insert into item values(:i, 'item ' || :i, :i / 4.0); i = i + 1; end end",
    };
};

} // namespace

TEST_F(DataSetModelTest, OpensAtOnceAndReadsRowsInBlocks)
{
    DataSet ds(t.db);
    ds.setSelectSql("select id, name, amount from item order by id");
    // The DataSet reads 100 rows when it opens, and the model asks for 500 more at each fetchMore.
    ds.setFetchChunk(100);
    DataSetModel model(&ds);
    model.setFetchBlock(500);
    ModelLog log(model);
    ds.open();
    // Opening is reported as a single reset, with the first chunk of 100 rows already present.
    EXPECT_EQ(log.lines, QStringList({"reset"}));
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 600);
    // The new rows 100 to 599 arrive in one insert signal.
    EXPECT_EQ(log.lines.last(), "insert 100-599");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "NAME");
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), "1.00");
    ds.setDisplayFormat("AMOUNT", "#.##");
    // The display format changes DisplayRole only; EditRole still gives the stored decimal 1.00.
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), "1");
    EXPECT_EQ(model.data(model.index(3, 2), Qt::EditRole).value<Decimal>().toString(), "1.00");
    // fetchAll on the dataset reaches the model as well: all 20000 rows, with nothing left to
    // fetch.
    ds.fetchAll();
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.rowCount(), 20000);
}

TEST_F(DataSetModelTest, ReportsEachChangeExactly)
{
    DataSet ds(t.db);
    ds.setSelectSql("select id, name, amount from item where id <= 5 order by id");
    // Cached updates keep the changes in memory, so cancelUpdates can undo all of them below.
    ds.setCachedUpdates(true);
    ds.generateStatements("ITEM", {"ID"});
    DataSetModel model(&ds);
    ModelLog log(model);

    // setData moves the dataset to row 2, puts it in Edit, and reports only the edited cell.
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("renamed")));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "renamed");
    ds.post();
    ds.insert();
    ds.setValue(u"ID", 99);
    ds.post();
    ds.setRecNo(0);
    ds.deleteRecord();
    // The post reports all of row 2. The insert adds a row at the current row 2. Setting ID
    // reports that cell, and the post reports the row. Deleting row 0 removes it.
    EXPECT_EQ(log.lines, QStringList({"changed 2,1-2,1", "changed 2,0-2,2", "insert 2-2", "changed 2,0-2,0",
                                      "changed 2,0-2,2", "remove 0-0"}));
    log.lines.clear();
    ds.cancelUpdates();
    // Trace: the delete left ids 2, new, 3, 4, 5. The undo puts id 1 back at row 0, which pushes
    // id 3 to row 3, where its name is restored. It then removes the new row, now at row 2.
    EXPECT_EQ(log.lines, QStringList({"insert 0-0", "changed 3,0-3,2", "remove 2-2"}));
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "item 3");
}

TEST_F(DataSetModelTest, AnEditTheDatabaseRefusesIsReportedNotThrown)
{
    DataSet ds(t.db);
    ds.setSelectSql("select id, name, amount from item where id <= 5 order by id");
    ds.generateStatements("ITEM", {"ID"});
    DataSetModel model(&ds);
    QList<DbError> errors;
    QObject::connect(&model, &DataSetModel::databaseError, [&](const DbError &e) { errors << e; });
    // Text in the numeric column fails to convert. setData returns false, and the error, with SQL
    // code -413, goes to databaseError.
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("not a number")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].sqlCode(), -413);
    // Setting row 0's key to an existing id is accepted in memory, and the row stays in Edit.
    EXPECT_TRUE(model.setData(model.index(0, 0), 2)); // a key that exists: refused when posting
    // Moving to row 3 posts row 0 first. The post is refused with -803, so the move fails and the
    // dataset stays on row 0.
    EXPECT_FALSE(model.setData(model.index(3, 1), QStringLiteral("x")));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1].sqlCode(), -803);
    EXPECT_EQ(ds.recNo(), 0); // stayed on the row being edited
}

// A value that a rule following the field turns into a figure beyond its
// column is refused whole: the row is as it was before the value, and the
// error names the field that could not hold it.
TEST_F(DataSetModelTest, AValueARuleCannotStoreLeavesTheRowAsItWas)
{
    DataSet ds(t.db);
    ds.setSelectSql("select id, name, amount from item where id <= 5 order by id");
    ds.generateStatements("ITEM", {"ID"});
    ds.setDisplayLabel("AMOUNT", QStringLiteral("金额"));
    DataSetModel model(&ds);
    // AMOUNT follows NAME: its length x 10^16, beyond NUMERIC(18,2) from 10 on.
    QObject::connect(&ds, &DataSet::valueChanged, [&ds](int, int field) {
        if (field == 1)
            ds.setValue(u"AMOUNT", Decimal::fromInteger(ds.value(u"NAME").toString().size())
                                       * Decimal::fromInteger(10000000000000000LL));
    });
    QList<DbError> errors;
    QObject::connect(&model, &DataSetModel::databaseError, [&](const DbError &e) { errors << e; });

    // Editing a browsed row: the edit is dropped.
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("abcdefghij")));
    // The browsed row drops the edit entirely and returns to Browse with its old name.
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "item 2");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].sqlCode(), -802);
    // The error names the field the rule set, not the one edited, and carries that field's display
    // label.
    EXPECT_EQ(errors[0].fieldName(), "AMOUNT");
    EXPECT_EQ(errors[0].fieldLabel(), QStringLiteral("金额"));

    // A row being edited keeps what it had.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("abc")));
    // The longer name is refused, but the row stays in Edit with the earlier name and amount.
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("abcdefghijkl")));
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    EXPECT_EQ(ds.value(u"NAME").toString(), "abc");
    EXPECT_EQ(ds.value(u"AMOUNT").toDecimal(), Decimal::fromString(u"30000000000000000"));
    // A typed figure beyond the column names its own field.
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("100000000000000000")));
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(errors[2].fieldName(), "AMOUNT");
    EXPECT_EQ(ds.value(u"AMOUNT").toDecimal(), Decimal::fromString(u"30000000000000000"));
}

// A new search over an open list is one reset for its views, ended also when
// the new select fails, so that a view never waits on a reset.
TEST_F(DataSetModelTest, ARequeryIsOneResetAlsoWhenItFails)
{
    DataSet ds(t.db);
    ds.setSelectSql("select id, name from item where id <= 10 order by id");
    DataSetModel model(&ds);
    ds.open();
    // The log starts after the first open, so only the requery's signals are recorded.
    ModelLog log(model);
    int aboutToReset = 0;
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] { ++aboutToReset; });

    // requery applies the change inside one reset: one about-to-reset and one reset, ending with
    // the five ids above 19995.
    ds.requery([&] { ds.setSelectSql("select id, name from item where id > 19995 order by id"); });
    EXPECT_EQ(log.lines, QStringList({"reset"}));
    EXPECT_EQ(aboutToReset, 1);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "19996");
    EXPECT_EQ(ds.value(u"ID").toInt(), 19996);

    log.lines.clear();
    // A select naming an unknown column throws, yet the reset still ends, leaving a closed dataset
    // and an empty model.
    EXPECT_THROW(ds.requery([&] { ds.setSelectSql("select id, nothing from item"); }), DbError);
    EXPECT_EQ(log.lines, QStringList({"reset"}));
    EXPECT_EQ(aboutToReset, 2);
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(model.rowCount(), 0);

    // The next plain open is told to views as before.
    ds.setSelectSql("select id, name from item where id = 7");
    ds.open();
    // The plain open after the failure is again a single reset, the third about-to-reset of the
    // test.
    EXPECT_EQ(aboutToReset, 3);
    EXPECT_EQ(model.rowCount(), 1);
}
