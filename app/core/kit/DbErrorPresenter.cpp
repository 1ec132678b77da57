#include "app/core/kit/DbErrorPresenter.h"

#include <array>

#include "app/core/kit/AppMessages.h"
#include "platform/db/DbError.h"
#include "platform/ui/DialogService.h"

namespace {

enum class Source { AfterFirstColon, Message, Fixed };

struct Rule
{
    int sqlCode;
    // The error is shown only when it carries one of these engine codes
    // (none listed: always).
    std::array<qint64, 2> engineCodes;
    Source source;
    const char16_t *text = nullptr;
};

constexpr Rule kRules[] = {
    {-836, {}, Source::AfterFirstColon},
    {-803, {db::DbError::NoDuplicates, db::DbError::UniqueKeyViolation}, Source::Message},
    {-530, {db::DbError::ForeignKey}, Source::Fixed, u"该记录已经被使用不能删除!"},
    {-104, {}, Source::Fixed, u"SQL语句语法错误！"},
};

} // namespace

std::optional<QString> DbErrorPresenter::text(const db::DbError &error)
{
    if (error.isLostConnection())
        return std::nullopt;
    for (const Rule &rule : kRules) {
        if (rule.sqlCode != error.sqlCode())
            continue;
        const bool any = rule.engineCodes[0] == 0;
        if (!any && !error.hasEngineCode(rule.engineCodes[0])
            && (rule.engineCodes[1] == 0 || !error.hasEngineCode(rule.engineCodes[1])))
            return std::nullopt;
        switch (rule.source) {
        case Source::AfterFirstColon: return error.textAfterFirstColon();
        case Source::Message: return error.message();
        case Source::Fixed: return QString::fromUtf16(rule.text);
        }
    }
    return error.textAfterFirstColon();
}

void DbErrorPresenter::show(const db::DbError &error)
{
    if (const std::optional<QString> message = text(error))
        ui::dialogs().messageBox(DialogParent(), QStringLiteral("操作提示"), *message, ui::DialogService::OkOnly,
                                 ui::DialogService::Icon::Warning);
}

void DbErrorPresenter::showConnectionLost()
{
    AppMessageBox(QStringLiteral("中断与数据库的连接，程序将强制退出!"));
}
