/*
 * Dialog for one unit in BAS_UNIT: a required name of at most 64 characters and three flags.
 */
#include "app/masterdata/Tfrm_BasUnitAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/SetWhenNull.h"

TARVO_REGISTER_WINDOW(Tfrm_BasUnitAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"单位名称", u"NAME", Kind::Text, true, nullptr, 64},
    {u"默认重量单位", u"SALINUSED", Kind::Flag},
    {u"默认主单位", u"PURINUSED", Kind::Flag},
    {u"停用标志", u"CLOSED", Kind::Flag},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_UNIT", u"UNITID", kFields, u"select * from BAS_UNIT"};

} // namespace

Tfrm_BasUnitAddtion::Tfrm_BasUnitAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_BasUnitAddtion"));
}

void Tfrm_BasUnitAddtion::DataBeforePost(db::DataSet &dataSet)
{
    // A CLOSED left null is posted as 0. SALINUSED and PURINUSED are posted as they stand, null
    // included.
    SetWhenNull(dataSet, {{u"CLOSED", 0}});
}
