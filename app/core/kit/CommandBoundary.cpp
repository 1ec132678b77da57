/*
 * Runs a user command's work and reports its errors. Database errors and AppErrors become a
 * message and a false result, while any other exception passes through.
 */
#include "app/core/kit/CommandBoundary.h"

#include <QAbstractButton>
#include <QAction>

#include "app/core/kit/AppError.h"
#include "app/core/kit/AppMessages.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "platform/db/DbError.h"

bool CommandBoundary::run(const std::function<void()> &work, const QString &command)
{
    // The scope outlives the catch handlers, so the message shown can name the command, as in
    // "不能保存：…".
    const DbErrorAction action(command);
    try {
        work();
        return true;
    } catch (const db::DbError &e) {
        DbErrorPresenter::show(e);
    } catch (const AppError &e) {
        AppMessageBox(e.text());
    }
    return false;
}

QString CommandBoundary::commandOf(const QObject *sender)
{
    if (const auto *action = qobject_cast<const QAction *>(sender))
        return action->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(sender))
        return button->text();
    return {};
}
