#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace db {
class DataSet;
}

// The goods finder, as a bill window reaches it: a non-modal window that
// appends the goods chosen as lines of the bill. The finder registers
// itself here; until it does, the bill windows' "查找货品……" stays disabled.
struct GoodsFinderRequest
{
    QWidget *bill = nullptr;        // the calling bill window
    db::DataSet *lines = nullptr;   // the lines the goods are appended to
    int billType = 0;
    // The line fields the finder fills besides the goods: quantity, price,
    // packages ("QUANTITY", "price", "D_PAKAGE", "PAKAGEQTY", "MODQTY").
    QStringList targetFields;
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
