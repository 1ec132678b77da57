/*
 * Reads an operator's rights on a module from Bas_Right and applies them to a window's actions and
 * widgets. The check throws AppError when the rights grant none of the required flags. Otherwise
 * each target lacking any of its flags is hidden and disabled, and each target whose flags are all
 * held is restored. Holding back saves a target's prior visibility and enabling in a dynamic
 * property, and release restores them, except for targets marked by Withhold. The window form
 * keeps what it checked in a RightsRecord child, so RightsLetOpen and ReapplyRights can check
 * again later.
 */
#include "app/core/bases/CheckRights.h"

#include <QAction>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include "app/core/kit/AppError.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

namespace {

// The state a target had before the rights held it back (a list of its
// visibility and enabling); no value while the rights leave it alone.
constexpr char kHeldBack[] = "tarvoRightsHeldBack";
// Set on a target the window never offers.
constexpr char kWithheld[] = "tarvoWithheld";

// A target and the flags it needs, all of them.
struct Target
{
    QPointer<QObject> object;
    QList<ModuleRights::Flag> flags;
};

// What a window checked on opening, kept as a child of the window.
class RightsRecord : public QObject
{
public:
    // Parented to the window, so it is deleted with it.
    explicit RightsRecord(QWidget *window) : QObject(window) {}

    QString moduleCode;
    QList<ModuleRights::Flag> required;
    QList<Target> targets;
};

RightsRecord *recordOf(const QWidget *window)
{
    if (!window)
        return nullptr;
    // Returns the first RightsRecord among the window's direct children.
    for (QObject *child : window->children())
        if (auto *record = dynamic_cast<RightsRecord *>(child))
            return record;
    return nullptr;
}

// No rights row refuses. An empty `required` accepts any granted flag; otherwise one of the
// required flags is enough.
bool grants(const std::optional<ModuleRights> &rights, const QList<ModuleRights::Flag> &required)
{
    if (!rights)
        return false;
    if (required.isEmpty())
        return rights->any();
    return std::any_of(required.begin(), required.end(), [&](ModuleRights::Flag f) { return rights->has(f); });
}

// A widget on a tool bar shows as its action does: the bar shows and hides
// it by that action whenever it lays itself out.
QAction *toolBarAction(const QWidget *w)
{
    // Only a widget whose direct parent is a QToolBar has an action.
    auto *bar = qobject_cast<QToolBar *>(w->parentWidget());
    if (!bar)
        return nullptr;
    const auto actions = bar->actions();
    for (QAction *a : actions)
        if (bar->widgetForAction(a) == w)
            return a;
    return nullptr;
}

bool isShown(const QObject *target)
{
    if (auto *a = qobject_cast<const QAction *>(target))
        return a->isVisible();
    const auto *w = static_cast<const QWidget *>(target);
    if (const QAction *a = toolBarAction(w))
        return a->isVisible();
    // isHidden reflects the widget's own hide, so a widget in a window not yet shown still counts
    // as shown.
    return !w->isHidden();
}

bool isOwnEnabled(const QObject *target)
{
    if (auto *a = qobject_cast<const QAction *>(target))
        return a->isEnabled();
    // WA_ForceDisabled marks a widget disabled itself, not one disabled only through a disabled
    // parent.
    return !static_cast<const QWidget *>(target)->testAttribute(Qt::WA_ForceDisabled);
}

void setState(QObject *target, bool shown, bool enabled)
{
    if (auto *a = qobject_cast<QAction *>(target)) {
        a->setVisible(shown);
        a->setEnabled(enabled);
    } else if (auto *w = qobject_cast<QWidget *>(target)) {
        w->setEnabled(enabled);
        // A tool-bar widget is shown or hidden through its action; setting the widget alone would
        // be undone at the bar's next layout.
        if (QAction *a = toolBarAction(w))
            a->setVisible(shown);
        else
            w->setVisible(shown);
    }
}

void holdBack(QObject *target)
{
    // The state is saved only on the first hold. Holding twice keeps the original state, not the
    // hidden one.
    if (!target->property(kHeldBack).isValid())
        target->setProperty(kHeldBack, QVariantList{isShown(target), isOwnEnabled(target)});
    setState(target, false, false);
}

void release(QObject *target)
{
    const QVariant before = target->property(kHeldBack);
    if (!before.isValid())
        return;
    target->setProperty(kHeldBack, QVariant());
    // The property is cleared first, so a withheld target stays hidden and is not restored.
    if (target->property(kWithheld).toBool())
        return;
    const QVariantList state = before.toList();
    setState(target, state.value(0).toBool(), state.value(1).toBool());
}

// Each target once, with every flag that lists it.
QList<Target> targetList(const RightsTargets &targets)
{
    QList<Target> list;
    // Each object appears once, with flags accumulating. An action listed under both Print and
    // Export needs both flags.
    auto add = [&](QObject *object, ModuleRights::Flag f) {
        for (Target &t : list) {
            if (t.object == object) {
                t.flags << f;
                return;
            }
        }
        list.append({object, {f}});
    };
    for (int f = 0; f < ModuleRights::FlagCount; ++f) {
        for (QAction *a : targets.actions[size_t(f)])
            add(a, ModuleRights::Flag(f));
        for (QWidget *w : targets.widgets[size_t(f)])
            add(w, ModuleRights::Flag(f));
    }
    return list;
}

void apply(const ModuleRights &rights, const QList<Target> &targets)
{
    for (const Target &t : targets) {
        // A QPointer whose object has been destroyed reads null and is skipped.
        if (!t.object)
            continue;
        if (std::all_of(t.flags.begin(), t.flags.end(), [&](ModuleRights::Flag f) { return rights.has(f); }))
            release(t.object);
        else
            holdBack(t.object);
    }
}

} // namespace

