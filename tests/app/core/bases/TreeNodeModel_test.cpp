/*
 * Tests of TreeNodeModel, which turns flat id, parent and text rows given to setNodes into a Qt
 * item tree. indexOf and idOf map between ids and indexes, and isWithin answers ancestry
 * questions.
 */
#include <gtest/gtest.h>

#include "app/core/bases/TreeNodeModel.h"

namespace {

using Node = TreeNodeModel::Node;

// Walks from the node up to the root, prepending each display text, so node 3 gives /a/b/c; an
// unknown id gives an empty string.
QString path(const TreeNodeModel &m, int id)
{
    QString text;
    for (QModelIndex i = m.indexOf(id); i.isValid(); i = i.parent())
        text.prepend(u'/' + i.data().toString());
    return text;
}

} // namespace

TEST(TreeNodeModel, NodesHangUnderTheirParentsWhateverTheOrderOfTheRows)
{
    TreeNodeModel m;
    m.setNodes({{3, 2, u"c"_qs}, {1, std::nullopt, u"a"_qs}, {2, 1, u"b"_qs}, {4, 1, u"d"_qs}});
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(path(m, 3), u"/a/b/c"_qs);
    EXPECT_EQ(m.rowCount(m.indexOf(1)), 2);
    // Siblings keep the order of the rows.
    EXPECT_EQ(m.index(0, 0, m.indexOf(1)).data(TreeNodeModel::IdRole).toInt(), 2);
    EXPECT_EQ(m.index(1, 0, m.indexOf(1)).data(TreeNodeModel::IdRole).toInt(), 4);
    EXPECT_EQ(m.idOf(m.indexOf(4)), 4);
    EXPECT_FALSE(m.idOf({}).has_value());
    EXPECT_FALSE(m.indexOf(99).isValid());

    // isWithin(node, root) holds when node is root itself or lies anywhere beneath it.
    EXPECT_TRUE(m.isWithin(3, 1));
    EXPECT_TRUE(m.isWithin(3, 3));
    EXPECT_FALSE(m.isWithin(1, 3));
    EXPECT_FALSE(m.isWithin(4, 2));
}

// A node whose parent is missing, or that lies on a loop, stays reachable at
// the top level.
TEST(TreeNodeModel, OrphansAndLoopsShowAtTheTopLevel)
{
    TreeNodeModel m;
    m.setNodes({{1, std::nullopt, u"a"_qs}, {2, 42, u"orphan"_qs}, {3, 4, u"x"_qs}, {4, 3, u"y"_qs}, {5, 5, u"self"_qs}});
    // Five top-level rows: root 1, orphan 2 (parent 42 is absent), 3 and 4, which are each other's
    // parent, and 5, which is its own parent.
    EXPECT_EQ(m.rowCount(), 5);
    for (int id : {1, 2, 3, 4, 5})
        EXPECT_FALSE(m.indexOf(id).parent().isValid()) << id;
}
