#include "app/masterdata/Tfrm_WarePPrice.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_WarePPrice)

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
    {u"PPRICE", u"参考进价", Kind::Price},
};

constexpr GoodsPriceList::Config kConfig{
    u"产品参考进价", u"7107",
    u" SELECT GOODSID,CODE,NAME,SHORTNAME,SPECS,COLOR,UNITID,perNum,pprice FROM BAS_WAREINF where goodsid>0", kColumns,
    u"PPRICE", u"品名：", true, false};

} // namespace

Tfrm_WarePPrice::Tfrm_WarePPrice(QWidget *owner, int) : GoodsPriceList(owner, kConfig) { InitWindow(); }
