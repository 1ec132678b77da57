/*
 * Registers Tfrm_WareProcedure and builds it as a GoodsPriceList from one constant Config: a
 * BAS_WAREINF select of the goods with GOODSID above zero that also reads FINPRICE, the shared
 * reference-price columns, an SPRICE price column and a hidden FINPRICE cost column.
 */
#include "app/masterdata/Tfrm_WareProcedure.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_WareProcedure)

namespace {

constexpr Tfrm_Baseabc::Column kColumns[] = {
    TARVO_REFERENCE_PRICE_COLUMNS,
    {u"SPRICE", u"参考销价", grid::ColumnKind::Price},
    {.field = u"FINPRICE", .title = u"成本价格", .kind = grid::ColumnKind::Price, .visible = false},
};

constexpr GoodsPriceList::Config kConfig{
    u"产品销售参考单价", u"7035",
    u" SELECT GOODSID,CODE,NAME,SHORTNAME,SPECS,COLOR,UNITID,perNum,finprice,sprice FROM BAS_WAREINF where goodsid>0",
    kColumns, u"SPRICE", u"品名：", true, false};

} // namespace

Tfrm_WareProcedure::Tfrm_WareProcedure(QWidget *owner, int) : GoodsPriceList(owner, kConfig) { InitWindow(); }
