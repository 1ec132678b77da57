/*
 * Edits one BAS_BANK row, the bank name and its account number, through the base dialog; the
 * constructor only names the object.
 */
#include "app/masterdata/Tfrm_basBankAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_basBankAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"银行名称", u"BANKNAME", Kind::Text, true, nullptr, 64},
    {u"账号", u"ACCOUNTNO", Kind::Text, true, nullptr, 64},
};
// Rows are read by a select on BAS_BANK and keyed by BANKID.
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_BANK", u"BANKID", kFields, u"select * from BAS_BANK"};

} // namespace

Tfrm_basBankAddtion::Tfrm_basBankAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_basBankAddtion"));
}
