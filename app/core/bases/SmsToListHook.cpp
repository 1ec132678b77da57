/*
 * Keeps one opener in a function-local static; setOpener replaces it, and ShowSendSmsToList calls
 * it only when one is set.
 */
#include "app/core/bases/SmsToListHook.h"

namespace {

SmsToListHook::Opener &opener()
{
    static SmsToListHook::Opener o;
    return o;
}

} // namespace

void SmsToListHook::setOpener(Opener o) { opener() = std::move(o); }

bool SmsToListHook::isRegistered() { return bool(opener()); }

void SmsToListHook::ShowSendSmsToList(const QStringList &phones, const QStringList &names)
{
    if (opener())
        opener()(phones, names);
}
