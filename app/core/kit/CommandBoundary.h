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
    // Runs the work; false when it ended with an error that was told. A
    // command's name ("保存") lets database errors say what was refused.
    static bool run(const std::function<void()> &work, const QString &command = {});

    // Connects the signal to the work, run through run(); the receiver
    // bounds the connection's life. The signal's arguments are not passed.
    // An action or a button names the command by its text.
    template<typename Sender, typename Signal, typename Work>
    static QMetaObject::Connection connect(const Sender *sender, Signal signal, const QObject *receiver, Work work)
    {
        return QObject::connect(sender, signal, receiver, [sender, work = std::move(work)]() mutable {
            run(work, commandOf(sender));
        });
    }

private:
    // The text of an action or a button, empty for another sender.
    static QString commandOf(const QObject *sender);
};
