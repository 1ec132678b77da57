/*
 * Tests Statement on the embedded engine: preparing once and running many times, binding by
 * position, reading back by index or by name, column descriptions, exact decimals, refused values,
 * procedures, RETURNING, and the errors for bad indexes and names. Each test gets its own
 * StatementTest fixture: a new TempDatabase with two tables and two procedures, plus one open
 * transaction on it.
 */
#include "platform/db/Statement.h"

#include "platform/db/DbError.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

class StatementTest : public ::testing::Test
{
protected:
    TempDatabase t{
        "create table goods(id integer not null primary key, code varchar(20), name varchar(40),"
        " fixed char(6), price numeric(18,4), qty numeric(9,2), weight double precision,"
        " made date, at_time time, stamp timestamp, pic blob sub_type 0, memo blob sub_type 1,"
        " flag boolean, raw char(4) character set octets)",
        "create table amounts(id integer not null primary key, s0 numeric(18,0), s2 numeric(18,2),"
        " s4 numeric(18,4), s6 numeric(18,6), small numeric(4,2))",
        "create procedure next_code(kind integer, at_day date) returns (code varchar(30), n integer) as"
        " begin n = kind * 10; code = 'K' || kind || '-' || extract(year from at_day); end",
        "create procedure numbers(upto integer) returns (n integer) as"
        " begin n = 1; while (n <= upto) do begin suspend; n = n + 1; end end",
    };
    // Declared after t, so the transaction starts once the database exists and ends before it
    // closes.
    Transaction tr{t.db};
};

} // namespace

TEST_F(StatementTest, PreparedOnceRunsManyTimesWithBoundValues)
{
    Statement ins(tr, "insert into goods(id, code, name) values(?, ?, ?)");
    // The three question marks give three parameters.
    EXPECT_EQ(ins.paramCount(), 3);
    EXPECT_EQ(ins.kind(), Statement::Kind::Insert);
    for (int i = 1; i <= 50; ++i) {
        // The quote in the name travels as a bound value, never as SQL text.
        ins.bindAll(i, QStringLiteral("C%1").arg(i), QStringLiteral("name ' %1").arg(i)).execute();
        EXPECT_EQ(ins.affectedRows(), 1);
    }
    Statement q(tr, "select id, code, name from goods where id between ? and ? order by id");
    EXPECT_EQ(q.kind(), Statement::Kind::Select);
    q.bindAll(10, 12).execute();
    QStringList names;
    while (q.fetch())
        names << q.value(QStringView(u"NAME")).toString();
    EXPECT_EQ(names, QStringList({"name ' 10", "name ' 11", "name ' 12"}));
    // Once fetch has returned false, the statement is no longer open.
    EXPECT_FALSE(q.isOpen());
    // The count runs in the same uncommitted transaction, so it sees all 50 inserts.
    EXPECT_EQ(tr.selectValue("select count(*) from goods").toInt(), 50);
}

