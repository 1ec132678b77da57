/*
 * Checks that DbError, raised by statements run in a temporary database, carries the SQL and
 * engine codes of each kind of failure. It also checks the name and text of an exception raised in
 * a stored procedure, and the text forms with the PSQL place left out. errorOf runs one statement
 * in the fixture's transaction, rolls that transaction back on the error and returns the error, so
 * the next case starts without the failed work. Write conflicts between two transactions and
 * characters outside the database's character set are covered too.
 */
#include "platform/db/DbError.h"

#include "platform/db/Statement.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

class DbErrorTest : public ::testing::Test
{
protected:
    // take raises e_stock with its own message when qty exceeds 5, so take(9) fails.
    TempDatabase t{
        "create table kind(id integer not null primary key, name varchar(20) not null unique)",
        "create table goods(id integer not null primary key, kind_id integer references kind(id),"
        " name varchar(20))",
        "create exception e_stock 'stock'",
        "create procedure take(qty integer) as begin"
        " if (qty > 5) then exception e_stock '库存不足: 货品 A01 只有 5'; end",
        "insert into kind values(1, 'tools')",
        "insert into goods values(1, 1, 'hammer')",
    };
    Transaction tr{t.db};

    DbError errorOf(const char *sql, std::initializer_list<Value> values = {})
    {
        try {
            tr.execute(QString::fromUtf8(sql), values);
        } catch (const DbError &e) {
            tr.rollback();
            return e;
        }
        ADD_FAILURE() << "no error from " << sql;
        // A default DbError is returned after the failure is recorded, so the test can go on.
        return {};
    }
};

} // namespace

TEST_F(DbErrorTest, ConstraintsGiveTheirSqlAndEngineCodes)
{
    const DbError pk = errorOf("insert into kind values(1, 'other')");
    EXPECT_EQ(pk.sqlCode(), -803);
    EXPECT_EQ(pk.engineCode(), DbError::UniqueKeyViolation);
    EXPECT_TRUE(pk.message().contains("KIND")) << pk.what();

    // The unique name constraint gives the same -803 as the primary key.
    const DbError unique = errorOf("insert into kind values(2, 'tools')");
    EXPECT_EQ(unique.sqlCode(), -803);

    const DbError fk = errorOf("delete from kind where id = 1");
    EXPECT_EQ(fk.sqlCode(), -530);
    EXPECT_EQ(fk.engineCode(), DbError::ForeignKey);
    // hasEngineCode finds a code among the error's codes beyond the main one that engineCode
    // gives.
    EXPECT_TRUE(fk.hasEngineCode(DbError::ForeignKeyReferencesPresent)) << fk.what();
    // A row naming one that is not there is no delete of a row in use.
    const DbError missing = errorOf("insert into goods values(2, 99, 'saw')");
    EXPECT_EQ(missing.sqlCode(), -530);
    EXPECT_TRUE(missing.hasEngineCode(DbError::ForeignKeyTargetMissing)) << missing.what();

    const DbError syntax = errorOf("selec * from kind");
    EXPECT_EQ(syntax.sqlCode(), -104);
}

TEST_F(DbErrorTest, AnExceptionRaisedInPsqlCarriesItsText)
{
    const DbError e = errorOf("execute procedure take(?)", {9});
    EXPECT_EQ(e.sqlCode(), -836);
    EXPECT_EQ(e.engineCode(), DbError::PsqlException);
    EXPECT_EQ(e.exceptionName(), "E_STOCK");
    EXPECT_EQ(e.exceptionText(), "库存不足: 货品 A01 只有 5");
    // The exception text has a colon of its own, yet for a PSQL exception textAfterFirstColon
    // gives that text whole.
    EXPECT_EQ(e.textAfterFirstColon(), "库存不足: 货品 A01 只有 5");
    EXPECT_TRUE(e.message().contains("TAKE")) << e.what(); // where it was raised
}

// Where in PSQL an error arose is the engine's business; the rest of its
// text stays, and a row two transactions change at once is a conflict.
TEST_F(DbErrorTest, PlacesInPsqlAreLeftOutAndConflictsKnown)
{
    const DbError raised = errorOf("execute procedure take(?)", {9});
    EXPECT_TRUE(raised.message().contains("line:")) << raised.what();
    // engineTextWithoutPlace drops the line position of the raise but keeps the exception text.
    EXPECT_FALSE(raised.engineTextWithoutPlace().contains("line:")) << qPrintable(raised.engineTextWithoutPlace());
    EXPECT_TRUE(raised.engineTextWithoutPlace().contains(QStringLiteral("库存不足: 货品 A01 只有 5")));
    EXPECT_FALSE(raised.isConflict());

    tr.execute("update goods set name = 'first' where id = 1");
    Transaction other(t.db);
    try {
        // tr holds an uncommitted change to row 1, so this second update of it must fail.
        other.execute("update goods set name = 'second' where id = 1");
        ADD_FAILURE() << "two transactions changed one row at once";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConflict()) << e.what();
    }
    other.rollback();
    tr.rollback();
}

TEST_F(DbErrorTest, TextAfterFirstColonOfOtherErrors)
{
    // The space after the colon is kept.
    EXPECT_EQ(DbError::make(-901, 0, "lock conflict: on no wait").textAfterFirstColon(), " on no wait");
    // With no colon, the whole text is returned.
    EXPECT_EQ(DbError::make(-901, 0, "no colon here").textAfterFirstColon(), "no colon here");
}

TEST_F(DbErrorTest, QuotesAreStoredAndCharactersOutsideGbkRefusedCleanly)
{
    // Bound as a parameter, the quotes are stored as typed, with no doubling.
    tr.execute("insert into goods(id, name) values(2, ?)", {QStringLiteral("O'Neil \"锤子\" ''")});
    EXPECT_EQ(tr.selectValue("select name from goods where id = 2").toString(), "O'Neil \"锤子\" ''");

    const DbError e = errorOf("insert into goods(id, name) values(3, ?)", {QStringLiteral("emoji 😀")});
    // The emoji has no GBK form, so the insert fails with a transliteration error naming the
    // character set, and no row is stored.
    EXPECT_TRUE(e.isTransliterationError());
    EXPECT_TRUE(e.message().contains("字符集")) << e.what();
    EXPECT_TRUE(tr.selectValue("select name from goods where id = 3").isNull()); // nothing stored
}
