/*
 * Registers the operator-group dialog and describes its three fields for the base dialog. The code
 * and name are marked true, and the remark is bound to DESCRIPT with the default settings.
 */
#include "app/core/admin/Tfrm_opGroupAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_opGroupAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"操作代码", u"GROP", Kind::Text, true},
    {u"操作组名", u"GROUPNAME", Kind::Text, true},
    {u"备注", u"DESCRIPT"},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_OPGROUP", u"ID", kFields, u"select * from BAS_OPGROUP"};

} // namespace

Tfrm_opGroupAddtion::Tfrm_opGroupAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_opGroupAddtion"));
}