TEST_F(StatementTest, TypedValuesComeBackUnchanged)
{
    QByteArray picture;
    // 300000 bytes in which i * 7 % 256 runs through every byte value, since 7 and 256 share no
    // factor.
    for (int i = 0; i < 300000; ++i)
        picture.append(char(i * 7 % 256));
    const QString memo = QStringLiteral("联系记录\n第二行 O'Neil");
    // The time carries milliseconds, which the timestamp must keep on the way back.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 125));
    Statement ins(tr, "insert into goods(id, code, fixed, price, qty, weight, made, at_time, stamp, pic, memo,"
                      " flag, raw) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    ins.bindAll(1, QStringLiteral("五金-01"), QStringLiteral("ab"), Decimal::fromString(u"-12.3456"),
                Decimal::fromString(u"7.5"), 0.125, QDate(1999, 12, 31), QTime(8, 30, 15), stamp, picture,
                memo, true, QByteArray("\x00\xff\x10\x20", 4))
        .execute();
    // The twelve nullptr values bind NULL to every column after id. The second fetch below checks
    // that each one comes back null.
    ins.bindAll(2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr)
        .execute();

    Statement q(tr, "select code, fixed, price, qty, weight, made, at_time, stamp, pic, memo, flag, raw"
                    " from goods order by id");
    q.execute();
    ASSERT_TRUE(q.fetch());
    EXPECT_EQ(q.value(0).toString(), "五金-01");
    EXPECT_EQ(q.value(1).toString(), "ab"); // CHAR without its padding
    EXPECT_EQ(q.value(2).type(), Value::Type::Decimal);
    EXPECT_EQ(q.value(2).toDecimal().toString(), "-12.3456");
    // "7.5" was stored in numeric(9,2), so it comes back with the column's two decimals.
    EXPECT_EQ(q.value(3).toDecimal().toString(), "7.50");
    EXPECT_EQ(q.value(4).type(), Value::Type::Double);
    EXPECT_EQ(q.value(4).toDouble(), 0.125);
    EXPECT_EQ(q.value(5).toDate(), QDate(1999, 12, 31));
    EXPECT_EQ(q.value(6).toTime(), QTime(8, 30, 15));
    EXPECT_EQ(q.value(7).toDateTime(), stamp);
    EXPECT_EQ(q.value(8).toByteArray(), picture);
    // The memo has seven Chinese characters at two bytes each plus eight other characters, 22
    // bytes. The code "五金-01" has two Chinese characters plus three others, 7 bytes.
    EXPECT_EQ(q.value(9).toString(), memo);
    // Stored in the database's GBK, two bytes per Chinese character, not as UTF-8.
    EXPECT_EQ(tr.selectValue("select octet_length(memo) || '/' || octet_length(code) from goods where id = 1")
                  .toString(),
              "22/7");
    EXPECT_TRUE(q.value(10).toBool());
    EXPECT_EQ(q.value(11).toByteArray(), QByteArray("\x00\xff\x10\x20", 4));
    // The column descriptions come from the prepared select: price is numeric(18,4) and code is
    // varchar(20).
    EXPECT_EQ(q.column(2).type, FieldType::Numeric);
    EXPECT_EQ(q.column(2).scale, 4);
    EXPECT_EQ(q.column(0).length, 20);
    // pic is sub_type 0 and memo is sub_type 1, which is what tells Blob from TextBlob.
    EXPECT_EQ(q.column(8).type, FieldType::Blob);
    EXPECT_EQ(q.column(9).type, FieldType::TextBlob);
    ASSERT_TRUE(q.fetch());
    for (int i = 0; i < q.columnCount(); ++i)
        EXPECT_TRUE(q.value(i).isNull()) << i;
    EXPECT_FALSE(q.fetch());
}

TEST_F(StatementTest, DecimalsKeepEveryDigitAtEveryScale)
{
    // The first row fills all 18 digits at each scale. The second also holds the smallest step at
    // scales 4 and 6.
    const struct { const char *s0, *s2, *s4, *s6; } rows[] = {
        {"999999999999999999", "9999999999999999.99", "99999999999999.9999", "999999999999.999999"},
        {"-999999999999999999", "-9999999999999999.99", "-0.0001", "-0.000001"},
        {"0", "0.01", "12345678901234.5678", "123456789012.345678"},
    };
    Statement ins(tr, "insert into amounts(id, s0, s2, s4, s6) values(?, ?, ?, ?, ?)");
    int id = 0;
    for (const auto &r : rows)
        ins.bindAll(++id, Decimal::fromString(QString::fromLatin1(r.s0)), Decimal::fromString(QString::fromLatin1(r.s2)),
                    Decimal::fromString(QString::fromLatin1(r.s4)), Decimal::fromString(QString::fromLatin1(r.s6)))
            .execute();
    // Text bound to a numeric is converted exactly by the server.
    ins.bindAll(++id, "123456789012345678", "-1234567890123456.78", "0.5", "-0.000001").execute();

    Statement q(tr, "select s0, s2, s4, s6 from amounts order by id");
    q.execute();
    for (const auto &r : rows) {
        ASSERT_TRUE(q.fetch());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(r.s0));
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(r.s2));
        EXPECT_EQ(q.value(2).toString(), QString::fromLatin1(r.s4));
        EXPECT_EQ(q.value(3).toDecimal(), Decimal::fromString(QString::fromLatin1(r.s6)));
    }
    ASSERT_TRUE(q.fetch());
    EXPECT_EQ(q.value(0).toString(), "123456789012345678");
    EXPECT_EQ(q.value(1).toString(), "-1234567890123456.78");
    // "0.5", bound as text into s4, comes back padded to the column's four decimals.
    EXPECT_EQ(q.value(2).toString(), "0.5000");
    EXPECT_EQ(q.value(3).toString(), "-0.000001");
}

