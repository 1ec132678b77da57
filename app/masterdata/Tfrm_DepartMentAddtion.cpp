/*
 * Dialog for one department in BAS_DEPT, keyed by DEPARTMENTID: a required name of at most 64
 * characters and a required code of at most 32.
 */
#include "app/masterdata/Tfrm_DepartMentAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_DepartMentAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"部门名称", u"NAME", Kind::Text, true, nullptr, 64},
    {u"部门编码", u"CODE", Kind::Text, true, nullptr, 32},
};
// Only departments whose CLOSED is 0 or null are loaded.
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_DEPT", u"DEPARTMENTID", kFields, u"select * from BAS_DEPT where coalesce(CLOSED, 0)=0"};

} // namespace

Tfrm_DepartMentAddtion::Tfrm_DepartMentAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_DepartMentAddtion"));
}
