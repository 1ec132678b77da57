/*
 * Lists the contact purposes in BAS_LXMD. SystemRowsList uses ISDEFAULT and the two messages to
 * block editing and deleting rows the system owns. Rows are edited in Tfrm_BasLXMDAddtion.
 */
#include "app/masterdata/Tfrm_BasLXmd.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_BasLXmd)

namespace {

constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"NAME", u"联系目的名称", grid::ColumnKind::Text, grid::FooterType::None, 160}};

constexpr Tfrm_Baseabc::Descriptor kList{u"SELECT * FROM  BAS_LXMD", u"BAS_LXMD", u"LXMDID", u"Name", u"10002", kColumns,
                                         u"Tfrm_BasLXMDAddtion"};
constexpr SystemRowsList::Protection kSystemRows{u"ISDEFAULT", u"该联系目的是系统所指定的不能修改！",
                                                 u"该联系目的是系统所指定的不能删除！"};

} // namespace

Tfrm_BasLXmd::Tfrm_BasLXmd(QWidget *owner, int) : SystemRowsList(owner, kList, kSystemRows)
{
    setWindowTitle(QStringLiteral("联系目的"));
    // Runs after the descriptor is set in the base constructor.
    InitWindow();
}
