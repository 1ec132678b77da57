/*
 * Shows the CAS_ACCOUNT rows with the account type as text and each account's bank name and bank
 * account number, looked up from BAS_BANK through qryBanks. The constructor opens qryBanks before
 * adding the two lookup fields to viewFDB, and calls InitWindow last. act_refExecute reopens
 * qryBanks before the base refresh, so banks added since the window opened can be looked up.
 */
#include "app/masterdata/Tfrm_account.h"

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_account)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;
// ISCASHTEXT, BANKNAME and BANKACCOUNTNO are not columns of CAS_ACCOUNT; the constructor adds them
// to viewFDB.
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"ISCASHTEXT", u"账户类型"}, {u"NAME", u"账户名称", Kind::Text, Footer::None, 120},
    {u"BANKNAME", u"银行名称", Kind::Text, Footer::None, 140}, {u"BANKACCOUNTNO", u"银行账号", Kind::Text, Footer::None, 140},
    {u"CLOSED", u"停用标志", Kind::Check}};

// Rows of the list are edited in the dialog class named last, Tfrm_accountAddtion.
constexpr Tfrm_Baseabc::Descriptor kList{u"SELECT *  from CAS_ACCOUNT", u"CAS_ACCOUNT", u"ACCOUNTID", u"name", u"4003",
                                         kColumns, u"Tfrm_accountAddtion"};

} // namespace

Tfrm_account::Tfrm_account(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("出纳账户"));
    qryBanks = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    qryBanks->setSelectSql(QStringLiteral("select BANKID, BANKNAME, ACCOUNTNO from BAS_BANK"));
    qryBanks->open();
    // Worked out per row from ISCASH: an ISCASH of 1 shows "现金".
    viewFDB->addCalculatedField(QStringLiteral("ISCASHTEXT"), db::FieldType::VarChar, [](const db::RowView &row) {
        return db::Value(viewFDBISCASHGetText(row.value(u"ISCASH")));
    });
    // Both lookups match the row's BANKID against BANKID in qryBanks, one taking BANKNAME and the
    // other ACCOUNTNO.
    viewFDB->addLookupField(QStringLiteral("BANKNAME"), QStringLiteral("BANKID"), qryBanks, QStringLiteral("BANKID"),
                            QStringLiteral("BANKNAME"));
    viewFDB->addLookupField(QStringLiteral("BANKACCOUNTNO"), QStringLiteral("BANKID"), qryBanks,
                            QStringLiteral("BANKID"), QStringLiteral("ACCOUNTNO"));
    InitWindow();
}

void Tfrm_account::act_refExecute()
{
    // A bank added from an account's dialog shows after a refresh.
    qryBanks->close();
    qryBanks->open();
    Tfrm_Baseabc::act_refExecute();
}

QString Tfrm_account::viewFDBISCASHGetText(const db::Value &isCash)
{
    // A null type shows as empty text.
    if (isCash.isNull())
        return {};
    switch (isCash.toInt()) {
    case 0:
        return QStringLiteral("银行");
    case 1:
        return QStringLiteral("现金");
    case 2:
        return QStringLiteral("其他");
    // Any value outside 0 to 2 also shows as empty text.
    default:
        return {};
    }
}
