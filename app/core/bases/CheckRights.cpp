#include "app/core/bases/CheckRights.h"

#include <QAction>
#include <QWidget>

#include "app/core/kit/AppError.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

bool ModuleRights::any() const
{
    return std::any_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

const char *ModuleRights::column(Flag f)
{
    static const char *const names[FlagCount] = {"ACT_ADD",   "ACT_EDIT",    "ACT_FIND",  "ACT_SAVE",
                                                 "ACT_DELETE", "ACT_CHECK",  "ACT_UNCHECK", "ACT_PRINT",
                                                 "ACT_PRINTSET", "ACT_EXPORT", "ACT_SET"};
    return names[f];
}

std::optional<ModuleRights> ModuleRights::read(const QString &moduleCode)
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    if (!dm)
        return std::nullopt;
    bool numeric = false;
    const int code = moduleCode.trimmed().toInt(&numeric);
    if (!numeric)
        return std::nullopt;
    const int modId = dm->SelectValue(QStringLiteral("select Modid from bas_modName where IDMark=?"), {code}).toInt();

    std::optional<ModuleRights> rights;
    Tfrm_Base0003::ReadRows(dm->trSpeedRead(), QStringLiteral("select * from Bas_Right where Rightid=1 and operid=? and Modid=?"),
                            {appContext().logInfo().OpId, modId}, [&](db::Statement &row) {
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
        for (const QString &name : QString::fromLatin1(row.names).split(u';')) {
            for (QAction *a : actions) {
                if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
                    t.actions[size_t(row.flag)] << a;
            }
        }
    }
    if (printSetButton)
        t.widgets[ModuleRights::PrintSet] = {printSetButton};
    return t;
}

QString NoRightsText() { return QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！"); }

void CheckRights(const QString &moduleCode, const RightsTargets &targets, const QList<ModuleRights::Flag> &required)
{
    const std::optional<ModuleRights> rights = ModuleRights::read(moduleCode);
    bool granted = false;
    if (rights) {
        if (required.isEmpty())
            granted = rights->any();
        for (ModuleRights::Flag f : required)
            granted = granted || rights->has(f);
    }
    if (!granted)
        throw AppError(NoRightsText());
    for (int f = 0; f < ModuleRights::FlagCount; ++f) {
        if (rights->has(ModuleRights::Flag(f)))
            continue;
        for (QAction *a : targets.actions[size_t(f)]) {
            a->setVisible(false);
            a->setEnabled(false);
        }
        for (QWidget *w : targets.widgets[size_t(f)]) {
            w->setVisible(false);
            w->setEnabled(false);
        }
    }
}
