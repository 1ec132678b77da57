/*
 * Keeps one replaceable callback that OpenCompose forwards every compose request to; when none is
 * set, the request is dropped.
 */
#include "mail/client/ComposeHook.h"

namespace {

ComposeHook::Opener &opener()
{
    // This function-local static is built on first use.
    static ComposeHook::Opener current;
    return current;
}

} // namespace

ComposeHook::Opener ComposeHook::setOpener(Opener next)
{
    // Returning the previous opener lets a caller put it back later.
    Opener before = std::move(opener());
    opener() = std::move(next);
    return before;
}

void OpenCompose(ComposeKind kind, mail::TMailMessage *source, const QString &templateName,
                 const QString &recipients, const QString &requestText)
{
    if (const ComposeHook::Opener &open = opener())
        open(kind, source, templateName, recipients, requestText);
}
