/*
 * Lists the employee types in BAS_EmpType by code and name. Rows are edited in
 * Tfrm_EmpTypeAddtion.
 */
#include "app/masterdata/Tfrm_EmpType.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_EmpType)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"类别代码"}, {u"NAME", u"名称", Kind::Text, Footer::None, 140}};

// CLOSED and UPFLAG are fetched but get no grid column.
constexpr Tfrm_Baseabc::Descriptor kList{
    u"SELECT EmptypeID,CODE,NAME,CLOSED,UPFLAG FROM  BAS_EmpType", u"BAS_EmpType", u"EmptypeID", u"code", u"5001", kColumns, u"Tfrm_EmpTypeAddtion"};

} // namespace

Tfrm_EmpType::Tfrm_EmpType(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("员工类别"));
    InitWindow();
}
