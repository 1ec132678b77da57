#include "app/core/finders/FindTrader.h"

#include "app/core/bases/TraderFinderHook.h"
#include "app/core/finders/Tfrm_Fincompany.h"

int FindTrader(const QString &mode)
{
    Tfrm_Fincompany finder;
    finder.Mode = mode;
    const bool chosen = finder.exec() == QDialog::Accepted;
    return chosen ? finder.currentTrader() : 0;
}

namespace {

// The bill windows reach the finder through the hook of the bases.
const bool finderRegistered = (TraderFinderHook::setFinder(&FindTrader), true);

} // namespace
