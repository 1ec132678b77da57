#pragma once

#include <QtGlobal>

// The "新增" of a goods-type lookup: the tree-node dialog on the goods types
// (captioned "货品类型"), in insert mode. The key of the saved type, else 0.
qint64 AddGoodsType();
