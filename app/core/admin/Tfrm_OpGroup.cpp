/*
 * Registers the operator-group list window. Its descriptor gives the base list class the select
 * statement, table, columns and dialog class name, and InitWindow builds the window from them.
 */
#include "app/core/admin/Tfrm_OpGroup.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_OpGroup)

namespace {

constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"GROP", u"操作代码"}, {u"GROUPNAME", u"操作组名", grid::ColumnKind::Text, grid::FooterType::None, 140},
    {u"DESCRIPT", u"备注", grid::ColumnKind::Text, grid::FooterType::None, 200}};

constexpr Tfrm_Baseabc::Descriptor kList{u"select * from BAS_OPGROUP", u"BAS_OPGROUP", u"ID", u"GROP", u"6002",
                                         kColumns, u"Tfrm_opGroupAddtion"};

} // namespace

Tfrm_OpGroup::Tfrm_OpGroup(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("操作组资料"));
    InitWindow();
}
