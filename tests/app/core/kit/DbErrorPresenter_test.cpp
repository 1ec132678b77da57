#include <optional>

#include "app/core/kit/DbErrorPresenter.h"
#include "platform/db/DbError.h"
#include "support/DialogsFixture.h"

using Button = ui::DialogService::Button;

class DbErrorPresenterTest : public testsupport::DialogsFixture
{
};

TEST_F(DbErrorPresenterTest, ShowsTheMessageOfEachSqlCode)
{
    struct Case
    {
        int sqlCode;
        qint64 engineCode;
        QString message;
        std::optional<QString> shown;
    } cases[] = {
        {-836, 335544517, QStringLiteral("exception 3: E_X: 库存不足"), QStringLiteral(" E_X: 库存不足")},
        {-803, 335544665, QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"),
         QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")},
        {-803, 335544349, QStringLiteral("attempt to store duplicate value"), QStringLiteral("attempt to store duplicate value")},
        {-803, 335544466, QStringLiteral("other"), std::nullopt},
        {-530, 335544466, QStringLiteral("violation of FOREIGN KEY"), QStringLiteral("该记录已经被使用不能删除!")},
        {-530, 335544665, QStringLiteral("other"), std::nullopt},
        {-104, 335544569, QStringLiteral("Dynamic SQL Error: Token unknown"), QStringLiteral("SQL语句语法错误！")},
        {-901, 335544345, QStringLiteral("lock conflict: on no wait transaction"), QStringLiteral(" on no wait transaction")},
        {-902, 1, QStringLiteral("no colon here"), QStringLiteral("no colon here")},
    };
    for (const Case &c : cases) {
        dialogs.reset();
        if (c.shown)
            dialogs.expectMessage(Button::Ok, *c.shown, QStringLiteral("操作提示"));
        DbErrorPresenter::show(db::DbError(c.sqlCode, {c.engineCode}, c.message));
        EXPECT_EQ(dialogs.shown().size(), c.shown ? 1 : 0) << c.sqlCode << " " << c.engineCode;
        if (!dialogs.shown().isEmpty()) {
            EXPECT_EQ(dialogs.shown().first().icon, ui::DialogService::Icon::Warning);
        }
        dialogs.verifyAllConsumed();
    }
}
