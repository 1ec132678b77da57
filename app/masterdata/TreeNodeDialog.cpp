/*
 * Runs the shared steps of a tree node dialog on top of Tfrm_baseabcAddtion. The derived dialog
 * supplies parentEditor and may add validateNode and afterSaveNew. This class validates in a fixed
 * order, keeps qryAreaList current and reports the key on close.
 */
#include "app/masterdata/TreeNodeDialog.h"

#include "app/core/kit/AppError.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/TreeTable.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"

TreeNodeDialog::TreeNodeDialog(QWidget *owner, const Descriptor &descriptor)
    : Tfrm_baseabcAddtion(owner, descriptor),
      qryAreaList(new db::DataSet(appContext().dataModule()->dbDemo(), this))
{
    qryAreaList->setObjectName(QStringLiteral("qryAreaList"));
    qryAreaList->setTransaction(&appContext().dataModule()->trRead());
}

const TreeTable &TreeNodeDialog::treeTable() const
{
    const TreeTable *table = TreeTable::byName(TableName);
    if (!table)
        throw AppError(QStringLiteral("“%1”不是树形资料表").arg(TableName));
    return *table;
}

void TreeNodeDialog::openParentList()
{
    appContext().dataModule()->OpenSQL(*qryAreaList, QStringLiteral("select * from ") + treeTable().tableName());
}

void TreeNodeDialog::showEvent(QShowEvent *event)
{
    Tfrm_baseabcAddtion::showEvent(event);
    CommandBoundary::run([this] { openParentList(); });
}

bool TreeNodeDialog::ValidateRecord()
{
    if (!Tfrm_baseabcAddtion::ValidateRecord())
        return false;
    db::DataSet *ds = dsMaster();
    if (!ds)
        return true;
    // Checked before validateNode and before a key is drawn, so a refused parent costs no key. For
    // a new node the key is still null here.
    if (treeTable().isSelfOrBelow(ds->value(u"PARENTID"), ds->value(KeyFieldName))) {
        TryFocus(parentEditor());
        AppMessageBox(QStringLiteral("上级名称不能是本节点或其下级！"));
        return false;
    }
    if (!validateNode())
        return false;
    // Only a null key is drawn from GetNewKey, so editing a stored node keeps its key.
    if (ds->value(KeyFieldName).isNull())
        ds->setValue(KeyFieldName, appContext().dataModule()->GetNewKey(QString(), treeTable().tableName()));
    return true;
}

void TreeNodeDialog::saveNewClick()
{
    db::DataSet *ds = dsMaster();
    if (!ds)
        return;
    // A browsing row is put into edit so it can be saved; an empty browse set stays unedited and
    // the click does nothing.
    if (ds->state() == db::DataSet::State::Browse && !ds->isEmpty())
        ds->edit();
    if (!isEditing())
        return;
    // Read before saving, because insert moves to a blank row.
    const db::Value parent = ds->value(u"PARENTID");
    if (!saveRecord())
        return;
    ds->insert();
    afterSaveNew(parent);
}

void TreeNodeDialog::afterSaveNew(const db::Value &)
{
    // Re-read so the node just saved can be chosen as a parent.
    openParentList();
    TryFocus(editor(u"NAME"));
}

void TreeNodeDialog::CloseDialog()
{
    // Taken before the base closes. Tag keeps its old value when there is no row or the key is
    // null.
    db::DataSet *ds = dsMaster();
    Tfrm_baseabcAddtion::CloseDialog();
    // After the base, which may have saved the node on the way out.
    if (ds && ds->isActive() && !ds->isEmpty()) {
        const db::Value key = ds->value(KeyFieldName);
        if (!key.isNull())
            Tag = key.toLongLong();
    }
}
