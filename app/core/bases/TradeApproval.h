#pragma once

#include <QString>

// The options the bills read when a window opens.
class TradeApproval
{
public:
    // The first character of an option ("0" when missing).
    [[nodiscard]] static QString option(const QString &name);
};
