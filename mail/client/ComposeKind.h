#pragma once

#include <QtGlobal>

// Why a compose window is opened; the mail centre passes it as the tag of its
// compose commands.
enum ComposeKind : qint32 {
    ComposeEditStored = 0, // a message kept in the outbox, saved over its file
    ComposeNew = 1,
    ComposeReply = 2,
    ComposeReplyAll = 3,
    ComposeForward = 4,
    ComposeSendAgain = 5, // a stored message, saved as a new outbox message
};
