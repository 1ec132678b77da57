#include "app/core/admin/Tfrm_operGroupAddtion.h"

#include <QFormLayout>

#include "app/core/bases/DialogOpeners.h"
#include "app/core/datamodule/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/LookupComboBox.h"

TARVO_REGISTER_WINDOW(Tfrm_operGroupAddtion)

namespace {

constexpr Tfrm_baseabcAddtion::Required kRequired[] = {{u"操作员", u"OPERID"}};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{nullptr, nullptr, kRequired, nullptr};

} // namespace

Tfrm_operGroupAddtion::Tfrm_operGroupAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_operGroupAddtion"));
    qryOperators = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    qryOperators->setSelectSql(QStringLiteral("select OPID, OPNAME from BAS_OPTER order by OPNAME"));
    try {
        qryOperators->open();
    } catch (const db::DbError &e) {
        Tfrm_Base0003::ShowDbError(e);
    }
    cmbOperator = new ui::LookupComboBox(Panel1());
    cmbOperator->setObjectName(QStringLiteral("cmbOperator"));
    cmbOperator->setList(new db::DataSetModel(qryOperators, this), 0, 1);
    cmbOperator->setListColumns({1});
    auto *form = new QFormLayout(Panel1());
    form->addRow(QStringLiteral("操作员"), cmbOperator);
    binder()->bind(cmbOperator, QStringLiteral("OPERID"));
    connect(cmbOperator, &ui::LookupComboBox::addRequested, this, [this] { addOperator(); });
}

void Tfrm_operGroupAddtion::addOperator()
{
    db::DataSet *ds = dsMaster();
    if (!ds || (ds->state() != db::DataSet::State::Edit && ds->state() != db::DataSet::State::Insert))
        return;
    cmbOperator->hidePopup();
    const qint64 opId = ShowAddDialog(QStringLiteral("Tfrm_operAddtion"), 1, QStringLiteral("操作员资料"));
    if (opId == 0)
        return;
    try {
        qryOperators->close();
        qryOperators->open();
        cmbOperator->reload();
        ds->setValue(u"OPERID", db::Value(opId));
        binder()->refresh();
    } catch (const db::DbError &e) {
        Tfrm_Base0003::ShowDbError(e);
    }
}

void Tfrm_operGroupAddtion::DataBeforePost(db::DataSet &dataSet)
{
    if (dataSet.value(u"GROUPID").isNull())
        dataSet.setValue(u"GROUPID", dataSet.param(QStringLiteral("ID")));
}
