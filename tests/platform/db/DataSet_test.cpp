/*
 * Drives DataSet through a temporary database seeded with 500 goods rows. It covers chunked
 * fetching and moving through the rows, rows kept after the transaction ends, named select
 * parameters, posting through generated insert, update and delete statements, cached updates,
 * hooks and state signals, lookup and calculated fields with filters and locate, and a transaction
 * shared by two data sets. Every fixture test builds its data set with goods(), which sets only
 * the select and a 50-row fetch chunk; the test then opens it itself or through
 * generateStatements. dbValue reads in its own transaction, so it shows only committed data. The
 * last test writes every column type at its extremes and reads each value back, by index and by
 * name.
 */
#include "platform/db/DataSet.h"

#include "platform/db/DbError.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

using namespace db;

namespace {

class DataSetTest : public ::testing::Test
{
protected:
    // Row i gets code G plus i padded to four digits, price i * 1.25 and kind mod(i, 2) + 1, so
    // odd ids are kind 2 'Parts' and even ids kind 1. The trigger sets stamp to 'T' plus the id on
    // every insert and update, which lets a test see a post's refresh.
    TempDatabase t{
        "create table kind(id integer not null primary key, name varchar(20))",
        "create table goods(id integer not null primary key, code varchar(10) not null unique,"
        " name varchar(40), price numeric(18,2), kind_id integer references kind(id), memo blob sub_type 1,"
        " pic blob sub_type 0, stamp varchar(10))",
        "create trigger goods_stamp for goods before insert or update as begin new.stamp = 'T' || new.id; end",
        "insert into kind values(1, '工具')",
        "insert into kind values(2, 'Parts')",
        "execute block as declare i integer = 1; begin while (i <= 500) do begin"
        " insert into goods(id, code, name, price, kind_id) values(:i, 'G' || lpad(:i, 4, '0'),"
        " 'name ' || :i, :i * 1.25, mod(:i, 2) + 1); i = i + 1; end end",
    };

    // The goods list as a window sets it up.
    std::unique_ptr<DataSet> goods(const char *where = "")
    {
        auto ds = std::make_unique<DataSet>(t.db);
        // The where text goes into the select ahead of order by id, so the empty default gives
        // every row in id order.
        ds->setSelectSql(QStringLiteral("select id, code, name, price, kind_id, memo, pic, stamp from goods %1 order by id")
                             .arg(QLatin1String(where)));
        // Fifty rows a fetch is what makes open stop at row 50 of 500 in the first test.
        ds->setFetchChunk(50);
        return ds;
    }

    Value dbValue(const char *sql)
    {
        // A separate read transaction, so the value reflects only what has been committed.
        Transaction tr(t.db, TransactionOptions::read());
        return tr.selectValue(QString::fromUtf8(sql));
    }
};

} // namespace

TEST_F(DataSetTest, OpensWithTheFirstChunkAndReadsOnAsItMoves)
{
    auto ds = goods();
    ds->open();
    EXPECT_EQ(ds->rowCount(), 50);
    EXPECT_FALSE(ds->isAllFetched());
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_TRUE(ds->bof());
    EXPECT_EQ(ds->value(u"code").toString(), "G0001");
    EXPECT_EQ(ds->value(u"PRICE").toDecimal().toString(), "1.25");
    // Row 49 is the last of the first chunk; moving past it fetches the next 50, so the count goes
    // from 50 to 100.
    ASSERT_TRUE(ds->setRecNo(49));
    ds->next(); // past the chunk: reads on
    EXPECT_EQ(ds->recNo(), 50);
    EXPECT_EQ(ds->value(u"ID").toInt(), 51);
    EXPECT_EQ(ds->rowCount(), 100);
    // last fetches all the remaining rows, 500 in all.
    ds->last();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->rowCount(), 500);
    EXPECT_TRUE(ds->isAllFetched());
    // next at the end stays on row 499 with eof still set; prior at the start likewise stays on
    // row 0 with bof.
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 499);
    ds->first();
    ds->prior();
    EXPECT_TRUE(ds->bof());
    EXPECT_EQ(ds->recNo(), 0);
}

