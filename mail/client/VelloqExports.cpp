// The four entry points through which the main program starts, uses and stops
// the e-mail library. Nothing may throw across them: every export catches
// what its work throws. The state they make and end is MailModuleState.
//
// The mail centre and compose windows come with the mail client; until then
// LoadVelloq and SendMail remember the host window and show nothing.
#include "mail/client/MailModuleState.h"

#define VELLOQ_EXPORT extern "C" __attribute__((visibility("default")))

VELLOQ_EXPORT void InitVelloq()
{
    try {
        MailModuleState::Start();
    } catch (...) {
    }
}

VELLOQ_EXPORT void LoadVelloq(win::WindowHandle host)
{
    if (MailModuleState *state = MailModuleState::instance())
        state->HostWindow = host;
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
