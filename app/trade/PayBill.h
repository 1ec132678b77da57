#pragma once

#include <memory>
#include <string>

#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "app/trade/OpenBills.h"

class QLineEdit;
class Tfrm_payinselect;

// What a receipt and a payment differ in beside their descriptors.
struct PaySide
{
    openbills::Set set;         // the bills its lines may name
    const char16_t *noTrader;   // "请选择收款客户！"
    const char16_t *pickerName; // object name of its picker
};

// A receipt from a customer or a payment to a supplier, of one of two
// kinds (BILLKIND): 1 money on account, whose total is typed; 2 money
// against open bills of the trader, one line per bill with the amount
// settled now. Whenever a bill has lines they make its total. Its rules
// (paybill::PayRules) are the document's. The window writes only its own rows: approving makes the database book the lines
// into REFERAMT of the bills they name.
class PayBill : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    PayBill(QWidget *owner, const bill::Descriptor &descriptor, const PaySide &side);
    ~PayBill() override;

    enum TPayKind : int { pkAdvance = 1, pkAgainstBills = 2 };

    QLineEdit *edtTotal; // the total, typed only for an advance

    void act_addDetailExecute() override;
    void act_EditExecute() override;

protected:
    void DataAfterInsert() override;
    // Enter in the payment-mode box runs "增加明细", then goes on to the
    // employee box.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kindChanged();
    void showLineActions();

    const PaySide &m_side;
    ui::LookupComboBox *m_payMode; // its Enter adds lines
    // The open-bill picker, kept from its first opening; it reads its select
    // and columns from these, so it goes before them.
    std::u16string m_pickerSelect;
    bill::SourceLines m_pickerSource;
    std::unique_ptr<Tfrm_payinselect> m_picker;
};
