/*
 * Tests LikePattern, which turns typed search text into a LIKE pattern where wildcards and the
 * escape character are plain characters, and which builds the condition text that takes that
 * pattern as a parameter. The first test checks the strings that are built. The others run them
 * against a TempDatabase table, bind each pattern to one prepared statement in turn, and compare
 * the ids found, in id order.
 */
#include "platform/db/LikePattern.h"

#include "platform/db/Statement.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace db;
using Match = LikePattern::Match;

TEST(LikePattern, EscapesWildcardsAndTheEscapeCharacter)
{
    // Each _ and % gets a backslash before it, so "A_1%" can only match itself.
    EXPECT_EQ(LikePattern::escaped(u"A_1%"), QStringLiteral("A\\_1\\%"));
    // The backslash is the escape character named in condition(), so it is doubled to stay a plain
    // character.
    EXPECT_EQ(LikePattern::escaped(u"a\\b"), QStringLiteral("a\\\\b"));
    EXPECT_EQ(LikePattern::escaped(u"O'Neil 扳手"), QStringLiteral("O'Neil 扳手"));
    // Escaping comes before the wildcards are added: "5%" first becomes "5\%", then Contains wraps
    // it to "%5\%%".
    EXPECT_EQ(LikePattern::pattern(u"5%", Match::Contains), QStringLiteral("%5\\%%"));
    EXPECT_EQ(LikePattern::pattern(u"5", Match::StartsWith), QStringLiteral("5%"));
    EXPECT_EQ(LikePattern::pattern(u"5", Match::EndsWith), QStringLiteral("%5"));
    EXPECT_EQ(LikePattern::pattern(u"_", Match::Exact), QStringLiteral("\\_"));
    // The cast gives the parameter a length of its own, so a pattern longer than the column can
    // still be bound.
    EXPECT_EQ(LikePattern::condition(u"NAME"), QStringLiteral("NAME LIKE CAST(? AS VARCHAR(4000)) ESCAPE '\\'"));
}

// The server finds exactly what was typed: wildcards, quotes and the escape
// character are plain characters of the search.
TEST(LikePattern, TheServerFindsExactlyWhatWasTyped)
{
    TempDatabase t{"create table names(id integer not null primary key, name varchar(12))"};
    Transaction tr{t.db};
    // The ids follow this order from 1, so "50%" is id 5 and "螺丝_M8" is id 9.
    const QStringList names = {u"O'Neil"_qs, u"ONeil"_qs, u"A_1"_qs, u"AB1"_qs, u"50%"_qs,
                               u"500"_qs,    u"a\\b"_qs,  u"ab"_qs,  u"螺丝_M8"_qs};
    Statement ins(tr, "insert into names(id, name) values(?, ?)");
    for (int i = 0; i < names.size(); ++i)
        ins.bindAll(i + 1, names[i]).execute();

    // Each case lists the ids expected in ascending order. "_" finds only 3 and 9, the names that
    // hold a real underscore, where a bare wildcard would match all nine. "" becomes "%%", which
    // matches every row.
    const struct
    {
        const char16_t *typed;
        Match match;
        QList<int> ids;
    } cases[] = {
        {u"%", Match::Contains, {5}},
        {u"_", Match::Contains, {3, 9}},
        {u"A_1", Match::Exact, {3}},
        {u"O'Neil", Match::Contains, {1}},
        {u"'", Match::Contains, {1}},
        {u"50%", Match::StartsWith, {5}},
        {u"\\", Match::Contains, {7}},
        {u"a\\b", Match::Exact, {7}},
        {u"Neil", Match::EndsWith, {1, 2}},
        {u"丝_", Match::Contains, {9}},
        {u"", Match::Contains, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Longer than the column: still a valid search that finds nothing.
        {u"%%%%%%%%%%%%%%", Match::Contains, {}},
    };
    Statement find(tr, "select id from names where " + LikePattern::condition(u"name") + " order by id");
    for (const auto &c : cases) {
        QList<int> ids;
        // The same prepared statement is bound again for each case, and fetch runs until it
        // returns false.
        find.bind(0, LikePattern::pattern(c.typed, c.match)).execute();
        while (find.fetch())
            ids << find.value(0).toInt();
        EXPECT_EQ(ids, c.ids) << QString::fromUtf16(c.typed).toStdString();
    }
}

// The indexed starts-with form takes the typed text as it stands.
TEST(LikePattern, StartingWithTakesTheTypedTextAsItStands)
{
    // The index on code is the one the starting-with form of the condition can use.
    TempDatabase t{"create table codes(id integer not null primary key, code varchar(12))",
                   "create index codes_code on codes(code)"};
    Transaction tr{t.db};
    const QStringList codes = {u"A_1"_qs, u"AB1"_qs, u"50%"_qs, u"500"_qs, u"O'Neil"_qs, u"a1"_qs};
    Statement ins(tr, "insert into codes(id, code) values(?, ?)");
    for (int i = 0; i < codes.size(); ++i)
        ins.bindAll(i + 1, codes[i]).execute();
    // "A_" finds A_1 but not AB1, and "a" finds only a1, so the match keeps case. "%" finds
    // nothing because it is no wildcard here.
    const struct
    {
        const char16_t *typed;
        QList<int> ids;
    } cases[] = {{u"A_", {1}}, {u"A", {1, 2}}, {u"50%", {3}}, {u"O'", {5}}, {u"a", {6}}, {u"%", {}}};
    Statement find(tr, "select id from codes where " + LikePattern::startingWith(u"code") + " order by id");
    for (const auto &c : cases) {
        QList<int> ids;
        // Unlike the previous test, the typed text is bound as it stands, with no call to
        // pattern().
        find.bind(0, QString::fromUtf16(c.typed)).execute();
        while (find.fetch())
            ids << find.value(0).toInt();
        EXPECT_EQ(ids, c.ids) << QString::fromUtf16(c.typed).toStdString();
    }
}
