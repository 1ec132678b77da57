/*
 * Lists the warehouses in BAS_DEPOT: code, name, location and remark. Rows are edited in
 * Tfrm_DepotAddtion.
 */
#include "app/masterdata/Tfrm_Depot.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_Depot)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"仓库代号"}, {u"NAME", u"仓库名称", Kind::Text, Footer::None, 140},
    {u"LOCATION", u"位置", Kind::Text, Footer::None, 140}, {u"REMARK", u"备注", Kind::Text, Footer::None, 200}};

// INUSED is fetched but gets no grid column.
constexpr Tfrm_Baseabc::Descriptor kList{
    u"SELECT STOREID,CODE,NAME,LOCATION,REMARK,inused FROM  BAS_DEPOT", u"BAS_DEPOT", u"STOREID", u"code", u"2001", kColumns, u"Tfrm_DepotAddtion"};

} // namespace

Tfrm_Depot::Tfrm_Depot(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("仓库资料"));
    InitWindow();
}
