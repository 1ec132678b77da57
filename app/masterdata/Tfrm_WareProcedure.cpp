#include "app/masterdata/Tfrm_WareProcedure.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_WareProcedure)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;

constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"货品编码", Kind::Text, Footer::Count, 100},
    {u"NAME", u"货品名称", Kind::Text, Footer::None, 120},
    {.field = u"SHORTNAME", .title = u"简称", .visible = false},
    {u"PERNUM", u"单位含数", Kind::Quantity},
    {u"COLOR", u"颜色"},
    {u"SPECS", u"规格"},
    {u"UNITNAME", u"单位", Kind::Text, Footer::None, 50},
    {u"SPRICE", u"参考销价", Kind::Price},
    {.field = u"FINPRICE", .title = u"成本价格", .kind = Kind::Price, .visible = false},
};

constexpr GoodsPriceList::Config kConfig{
    u"产品销售参考单价", u"7035",
    u" SELECT GOODSID,CODE,NAME,SHORTNAME,SPECS,COLOR,UNITID,perNum,finprice,sprice FROM BAS_WAREINF where goodsid>0",
    kColumns, u"SPRICE", u"品名：", true, false};

} // namespace

Tfrm_WareProcedure::Tfrm_WareProcedure(QWidget *owner, int) : GoodsPriceList(owner, kConfig) { InitWindow(); }
