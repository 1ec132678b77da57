/*
 * Sets up a dialog with a single lookup field that picks an operator's OPID, listed by OPNAME from
 * BAS_OPTER; its add button opens Tfrm_operAddtion. Before a row is posted, its group is filled in
 * from the data set's :ID parameter.
 */
#include "app/core/admin/Tfrm_operGroupAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_operGroupAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"操作员", u"OPERID", Kind::Lookup, true, nullptr, 0, false, u"select OPID, OPNAME from BAS_OPTER order by OPNAME",
     u"Tfrm_operAddtion", u"操作员资料"},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{nullptr, nullptr, kFields, nullptr};

} // namespace

Tfrm_operGroupAddtion::Tfrm_operGroupAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_operGroupAddtion"));
}

void Tfrm_operGroupAddtion::DataBeforePost(db::DataSet &dataSet)
{
    // Only a missing GROUPID is filled, so a row that already has a group keeps it.
    if (dataSet.value(u"GROUPID").isNull())
        dataSet.setValue(u"GROUPID", dataSet.param(QStringLiteral("ID")));
}
