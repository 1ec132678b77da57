#include "app/core/kit/DbErrorPresenter.h"

#include <QHash>
#include <QRegularExpression>

#include <array>

#include "app/core/kit/AppMessages.h"
#include "app/core/kit/DbErrorLabels.h"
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

// isc_string_truncation: a text longer than its column.
constexpr qint64 kStringTruncation = 335544914;

// Names every window's code and name columns alike.
QString commonLabel(const QString &column)
{
    static const QHash<QString, QString> common{
        {QStringLiteral("CODE"), QStringLiteral("代码")},
        {QStringLiteral("NAME"), QStringLiteral("名称")},
        {QStringLiteral("BILLCODE"), QStringLiteral("单号")},
        {QStringLiteral("SHORTNAME"), QStringLiteral("简称")},
    };
    return common.value(column, column);
}

// "代码“A1”已经存在，不能重复！" from the engine's "Problematic key value is
// ("CODE" = 'A1')"; a key of several columns names each.
QString duplicateText(const QString &engineText)
{
    static const QRegularExpression pair(QStringLiteral(R"re("([^"]+)"\s*=\s*('(?:[^']|'')*'|[^,)]+))re"));
    const qsizetype at = engineText.indexOf(QStringLiteral("Problematic key value is"));
    QStringList parts;
    if (at >= 0) {
        auto it = pair.globalMatch(engineText.mid(at));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QString column = m.captured(1).toUpper();
            QString value = m.captured(2).trimmed();
            if (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')) && value.size() >= 2)
                value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            QString label = DbErrorLabels::label(column);
            if (label.isEmpty())
                label = commonLabel(column);
            parts << label + QStringLiteral("“") + value + QStringLiteral("”");
        }
    }
    if (parts.isEmpty())
        return QStringLiteral("该记录已经存在，不能重复！");
    return parts.join(QStringLiteral("、")) + QStringLiteral("已经存在，不能重复！");
}

} // namespace

// A duplicate key names its field and value in Chinese, and a text too long
// for its column says so, in place of the server's English.
std::optional<QString> DbErrorPresenter::text(const db::DbError &error)
{
    if (error.isLostConnection())
        return std::nullopt;
    if (error.hasEngineCode(kStringTruncation))
        return QStringLiteral("输入的内容超过了允许的长度，请删减后再保存！");
    if (error.sqlCode() == -803
        && (error.hasEngineCode(db::DbError::NoDuplicates) || error.hasEngineCode(db::DbError::UniqueKeyViolation))) {
        return duplicateText(error.engineMessage().isEmpty() ? error.message() : error.engineMessage());
    }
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
