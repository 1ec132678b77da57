#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

class QAction;
class QWidget;

// The rights of the logged-in operator on one module: the eleven flags of his
// own BAS_RIGHT row (RIGHTID 1), each granted only when it is 1. Group rows
// are never read.
struct ModuleRights
{
    enum Flag { Add, Edit, Find, Save, Delete, Check, Uncheck, Print, PrintSet, Export, Set, FlagCount };
    std::array<bool, FlagCount> flags{};

    [[nodiscard]] bool has(Flag f) const { return flags[size_t(f)]; }
    [[nodiscard]] bool any() const;
    // The column of each flag ("ACT_ADD" ...).
    [[nodiscard]] static const char *column(Flag f);

    // Reads the rights on the module whose BAS_MODNAME.IDMARK is moduleCode;
    // nullopt when the module or the operator's row is missing. Database
    // errors pass on.
    [[nodiscard]] static std::optional<ModuleRights> read(const QString &moduleCode);
};

// The actions of a window that each flag governs; a flag that is not granted
// hides and disables its actions (and widgets, for the template box's
// design button).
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
void CheckRights(const QString &moduleCode, const RightsTargets &targets,
                 const QList<ModuleRights::Flag> &required = {});

// The refusal text.
[[nodiscard]] QString NoRightsText();
