/*
 * Keeps one process-wide finder in a function-local static; FindTrader calls it, or returns 0
 * while none has been set.
 */
#include "app/core/bases/TraderFinderHook.h"

namespace {

TraderFinderHook::Finder &finder()
{
    static TraderFinderHook::Finder f;
    return f;
}

} // namespace

void TraderFinderHook::setFinder(Finder f) { finder() = std::move(f); }

int TraderFinderHook::FindTrader(const QString &mode)
{
    return finder() ? finder()(mode) : 0;
}