TEST_F(StatementTest, ValueTooLargeForItsColumnIsRefused)
{
    Statement ins(tr, "insert into amounts(id, small) values(?, ?)");
    try {
        // At scale 2, the value 400.00 is held as 40000, which is above the 32767 a SMALLINT can
        // take, so the engine refuses it.
        ins.bindAll(1, Decimal::fromString(u"400.00")).execute(); // stored as SMALLINT
        ADD_FAILURE() << "numeric(4,2) took 400.00";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasEngineCode(DbError::ArithmeticException)) << e.what();
    }
    try {
        // Only one parameter is bound here, since id is written into the SQL. 21 characters are
        // one more than varchar(20) holds.
        Statement(tr, "insert into goods(id, code) values(1, ?)").bindAll(QString(21, 'x')).execute();
        ADD_FAILURE() << "varchar(20) took 21 characters";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasEngineCode(DbError::ArithmeticException)) << e.what();
    }
}

TEST_F(StatementTest, ExecutableAndSelectableProcedures)
{
    Statement exec(tr, "execute procedure next_code(?, ?)");
    EXPECT_EQ(exec.kind(), Statement::Kind::ExecProcedure);
    // With kind 7 the procedure gives n = 7 * 10 = 70 and code 'K' || 7 || '-' || the year, which
    // is "K7-2023". The outputs are read without fetch.
    exec.bindAll(7, QDate(2023, 5, 1)).execute();
    EXPECT_EQ(exec.value(u"CODE").toString(), "K7-2023");
    EXPECT_EQ(exec.value(1).toInt(), 70);
    exec.bindAll(8, "2024-01-31").execute(); // a date given as text
    // Lower-case "code" finds the output column CODE, so the lookup by name does not depend on
    // case.
    EXPECT_EQ(exec.value(u"code").toString(), "K8-2024");

    Statement sel(tr, "select n from numbers(?)");
    // numbers(4) suspends n = 1, 2, 3 and 4, one row each, so the sum is 10.
    sel.bindAll(4).execute();
    int sum = 0;
    while (sel.fetch())
        sum += sel.value(0).toInt();
    EXPECT_EQ(sum, 10);

    Statement ret(tr, "insert into goods(id, code) values(?, ?) returning id, code");
    // As with an executed procedure, the RETURNING values are read right after execute, without
    // fetch.
    ret.bindAll(5, "R").execute();
    EXPECT_EQ(ret.value(1).toString(), "R");
}

TEST_F(StatementTest, BindingOutsideTheParametersOrReadingAnUnknownColumnThrows)
{
    Statement q(tr, "select id from goods where id = ?");
    // Parameter indexes count from 0, so index 1 is outside this one-parameter statement.
    EXPECT_THROW(q.bind(1, 5), DbError);
    q.bindAll(1).execute();
    EXPECT_THROW((void)q.value(u"nope"), DbError);
}
