// Path codes of the tree tables select a node with its descendants, and
// nothing else, also after a node moves.

#include "../TemplateDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <QtCore/QList>

#include <optional>

namespace {

// A tree table and its key column; each test below runs once for each of the three listed.
struct Tree
{
    const char *table;
    const char *key;
};

// Lets gtest print the parameter in failure messages as just its table name.
void PrintTo(const Tree &tree, std::ostream *os)
{
    *os << tree.table;
}

class TreeCodesTest : public ::testing::TestWithParam<Tree>
{
protected:
    QString sql(const char *pattern) const
    {
        // Replaces $T with the table and $K with its key column, both Latin-1 names from the fixed
        // list.
        return QString::fromLatin1(pattern)
            .replace(QLatin1String("$T"), QLatin1String(GetParam().table))
            .replace(QLatin1String("$K"), QLatin1String(GetParam().key));
    }

    // Inserts a node as the tree dialog does: LCODE empty, whatever it was.
    void add(int id, std::optional<int> parent)
    {
        // A top-level node binds a null PARENTID; the code and name are built from the id, so id 3
        // gets code '3'.
        tr.execute(sql("insert into $T ($K, parentid, code, name, lcode) values (?, ?, ?, ?, '')"),
                   {id, parent ? db::Value(*parent) : db::Value(), QString::number(id),
                    QStringLiteral("节点%1").arg(id)});
    }

    QString code(int id) { return tr.selectValue(sql("select lcode from $T where $K = ?"), {id}).toString(); }

    // The program's selection of a node with its descendants.
    QList<int> subtree(int id)
    {
        // A prefix match on the node's code: every row whose LCODE starts with it, ordered by key,
        // e.g. {10, 11, 100}.
        db::Statement st(tr, sql("select $K from $T where lcode like ? order by $K"));
        st.bind(0, QString(code(id) + QLatin1Char('%'))).execute();
        QList<int> ids;
        while (st.fetch())
            ids << st.value(0).toInt();
        return ids;
    }

    // t comes before tr so the database exists when the transaction opens on it.
    TemplateDatabase t;
    db::Transaction tr{t.db};
};

TEST_P(TreeCodesTest, ANodeSelectsItselfAndItsDescendantsOnly)
{
    // Keys 1 and 10 on purpose: "1" is a prefix of "10".
    add(1, std::nullopt);
    add(10, std::nullopt);
    add(2, 1);
    add(3, 2);
    add(11, 10);
    add(100, 10);

    // Node 10 and its children must not appear under 1, though the key 1 is a prefix of 10, 11 and
    // 100.
    EXPECT_EQ(subtree(1), (QList<int>{1, 2, 3}));
    EXPECT_EQ(subtree(2), (QList<int>{2, 3}));
    EXPECT_EQ(subtree(10), (QList<int>{10, 11, 100}));
    EXPECT_EQ(subtree(3), (QList<int>{3}));
    EXPECT_TRUE(code(3).startsWith(code(2)));
    EXPECT_TRUE(code(2).startsWith(code(1)));
}

TEST_P(TreeCodesTest, MovingANodeCarriesItsSubtree)
{
    add(1, std::nullopt);
    add(10, std::nullopt);
    add(2, 1);
    add(3, 2);
    add(4, 3);

    // The dialog writes back the LCODE it read; the database keeps its own.
    tr.execute(sql("update $T set parentid = 10, lcode = ? where $K = 2"), {code(2)});

    // Only node 2 was written, and with its old code, yet 3 and 4 must follow it under 10 and
    // leave 1 on its own.
    EXPECT_EQ(subtree(1), (QList<int>{1}));
    EXPECT_EQ(subtree(10), (QList<int>{2, 3, 4, 10}));
    EXPECT_TRUE(code(4).startsWith(code(3)));
    EXPECT_TRUE(code(3).startsWith(code(2)));
    EXPECT_TRUE(code(2).startsWith(code(10)));

    // Back to the top level.
    tr.execute(sql("update $T set parentid = null where $K = 3"));
    // Moving 3 to the top takes 4 along and leaves only 2 under 10.
    EXPECT_EQ(subtree(10), (QList<int>{2, 10}));
    EXPECT_EQ(subtree(3), (QList<int>{3, 4}));
}

TEST_P(TreeCodesTest, ANodeCannotMoveBelowItself)
{
    add(1, std::nullopt);
    add(2, 1);
    add(3, 2);
    // Parent 1 is the node itself and 3 is its grandchild; each update must be refused with
    // exception E_TREE_CYCLE (-836).
    for (int parent : {1, 3}) {
        try {
            tr.execute(sql("update $T set parentid = ? where $K = 1"), {parent});
            FAIL() << "moved below itself: " << parent;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.sqlCode(), -836);
            EXPECT_EQ(e.exceptionName(), "E_TREE_CYCLE");
        }
    }
    // Both refusals leave the tree as it was.
    EXPECT_EQ(subtree(1), (QList<int>{1, 2, 3}));
}

TEST_P(TreeCodesTest, ANodeWithChildrenCannotBeDeleted)
{
    add(1, std::nullopt);
    add(2, 1);
    try {
        tr.execute(sql("delete from $T where $K = 1"));
        FAIL() << "deleted a node with children";
    } catch (const db::DbError &e) {
        // A child that still names the node as its parent blocks the delete, as a foreign key
        // does.
        EXPECT_EQ(e.sqlCode(), -530);
        EXPECT_EQ(e.engineCode(), db::DbError::ForeignKey);
    }
}

// Test names carry the table, e.g.
// Trees/TreeCodesTest.ANodeWithChildrenCannotBeDeleted/BAS_AREAINF.
INSTANTIATE_TEST_SUITE_P(Trees, TreeCodesTest,
                         ::testing::Values(Tree{"BAS_AREAINF", "AREAID"},
                                           Tree{"BAS_COMPANYTYPE", "TRADETYPEID"},
                                           Tree{"BAS_WARETYPE", "GDTYPEID"}),
                         [](const auto &info) { return std::string(info.param.table); });

} // namespace
