/*
 * Tests of TreeTable, the description of a tree-shaped base table. subtree returns an SQL
 * condition with bound values that picks a node and all its descendants, hasChildren and
 * isSelfOrBelow answer from the stored rows, and byName maps a table name to a known table.
 */
#include "app/core/bases/TreeTable.h"
#include "app/support/RecordsFixture.h"
#include "platform/db/Statement.h"

namespace {

class TreeTableTest : public apptest::RecordsFixture
{
protected:
    // The goods types the condition keeps, by key.
    QList<int> keptTypes(const TreeTable::Condition &c)
    {
        QList<int> ids;
        // Puts the condition's SQL after where and binds its values. Ordering by key makes the
        // result comparable with a fixed list.
        Tfrm_Base0003::ReadRows(dataModule->trSpeedRead(),
                                QStringLiteral("select GDTYPEID from BAS_WARETYPE where ") + c.sql
                                    + QStringLiteral(" order by GDTYPEID"),
                                c.values, [&](db::Statement &row) { ids << row.value(0).toInt(); });
        return ids;
    }
};

} // namespace

// A type lists its sub-types at every depth, never a sibling whose code or
// key starts the same.
TEST_F(TreeTableTest, TheSubtreeFilterKeepsANodeAndItsDescendantsOnly)
{
    // Type 12 (code 011) shares a leading 01 with type 1's code and a leading 1 with its key, so a
    // prefix match on either would wrongly pull 12 and 13 into type 1's subtree.
    for (const auto &[id, parent, code] : std::initializer_list<std::tuple<int, int, const char *>>{
             {1, 0, "01"}, {2, 1, "0101"}, {3, 2, "010101"}, {12, 0, "011"}, {13, 12, "0111"}, {4, 0, "02"}})
        execAccountSet(QStringLiteral("insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME) values (?, ?, ?, ?)"),
                       {id, parent ? db::Value(parent) : db::Value(), QString::fromLatin1(code), QString::fromLatin1(code)});
    const TreeTable &types = TreeTable::goodsTypes();
    EXPECT_EQ(keptTypes(types.subtree(u"GDTYPEID", 1)), (QList<int>{1, 2, 3}));
    EXPECT_EQ(keptTypes(types.subtree(u"GDTYPEID", 12)), (QList<int>{12, 13}));
    EXPECT_EQ(keptTypes(types.subtree(u"GDTYPEID", 3)), (QList<int>{3}));
    // An unknown key gives a condition that matches no row rather than all of them.
    EXPECT_TRUE(keptTypes(types.subtree(u"GDTYPEID", 99)).isEmpty());

    EXPECT_TRUE(types.hasChildren(1));
    EXPECT_FALSE(types.hasChildren(3));
    EXPECT_TRUE(types.isSelfOrBelow(3, 1));
    EXPECT_TRUE(types.isSelfOrBelow(1, 1));
    EXPECT_FALSE(types.isSelfOrBelow(1, 3));
    EXPECT_FALSE(types.isSelfOrBelow(13, 1));
    // A NULL node counts as below nothing.
    EXPECT_FALSE(types.isSelfOrBelow(db::Value(), 1));
}

TEST(TreeTable, OnlyTheFourTreeTablesAreKnown)
{
    // Names match without regard to case.
    EXPECT_EQ(TreeTable::byName(u"bas_AREAinf"), &TreeTable::areas());
    EXPECT_EQ(TreeTable::byName(u"BAS_MODNAME"), &TreeTable::modules());
    EXPECT_FALSE(TreeTable::modules().hasPathCode);
    EXPECT_EQ(TreeTable::byName(u"BAS_UNIT"), nullptr);
    // A name with extra text after the table name matches no table.
    EXPECT_EQ(TreeTable::byName(u"BAS_AREAINF; drop table x"), nullptr);
}
