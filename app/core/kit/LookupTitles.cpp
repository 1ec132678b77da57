/*
 * Translates a lookup column's heading into the title shown over that column. install passes title
 * to LookupComboBox::setColumnTitler.
 */
#include "app/core/kit/LookupTitles.h"

#include <QHash>

#include "platform/ui/LookupComboBox.h"

namespace LookupTitles {

std::optional<QString> title(const QString &heading)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("CODE"), QStringLiteral("代码")},
        {QStringLiteral("NAME"), QStringLiteral("名称")},
        {QStringLiteral("SHORTNAME"), QStringLiteral("简称")},
        {QStringLiteral("OPNAME"), QStringLiteral("姓名")},
        {QStringLiteral("OPCODE"), QStringLiteral("代码")},
        {QStringLiteral("BANKNAME"), QStringLiteral("银行名称")},
        {QStringLiteral("ACCOUNTNO"), QStringLiteral("银行账号")},
        {QStringLiteral("SPECS"), QStringLiteral("规格")},
        {QStringLiteral("COLOR"), QStringLiteral("颜色")},
        {QStringLiteral("UNIT"), QStringLiteral("单位")},
        {QStringLiteral("LOCATION"), QStringLiteral("存放位置")},
        {QStringLiteral("REMARK"), QStringLiteral("备注")},
        {QStringLiteral("LINKMAN"), QStringLiteral("联系人")},
        {QStringLiteral("TEL"), QStringLiteral("电话")},
        {QStringLiteral("BILLCODE"), QStringLiteral("单号")},
        {QStringLiteral("BILLDATE"), QStringLiteral("日期")},
    };
    // The heading is trimmed and upper-cased before the lookup, so "code " and "Code" both give
    // "代码", and "OPCODE" gives the same title.
    const QString upper = heading.trimmed().toUpper();
    if (const auto it = titles.constFind(upper); it != titles.cend())
        return *it;
    // An alias of the select in the program's own words.
    for (const QChar c : heading)
        if (c.unicode() > 0x7f)
            return heading;
    return std::nullopt;
}

void install() { ui::LookupComboBox::setColumnTitler(&title); }

} // namespace LookupTitles
