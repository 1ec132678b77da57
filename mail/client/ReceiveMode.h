#pragma once

#include <QtGlobal>

// What a receive worker does (a 32-bit value, as the worker messages carry
// it).
enum class ReceiveMode : qint32 {
    ReceiveNew = 0,    // receive new mail
    ReceiveListed = 1, // receive the listed UIDs and delete the listed UIDs
    DeleteListed = 2,  // delete the listed UIDs on the server
    ListNew = 3,       // list the headers of new messages
    ListAll = 4,       // list the headers of all messages
};
