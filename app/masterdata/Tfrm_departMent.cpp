/*
 * Lists departments from BAS_DEPT by code and name, keyed by DEPARTMENTID, with
 * Tfrm_DepartMentAddtion as the record dialog. TARVO_REGISTER_WINDOW adds the class to the window
 * registry.
 */
#include "app/masterdata/Tfrm_departMent.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_departMent)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;
// CODE keeps the column defaults; NAME is text, with no footer and a width of 140.
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"部门编码"}, {u"NAME", u"名称", Kind::Text, Footer::None, 140}};

constexpr Tfrm_Baseabc::Descriptor kList{
    u"SELECT DEPARTMENTID,CODE,NAME,CLOSED,UPFLAG FROM  BAS_DEPT", u"BAS_DEPT", u"DEPARTMENTID", u"code", u"5002", kColumns, u"Tfrm_DepartMentAddtion"};

} // namespace

Tfrm_departMent::Tfrm_departMent(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("部门资料"));
    InitWindow();
}
