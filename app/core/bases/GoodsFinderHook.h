#pragma once

#include <functional>

#include "app/core/kit/GoodsFinderType.h"

class QWidget;

namespace db {
class DataSet;
}

// The goods finder, as a bill window reaches it: a non-modal window that
// appends the goods chosen as lines of the bill. The finder registers
// itself here; until it does, the bill windows' "查找货品……" stays disabled.
struct GoodsFinderRequest
{
    QWidget *bill = nullptr;        // the calling window; lines go to it while it lives
    db::DataSet *master = nullptr;  // its bill (TRADERID, edit state); may be null
    db::DataSet *lines = nullptr;   // the lines the goods are appended to
    int billType = 0;
    LineTargetFields fields;        // the line fields filled besides the goods

    // A request of a bill window with the fields of its type's row.
    static GoodsFinderRequest forBill(QWidget *bill, db::DataSet *master, db::DataSet *lines, int billType)
    {
        return {bill, master, lines, billType, GoodsFinderType::of(billType).fields};
    }
};

class GoodsFinderHook
{
public:
    using Opener = std::function<void(const GoodsFinderRequest &)>;

    static void setOpener(Opener opener);
    [[nodiscard]] static bool isRegistered();
    // Opens the finder; does nothing while none is registered.
    static void ShowGoodsFinder(const GoodsFinderRequest &request);
};
