#include <optional>

#include "app/core/kit/DbErrorLabels.h"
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
         QStringLiteral("该记录已经存在，不能重复！")},
        {-803, 335544665,
         QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"UNQ1\" on table \"BAS_DEPOT\"\n"
                        "Problematic key value is (\"CODE\" = 'A''1')"),
         QStringLiteral("代码“A'1”已经存在，不能重复！")},
        {-803, 335544349,
         QStringLiteral("attempt to store duplicate value\nProblematic key value is (\"TRADERID\" = 5, \"X\" = 'b')"),
         QStringLiteral("TRADERID“5”、X“b”已经存在，不能重复！")},
        {-802, 335544321, QStringLiteral("arithmetic exception, numeric overflow, or string truncation\nstring right truncation"),
         QStringLiteral("输入的内容超过了允许的长度，请删减后再保存！")},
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
        QList<qint64> codes{c.engineCode};
        if (c.sqlCode == -802)
            codes << 335544914;
        DbErrorPresenter::show(db::DbError(c.sqlCode, codes, c.message));
        EXPECT_EQ(dialogs.shown().size(), c.shown ? 1 : 0) << c.sqlCode << " " << c.engineCode;
        if (!dialogs.shown().isEmpty()) {
            EXPECT_EQ(dialogs.shown().first().icon, ui::DialogService::Icon::Warning);
        }
        dialogs.verifyAllConsumed();
    }
}

// The window that saves names the columns of a duplicate key as it shows them.
TEST_F(DbErrorPresenterTest, ADuplicateKeyIsNamedByTheLabelsOfTheSavingWindow)
{
    const db::DbError duplicate(-803, {335544665},
                                QStringLiteral("violation\nProblematic key value is (\"CODE\" = '01')"));
    {
        const DbErrorLabels labels({{QStringLiteral("CODE"), QStringLiteral("仓库代号")}});
        EXPECT_EQ(DbErrorPresenter::text(duplicate), QStringLiteral("仓库代号“01”已经存在，不能重复！"));
    }
    EXPECT_EQ(DbErrorPresenter::text(duplicate), QStringLiteral("代码“01”已经存在，不能重复！"));
}