TEST_F(DataSetTest, RowsStayWhenTheTransactionEnds)
{
    auto ds = goods();
    ds->open();
    // Commit reads the remaining 450 rows before the cursor closes, so all 500 stay in the data
    // set.
    ds->transaction().commit();
    EXPECT_EQ(ds->rowCount(), 500); // read before the cursor closed
    EXPECT_TRUE(ds->isAllFetched());
    ASSERT_TRUE(ds->setRecNo(499));
    EXPECT_EQ(ds->value(u"name").toString(), "name 500");
}

TEST_F(DataSetTest, SelectParametersAreBoundByName)
{
    // Placeholders and setParam names match without regard to case. kind_id 2 is the odd ids, and
    // id <= 10 leaves 1, 3, 5, 7 and 9: five rows.
    auto ds = goods("where kind_id = :KIND and id <= :upto");
    ds->setParam("kind", 2);
    ds->setParam("UPTO", 10);
    ds->open();
    ds->fetchAll();
    EXPECT_EQ(ds->rowCount(), 5);
    EXPECT_EQ(ds->value(u"id").toInt(), 1);
}

TEST_F(DataSetTest, PostsEditsInsertsAndDeletesThroughGeneratedStatements)
{
    auto ds = goods("where id <= 3");
    // Table GOODS with key ID; the update finds its row through the old key value, bound as
    // OLD_ID. Here it also opens the data set, so edit works without open.
    ds->generateStatements("GOODS", {"ID"});
    EXPECT_TRUE(ds->updateSql().contains(":OLD_ID"));

    ASSERT_TRUE(ds->edit());
    ds->setValue(u"name", "扳手 O'Neil");
    ds->setValue(u"price", "12.345"); // converted and rounded to the field's places
    ds->setValue(u"id", 1000);        // the key changes: the update finds the row by its old key
    EXPECT_EQ(ds->value(u"price").toDecimal().toString(), "12.35");
    ASSERT_TRUE(ds->post());
    EXPECT_EQ(ds->state(), DataSet::State::Browse);
    EXPECT_EQ(ds->value(u"stamp").toString(), "T1000"); // refreshed after the post

    // append adds after the three fetched rows, so the new row is record 3.
    ASSERT_TRUE(ds->append());
    EXPECT_EQ(ds->state(), DataSet::State::Insert);
    EXPECT_EQ(ds->recNo(), 3);
    ds->setValue(u"id", 9000);
    ds->setValue(u"code", "NEW");
    ds->setValue(u"memo", QStringLiteral("备注\n第二行"));
    ds->setValue(u"pic", QByteArray("\x89PNG\x00\x01", 6));
    ASSERT_TRUE(ds->post());
    EXPECT_EQ(ds->rowCount(), 4);

    // Record 1 is id 2; after the delete, id 3 moves into its place and becomes current, leaving
    // ids 1000, 3 and 9000.
    ASSERT_TRUE(ds->setRecNo(1));
    ASSERT_TRUE(ds->deleteRecord());
    EXPECT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(ds->value(u"id").toInt(), 3);
    ds->transaction().commit();

    EXPECT_EQ(dbValue("select name || '/' || price from goods where id = 1000").toString(), "扳手 O'Neil/12.35");
    // Id 1 is gone because the post changed its key to 1000, not because of a delete.
    EXPECT_TRUE(dbValue("select id from goods where id = 1").isNull());
    EXPECT_TRUE(dbValue("select id from goods where id = 2").isNull());
    EXPECT_EQ(dbValue("select memo from goods where id = 9000").toString(), "备注\n第二行");
    EXPECT_EQ(dbValue("select pic from goods where id = 9000").toByteArray(), QByteArray("\x89PNG\x00\x01", 6));
    // The blob reads after the transaction ended, in a transaction it starts.
    ASSERT_TRUE(ds->setRecNo(2));
    // Record 2 is the inserted id 9000.
    EXPECT_EQ(ds->value(u"memo").toString(), "备注\n第二行");
}

