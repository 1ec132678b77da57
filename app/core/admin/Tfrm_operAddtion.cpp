/*
 * Registers the operator dialog on the base dialog class. The base builds the editors from
 * kFields, and this class adds the two range combo boxes, masks the password edits and tracks
 * whether each password was typed. showRecord refreshes the masks and locks on show, scroll and
 * insert. DataBeforePost writes a password field only when that password was typed, so a masked,
 * untouched edit never overwrites what is stored.
 */
#include "app/core/admin/Tfrm_operAddtion.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/core/datamodule/OperatorLimits.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/datamodule/OperatorPassword.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_operAddtion)

namespace {

// The passwords are lines of their own (never bound); the two ranges are
// choices made here.
using Kind = Tfrm_baseabcAddtion::FieldKind;
// Entries with a caption only have no field, and the constructor finds their editors by caption.
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {u"代码", u"OPCODE", Kind::Text, true},
    {u"姓名", u"OPNAME", Kind::Text, true},
    {u"密码"},
    {u"指定单价认证密码"},
    {u"资料查看范围", u"SEEK", Kind::Own},
    {u"资料编辑范围", u"CANEDIT", Kind::Own},
    {u"允许指定销售、采购单价", u"ISADMIN", Kind::Flag},
    {u"停用标志", u"ISUSE", Kind::Flag},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_OPTER", u"OPID", kFields, u"select * from BAS_OPTER"};

// What a password edit shows for a stored password.
const QString kMask = QStringLiteral("********");

// Item 0 carries the value "0" and item 1 the value "1"; texts must hold at least two entries,
// since at() reads both.
QComboBox *rangeBox(QWidget *parent, const QStringList &texts)
{
    auto *box = new QComboBox(parent);
    box->addItem(texts.at(0), QStringLiteral("0"));
    box->addItem(texts.at(1), QStringLiteral("1"));
    return box;
}

} // namespace

Tfrm_operAddtion::Tfrm_operAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_operAddtion"));
    edtCode = editor<QLineEdit>(u"OPCODE");
    edtName = editor<QLineEdit>(u"OPNAME");
    edtPassword = editor<QLineEdit>(u"密码");
    edtPricePassword = editor<QLineEdit>(u"指定单价认证密码");
    for (QLineEdit *e : {edtPassword, edtPricePassword})
        e->setEchoMode(QLineEdit::Password);
    cmbSeek = rangeBox(Panel1(), OperatorLimits::viewRangeTexts());
    cmbCanEdit = rangeBox(Panel1(), OperatorLimits::editRangeTexts());
    placeEditor(u"SEEK", cmbSeek);
    placeEditor(u"CANEDIT", cmbCanEdit);

    // textEdited fires only when the user types, not on setText, so the mask written by showRecord
    // never counts as a typed password.
    connect(edtPassword, &QLineEdit::textEdited, this, [this] {
        m_passwordTyped = true;
        passwordTyped();
    });
    connect(edtPricePassword, &QLineEdit::textEdited, this, [this] {
        m_pricePasswordTyped = true;
        passwordTyped();
    });
}

void Tfrm_operAddtion::showEvent(QShowEvent *event)
{
    Tfrm_baseabcAddtion::showEvent(event);
    // The record is shown after the base show, so the locks and masks match the row the dialog
    // opens on.
    showRecord();
}

void Tfrm_operAddtion::showRecord()
{
    db::DataSet *ds = dsMaster();
    const bool hasRow = ds && ds->isActive() && !ds->isEmpty();
    const bool inserting = ds && ds->state() == db::DataSet::State::Insert;
    // A new row is never treated as the administrator, so its code and name stay unlocked during
    // an insert.
    const bool admin = hasRow && !inserting && OperatorLimits::isAdministrator(ds->value(u"OPCODE").toString());
    setLocked(edtCode, admin);
    setLocked(edtName, admin);
    auto mask = [&](const char16_t *field) {
        // A stored, non-empty value shows as eight asterisks; NULL, an empty value or a new row
        // shows an empty edit.
        return hasRow && !inserting && !ds->value(field).toString().isEmpty() ? kMask : QString();
    };
    edtPassword->setText(mask(u"OPPASSWORD"));
    edtPricePassword->setText(mask(u"DESCRIPT"));
    // Each shown record starts with neither password typed, so posting it keeps the stored hashes.
    m_passwordTyped = m_pricePasswordTyped = false;
}

void Tfrm_operAddtion::passwordTyped()
{
    // Typing a password starts editing the record, as typing into a bound
    // edit does.
    db::DataSet *ds = dsMaster();
    // Only a browsed, non-empty data set is put in edit; an insert or edit already in progress is
    // left as it is.
    if (ds && ds->state() == db::DataSet::State::Browse && !ds->isEmpty())
        ds->edit();
}

bool Tfrm_operAddtion::ValidateRecord()
{
    // A negative index means no range is chosen. Both ranges are checked before the base
    // validation runs.
    if (cmbSeek->currentIndex() < 0) {
        AppMessageBox(QStringLiteral("请选择资料查看范围！"));
        TryFocus(cmbSeek);
        return false;
    }
    if (cmbCanEdit->currentIndex() < 0) {
        AppMessageBox(QStringLiteral("请选择资料编辑范围！"));
        TryFocus(cmbCanEdit);
        return false;
    }
    return Tfrm_baseabcAddtion::ValidateRecord();
}

void Tfrm_operAddtion::DataBeforePost(db::DataSet &dataSet)
{
    auto store = [&](bool typed, QLineEdit *edit, const QString &field) {
        // An untouched edit keeps the stored value; typed empty text stores NULL, and any other
        // text stores its hash.
        if (!typed)
            return;
        const QString text = edit->text();
        dataSet.setValue(field, text.isEmpty() ? db::Value() : db::Value(OperatorPassword::hash(text)));
    };
    store(m_passwordTyped, edtPassword, QStringLiteral("OPPASSWORD"));
    store(m_pricePasswordTyped, edtPricePassword, QStringLiteral("DESCRIPT"));
}

void Tfrm_operAddtion::DataAfterScroll(db::DataSet &)
{
    showRecord();
}

void Tfrm_operAddtion::DataAfterInsert(db::DataSet &dataSet)
{
    showRecord();
    Tfrm_baseabcAddtion::DataAfterInsert(dataSet);
}
