// The four entry points through which the main program starts, uses and stops
// the e-mail library. Nothing may throw across them: every export catches
// what its work throws. The state they make and end is MailModuleState.
#include "mail/client/ComposeHook.h"
#include "mail/client/ComposeRequest.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/TFormMain.h"
#include "mail/client/TFormSendMail.h"
#include "platform/ui/QtTranslations.h"
#include "platform/win/Gbk.h"

#define VELLOQ_EXPORT extern "C" __attribute__((visibility("default")))

VELLOQ_EXPORT void InitVelloq()
{
    try {
        MailModuleState::Start();
        // Qt's dialogs in the mail windows speak Chinese in any host.
        ui::installQtTranslations();
        // A compose request of another program opens a new message that is
        // not one of the host's (not in ComposeWindows).
        // Every compose command of the mail windows opens the compose window.
        ComposeHook::setOpener([](ComposeKind kind, mail::TMailMessage *source, const QString &templateName,
                                  const QString &recipients, const QString &requestText) {
            if (MailModuleState *state = MailModuleState::instance())
                TFormSendMail::OpenCompose(*state, kind, source, templateName, recipients, requestText);
        });
        ComposeRequest::setHandler([](const ComposeRequest &request) {
            if (MailModuleState *state = MailModuleState::instance())
                TFormSendMail::OpenCompose(*state, ComposeNew, nullptr, {}, request);
        });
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

// The texts are zero-terminated GBK; a null one counts as empty.
VELLOQ_EXPORT void SendMail(win::WindowHandle host, const char *to, const char *bcc, const char *subject,
                            const char *mode)
{
    try {
        MailModuleState *state = MailModuleState::instance();
        if (!state)
            return;
        state->HostWindow = host;
        const auto text = [](const char *bytes) { return bytes ? win::Gbk::toUnicode(bytes) : QString(); };
        TFormSendMail::SendMail(*state, text(to), text(bcc), text(subject), text(mode));
    } catch (...) {
    }
}

VELLOQ_EXPORT void DestroyVelloq()
{
    try {
        ComposeRequest::setHandler({});
        ComposeHook::setOpener({});
        MailModuleState::Stop();
    } catch (...) {
    }
}
