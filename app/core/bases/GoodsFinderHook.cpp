/*
 * Holds one finder opener in a function-local static; setOpener replaces it, and ShowGoodsFinder
 * calls it only once it is set.
 */
#include "app/core/bases/GoodsFinderHook.h"

namespace {

GoodsFinderHook::Opener &opener()
{
    static GoodsFinderHook::Opener o;
    return o;
}

} // namespace

void GoodsFinderHook::setOpener(Opener o) { opener() = std::move(o); }

bool GoodsFinderHook::isRegistered() { return bool(opener()); }

void GoodsFinderHook::ShowGoodsFinder(const GoodsFinderRequest &request)
{
    if (opener())
        opener()(request);
}
