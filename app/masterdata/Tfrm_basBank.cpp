/*
 * Lists the banks of BAS_bank with their names and account numbers; rows are edited in
 * Tfrm_basBankAddtion, and the constructor only sets the title and calls InitWindow.
 */
#include "app/masterdata/Tfrm_basBank.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_basBank)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"BANKNAME", u"银行名称", Kind::Text, Footer::None, 160}, {u"ACCOUNTNO", u"账号", Kind::Text, Footer::None, 160}};

// The rows are keyed by bankid.
constexpr Tfrm_Baseabc::Descriptor kList{
    u"SELECT *  from BAS_bank", u"BAS_bank", u"bankid", u"BANKNAME", u"4002", kColumns, u"Tfrm_basBankAddtion"};

} // namespace

Tfrm_basBank::Tfrm_basBank(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("银行资料"));
    InitWindow();
}
