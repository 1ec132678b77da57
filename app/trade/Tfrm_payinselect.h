#pragma once

#include "app/trade/OpenBillSelect.h"

class QLineEdit;

// The open-bill picker of receipts and payments: the open bills of the
// bill's trader, narrowed by the beginning of the bill number typed in the
// code box; after each add the code box takes the focus for the next one.
class Tfrm_payinselect : public OpenBillSelect
{
    Q_OBJECT
public:
    Tfrm_payinselect(QWidget *parent, const bill::SourceLines &source, const QList<db::Value> &params, Add add);

    QLineEdit *edtCode;

    // The code box emptied with the rest.
    void refill(const QList<db::Value> &params) override;

protected:
    void afterAdd() override;

private:
    void filterByCode(const QString &typed);
};
