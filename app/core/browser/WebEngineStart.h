#pragma once

#include <QString>

// What the program does so that Qt WebEngine (the built-in browser, the
// calendar) can start on this machine.
class WebEngineStart
{
public:
    // Before the QApplication. Chromium's sandbox cannot run for root and the
    // engine then ends the whole process; for root, and only for root, the
    // sandbox is switched off. Any choice already made in the environment
    // stands.
    static void prepare();

    // Why the engine cannot start here, in words for the user; empty when it
    // can. Asked before the first web view is made, since the engine ends the
    // process instead of failing where the program could tell it.
    [[nodiscard]] static QString problem();

    // Throws an AppError with the problem, if there is one.
    static void ensureUsable();
};