TEST_F(DataSetTest, ARefusedPostKeepsTheEditAndCancelDropsIt)
{
    auto ds = goods("where id <= 3");
    ds->generateStatements("GOODS", {"ID"});
    ASSERT_TRUE(ds->insert());
    EXPECT_EQ(ds->recNo(), 0); // before the current row
    ds->setValue(u"id", 50);
    ds->setValue(u"code", "G0002"); // taken
    try {
        ds->post();
        ADD_FAILURE() << "duplicate code posted";
    } catch (const DbError &e) {
        // -803 is the SQL code for the duplicate value in the unique code column.
        EXPECT_EQ(e.sqlCode(), -803);
    }
    // A refused post leaves the data set inserting, with the typed values kept so they can be
    // corrected and posted again.
    EXPECT_EQ(ds->state(), DataSet::State::Insert);
    EXPECT_EQ(ds->value(u"code").toString(), "G0002");
    // Cancel drops the unposted row; the three fetched rows remain and id 1 is current again.
    ds->cancel();
    EXPECT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(ds->value(u"id").toInt(), 1);

    ASSERT_TRUE(ds->edit());
    ds->setValue(u"name", "changed");
    ds->cancel();
    EXPECT_EQ(ds->value(u"name").toString(), "name 1");
    EXPECT_THROW(ds->setValue(u"name", "x"), DbError); // not editing
    // An unknown field name throws rather than giving a null value.
    EXPECT_THROW((void)ds->value(u"nope"), DbError);
}

TEST_F(DataSetTest, CachedUpdatesWaitForApplyAndSettleOnCommit)
{
    auto ds = goods("where id <= 4");
    // With cached updates, post changes only the kept rows; nothing reaches the database until
    // applyUpdates.
    ds->setCachedUpdates(true);
    ds->generateStatements("GOODS", {"ID"});
    ds->edit();
    ds->setValue(u"name", "edited");
    ds->post();
    EXPECT_EQ(ds->updateStatus(), DataSet::UpdateStatus::Modified);
    ds->setRecNo(1);
    ds->deleteRecord();
    ds->append();
    ds->setValue(u"id", 777);
    ds->setValue(u"code", "C77");
    ds->post();
    EXPECT_TRUE(ds->hasPendingUpdates());
    // Four rows: one edited, one deleted and one appended.
    EXPECT_EQ(ds->rowCount(), 4);
    EXPECT_EQ(dbValue("select count(*) from goods where id <= 4 or id = 777").toInt(), 4); // nothing written yet

    // Applied, then rolled back: pending again; applied again and committed: settled.
    ds->applyUpdates();
    // Rollback undoes what applyUpdates wrote, and the cached changes become pending again so they
    // can be applied once more.
    ds->transaction().rollback();
    EXPECT_TRUE(ds->hasPendingUpdates());
    EXPECT_TRUE(dbValue("select id from goods where id = 777").isNull());
    ds->applyUpdates();
    // Only a commit after applyUpdates clears the pending changes.
    ds->transaction().commit();
    EXPECT_FALSE(ds->hasPendingUpdates());
    EXPECT_EQ(dbValue("select name from goods where id = 1").toString(), "edited");
    EXPECT_TRUE(dbValue("select id from goods where id = 2").isNull());
    EXPECT_EQ(dbValue("select code from goods where id = 777").toString(), "C77");
}

TEST_F(DataSetTest, CancelUpdatesBringsEveryRowBack)
{
    auto ds = goods("where id <= 4");
    ds->setCachedUpdates(true);
    ds->generateStatements("GOODS", {"ID"});
    ds->setRecNo(2);
    ds->edit();
    ds->setValue(u"name", "edited");
    ds->post();
    ds->setRecNo(1);
    ds->deleteRecord();
    ds->append();
    ds->setValue(u"id", 777);
    ds->post();
    // cancelUpdates undoes each cached edit, delete and insert: the edited name returns, the
    // deleted id 2 comes back in its place and id 777 goes.
    ds->cancelUpdates();
    EXPECT_FALSE(ds->hasPendingUpdates());
    ds->fetchAll();
    QStringList rows;
    for (int r = 0; r < ds->rowCount(); ++r)
        rows << ds->value(r, ds->fieldIndex(u"name")).toString();
    EXPECT_EQ(rows, QStringList({"name 1", "name 2", "name 3", "name 4"}));
}

