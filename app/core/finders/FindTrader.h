#pragma once

#include <QString>

// Lets the operator pick a trader in the trader finder (Tfrm_Fincompany),
// modally: mode "1" customers, "0" suppliers, anything else all traders.
// The chosen TRADERID, or 0 when the finder was cancelled. The finder is
// made and freed here.
int FindTrader(const QString &mode);
