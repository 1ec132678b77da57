/*
 * Lists the units of BAS_Unit: the name, plus check columns for the closed flag and the two
 * default-unit flags. Rows are edited in Tfrm_BasUnitAddtion.
 */
#include "app/masterdata/Tfrm_BasUnit.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_BasUnit)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"NAME", u"单位名称"}, {u"CLOSED", u"停用标志", Kind::Check}, {u"PURINUSED", u"默认主单位", Kind::Check},
    {u"SALINUSED", u"默认重量单位", Kind::Check}};

// UNITID and UPFLAG are fetched but get no grid column.
constexpr Tfrm_Baseabc::Descriptor kList{
    u"SELECT Unitid,NAME,CLOSED,UPFLAG,salinused,purinused FROM  BAS_Unit", u"BAS_Unit", u"Unitid", u"Name", u"3003", kColumns, u"Tfrm_BasUnitAddtion"};

} // namespace

Tfrm_BasUnit::Tfrm_BasUnit(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("货品单位"));
    InitWindow();
}