TEST_F(DataSetTest, HooksRunInOrderAndBeforeHooksCanStop)
{
    QStringList log;
    QList<DataSet::State> states;
    bool allowEdit = false;
    auto ds = goods("where id <= 2");
    // beforeEdit returns false while allowEdit is false, so edit is refused.
    ds->setBeforeEdit([&](DataSet &) { log << "beforeEdit"; return allowEdit; });
    // onNewRecord fills defaults for a new row; afterInsert runs after it, and both run before any
    // post.
    ds->setOnNewRecord([&](DataSet &d) { log << "newRecord"; d.setValue(u"code", "DEF"); });
    ds->setAfterInsert([&](DataSet &d) { log << "afterInsert"; d.setValue(u"id", 600); });
    // beforePost refuses while name is null, so the first post fails and the second goes through.
    ds->setBeforePost([&](DataSet &d) { log << "beforePost"; return !d.value(u"name").isNull(); });
    ds->setAfterPost([&](DataSet &) { log << "afterPost"; });
    ds->setAfterScroll([&](DataSet &) { log << "afterScroll"; });
    ds->setAfterOpen([&](DataSet &) { log << "afterOpen"; });
    // stateChanged reports each new state: Browse on open, Insert, then Browse after the post.
    QObject::connect(ds.get(), &DataSet::stateChanged, [&](DataSet::State s) { states << s; });

    ds->generateStatements("GOODS", {"ID"}); // opens the data set
    EXPECT_FALSE(ds->edit()); // stopped
    EXPECT_EQ(ds->state(), DataSet::State::Browse);
    ASSERT_TRUE(ds->insert());
    EXPECT_FALSE(ds->post()); // no name yet: stopped, still inserting
    EXPECT_EQ(ds->state(), DataSet::State::Insert);
    ds->setValue(u"name", "named");
    EXPECT_TRUE(ds->post());
    // afterOpen and afterScroll come from the open inside generateStatements. The refused edit
    // logs only beforeEdit, and insert logs newRecord, afterInsert and a scroll to the new row.
    // beforePost runs for both posts, afterPost only for the one that went through.
    EXPECT_EQ(log, QStringList({"afterOpen", "afterScroll", "beforeEdit", "newRecord", "afterInsert", "afterScroll",
                                "beforePost", "beforePost", "afterPost"}));
    EXPECT_EQ(states, (QList<DataSet::State>{DataSet::State::Browse, DataSet::State::Insert, DataSet::State::Browse}));
    ds->transaction().commit();
    // The default code from onNewRecord and the id set in afterInsert were both posted.
    EXPECT_EQ(dbValue("select code from goods where id = 600").toString(), "DEF");
}

