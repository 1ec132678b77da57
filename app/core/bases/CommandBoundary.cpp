/*
 * Runs one piece of work and turns a database error or an AppError into a message for the
 * operator, returning whether it finished.
 */
#include "app/core/bases/CommandBoundary.h"

#include "app/core/bases/AppError.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/datamodule/DbErrorPresenter.h"
#include "platform/db/DbError.h"

bool CommandBoundary::run(const std::function<void()> &work)
{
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
