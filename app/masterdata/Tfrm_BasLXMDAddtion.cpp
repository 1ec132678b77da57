/*
 * Dialog for one contact purpose in BAS_LXMD, keyed by LXMDID: a single required name of at most
 * 32 characters.
 */
#include "app/masterdata/Tfrm_BasLXMDAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_BasLXMDAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"目的名称", u"NAME", Kind::Text, true, nullptr, 32},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_LXMD", u"LXMDID", kFields, u"select * from BAS_LXMD"};

} // namespace

Tfrm_BasLXMDAddtion::Tfrm_BasLXMDAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_BasLXMDAddtion"));
}
