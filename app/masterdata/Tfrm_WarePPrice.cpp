/*
 * Registers Tfrm_WarePPrice and builds it as a GoodsPriceList from one constant Config: a
 * BAS_WAREINF select of the goods with GOODSID above zero, the shared reference-price columns and
 * a PPRICE price column.
 */
#include "app/masterdata/Tfrm_WarePPrice.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_WarePPrice)

namespace {

constexpr Tfrm_Baseabc::Column kColumns[] = {
    TARVO_REFERENCE_PRICE_COLUMNS,
    {u"PPRICE", u"参考进价", grid::ColumnKind::Price},
};

constexpr GoodsPriceList::Config kConfig{
    u"产品参考进价", u"7107",
    u" SELECT GOODSID,CODE,NAME,SHORTNAME,SPECS,COLOR,UNITID,perNum,pprice FROM BAS_WAREINF where goodsid>0", kColumns,
    u"PPRICE", u"品名：", true, false};

} // namespace

Tfrm_WarePPrice::Tfrm_WarePPrice(QWidget *owner, int) : GoodsPriceList(owner, kConfig) { InitWindow(); }
