/*
 * The bank list window, built entirely by its constructor.
 */
#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "银行资料": the banks.
class Tfrm_basBank : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_basBank(QWidget *owner = nullptr, int id = 0);
};
