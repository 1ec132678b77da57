#include "app/core/admin/Tfrm_opGroupAddtion.h"

#include <QFormLayout>
#include <QLineEdit>

#include "app/core/bases/EditRoutines.h"
#include "app/core/mainwindow/WindowClassRegistry.h"
#include "platform/grid/DataBinder.h"

TARVO_REGISTER_WINDOW(Tfrm_opGroupAddtion)

namespace {

constexpr Tfrm_baseabcAddtion::Required kRequired[] = {{u"操作代码", u"GROP"}, {u"操作组名", u"GROUPNAME"}};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_OPGROUP", u"ID", kRequired, u"select * from BAS_OPGROUP"};

} // namespace

Tfrm_opGroupAddtion::Tfrm_opGroupAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_opGroupAddtion"));
    edtCode = new QLineEdit(Panel1());
    edtName = new QLineEdit(Panel1());
    edtRemark = new QLineEdit(Panel1());
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtName->setObjectName(QStringLiteral("edtName"));
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    auto *form = new QFormLayout(Panel1());
    form->addRow(QStringLiteral("操作代码"), edtCode);
    form->addRow(QStringLiteral("操作组名"), edtName);
    form->addRow(QStringLiteral("备注"), edtRemark);
    binder()->bind(edtCode, QStringLiteral("GROP"));
    binder()->bind(edtName, QStringLiteral("GROUPNAME"));
    binder()->bind(edtRemark, QStringLiteral("DESCRIPT"));
}

void Tfrm_opGroupAddtion::DataAfterInsert(db::DataSet &)
{
    TryFocus(edtCode);
}
