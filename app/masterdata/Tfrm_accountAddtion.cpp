/*
 * Edits one CAS_ACCOUNT row: the name, the type as three radio buttons storing 0, 1 or 2, a bank
 * lookup over BAS_BANK that can add a bank through Tfrm_basBankAddtion, a read-only line for the
 * bank's account number, and the closed flag. A click on a type button runs cxDbClick, which
 * empties BANKID for a type other than bank and then calls RefreshEditorStates. That method
 * enables the lookup for bank accounts only and copies the account number from the lookup's rows.
 * ValidateRecord demands a type before the base checks run, and DataBeforePost fills CLOSED and
 * SUBJECTID.
 */
#include "app/masterdata/Tfrm_accountAddtion.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/SetWhenNull.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupComboBox.h"

TARVO_REGISTER_WINDOW(Tfrm_accountAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
// The choice values are the ISCASH codes, and they must agree with AccountType below and with
// Tfrm_account::viewFDBISCASHGetText.
constexpr Tfrm_baseabcAddtion::Choice kTypes[] = {{u"银行", u"0"}, {u"现金", u"1"}, {u"其他", u"2"}};
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"账户名称", .field = u"NAME", .required = true, .maxLength = 32},
    {.label = u"账户类型", .field = u"ISCASH", .kind = Kind::Radio, .choices = kTypes, .columns = 3},
    {.label = u"银行名称", .field = u"BANKID", .kind = Kind::Lookup,
     .lookupSql = u"select BANKID, BANKNAME, ACCOUNTNO from BAS_BANK", .addDialog = u"Tfrm_basBankAddtion",
     .addCaption = u"银行资料"},
    {.label = u"银行账号", .kind = Kind::Own},
    {.label = u"停用标志", .field = u"CLOSED", .kind = Kind::Flag},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"CAS_ACCOUNT", u"ACCOUNTID", kFields, u"select * from CAS_ACCOUNT"};

// These numbers must match the values in kTypes.
enum AccountType { Bank = 0, Cash = 1, Other = 2 };

} // namespace

Tfrm_accountAddtion::Tfrm_accountAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_accountAddtion"));
    // The line only displays the number that RefreshEditorStates works out, so it takes neither
    // typing nor focus.
    edtBankAccount = new QLineEdit;
    edtBankAccount->setReadOnly(true);
    edtBankAccount->setFocusPolicy(Qt::NoFocus);
    placeEditor(u"银行账号", edtBankAccount);
    // After the binder has written the type.
    for (QRadioButton *button : editor(u"ISCASH")->findChildren<QRadioButton *>())
        onCommand(button, &QRadioButton::clicked, [this] { cxDbClick(); });
}

void Tfrm_accountAddtion::cxDbClick()
{
    db::DataSet *ds = dsMaster();
    // Nothing happens outside editing or while no type is set.
    if (!ds || !isEditing() || ds->value(u"ISCASH").isNull())
        return;
    // For example, switching from bank (0) to cash (1) while BANKID holds 5 writes null to BANKID.
    // Switching to bank keeps whatever BANKID holds.
    if (ds->value(u"ISCASH").toInt() != Bank && !ds->value(u"BANKID").isNull())
        ds->setValue(u"BANKID", db::Value());
    RefreshEditorStates();
}

void Tfrm_accountAddtion::RefreshEditorStates()
{
    const db::DataSet *ds = dsMaster();
    // A row counts only when the dataset is open and either holds rows or is being edited, which
    // covers an insert into an empty table.
    const bool hasRow = ds && ds->state() != db::DataSet::State::Inactive && (!ds->isEmpty() || isEditing());
    // A null type counts as not a bank, so the lookup stays disabled on a new account until a type
    // is chosen.
    const bool bank = hasRow && !ds->value(u"ISCASH").isNull() && ds->value(u"ISCASH").toInt() == Bank;
    auto *banks = editor<ui::LookupComboBox>(u"BANKID");
    banks->setEnabled(bank);
    QString accountNo;
    const db::Value bankId = hasRow ? ds->value(u"BANKID") : db::Value();
    if (!bankId.isNull()) {
        // The account number of the bank the lookup shows.
        const QAbstractItemModel *list = banks->list();
        // The bank is found by comparing the text of column 0 with BANKID, and its number is taken
        // from column 2. These columns follow the order of the lookup select: BANKID, BANKNAME,
        // ACCOUNTNO. When no row matches, accountNo stays empty.
        for (int row = 0; list && row < list->rowCount(); ++row) {
            if (list->index(row, 0).data().toString() == bankId.toString()) {
                accountNo = list->index(row, 2).data().toString();
                break;
            }
        }
    }
    // The line is cleared when there is no row, no bank or no match.
    edtBankAccount->setText(accountNo);
}

bool Tfrm_accountAddtion::ValidateRecord()
{
    // The type comes first: without it no key is drawn and nothing is checked.
    if (dsMaster()->value(u"ISCASH").isNull()) {
        AppMessageBox(QStringLiteral("请选择账户类型!"), QStringLiteral("保存提示"));
        // Focus goes to the first radio button of the type group.
        TryFocus(editor(u"ISCASH")->findChild<QRadioButton *>());
        return false;
    }
    return Tfrm_baseabcAddtion::ValidateRecord();
}

void Tfrm_accountAddtion::DataBeforePost(db::DataSet &dataSet)
{
    // A null CLOSED is saved as 0.
    SetWhenNull(dataSet, {{u"CLOSED", 0}});
    // Cash saves SUBJECTID 1 and bank saves SUBJECTID 2.
    switch (dataSet.value(u"ISCASH").toInt()) {
    case Cash:
        dataSet.setValue(u"SUBJECTID", 1);
        break;
    case Bank:
        dataSet.setValue(u"SUBJECTID", 2);
        break;
    default:
        break; // another type keeps what it had
    }
}
