/*
 * Edits one BAS_DATALIB option of the kind its opener names in TableName. A new row's ID is
 * computed on validation, not drawn. KIND is written from TableName before the base checks run.
 * Code and name must each be unused within that kind.
 */
#include "app/masterdata/Tfrm_CUSTITEMAddtion.h"

#include <QLineEdit>

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/DuplicateCode.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_CUSTITEMAddtion)

namespace {

constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"自定义名称", .field = u"NAME", .required = true, .maxLength = 64},
    {.label = u"编码", .field = u"CODE", .required = true, .maxLength = 32},
};
// No key table: the ID is computed, not drawn.
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{nullptr, u"ID", kFields, u"select * from BAS_DATALIB"};

} // namespace

Tfrm_CUSTITEMAddtion::Tfrm_CUSTITEMAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_CUSTITEMAddtion"));
    // Update statements are keyed on both ID and KIND.
    qryMaster()->generateStatements(QStringLiteral("BAS_DATALIB"), {QStringLiteral("ID"), QStringLiteral("KIND")});
}

bool Tfrm_CUSTITEMAddtion::ValidateRecord()
{
    db::DataSet &ds = *dsMaster();
    // Only a row without an ID, that is a new one, is given MAX(ID)+1; a highest ID of 57 gives
    // 58.
    if (ds.value(u"ID").isNull())
        ds.setValue(u"ID", appContext().dataModule()->SelectValue(QStringLiteral("SELECT MAX(ID) FROM BAS_DATALIB ")).toInt() + 1);
    const int kind = TableName.toInt();
    // KIND is written on every validation, edits included.
    ds.setValue(u"KIND", kind);
    if (!Tfrm_baseabcAddtion::ValidateRecord())
        return false;
    const db::Value id = ds.value(u"ID");
    auto *code = editor<QLineEdit>(u"CODE");
    // Both checks are limited to the kind. The row's ID is passed with the typed text.
    if (DuplicateCode(u"BAS_DATALIB", u"CODE", u"ID", u"KIND", kind).found(code->text(), id))
        return DuplicateCode::refuse(QStringLiteral("编码"), code);
    auto *name = editor<QLineEdit>(u"NAME");
    // On a hit, refuse() reports the field and its result is returned.
    if (DuplicateCode(u"BAS_DATALIB", u"NAME", u"ID", u"KIND", kind).found(name->text(), id))
        return DuplicateCode::refuse(QStringLiteral("自定义名称"), name);
    return true;
}
