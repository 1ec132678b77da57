/*
 * Lets an operator set the focused line's price by hand, after passing two checks: a right from
 * the operator limits, then the price password, and finally a typed number.
 */
#include "app/core/bases/PriceOverride.h"

#include "app/core/datamodule/OperatorLimits.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/ui/DialogService.h"

void PriceOverride::run(db::DataSet &lines, const QString &priceField, const QString &prompt)
{
    const int opId = appContext().logInfo().OpId;
    if (!OperatorLimits::mayOverridePrice(opId)) {
        AppMessageBox(QStringLiteral("您没有指定单价的权力，请与管理员联系！"));
        return;
    }
    const QString password =
        PromptText(QStringLiteral("密码确认"), QStringLiteral("请输入单价变更认证密码           "), QString());
    if (!OperatorLimits::checkPricePassword(opId, password)) {
        AppMessageBox(QStringLiteral("密码不对你无权指定单价，请与管理员联系！"));
        return;
    }
    const std::optional<QString> typed =
        ui::dialogs().prompt(DialogParent(), QStringLiteral("单价录入"), prompt, QStringLiteral("0.0"));
    // A cancelled prompt gives no value and leaves the price unchanged.
    if (!typed)
        return;
    const std::optional<db::Decimal> price = db::Decimal::parse(*typed);
    if (!price) {
        AppMessageBox(QStringLiteral("单价录入有误，请重新指定！"));
        return;
    }
    // This is checked only after the prompts, so a closed or empty data set takes no price.
    if (!lines.isActive() || lines.isEmpty())
        return;
    // A record already in edit or insert is written as it stands; only a browsing one is put into
    // edit.
    if (lines.state() == db::DataSet::State::Browse)
        lines.edit();
    lines.setValue(priceField, *price);
}