bool ModuleRights::any() const
{
    return std::any_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

const char *ModuleRights::column(Flag f)
{
    // Indexed by Flag, so the order of these names must match the enum's.
    static const char *const names[FlagCount] = {"ACT_ADD",   "ACT_EDIT",    "ACT_FIND",  "ACT_SAVE",
                                                 "ACT_DELETE", "ACT_CHECK",  "ACT_UNCHECK", "ACT_PRINT",
                                                 "ACT_PRINTSET", "ACT_EXPORT", "ACT_SET"};
    return names[f];
}

std::optional<ModuleRights> ModuleRights::read(const QString &moduleCode)
{
    return read(moduleCode, appContext().logInfo().OpId);
}

std::optional<ModuleRights> ModuleRights::read(const QString &moduleCode, int opId)
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    // No data module, or a code that is not a number after trimming, yields no rights, and the
    // check treats that as refused.
    if (!dm)
        return std::nullopt;
    bool numeric = false;
    const int code = moduleCode.trimmed().toInt(&numeric);
    if (!numeric)
        return std::nullopt;
    const int modId = dm->SelectValue(QStringLiteral("select Modid from bas_modName where IDMark=?"), {code}).toInt();

    std::optional<ModuleRights> rights;
    Tfrm_Base0003::ReadRows(dm->trSpeedRead(), QStringLiteral("select * from Bas_Right where Rightid=1 and operid=? and Modid=?"),
                            {opId, modId}, [&](db::Statement &row) {
                                // Only the first matching row counts. A flag is granted only when
                                // its column holds 1.
                                if (rights)
                                    return;
                                rights.emplace();
                                for (int f = 0; f < FlagCount; ++f)
                                    rights->flags[size_t(f)] = row.value(QString::fromLatin1(column(Flag(f)))).toInt() == 1;
                            });
    return rights;
}

RightsTargets StandardRightsTargets(const QWidget *window, QWidget *printSetButton)
{
    static const struct
    {
        ModuleRights::Flag flag;
        const char *names;
    } kMap[] = {
        {ModuleRights::Add, "act_add"},
        {ModuleRights::Edit, "act_Edit"},
        {ModuleRights::Save, "act_Save"},
        {ModuleRights::Find, "act_find"},
        {ModuleRights::Delete, "act_delete"},
        {ModuleRights::Check, "act_check"},
        {ModuleRights::Uncheck, "act_unCheck"},
        {ModuleRights::Print, "act_print;act_priew"},
        {ModuleRights::Export, "actExportWord;actExportTxt;actExportExcel;actExporthtm"},
        {ModuleRights::Set, "act_Set"},
    };
    RightsTargets t;
    const QList<QAction *> actions = window->actions();
    for (const auto &row : kMap) {
        // Several action names per flag are separated by ';' and matched case-insensitively
        // against the window's own actions.
        for (const QString &name : QString::fromLatin1(row.names).split(u';')) {
            for (QAction *a : actions) {
                if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
                    t.actions[size_t(row.flag)] << a;
            }
        }
    }
    // PrintSet has no action entry; only this button carries it.
    if (printSetButton)
        t.widgets[ModuleRights::PrintSet] = {printSetButton};
    return t;
}

QString NoRightsText() { return QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！"); }

void CheckRights(const QString &moduleCode, const RightsTargets &targets, const QList<ModuleRights::Flag> &required)
{
    const std::optional<ModuleRights> rights = ModuleRights::read(moduleCode);
    // The throw comes before anything is applied, so a refused window's targets are left as they
    // were.
    if (!grants(rights, required))
        throw AppError(NoRightsText());
    apply(*rights, targetList(targets));
}

void CheckRights(QWidget *window, const QString &moduleCode, const RightsTargets &targets,
                 const QList<ModuleRights::Flag> &required)
{
    // When this throws, no record is created or changed.
    CheckRights(moduleCode, targets, required);
    RightsRecord *record = recordOf(window);
    // An existing record is reused, and its fields are replaced by this check.
    if (!record)
        record = new RightsRecord(window);
    record->moduleCode = moduleCode;
    record->required = required;
    record->targets = targetList(targets);
}

bool RightsLetOpen(const QWidget *window, int opId)
{
    const RightsRecord *record = recordOf(window);
    // A window that never checked rights always lets anyone open it.
    return !record || grants(ModuleRights::read(record->moduleCode, opId), record->required);
}

bool ReapplyRights(QWidget *window)
{
    const RightsRecord *record = recordOf(window);
    if (!record)
        return true;
    const std::optional<ModuleRights> rights = ModuleRights::read(record->moduleCode);
    // When rights were lost, it returns false and leaves the targets untouched.
    if (!grants(rights, record->required))
        return false;
    apply(*rights, record->targets);
    return true;
}

void Withhold(QObject *target)
{
    if (!target)
        return;
    // The mark is set before hiding, so a later release keeps the target hidden and disabled.
    target->setProperty(kWithheld, true);
    setState(target, false, false);
}
