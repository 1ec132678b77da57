/*
 * Edits one payment mode of BAS_PAYMODE, keyed by PAYMETHODID. Name and code are required and at
 * most 32 characters long, the default account is picked from CAS_ACCOUNT or added through
 * Tfrm_accountAddtion, and there are two flags. Before posting, CLOSED is filled when it is null.
 * Each editor refresh locks the name and code of a stored row whose UPFLAG is 1.
 */
#include "app/masterdata/Tfrm_payModeAddtion.h"

#include <QLineEdit>

#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/SetWhenNull.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_payModeAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"名称", .field = u"NAME", .required = true, .maxLength = 32},
    {.label = u"编码", .field = u"CODE", .required = true, .maxLength = 32},
    {.label = u"默认结算账户", .field = u"ACCOUNTID", .kind = Kind::Lookup,
     .lookupSql = u"select ACCOUNTID, NAME from CAS_ACCOUNT", .addDialog = u"Tfrm_accountAddtion",
     .addCaption = u"账户资料"},
    {.label = u"停用标志", .field = u"CLOSED", .kind = Kind::Flag},
    {.label = u"常用标志", .field = u"INUSED", .kind = Kind::Flag},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_PAYMODE", u"PAYMETHODID", kFields,
                                                  u"select * from BAS_PAYMODE"};

} // namespace

Tfrm_payModeAddtion::Tfrm_payModeAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_payModeAddtion"));
}

void Tfrm_payModeAddtion::DataBeforePost(db::DataSet &dataSet)
{
    SetWhenNull(dataSet, {{u"CLOSED", 0}});
}

void Tfrm_payModeAddtion::RefreshEditorStates()
{
    const db::DataSet *ds = dsMaster();
    // Nothing is locked while the data set is closed, empty or inserting, so a new row stays
    // editable whatever its UPFLAG. An edited row with UPFLAG 0 or 2 also stays open.
    const bool system = ds && ds->state() != db::DataSet::State::Inactive && !ds->isEmpty()
                        && ds->state() != db::DataSet::State::Insert && ds->value(u"UPFLAG").toInt() == 1;
    setLocked(editor<QLineEdit>(u"NAME"), system);
    setLocked(editor<QLineEdit>(u"CODE"), system);
}
