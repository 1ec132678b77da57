#include "app/trade/PayBill.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/core/bases/BillHeaderRules.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/FieldRules.h"
#include "app/trade/MoneyLines.h"
#include "app/trade/PayBills.h"
#include "app/trade/Tfrm_payinselect.h"
#include "platform/db/DataSet.h"
#include "platform/ui/EnterMovesOn.h"
#include "platform/ui/LookupComboBox.h"

using bill::text;

// The trader and the kind are checked before anything else of the save, so
// an empty kind is refused rather than defaulted. The labels of the
// lookups, colon and all.
bill::Outcome paybill::PayRules::beforeSave(BillDocument &doc) const
{
    const auto &lookups = doc.descriptor().lookups;
    for (const bill::Lookup &l : lookups.first(2))
        if (doc.master().isNull(l.field))
            return bill::Outcome::required(text(l.label), text(l.field));
    return bill::Outcome::done();
}

bill::Outcome paybill::PayRules::validate(BillDocument &doc) const
{
    if (bill::Outcome o = beforeSave(doc); !o.isDone())
        return o;
    db::DataSet &m = doc.master();
    const bill::HeaderEdit &total = doc.descriptor().edits[0];
    if (m.value(u"BILLKIND").toInt() == PayBill::pkAdvance && m.isNull(total.field))
        return bill::Outcome::required(text(total.label), text(total.field));
    m.setValue(u"FACTAMT", m.value(u"AMOUNT"));
    m.setValue(u"DISC", 100);
    return bill::Outcome::done();
}

PayBill::PayBill(QWidget *owner, const bill::Descriptor &descriptor, const PaySide &side)
    : Tfrm_MasterDetail2(owner, descriptor), m_side(side)
{
    edtTotal = qobject_cast<QLineEdit *>(header().box(QStringLiteral("AMOUNT")));
    masterRules()->on(QStringLiteral("BILLKIND"), [this](db::DataSet &) { kindChanged(); });
    showLineActions();
    m_payMode = lookupBox(u"PAYMETHODID");
    ui::EnterMovesOn::leaveEnterTo(m_payMode);
    m_payMode->installEventFilter(this);
}

PayBill::~PayBill() = default;

bool PayBill::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_payMode && event->type() == QEvent::KeyPress && !m_payMode->isPopupVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            act_addDetail->trigger();
            TryFocus(DBLookupComboboxEh2);
            return true;
        }
    }
    return Tfrm_MasterDetail2::eventFilter(watched, event);
}

void PayBill::DataAfterInsert() { TryFocus(lookupBox(u"TRADERID")); }

// The total can be typed only for an advance. The box keeps the state of
// the last change of the kind in this window.
void PayBill::kindChanged()
{
    const db::Value kind = qryMaster->value(u"BILLKIND");
    const bool advance = !kind.isNull() && kind.toInt() == pkAdvance;
    // The binder enables a bound box by its field: a closed total is
    // read-only in the button face colour instead.
    edtTotal->setReadOnly(!advance);
    edtTotal->setFocusPolicy(advance ? Qt::StrongFocus : Qt::NoFocus);
    edtTotal->setStyleSheet(advance ? QStringLiteral("QLineEdit { background: white; }")
                                    : QStringLiteral("QLineEdit { background: palette(button); }"));
    showLineActions();
}

// The line popup offers its items only against bills.
void PayBill::showLineActions()
{
    const bool active = qryMaster->isActive() && (qryMaster->state() != db::DataSet::State::Browse || !qryMaster->isEmpty());
    const db::Value kind = active ? qryMaster->value(u"BILLKIND") : db::Value();
    const bool against = !kind.isNull() && kind.toInt() != pkAdvance;
    for (QAction *a : {act_addDetail, act_DelDetail, act_company, EditCopy1, EditCut1, EditPaste1})
        a->setVisible(against);
}

void PayBill::act_EditExecute()
{
    Tfrm_MasterDetail2::act_EditExecute();
    if (qryMaster->state() == db::DataSet::State::Edit)
        TryFocus(lookupBox(u"TRADERID"));
}

void PayBill::act_addDetailExecute()
{
    if (qryMaster->state() != db::DataSet::State::Edit && qryMaster->state() != db::DataSet::State::Insert)
        return;
    const db::Value trader = qryMaster->value(u"TRADERID");
    if (trader.isNull()) {
        AppMessageBox(text(m_side.noTrader));
        return;
    }
    // The descriptor's picker (caption, columns, what a line takes) over
    // this trader's open bills: built at the first opening and kept, later
    // openings only read the bills again.
    const QList<db::Value> params = openbills::pickerParams(m_side.set, trader);
    if (m_picker) {
        m_picker->refill(params);
    } else {
        m_pickerSelect = openbills::pickerSelect(m_side.set, openbills::Labels::Pay).toStdU16String();
        m_pickerSource = descriptor().source;
        m_pickerSource.select = m_pickerSelect.c_str();
        m_picker = std::make_unique<Tfrm_payinselect>(
            this, m_pickerSource, params, [this, copies = text(m_pickerSource.copies)](const db::DataSet &bills, int row) {
                MoneyLines::append(*qryDetail, bills, row, copies);
            });
        m_picker->setObjectName(text(m_side.pickerName));
    }
    m_picker->exec();
}
