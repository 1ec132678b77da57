#include "app/core/kit/DbErrorPresenter.h"

#include <QHash>
#include <QRegularExpression>

#include "app/core/kit/AppMessages.h"
#include "app/core/kit/DbErrorLabels.h"
#include "platform/db/DbError.h"
#include "platform/ui/DialogService.h"

namespace {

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

QString labelOf(const QString &column)
{
    const QString label = DbErrorLabels::label(column);
    return label.isEmpty() ? commonLabel(column) : label;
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
            QString value = m.captured(2).trimmed();
            if (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')) && value.size() >= 2)
                value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            parts << labelOf(m.captured(1).toUpper()) + QStringLiteral("“") + value + QStringLiteral("”");
        }
    }
    if (parts.isEmpty())
        return QStringLiteral("该记录已经存在，不能重复！");
    return parts.join(QStringLiteral("、")) + QStringLiteral("已经存在，不能重复！");
}

// The label of a field as a window shows it, without its colon.
QString fieldText(const db::DbError &error)
{
    QString label = DbErrorLabels::label(error.fieldName().toUpper());
    if (label.isEmpty())
        label = error.fieldLabel().isEmpty() ? error.fieldName() : error.fieldLabel();
    while (label.endsWith(u':') || label.endsWith(u'：') || label.endsWith(u' '))
        label.chop(1);
    return QStringLiteral("“") + label.trimmed() + QStringLiteral("”");
}

// The refusal of the database's in-use check: a delete of a basic-file row
// that a bill or another column still names, told as an insert into
// SYS_ROWINUSE that its constraint FK_ROW_IN_USE always refuses.
bool isInUseCheck(const db::DbError &error)
{
    const QString &engine = error.engineMessage().isEmpty() ? error.message() : error.engineMessage();
    return engine.contains(QLatin1String("\"FK_ROW_IN_USE\""), Qt::CaseInsensitive);
}

const DbErrorAction *innermostAction = nullptr;

} // namespace

DbErrorAction::DbErrorAction(const QString &caption) : m_name(nameOf(caption)), m_outer(innermostAction)
{
    innermostAction = this;
}

DbErrorAction::~DbErrorAction() { innermostAction = m_outer; }

QString DbErrorAction::current()
{
    for (const DbErrorAction *scope = innermostAction; scope; scope = scope->m_outer)
        if (!scope->m_name.isEmpty())
            return scope->m_name;
    return {};
}

QString DbErrorAction::nameOf(const QString &caption)
{
    static const QRegularExpression mnemonic(QStringLiteral(R"(\(&.\)|&[A-Za-z0-9]$)"));
    static const QRegularExpression dots(QStringLiteral("[.…。]+$"));
    QString name = caption;
    name.remove(mnemonic);
    name.remove(u'&');
    name = name.trimmed();
    name.remove(dots);
    return name.trimmed();
}

std::optional<QString> DbErrorPresenter::text(const db::DbError &error)
{
    if (error.isLostConnection())
        return std::nullopt;
    const QString action = DbErrorAction::current();
    // "不能保存：" before what went wrong, when the command is known.
    const QString refused = action.isEmpty() ? QString() : QStringLiteral("不能") + action + QStringLiteral("：");
    if (error.isConflict())
        return (refused.isEmpty() ? QStringLiteral("操作未能完成：") : refused)
               + QStringLiteral("另一个工作站正在修改相同的数据，请稍后再试！");
    if (!error.fieldName().isEmpty())
        return fieldText(error) + QStringLiteral("的数值超出了能保存的范围，")
               + (action.isEmpty() ? QStringLiteral("不能输入") : QStringLiteral("不能") + action)
               + QStringLiteral("！");
    if (error.hasEngineCode(db::DbError::StringTruncation))
        return refused + QStringLiteral("输入的内容超过了允许的长度，请删减后再试！");
    if (error.isTransliterationError())
        return refused + QStringLiteral("文本中含有数据库字符集不能保存的字符，请修改后再试！");
    switch (error.sqlCode()) {
    case -836: // our own procedures' and triggers' refusals, written for the operator
        return error.exceptionText().isEmpty() ? error.engineTextWithoutPlace() : error.exceptionText();
    case -803:
        if (!error.hasEngineCode(db::DbError::NoDuplicates) && !error.hasEngineCode(db::DbError::UniqueKeyViolation))
            return std::nullopt;
        return duplicateText(error.engineMessage().isEmpty() ? error.message() : error.engineMessage());
    case -530:
        if (!error.hasEngineCode(db::DbError::ForeignKey))
            return std::nullopt;
        // A save naming a row that is gone meanwhile is not a delete. The
        // in-use check of the basic files refuses a delete with a missing
        // target of its own making, which is a row in use all the same.
        if (error.hasEngineCode(db::DbError::ForeignKeyTargetMissing) && !isInUseCheck(error))
            return refused + QStringLiteral("所选的资料已经不存在（可能已被另一个工作站删除），请重新选择！");
        return QStringLiteral("该记录已经被使用不能删除!");
    case -104:
        return QStringLiteral("SQL语句语法错误！");
    default:
        break;
    }
    const QString engine = error.engineMessage().isEmpty() ? error.message() : error.engineMessage();
    if (error.hasEngineCode(db::DbError::ArithmeticException))
        return refused + QStringLiteral("数值超出了能计算或保存的范围。\n") + engine;
    return (refused.isEmpty() ? QStringLiteral("数据库操作未能完成。") : refused + QStringLiteral("数据库操作未能完成。"))
           + QLatin1Char('\n') + engine;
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
