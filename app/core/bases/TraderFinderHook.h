#pragma once

#include <QString>

#include <functional>

// The trader finder as the bill windows reach it. The finder registers
// itself here; until it does, no trader is chosen.
class TraderFinderHook
{
public:
    // Lets the operator pick a trader for the mode ("1" customers, "0"
    // suppliers, anything else all traders); the chosen TRADERID or 0.
    using Finder = std::function<int(const QString &mode)>;

    static void setFinder(Finder finder);
    // The chosen TRADERID; 0 when the finder was cancelled or none is
    // registered.
    static int FindTrader(const QString &mode);
};
