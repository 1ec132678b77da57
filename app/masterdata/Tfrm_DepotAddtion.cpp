/*
 * Dialog for one warehouse in BAS_DEPOT, keyed by STOREID: a required code and name, an optional
 * location and remark, and the in-use flag.
 */
#include "app/masterdata/Tfrm_DepotAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_DepotAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
// maxLength caps each text: 32 for the code, 64 for the name and location, 255 for the remark.
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"仓库代号", u"CODE", Kind::Text, true, nullptr, 32},
    {u"仓库名称", u"NAME", Kind::Text, true, nullptr, 64},
    {u"仓库位置", u"LOCATION", Kind::Text, false, nullptr, 64},
    {u"仓库备注", u"REMARK", Kind::Text, false, nullptr, 255},
    {u"常用标志", u"INUSED", Kind::Flag},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_DEPOT", u"STOREID", kFields, u"select * from BAS_DEPOT"};

} // namespace

Tfrm_DepotAddtion::Tfrm_DepotAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_DepotAddtion"));
}
