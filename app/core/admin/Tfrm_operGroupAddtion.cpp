#include "app/core/admin/Tfrm_operGroupAddtion.h"

#include "app/core/bases/DialogOpeners.h"
#include "app/core/mainwindow/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/LookupComboBox.h"

TARVO_REGISTER_WINDOW(Tfrm_operGroupAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"操作员", u"OPERID", Kind::Lookup, true, nullptr, 0, false, u"select OPID, OPNAME from BAS_OPTER order by OPNAME"},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{nullptr, nullptr, kFields, nullptr};

} // namespace

Tfrm_operGroupAddtion::Tfrm_operGroupAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_operGroupAddtion"));
    onCommand(editor<ui::LookupComboBox>(u"OPERID"), &ui::LookupComboBox::addRequested, [this] { addOperator(); });
}

void Tfrm_operGroupAddtion::addOperator()
{
    db::DataSet *ds = dsMaster();
    if (!ds || (ds->state() != db::DataSet::State::Edit && ds->state() != db::DataSet::State::Insert))
        return;
    editor<ui::LookupComboBox>(u"OPERID")->hidePopup();
    const qint64 opId = ShowAddDialog(QStringLiteral("Tfrm_operAddtion"), 1, QStringLiteral("操作员资料"));
    if (opId == 0)
        return;
    reloadLookup(u"OPERID");
    ds->setValue(u"OPERID", db::Value(opId));
    binder()->refresh();
}

void Tfrm_operGroupAddtion::DataBeforePost(db::DataSet &dataSet)
{
    if (dataSet.value(u"GROUPID").isNull())
        dataSet.setValue(u"GROUPID", dataSet.param(QStringLiteral("ID")));
}
