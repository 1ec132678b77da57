#pragma once

#include "app/core/bases/Tfrm_MasterDetail2.h"

// The base of the trade bills that carry cash (sales delivery and return,
// goods received and purchase return): where the bill has a price option
// ("NotAllowSalPirce", "NotAllowPurPirce") at "1", a line price that only
// "指定单价" changes.
class TradeCashBill : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    // priceOption null: the bill has no price override.
    TradeCashBill(QWidget *owner, const bill::Descriptor &descriptor, const char16_t *priceOption = nullptr,
                  const char16_t *pricePrompt = nullptr);

    QAction *act_price = nullptr; // "指定单价"
    QString CompanyKind;           // the first character of the option
    QString NotAllowPrice;         // of the price option, "0" without one

    void InitWindow(int billId) override;
    void act_priceExecute();

private:
    const char16_t *m_priceOption;
    const char16_t *m_pricePrompt;
};
