/*
 * Checks that named parameters become question marks only outside quotes and comments, upper-cased
 * and in order of appearance, and that identifiers get double quotes only when they need them.
 */
#include "platform/db/NamedSql.h"

#include <gtest/gtest.h>

using db::NamedSql;

TEST(NamedSql, NamedParametersBecomePositionalOutsideQuotesAndComments)
{
    const NamedSql s("update goods set name = :Name, note = ':not' /* :no */ -- :nor\n"
                     " where id = :OLD_ID and \"odd:col\" = :name");
    EXPECT_EQ(s.positional(), "update goods set name = ?, note = ':not' /* :no */ -- :nor\n"
                              " where id = ? and \"odd:col\" = ?");
    // :Name and :name both give NAME, and each occurrence keeps its own position, so a name may
    // repeat.
    EXPECT_EQ(s.names(), QStringList({"NAME", "OLD_ID", "NAME"}));
}

TEST(NamedSql, QuotesIdentifiersThatNeedIt)
{
    EXPECT_EQ(NamedSql::quoteIdentifier("BILLID"), "BILLID");
    EXPECT_EQ(NamedSql::quoteIdentifier("单据ID"), "\"单据ID\"");
    EXPECT_EQ(NamedSql::quoteIdentifier("Bas_Message"), "\"Bas_Message\"");
}
