#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace mail {
class TMailMessage;
}

// Why a compose window is opened; the mail centre and the message window
// carry it as the tag of their compose commands.
enum ComposeKind : qint32 {
    ComposeEditStored = 0, // a message kept in the outbox, saved over its file
    ComposeNew = 1,
    ComposeReply = 2,
    ComposeReplyAll = 3,
    ComposeForward = 4,
    ComposeSendAgain = 5, // a sent message loaded again; saved as a new one
};

// Opens a compose window: kind, the message replied to, forwarded or loaded
// (null for a new one; it is parsed already and owned by its box), a template
// name ("" for none), the recipients text and request lines (mailto: lines
// and files to attach, as ComposeRequest reads them). The window is shown
// non-modally. Every command of the mail windows that composes calls this.
void OpenCompose(ComposeKind kind, mail::TMailMessage *source, const QString &templateName,
                 const QString &recipients, const QString &requestText);

// What OpenCompose runs; the compose window installs itself here, tests
// record the calls. Without an opener OpenCompose does nothing.
struct ComposeHook
{
    using Opener = std::function<void(ComposeKind kind, mail::TMailMessage *source, const QString &templateName,
                                      const QString &recipients, const QString &requestText)>;
    // Replaces the opener; returns the one before.
    static Opener setOpener(Opener opener);
};
