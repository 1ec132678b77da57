#pragma once

#include "app/trade/OpenBillSelect.h"

// The open-bill picker of a settlement: ForSecondGrid tells which of the
// settlement's grids the bills go to. After each add it moves to the next
// bill; on the last one the exit button takes the focus.
class Tfrm_paycheckSelect : public OpenBillSelect
{
    Q_OBJECT
public:
    using OpenBillSelect::OpenBillSelect;

    bool ForSecondGrid = false;

protected:
    void afterAdd() override;
};
