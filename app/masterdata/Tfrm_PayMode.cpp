/*
 * Lists the payment modes from BAS_PAYMODE with the name of each mode's default account looked up
 * from CAS_ACCOUNT. SystemRowsList uses the UPFLAG protection to refuse deleting system rows with
 * the given message. A refresh reopens the accounts before the list itself.
 */
#include "app/masterdata/Tfrm_PayMode.h"

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_PayMode)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"代码"}, {u"NAME", u"名称", Kind::Text, Footer::None, 120},
    {u"ACCOUNTNAME", u"默认账户", Kind::Text, Footer::None, 120}, {u"CLOSED", u"停用标志", Kind::Check}};

constexpr Tfrm_Baseabc::Descriptor kList{
    u"SELECT PAYMETHODID,NAME,ACCOUNTID,CLOSED,UPFLAG,ISPOSMETHOD,POSFLAG,CODE,inused  FROM BAS_PAYMODE ",
    u"BAS_PAYMODE", u"PAYMETHODID", u"NAME", u"4001", kColumns, u"Tfrm_payModeAddtion"};
// UPFLAG marks the protected rows, and the message is what a refused delete shows.
constexpr SystemRowsList::Protection kSystemRows{u"UPFLAG", nullptr, u"该付款方式是系统所指定的不能删除！"};

} // namespace

Tfrm_PayMode::Tfrm_PayMode(QWidget *owner, int) : SystemRowsList(owner, kList, kSystemRows)
{
    setWindowTitle(QStringLiteral("结算方式"));
    // The account list is opened before the lookup field and InitWindow, so ACCOUNTNAME, which the
    // select does not return, can be resolved by matching ACCOUNTID against it and taking NAME.
    qryAccounts = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    qryAccounts->setSelectSql(QStringLiteral("select ACCOUNTID, NAME from CAS_ACCOUNT"));
    qryAccounts->open();
    viewFDB->addLookupField(QStringLiteral("ACCOUNTNAME"), QStringLiteral("ACCOUNTID"), qryAccounts,
                            QStringLiteral("ACCOUNTID"), QStringLiteral("NAME"));
    InitWindow();
}

void Tfrm_PayMode::act_refExecute()
{
    // An account added from a payment mode's dialog shows after a refresh.
    qryAccounts->close();
    qryAccounts->open();
    SystemRowsList::act_refExecute();
}
