/*
 * Lists the contact methods in BAS_LXFS. SystemRowsList uses ISDEFAULT and the two messages to
 * block editing and deleting rows the system owns. Rows are edited in Tfrm_BasLXFSAddtion.
 */
#include "app/masterdata/Tfrm_BasLXFS.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_BasLXFS)

namespace {

constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"NAME", u"联系方式名称", grid::ColumnKind::Text, grid::FooterType::None, 160}};

constexpr Tfrm_Baseabc::Descriptor kList{u"SELECT * FROM  BAS_LXFS", u"BAS_LXFS", u"LXFSID", u"Name", u"10001", kColumns,
                                         u"Tfrm_BasLXFSAddtion"};
constexpr SystemRowsList::Protection kSystemRows{u"ISDEFAULT", u"该联系方式是系统所指定的不能修改！",
                                                 u"该联系方式是系统所指定的不能删除！"};

} // namespace

Tfrm_BasLXFS::Tfrm_BasLXFS(QWidget *owner, int) : SystemRowsList(owner, kList, kSystemRows)
{
    setWindowTitle(QStringLiteral("联系方式"));
    // Runs after the descriptor is set in the base constructor.
    InitWindow();
}
