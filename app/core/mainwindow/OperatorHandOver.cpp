#include "app/core/mainwindow/OperatorHandOver.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <optional>

#include "app/core/bases/CheckRights.h"
#include "app/core/datamodule/OperatorLimits.h"
#include "app/core/datamodule/OperatorPassword.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/AppMessages.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/core/kit/OpenerHooks.h"

namespace {

constexpr char kAdminWindow[] = "tarvoAdminWindow";

// Whether the administrator's password lets the operator in without his
// typing it: he is the administrator (he gave it to log in), or it is empty.
bool adminPromptLetsIn(int opId)
{
    Tfrm_Base0003 &dm = *appContext().dataModule();
    const QString code = dm.SelectValue(QStringLiteral("select OPCODE from BAS_OPTER where OPID=?"), {opId}).toString();
    return OperatorLimits::isAdministrator(code)
           || OperatorPassword::checkAdmin(dm, QString(), OperatorPassword::AdminRule::Prompt);
}

struct OpenWindow
{
    QPointer<QMdiSubWindow> frame;
    QPointer<QWidget> window;
    bool kept;

    [[nodiscard]] OperatorWindow *operatorWindow() const { return dynamic_cast<OperatorWindow *>(window.data()); }
};

// The question of a window's close, with 取消 to keep the operator logged in.
ui::DialogService::Button askSave()
{
    return AppMessageBox(QStringLiteral("该记录没有保存，是否保存？"), QStringLiteral("保存提示"),
                         ui::DialogService::YesNoCancel, ui::DialogService::Icon::Question);
}

// Each open edit is saved or dropped; false when the change is abandoned.
bool settleEdits(QMdiArea &area, const QList<OpenWindow> &windows)
{
    for (const OpenWindow &w : windows) {
        OperatorWindow *edits = w.operatorWindow();
        if (!edits || !edits->hasUnsavedEdit())
            continue;
        if (w.frame)
            area.setActiveSubWindow(w.frame);
        switch (askSave()) {
        case ui::DialogService::Yes:
            if (!edits->saveEdit())
                return false;
            break;
        case ui::DialogService::No:
            edits->dropEdit();
            break;
        default:
            return false;
        }
    }
    // An edit that changed nothing ends too.
    for (const OpenWindow &w : windows)
        if (OperatorWindow *edits = w.operatorWindow())
            edits->dropEdit();
    return true;
}

bool close(const OpenWindow &w)
{
    if (!w.window)
        return true;
    return w.frame ? w.frame->close() : w.window->close();
}

} // namespace

void MarkAdminWindow(QWidget *window)
{
    if (window)
        window->setProperty(kAdminWindow, true);
}

bool HandOverWindows(QMdiArea &area, int newOpId, const std::function<void()> &logIn)
{
    std::optional<bool> adminLetsIn;
    const auto mayOpen = [&](const QWidget *window) {
        if (!RightsLetOpen(window, newOpId))
            return false;
        if (!window->property(kAdminWindow).toBool())
            return true;
        if (!adminLetsIn)
            adminLetsIn = adminPromptLetsIn(newOpId);
        return *adminLetsIn;
    };
    QList<OpenWindow> windows;
    const auto frames = area.subWindowList();
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        // A frame whose window has closed itself is on its way out.
        QWidget *window = (*it)->widget();
        if (window && (!window->isHidden() || (*it)->isMinimized()))
            windows.append({*it, window, mayOpen(window)});
    }
    if (!settleEdits(area, windows))
        return false;
    for (const OpenWindow &w : std::as_const(windows)) {
        if (!w.kept && !close(w)) {
            if (w.frame)
                area.setActiveSubWindow(w.frame);
            return false;
        }
    }
    logIn();
    for (const OpenWindow &w : std::as_const(windows)) {
        if (!w.kept || !w.window)
            continue;
        // A window that cannot be read again for him goes too.
        bool stays = false;
        const bool read = CommandBoundary::run([&] {
            stays = ReapplyRights(w.window);
            if (stays)
                if (OperatorWindow *window = w.operatorWindow())
                    window->operatorChanged();
        });
        if (!read || !stays)
            close(w);
    }
    return true;
}