TEST_F(DataSetTest, FilterLocateLookupAndCalculatedFields)
{
    auto kinds = std::make_unique<DataSet>(t.db);
    kinds->setSelectSql("select id, name from kind");
    kinds->open();

    auto ds = goods("where id <= 120");
    // KIND_NAME takes the NAME of the kinds row whose ID equals this row's KIND_ID, and it is
    // read-only.
    ds->addLookupField("KIND_NAME", "KIND_ID", kinds.get(), "ID", "NAME");
    // DOUBLE_PRICE is worked out from each row's price: id 1, with price 1.25, gives 2.50.
    ds->addCalculatedField("DOUBLE_PRICE", FieldType::Numeric,
                           [](const RowView &r) { return r.value(u"price").toDecimal() * Decimal(2); });
    // Shows the price with three places, so 1.25 displays as 1.250.
    ds->setDisplayFormat("price", "0.000");
    ds->open();
    EXPECT_EQ(ds->value(u"kind_name").toString(), "Parts"); // id 1: kind 2
    EXPECT_EQ(ds->value(u"DOUBLE_PRICE").toDecimal().toString(), "2.50");
    EXPECT_EQ(ds->displayText(0, ds->fieldIndex(u"price")), "1.250");
    EXPECT_TRUE(ds->field(ds->fieldIndex(u"kind_name")).readOnly);

    ds->setFilter("KIND_NAME = '工具' AND PRICE > 100"); // even ids from 82 on
    ds->setFiltered(true);
    ds->fetchAll();
    // Kind 1 is the even ids, and i * 1.25 > 100 needs i > 80, so ids 82 to 120 pass: 20 rows.
    EXPECT_EQ(ds->rowCount(), 20);
    EXPECT_EQ(ds->value(u"id").toInt(), 82);
    // A filter that cannot be applied is refused when setFilter is called.
    EXPECT_THROW(ds->setFilter("PRICE > 'x'"), DbError);
    ds->setFiltered(false);
    // Turning the filter off shows all 120 rows again.
    EXPECT_EQ(ds->rowCount(), 120);

    // A case-insensitive match on the whole value.
    EXPECT_TRUE(ds->locate("NAME", "NAME 11", DataSet::CaseInsensitive));
    EXPECT_EQ(ds->value(u"id").toInt(), 11);
    EXPECT_TRUE(ds->locate("name", "name 10", DataSet::PartialKey)); // "name 10", the first from the top
    EXPECT_EQ(ds->value(u"id").toInt(), 10);
    // Both fields must match: kind 1 means an even id, and a price of 5.00 is 4 * 1.25, so id 4.
    // The text 5.00 matches the numeric price.
    EXPECT_TRUE(ds->locate({"KIND_ID", "PRICE"}, {1, "5.00"}));
    EXPECT_EQ(ds->value(u"id").toInt(), 4);
    // Without CaseInsensitive, NAME 11 matches no row.
    EXPECT_FALSE(ds->locate("NAME", "NAME 11"));
    EXPECT_EQ(ds->value(u"id").toInt(), 4); // not moved
}

TEST_F(DataSetTest, DataSetsShareATransaction)
{
    Transaction shared(t.db);
    auto a = goods("where id = 1");
    auto b = goods("where id = 1");
    // Both data sets use this one transaction instead of their own.
    a->setTransaction(&shared);
    b->setTransaction(&shared);
    a->generateStatements("GOODS", {"ID"});
    a->edit();
    a->setValue(u"name", "by a");
    a->post();
    b->open(); // sees a's uncommitted change: same transaction
    EXPECT_EQ(b->value(u"name").toString(), "by a");
    // Rolling back the shared transaction undoes a's post too.
    shared.rollback();
    EXPECT_EQ(dbValue("select name from goods where id = 1").toString(), "name 1");
}

namespace {

// Every column type of the account-set database (and a text blob), with the
// extremes each holds; the rows are read back as the data set keeps them.
constexpr qint64 Int64Max = std::numeric_limits<qint64>::max();
// Limits for the bigint and NUMERIC extremes below.
constexpr qint64 Int64Min = std::numeric_limits<qint64>::min();

// Column names in the select's order, used both to label failures and to read values by name.
const char *const TypedColumns[] = {"S", "I", "B", "Q6", "M4", "SM", "D", "F", "C", "V", "DT", "TM", "TS", "BIN", "MEMO"};

// Rows 0 to 2 give each column a value, most at an edge of its range; any other n gives a row of
// NULLs.
QList<Value> typedRow(int n)
{
    switch (n) {
    case 0:
        // fromUnits takes raw units and a scale, so Int64Max units at six places is the largest
        // NUMERIC(18,6).
        return {qint64(-32768), qint64(2147483647), Int64Min, Decimal::fromUnits(Int64Max, 6),
                Decimal::fromUnits(Int64Min, 4), Decimal::fromString(u"-327.68"), 0.1, 1.5, QStringLiteral("五金"),
                QStringLiteral("五金工具 O'Neil ￥"), QDate(1, 1, 1), QTime(23, 59, 59, 999),
                QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 125)), QByteArray("\x00\xff\x10 ", 4),
                QStringLiteral("联系记录\n第二行")};
    case 1:
        return {qint64(32767), qint64(-2147483647 - 1), Int64Max, Decimal::fromUnits(Int64Min, 6),
                Decimal::fromUnits(Int64Max, 4), Decimal::fromString(u"0.01"), -1e300, -0.25, QString(), QString(),
                QDate(9999, 12, 31), QTime(0, 0), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
                QByteArray(), QString()};
    case 2:
        return {qint64(0), qint64(0), qint64(0), Decimal::fromString(u"-0.000001"), Decimal::fromString(u"0.0001"),
                Decimal::fromString(u"1.00"), 0.0, 0.0, QStringLiteral("ab"), QStringLiteral("Latin only"),
                QDate(1858, 11, 17), QTime(12, 0, 0, 1), QDateTime(QDate(1858, 11, 17), QTime(0, 0)),
                QByteArray(70000, 'x'), QStringLiteral("简体")};
    default:
        // Default-constructed Values are NULL, one for each of the 15 columns.
        return QList<Value>(std::size(TypedColumns)); // all NULL
    }
}

