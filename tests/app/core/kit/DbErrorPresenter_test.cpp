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
        {-836, 335544517, QStringLiteral("exception 3\nE_X\n库存不足\nAt procedure 'P' line: 4, col: 1"),
         QStringLiteral("exception 3\nE_X\n库存不足")},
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
         QStringLiteral("输入的内容超过了允许的长度，请删减后再试！")},
        {-803, 335544466, QStringLiteral("other"), std::nullopt},
        {-530, 335544466, QStringLiteral("violation of FOREIGN KEY"), QStringLiteral("该记录已经被使用不能删除!")},
        {-530, 335544665, QStringLiteral("other"), std::nullopt},
        {-104, 335544569, QStringLiteral("Dynamic SQL Error: Token unknown"), QStringLiteral("SQL语句语法错误！")},
        {-901, 335544345, QStringLiteral("lock conflict: on no wait transaction"),
         QStringLiteral("操作未能完成：另一个工作站正在修改相同的数据，请稍后再试！")},
        {-902, 1, QStringLiteral("no colon here"), QStringLiteral("数据库操作未能完成。\nno colon here")},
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

// The engine's messages as the server sends them, each in the Chinese of
// the command it refused: conflicts of two workstations, our own
// procedures' refusals whole (their "line: N, col: M" is no cut), a
// figure beyond its column by its field, anything else a sentence with the
// engine's text below it.
TEST_F(DbErrorPresenterTest, EngineMessagesInTheChineseOfTheRefusedCommand)
{
    const QString ownText = QStringLiteral("料号[G01]的库存不足不允许出库，不能进行核准操作！");
    const QString inCacl = QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                          "numeric value is out of range\nAt block line: 84, col: 5\n"
                                          "At procedure 'CACLCB' line: 182, col: 7");
    const QString dsql = QStringLiteral("Dynamic SQL Error\nSQL error code = -303\narithmetic exception, numeric "
                                        "overflow, or string truncation\nnumeric value is out of range");
    auto own = [&] {
        db::DbError e(-836, {335544517, 335544382}, QStringLiteral("exception 21\nE_STOCK_SHORT\n") + ownText
                                                        + QStringLiteral("\nAt procedure 'BILL_CHECKSTOCK' line: 41, col: 7"));
        e.setExceptionDetails(QStringLiteral("E_STOCK_SHORT"), ownText);
        return e;
    };
    auto field = [](const QString &label) {
        db::DbError e(-802, {db::DbError::ArithmeticException}, QStringLiteral("numeric overflow: rescale"));
        e.setField(QStringLiteral("MODQTY"), label);
        return e;
    };
    const struct {
        const char *what;
        const char *command; // the caption of the action that failed, none: outside a command
        db::DbError error;
        QString shown;
    } cases[] = {
        {"update conflict", "核准",
         db::DbError(-913, {db::DbError::UpdateConflict, db::DbError::ConcurrentUpdate},
                     QStringLiteral("deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 1204")),
         QStringLiteral("不能核准：另一个工作站正在修改相同的数据，请稍后再试！")},
        {"lock conflict", "保存&S",
         db::DbError(-901, {db::DbError::LockConflict, db::DbError::UpdateConflict},
                     QStringLiteral("lock conflict on no wait transaction\ndeadlock")),
         QStringLiteral("不能保存：另一个工作站正在修改相同的数据，请稍后再试！")},
        {"our own refusal with line and column", "核准", own(), ownText},
        {"a -303 of a find", "查找(&F)", db::DbError(-303, {335544569, 335544436, db::DbError::ArithmeticException}, dsql),
         QStringLiteral("不能查找：数值超出了能计算或保存的范围。\n") + dsql},
        {"an error inside the costing procedure", "开始结算",
         db::DbError(-802, {db::DbError::ArithmeticException, 335544779}, inCacl),
         QStringLiteral("不能开始结算：数值超出了能计算或保存的范围。\n") + inCacl},
        {"anything else", "查找货品……", db::DbError(-902, {335544344}, QStringLiteral("I/O error during \"open\"")),
         QStringLiteral("不能查找货品：数据库操作未能完成。\nI/O error during \"open\"")},
        {"a find condition too long", "查找",
         db::DbError(-802, {db::DbError::ArithmeticException, db::DbError::StringTruncation},
                     QStringLiteral("string right truncation")),
         QStringLiteral("不能查找：输入的内容超过了允许的长度，请删减后再试！")},
        {"a find condition outside the character set", "查找",
         db::DbError(-104, {db::DbError::TransliterationFailed}, QStringLiteral("Cannot transliterate")),
         QStringLiteral("不能查找：文本中含有数据库字符集不能保存的字符，请修改后再试！")},
        {"a save meeting a deleted goods", "保存",
         db::DbError(-530, {db::DbError::ForeignKey, db::DbError::ForeignKeyTargetMissing},
                     QStringLiteral("violation of FOREIGN KEY constraint\nForeign key reference target does not exist")),
         QStringLiteral("不能保存：所选的资料已经不存在（可能已被另一个工作站删除），请重新选择！")},
        {"a delete of a row in use", "删除",
         db::DbError(-530, {db::DbError::ForeignKey, db::DbError::ForeignKeyReferencesPresent},
                     QStringLiteral("violation of FOREIGN KEY constraint\nForeign key references are present")),
         QStringLiteral("该记录已经被使用不能删除!")},
        {"a figure typed into a line", nullptr, field(QStringLiteral("余数")),
         QStringLiteral("“余数”的数值超出了能保存的范围，不能输入！")},
        {"a figure a save brings", "保存", field(QStringLiteral("入库仓库:")),
         QStringLiteral("“入库仓库”的数值超出了能保存的范围，不能保存！")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<DbErrorAction> command;
        if (c.command)
            command.emplace(QString::fromUtf8(c.command));
        EXPECT_EQ(DbErrorPresenter::text(c.error), c.shown);
    }
    EXPECT_EQ(DbErrorAction::current(), QString());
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
