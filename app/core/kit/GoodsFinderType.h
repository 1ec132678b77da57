#pragma once

// How the goods finder serves each bill type that takes goods lines: which
// line fields it fills, which quantity boxes it shows and how they are
// labelled, which price it proposes, which reference price the goods list
// shows and which option locks the price box. One row per type; 7036 is the
// per-trader price list, which is no bill. Like the bill-type registry it
// holds no widgets.

#include <QtCore/QString>

#include <span>

// The line fields the finder fills, by role; null where the line has none.
// Data set fields are matched without case.
struct LineTargetFields
{
    const char16_t *quantity = nullptr;
    const char16_t *price = nullptr;
    const char16_t *packages = nullptr;
    const char16_t *perPackage = nullptr;
    const char16_t *remainder = nullptr;
};

struct GoodsFinderType
{
    // The quantity boxes and their labels.
    enum class Boxes {
        Single,    // one box "数量" (the remainder box) beside the price
        Weight,    // "重量" × "重量含数" + "余数" = "数量："
        Packages,  // "件/包数" × "单位含数" + "余数" = "数量："
        PriceOnly, // the price box alone, "参考单价"
        Pieces     // "支数" × "每支含数：" + "余数" = "数量："
    };
    // The price proposed for a goods.
    enum class Price {
        Unchanged,       // the box keeps what it holds
        Purchase,        // fin_fun0139(1, goods, trader, 0, 0)
        Sale,            // fin_fun0139(2, goods, trader, 0, 0)
        SaleAfterSearch, // as Sale, but only after a search, not on a click
        Stock,           // fin_fun0139(0, goods, 0, 0, 0)
        TraderPrice      // the trader's own price (BAS_TRADERWARE), 0 without a trader
    };
    // The reference price the goods list shows.
    enum class ListPrice { None, Purchase, Sale };

    int billType;
    LineTargetFields fields;
    Boxes boxes;
    Price price;
    ListPrice listPrice = ListPrice::None;
    // The option that, at "1", makes the price box read-only.
    const char16_t *priceLockOption = nullptr;
    // The per-package box takes the goods' PERNUM only when the option
    // isZipper is "1" (else always).
    bool perPackageOnlyZipper = false;
    // The line also takes the goods' PERNUM as perNum.
    bool linePerNum = false;

    static std::span<const GoodsFinderType> all();
    // The row of that bill type; the "any other" row (pieces, the ordinary
    // fields, no price) for a type without one.
    [[nodiscard]] static const GoodsFinderType &of(int billType);
};
