#include "app/trade/PayBill.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/FieldRules.h"
#include "app/core/datamodule/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/trade/MoneyLines.h"
#include "app/trade/Tfrm_payinselect.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/LookupComboBox.h"

using bill::text;

PayBill::PayBill(QWidget *owner, const bill::Descriptor &descriptor, const PaySide &side)
    : Tfrm_MasterDetail2(owner, descriptor), m_side(side)
{
    qryDetail->setSelectSql(openbills::linesSelect(side.set, descriptor.type().billTableText().toUpper(),
                                                   descriptor.type().linesTableText()));
    edtTotal = new QLineEdit(Panel2);
    edtTotal->setObjectName(QStringLiteral("AMOUNT"));
    auto *head = static_cast<QGridLayout *>(Panel2->layout());
    const int row = head->rowCount();
    head->addWidget(new QLabel(text(side.totalLabel), Panel2), row, 0);
    head->addWidget(edtTotal, row, 1);
    m_binder = new grid::DataBinder(this);
    m_binder->setDataSet(qryMaster);
    m_binder->bind(edtTotal, QStringLiteral("AMOUNT"));
    m_rules = new FieldRules(qryMaster, this);
    m_rules->on(QStringLiteral("BILLKIND"), [this](db::DataSet &) { kindChanged(); });
    // Lines carry no goods.
    act_viewWare->setVisible(false);
    act_findDetail->setVisible(false);
    showLineActions();
}

void PayBill::InitWindow(int billId)
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    // Only the low 16 bits of an id are kept, as the window's fields hold.
    DefaultPayModeId = quint16(
        dm->SelectValue(QStringLiteral("select a.paymethodid from bas_paymode a where a.inused=1")).toInt());
    DefaultTraderId = quint16(dm->SelectValue(text(m_side.defaultTrader)).toInt());
    Tfrm_MasterDetail2::InitWindow(billId);
    MoneyLines::setStatements(*qryDetail, descriptor().type().linesTableText(),
                              {QStringLiteral("BILLID"), QStringLiteral("ITEMNO"), QStringLiteral("REFERCOUNT"),
                               QStringLiteral("REFERBILLTYPE"), QStringLiteral("REFERBILLID"),
                               QStringLiteral("REFERITEMNO"), QStringLiteral("AMOUNT"), QStringLiteral("USERDEF1"),
                               QStringLiteral("USERDEF2"), QStringLiteral("USERDEF3"), QStringLiteral("REMARK")});
}

void PayBill::DataAfterInsert()
{
    if (DefaultTraderId != 0)
        qryMaster->setValue(u"TRADERID", int(DefaultTraderId));
    if (DefaultPayModeId != 0)
        qryMaster->setValue(u"PAYMETHODID", int(DefaultPayModeId));
    qryMaster->setValue(u"BILLKIND", int(pkAgainstBills));
    TryFocus(lookupBox(u"TRADERID"));
}

// The total can be typed only for an advance. The box keeps the state of
// the last change of the kind in this window.
void PayBill::kindChanged()
{
    const db::Value kind = qryMaster->value(u"BILLKIND");
    const bool advance = !kind.isNull() && kind.toInt() == pkAdvance;
    edtTotal->setEnabled(advance);
    edtTotal->setStyleSheet(advance ? QStringLiteral("background: white;") : QString());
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

// The trader and the kind are checked before anything else of the save, so
// an empty kind is refused rather than defaulted.
void PayBill::act_SaveExecute()
{
    const bool editing =
        qryMaster->state() == db::DataSet::State::Edit || qryMaster->state() == db::DataSet::State::Insert;
    if (editing && !traderAndKindFilled())
        return;
    Tfrm_MasterDetail2::act_SaveExecute();
}

// The labels of the lookups, colon and all.
bool PayBill::traderAndKindFilled()
{
    const auto &lookups = descriptor().lookups;
    return CheckRequiredEdits({text(lookups[0].label), text(lookups[1].label)},
                              {lookupBox(u"TRADERID"), lookupBox(u"BILLKIND")})
           == 1;
}

void PayBill::act_EditExecute()
{
    Tfrm_MasterDetail2::act_EditExecute();
    if (qryMaster->state() == db::DataSet::State::Edit)
        TryFocus(lookupBox(u"TRADERID"));
}

bool PayBill::ValidateBill()
{
    if (!traderAndKindFilled())
        return false;
    // The account of the chosen mode; none without a mode.
    const db::Value mode = qryMaster->value(u"PAYMETHODID");
    db::Value account;
    if (!mode.isNull()) {
        account = appContext().dataModule()->SelectValue(
            QStringLiteral("select ACCOUNTID from BAS_PAYMODE where PAYMETHODID=?"), {mode});
        if (account.toInt() == 0)
            account = db::Value();
    }
    qryMaster->setValue(u"ACCOUNTID", account);
    if (qryMaster->value(u"BILLKIND").toInt() == pkAdvance
        && CheckRequiredEdits({text(m_side.totalLabel)}, {edtTotal}) != 1)
        return false;
    qryMaster->setValue(u"FACTAMT", qryMaster->value(u"AMOUNT"));
    qryMaster->setValue(u"DISC", 100);
    return Tfrm_MasterDetail2::ValidateBill();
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
    // this trader's open bills.
    const std::u16string select = openbills::pickerSelect(m_side.set, openbills::Labels::Pay).toStdU16String();
    bill::SourceLines source = descriptor().source;
    source.select = select.c_str();
    Tfrm_payinselect picker(this, source, QList<db::Value>(int(openbills::sources(m_side.set).size()), trader),
                            [this, copies = text(source.copies)](const db::DataSet &bills, int row) {
                                MoneyLines::append(*qryDetail, bills, row, copies);
                            });
    picker.setObjectName(text(m_side.pickerName));
    picker.exec();
}
