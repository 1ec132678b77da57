/*
 * Dialog for one contact method in BAS_LXFS, keyed by LXFSID: a single required name of at most 32
 * characters.
 */
#include "app/masterdata/Tfrm_BasLXFSAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_BasLXFSAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"方式名称", u"NAME", Kind::Text, true, nullptr, 32},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_LXFS", u"LXFSID", kFields, u"select * from BAS_LXFS"};

} // namespace

Tfrm_BasLXFSAddtion::Tfrm_BasLXFSAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_BasLXFSAddtion"));
}
