/*
 * Reads an operator's BAS_RIGHT row for a module and turns its eleven flags into the visibility of
 * window actions. kFlags ties each Flag to its column, its grid title and the action captions it
 * governs, so its order must match the enum. Reads go through readOnly, which starts trSpeedRead
 * and rolls it back when the work ends, whether it returns or throws. check builds on read and
 * throws RightsRefused when there is no row or no flag is set.
 */
#include "app/core/admin/ModuleRights.h"

#include <QAction>

#include "app/core/Tfrm_Base0003.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

namespace {

struct FlagInfo
{
    const char *column;
    const char16_t *title;
    std::initializer_list<const char16_t *> actions;
};

// In the order of ModuleRights::Flag.
const FlagInfo kFlags[ModuleRights::FlagCount] = {
    {"ACT_ADD", u"增加", {u"新增"}},
    {"ACT_EDIT", u"编辑", {u"编辑"}},
    {"ACT_FIND", u"查找", {u"查找"}},
    {"ACT_SAVE", u"保存", {u"保存"}},
    {"ACT_DELETE", u"删除", {u"删除"}},
    {"ACT_CHECK", u"审核", {u"核准"}},
    {"ACT_UNCHECK", u"反审核", {u"反核准"}},
    {"ACT_PRINT", u"打印", {u"打印", u"打印预览"}},
    {"ACT_PRINTSET", u"打印设定", {u"报表管理"}},
    {"ACT_EXPORT", u"导出", {u"导出Word文件", u"导出文本文件", u"导出excel文件", u"导出网页"}},
    {"ACT_SET", u"列设置", {u"列设置"}},
};

// An action's caption as the table names it: without "&", the shortcut
// column and trailing dots ("查找……" is "查找").
QString plainCaption(QString text)
{
    // The tab and everything after it (the shortcut column) are dropped first. For example,
    // "&打印…\tCtrl+P" becomes "&打印…", then "打印…", then "打印".
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QChar(0x2026)) || text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed();
}

// Runs work in trSpeedRead, which is rolled back afterwards in every case.
template<typename Work>
auto readOnly(Tfrm_Base0003 &dm, Work &&work)
{
    db::Transaction &tr = dm.trSpeedRead();
    tr.start();
    struct End
    {
        db::Transaction &tr;
        // The destructor runs on return and on an exception from work. It swallows a rollback
        // DbError because a throw from a destructor during unwinding would terminate the program.
        ~End()
        {
            try {
                if (tr.isActive())
                    tr.rollback();
            } catch (const db::DbError &) {
            }
        }
    } end{tr};
    return work(tr);
}

int moduleIdIn(db::Transaction &tr, int moduleCode)
{
    return tr.selectValue(QStringLiteral("select MODID from BAS_MODNAME where IDMARK=?"), {moduleCode}).toInt();
}

} // namespace

bool ModuleRights::anyGranted() const
{
    for (bool granted : m_flags) {
        if (granted)
            return true;
    }
    return false;
}

QString ModuleRights::columnName(Flag flag)
{
    return QString::fromLatin1(kFlags[flag].column);
}

QString ModuleRights::gridTitle(Flag flag)
{
    return QString::fromUtf16(kFlags[flag].title);
}

QStringList ModuleRights::actionCaptions(Flag flag)
{
    QStringList captions;
    for (const char16_t *caption : kFlags[flag].actions)
        captions << QString::fromUtf16(caption);
    return captions;
}

QString ModuleRights::refusalText()
{
    return QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！");
}

int ModuleRights::moduleId(Tfrm_Base0003 &dm, int moduleCode)
{
    return readOnly(dm, [moduleCode](db::Transaction &tr) { return moduleIdIn(tr, moduleCode); });
}

std::optional<ModuleRights> ModuleRights::read(Tfrm_Base0003 &dm, int opId, int moduleCode)
{
    return readOnly(dm, [opId, moduleCode](db::Transaction &tr) -> std::optional<ModuleRights> {
        const int modId = moduleIdIn(tr, moduleCode);
        db::Statement st(tr, QStringLiteral("select * from BAS_RIGHT where RIGHTID=1 and OPERID=? and MODID=?"));
        st.bind(0, opId).bind(1, modId).execute();
        if (!st.fetch())
            return std::nullopt;
        ModuleRights rights;
        for (int f = 0; f < FlagCount; ++f)
            rights.m_flags[f] = st.value(columnName(Flag(f))).toInt() == 1;
        st.close();
        return rights;
    });
}

ModuleRights ModuleRights::check(Tfrm_Base0003 &dm, int opId, int moduleCode)
{
    const std::optional<ModuleRights> rights = read(dm, opId, moduleCode);
    if (!rights || !rights->anyGranted())
        throw RightsRefused();
    return *rights;
}

void ModuleRights::apply(const QList<QAction *> &actions) const
{
    // Only denied flags act. An action listed under no flag is never touched, and a granted flag
    // never shows again an action that an earlier call hid.
    for (int f = 0; f < FlagCount; ++f) {
        if (m_flags[f])
            continue;
        const QStringList captions = actionCaptions(Flag(f));
        for (QAction *action : actions) {
            if (captions.contains(plainCaption(action->text()))) {
                action->setVisible(false);
                action->setEnabled(false);
            }
        }
    }
}

RightsRefused::RightsRefused() : std::runtime_error(ModuleRights::refusalText().toStdString()) {}
