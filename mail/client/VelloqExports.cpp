// The four entry points through which the main program starts, uses and stops
// the e-mail library. Nothing may throw across them: every export catches
// what its work throws. The state they make and end is MailModuleState.
//
// The compose windows come with the mail client; until then SendMail
// remembers the host window and shows nothing.
#include "mail/client/MailModuleState.h"
#include "mail/client/TFormMain.h"

#define VELLOQ_EXPORT extern "C" __attribute__((visibility("default")))

VELLOQ_EXPORT void InitVelloq()
{
    try {
        MailModuleState::Start();
    } catch (...) {
    }
}

// Opens the mail centre (made when there is none) and builds it again.
VELLOQ_EXPORT void LoadVelloq(win::WindowHandle host)
{
    try {
        MailModuleState *state = MailModuleState::instance();
        if (!state)
            return;
        state->HostWindow = host;
        auto *centre = qobject_cast<TFormMain *>(state->MailCentre.data());
        if (!centre) {
            centre = new TFormMain(*state);
            state->MailCentre = centre;
        } else {
            centre->ScheduleBuild();
        }
        centre->showMaximized();
        centre->raise();
        centre->activateWindow();
    } catch (...) {
    }
}

VELLOQ_EXPORT void SendMail(win::WindowHandle host, const char *, const char *, const char *, const char *)
{
    if (MailModuleState *state = MailModuleState::instance())
        state->HostWindow = host;
}

VELLOQ_EXPORT void DestroyVelloq()
{
    try {
        MailModuleState::Stop();
    } catch (...) {
    }
}