// The same type, value, text, variant and local date-time.
void expectSameValue(const Value &got, const Value &want, const QString &where)
{
    EXPECT_EQ(got.type(), want.type()) << where.toStdString();
    EXPECT_TRUE(got == want) << where.toStdString() << ": " << got.toString().toStdString();
    EXPECT_EQ(got.toString(), want.toString()) << where.toStdString();
    EXPECT_EQ(got.toVariant(), want.toVariant()) << where.toStdString();
    // Timestamps must also come back in local time, not only as equal instants.
    if (want.type() == Value::Type::DateTime) {
        EXPECT_EQ(got.toDateTime(), want.toDateTime()) << where.toStdString();
        EXPECT_EQ(got.toDateTime().timeSpec(), Qt::LocalTime) << where.toStdString();
    }
}

} // namespace

TEST(DataSetReads, EveryTypeComesBackUnchangedFromTheKeptRows)
{
    TempDatabase t{"create table typed(id integer not null primary key, s smallint, i integer, b bigint,"
                   " q6 numeric(18,6), m4 numeric(18,4), sm numeric(4,2), d double precision, f float,"
                   " c char(6), v varchar(40), dt date, tm time, ts timestamp, bin blob sub_type 0,"
                   " memo blob sub_type 1)"};
    constexpr int Rows = 4;
    {
        Transaction tr(t.db);
        // Sixteen placeholders: the id, then the 15 typed columns in TypedColumns order.
        Statement ins(tr, "insert into typed values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int r = 0; r < Rows; ++r) {
            const QList<Value> row = typedRow(r);
            // The row number is the id, so order by id reads the rows back in the order typedRow
            // numbers them.
            ins.bind(0, r);
            for (int c = 0; c < row.size(); ++c)
                ins.bind(c + 1, row[c]);
            ins.execute();
        }
        tr.commit();
    }

    DataSet ds(t.db);
    ds.setSelectSql("select s, i, b, q6, m4, sm, d, f, c, v, dt, tm, ts, bin, memo from typed order by id");
    ds.open();
    ASSERT_EQ(ds.rowCount(), Rows);
    for (int r = 0; r < Rows; ++r) {
        const QList<Value> want = typedRow(r);
        ds.setRecNo(r);
        for (int c = 0; c < ds.fieldCount(); ++c) {
            const QString where = QStringLiteral("row %1 %2").arg(r).arg(QLatin1String(TypedColumns[c]));
            // Each value is checked twice: by row and column index, and by field name on the
            // current record.
            expectSameValue(ds.value(r, c), want[c], where);
            expectSameValue(ds.value(QString::fromLatin1(TypedColumns[c])), want[c], where + QStringLiteral(" by name"));
        }
    }
    // The texts went through the database's GBK: two bytes a Chinese character.
    Transaction tr(t.db, TransactionOptions::read());
    // Row 0's varchar holds four Chinese characters and ￥ at two bytes each, plus the eight
    // single-byte characters of the space-padded O'Neil: 18.
    EXPECT_EQ(tr.selectValue("select octet_length(v) from typed where id = 0").toInt(), 18);
}
