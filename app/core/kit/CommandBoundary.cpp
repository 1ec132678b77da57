#include "app/core/kit/CommandBoundary.h"

#include "app/core/kit/AppError.h"
#include "app/core/kit/AppMessages.h"
#include "app/core/kit/DbErrorPresenter.h"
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
