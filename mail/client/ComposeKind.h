#pragma once

#include <QtGlobal>

// Why a compose window is opened; the mail centre passes it as the tag of its
// compose commands.
enum ComposeKind : qint32 {
    ckEditOutbox = 0, // a message kept in the outbox, saved over its file
    ckNew = 1,
    ckReply = 2,
    ckReplyAll = 3,
    ckForward = 4,
    ckSendAgain = 5, // a stored message, saved as a new outbox message
};
