/*
 * Holds the installed dialog service in an atomic pointer; dialogs() returns it, or else a
 * standard service that is built on first use.
 */
#include "platform/ui/DialogService.h"

#include <atomic>

#include "platform/ui/WidgetDialogService.h"

namespace ui {

namespace {
std::atomic<DialogService *> g_installed{nullptr};
}

DialogService::~DialogService() = default;

DialogService::Button DialogService::escapeButton(Buttons buttons)
{
    // The order decides the answer: YesNoCancel answers Cancel and AbortRetryIgnore answers Abort.
    for (Button b : {Cancel, No, Abort})
        if (buttons.testFlag(b))
            return b;
    return Ok;
}

DialogService &dialogs()
{
    if (DialogService *service = g_installed.load())
        return *service;
    static WidgetDialogService standard;
    return standard;
}

DialogService *setDialogService(DialogService *service)
{
    return g_installed.exchange(service);
}

} // namespace ui
