/*
 * Dialog for one employee type in BAS_EMPTYPE, keyed by EMPTYPEID: a required name of at most 64
 * characters and a required code of at most 32.
 */
#include "app/masterdata/Tfrm_EmpTypeAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_EmpTypeAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"名称", u"NAME", Kind::Text, true, nullptr, 64},
    {u"类别代码", u"CODE", Kind::Text, true, nullptr, 32},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_EMPTYPE", u"EMPTYPEID", kFields, u"select * from BAS_EMPTYPE"};

} // namespace

Tfrm_EmpTypeAddtion::Tfrm_EmpTypeAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_EmpTypeAddtion"));
}
