/*
 * Holds the goods finder's settings for each bill type as a constexpr table and looks rows up by
 * bill-type number. A type that is not listed falls back to one fixed row. Bill types with the
 * same line layout share one set of field names.
 */
#include "app/core/kit/GoodsFinderType.h"

#include <algorithm>

namespace {

using Boxes = GoodsFinderType::Boxes;
using Price = GoodsFinderType::Price;
using ListPrice = GoodsFinderType::ListPrice;

// Order lines have only quantity and price, so their package, per-package and remainder roles stay
// null.
constexpr LineTargetFields kOrder{u"QUANTITY", u"price"};
// The names follow LineTargetFields' member order: quantity, price, packages, per-package and
// remainder.
constexpr LineTargetFields kStock{u"QUANTITY", u"price", u"D_PAKAGE", u"PAKAGEQTY", u"MODQTY"};
// Sale issue and sale return lines fill the sal-prefixed columns.
constexpr LineTargetFields kSell{u"salqty", u"salprice", u"salD_PAKAGE", u"salPAKAGEQTY", u"salMODQTY"};
// Stocktake lines take the counted REAL columns but keep PAKAGEQTY for the per-package count.
constexpr LineTargetFields kCount{u"REALQTY", u"price", u"REALPAKAGE", u"PAKAGEQTY", u"REALMODQTY"};
// Production lines receive the proposed price in "aprice".
constexpr LineTargetFields kProduction{u"QUANTITY", u"aprice", u"D_PAKAGE", u"PAKAGEQTY", u"MODQTY"};
// There is no quantity field here, which matches the PriceOnly boxes of the rows that use these
// field sets.
constexpr LineTargetFields kQuotation{nullptr, u"price"};
constexpr LineTargetFields kTraderPrices{nullptr, u"FinPrice"};

// After the price come the defaulted members in declaration order: listPrice, priceLockOption,
// perPackageOnlyZipper and linePerNum. For example, 12 sets perPackageOnlyZipper to true, and 7037
// sets linePerNum to true with no list price.
constexpr GoodsFinderType kTypes[] = {
    {2, kOrder, Boxes::Single, Price::Purchase, ListPrice::Purchase},
    {4, kStock, Boxes::Weight, Price::Purchase, ListPrice::Purchase, u"NotAllowPurPirce"},
    {5, kStock, Boxes::Weight, Price::Purchase, ListPrice::Purchase},
    {12, kOrder, Boxes::Single, Price::Sale, ListPrice::Sale, nullptr, true},
    {14, kSell, Boxes::Packages, Price::Sale, ListPrice::Sale, u"NotAllowSalPirce", true},
    {15, kSell, Boxes::Packages, Price::Sale, ListPrice::Sale, nullptr, true},
    {22, kStock, Boxes::Weight, Price::Stock},
    {23, kStock, Boxes::Weight, Price::Stock},
    {25, kProduction, Boxes::Weight, Price::Stock},
    {26, kStock, Boxes::Weight, Price::Stock},
    {30, kCount, Boxes::Weight, Price::Stock},
    {31, kOrder, Boxes::Single, Price::Unchanged},
    {35, kProduction, Boxes::Weight, Price::Stock},
    {76, kProduction, Boxes::Packages, Price::Stock, ListPrice::Sale},
    {77, kProduction, Boxes::Packages, Price::Stock},
    {7036, kTraderPrices, Boxes::PriceOnly, Price::Unchanged},
    {7037, kQuotation, Boxes::PriceOnly, Price::TraderPrice, ListPrice::None, nullptr, false, true},
    {7038, kQuotation, Boxes::PriceOnly, Price::TraderPrice, ListPrice::None, nullptr, false, true},
    {7039, kStock, Boxes::Weight, Price::Sale},
    {7041, kStock, Boxes::Weight, Price::Unchanged},
    {7042, kStock, Boxes::Weight, Price::Unchanged},
    {7043, kStock, Boxes::Weight, Price::Purchase},
    {7045, kStock, Boxes::Weight, Price::Unchanged},
    {7046, kStock, Boxes::Weight, Price::Unchanged},
    {7048, kOrder, Boxes::Single, Price::SaleAfterSearch},
    {7049, kOrder, Boxes::Single, Price::Unchanged},
    {7050, kStock, Boxes::Single, Price::Purchase},
    {7051, kStock, Boxes::Single, Price::Sale},
    {7077, kProduction, Boxes::Weight, Price::Stock},
    {7078, kProduction, Boxes::Weight, Price::Stock},
};

// No listed row has the number 0. This row uses the stock fields, the Pieces boxes and the
// Unchanged price, with no list price and no lock option.
constexpr GoodsFinderType kOther{0, kStock, Boxes::Pieces, Price::Unchanged};

} // namespace

std::span<const GoodsFinderType> GoodsFinderType::all()
{
    return kTypes;
}

// A linear search returns the first row whose number matches. An unlisted type, such as 7040, gets
// kOther rather than null.
const GoodsFinderType &GoodsFinderType::of(int billType)
{
    const auto *found = std::find_if(std::begin(kTypes), std::end(kTypes),
                                     [billType](const GoodsFinderType &t) { return t.billType == billType; });
    return found != std::end(kTypes) ? *found : kOther;
}
