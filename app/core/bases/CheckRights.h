#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

class QAction;
class QObject;
class QWidget;

// The rights of an operator on one module: the eleven flags of his own
// BAS_RIGHT row (RIGHTID 1), each granted only when it is 1. Group rows are
// never read.
struct ModuleRights
{
    enum Flag { Add, Edit, Find, Save, Delete, Check, Uncheck, Print, PrintSet, Export, Set, FlagCount };
    std::array<bool, FlagCount> flags{};

    [[nodiscard]] bool has(Flag f) const { return flags[size_t(f)]; }
    [[nodiscard]] bool any() const;
    // The column of each flag ("ACT_ADD" ...).
    [[nodiscard]] static const char *column(Flag f);

    // Reads the rights of the logged-in operator (or of the operator opId)
    // on the module whose BAS_MODNAME.IDMARK is moduleCode; nullopt when the
    // module or the operator's row is missing. Database errors pass on.
    [[nodiscard]] static std::optional<ModuleRights> read(const QString &moduleCode);
    [[nodiscard]] static std::optional<ModuleRights> read(const QString &moduleCode, int opId);
};

// The actions of a window that each flag governs; a flag that is not granted
// hides and disables its actions (and widgets, for the template box's
// design button). An action listed under several flags needs them all.
struct RightsTargets
{
    std::array<QList<QAction *>, ModuleRights::FlagCount> actions;
    std::array<QList<QWidget *>, ModuleRights::FlagCount> widgets;
};

// The window's own actions that each flag governs, found by their object
// names (compared without case): act_add, act_Edit, act_Save, act_find,
// act_delete, act_check, act_unCheck, act_print and act_priew, the four
// exports (actExportExcel, actExportWord, actExporthtm, actExportTxt) and
// act_Set; the template box's design button goes with the print-set flag.
[[nodiscard]] RightsTargets StandardRightsTargets(const QWidget *window, QWidget *printSetButton);

// The rights check windows run when they open: throws AppError with
// "你没有权限访问该功能模块，请与系统管理员联系！" when the operator has no row
// for the module or none of its flags; otherwise hides and disables what
// each missing flag governs. `required` limits which flags count for "any"
// (report windows count only find, print, print set, export and set).
//
// The window keeps what it checked, so that the check runs again when
// another operator logs in (RightsLetOpen, ReapplyRights): what the new
// operator's flags grant comes back as it was before the rights held it
// back, what they refuse is hidden and disabled. A target the window itself
// never offers (hidden for a reason of its own after this check) must be
// withheld with Withhold(), or a later operator's rights would bring it back.
void CheckRights(QWidget *window, const QString &moduleCode, const RightsTargets &targets,
                 const QList<ModuleRights::Flag> &required = {});
// The same without a window to keep the check on.
void CheckRights(const QString &moduleCode, const RightsTargets &targets,
                 const QList<ModuleRights::Flag> &required = {});

// Whether the operator opId may open the window, as its own check on
// opening judged it; true for a window that checks no rights. Reads only.
// Database errors pass on.
[[nodiscard]] bool RightsLetOpen(const QWidget *window, int opId);
// Runs the window's check again for the logged-in operator: false, with
// nothing changed, when his rights refuse the window; true for a window that
// checks no rights. Database errors pass on.
bool ReapplyRights(QWidget *window);

// An action (or widget) the window does not offer whatever the operator's
// rights: hidden and disabled, and never brought back by a rights check.
void Withhold(QObject *target);

// The refusal text.
[[nodiscard]] QString NoRightsText();
