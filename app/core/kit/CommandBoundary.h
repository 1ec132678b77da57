#pragma once

#include <QObject>

#include <functional>
#include <utility>

// The one place where a command the user started ends when it fails: a
// database error is told by DbErrorPresenter, an AppError by its text. The
// routines on the way have rolled their transactions back. Windows connect
// their actions, buttons and other commands through it and do not catch
// these errors themselves; other exceptions pass on.
//
//     CommandBoundary::connect(btnOk, &QPushButton::clicked, this, [this] { save(); });
//
// The list and dialog bases offer the same as their protected onCommand().
class CommandBoundary
{
public:
    // Runs the work; false when it ended with an error that was told.
    static bool run(const std::function<void()> &work);

    // Connects the signal to the work, run through run(); the receiver
    // bounds the connection's life. The signal's arguments are not passed.
    template<typename Sender, typename Signal, typename Work>
    static QMetaObject::Connection connect(const Sender *sender, Signal signal, const QObject *receiver, Work work)
    {
        return QObject::connect(sender, signal, receiver, [work = std::move(work)]() mutable { run(work); });
    }
};
