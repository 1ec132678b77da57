#pragma once

#include <QString>

// The "新增" of a tree lookup: the tree-node dialog (Tfrm_Areaaddtion) on a
// list of the tree table (BAS_WARETYPE, BAS_AREAINF, BAS_COMPANYTYPE), in
// insert mode, captioned `caption`. The key of the saved node, else 0.
qint64 AddTreeNode(const QString &caption, const QString &keyField, const QString &table);

// The "新增" of a goods-type lookup: AddTreeNode on the goods types
// (captioned "货品类型").
qint64 AddGoodsType();
