/*
 * Checks how DbErrorPresenter turns a DbError's SQL code, engine codes and message into a warning.
 * Own exceptions keep their text. Duplicate keys name their columns, through the DbErrorLabels in
 * scope or a default label. Truncation, missing foreign rows, rows in use, syntax errors and
 * conflicts get fixed sentences, and anything else gets a sentence with the engine's text below
 * it. A DbErrorAction in scope puts the refused command's name into the text. DbRefusalTest goes
 * to a real account set, where DeleteWithConfirm and PostAndCommit return NotDone after the
 * refusal and leave the row as it was.
 */
#include <optional>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/DbErrorLabels.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/support/AppFixture.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "support/DialogsFixture.h"

using Button = ui::DialogService::Button;

class DbErrorPresenterTest : public testsupport::DialogsFixture
{
};

TEST_F(DbErrorPresenterTest, ShowsTheMessageOfEachSqlCode)
{
    // A case with no expected text (std::nullopt) must show nothing. For example, -803 and -530
    // paired with an engine code they do not expect are passed over.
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
    // In the -836 case, the "At procedure" line is cut and the exception's first lines stay. In
    // the duplicate key 'A''1', the doubled quote is shown as A'1 and CODE gets the default label
    // 代码. Unlabelled key columns such as TRADERID and X appear under their own names, joined by 、.
    for (const Case &c : cases) {
        dialogs.reset();
        if (c.shown)
            dialogs.expectMessage(Button::Ok, *c.shown, QStringLiteral("操作提示"));
        QList<qint64> codes{c.engineCode};
        // The -802 case carries a second engine code as well.
        if (c.sqlCode == -802)
            codes << 335544914;
        DbErrorPresenter::show(db::DbError(c.sqlCode, codes, c.message));
        // The SQL and engine codes are added to a failure, so the failing case can be told apart.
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
    // setExceptionDetails supplies the exception's name and text, and the shown message is only
    // that text, without the procedure's line and column.
    auto own = [&] {
        db::DbError e(-836, {335544517, 335544382}, QStringLiteral("exception 21\nE_STOCK_SHORT\n") + ownText
                                                        + QStringLiteral("\nAt procedure 'BILL_CHECKSTOCK' line: 41, col: 7"));
        e.setExceptionDetails(QStringLiteral("E_STOCK_SHORT"), ownText);
        return e;
    };
    // A numeric overflow tied to a field and its label. The label "入库仓库:" is shown without its
    // colon.
    auto field = [](const QString &label) {
        db::DbError e(-802, {db::DbError::ArithmeticException}, QStringLiteral("numeric overflow: rescale"));
        e.setField(QStringLiteral("MODQTY"), label);
        return e;
    };
    // The caption is cleaned before it is named: "保存&S" gives 保存, "查找(&F)" gives 查找, and "查找货品……"
    // gives 查找货品. A delete of a row in use keeps the plain in-use sentence with no command prefix.
    // A field overflow ends in 不能输入 with no command and 不能保存 under "保存".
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
        // The DbErrorAction is built inside the loop body, so it is in scope for text() and gone
        // at the end of each pass. After the loop, current() must read empty.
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
    // One duplicate CODE error, read with and without a labels object in scope.
    const db::DbError duplicate(-803, {335544665},
                                QStringLiteral("violation\nProblematic key value is (\"CODE\" = '01')"));
    {
        // While the labels object lives, CODE is named "仓库代号". Once its block ends, the default 代码
        // returns.
        const DbErrorLabels labels({{QStringLiteral("CODE"), QStringLiteral("仓库代号")}});
        EXPECT_EQ(DbErrorPresenter::text(duplicate), QStringLiteral("仓库代号“01”已经存在，不能重复！"));
    }
    EXPECT_EQ(DbErrorPresenter::text(duplicate), QStringLiteral("代码“01”已经存在，不能重复！"));
}

// The account set's own refusals, as the operator reads them: a basic-file
// row that bills or other rows still name, and a save naming what another
// workstation deleted meanwhile.
class DbRefusalTest : public apptest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Every basic-file row that a case below deletes is named by another row here. The bills
        // and the goods name traders, warehouses and the other kinds, and approving the goods
        // received posts the goods and the warehouse into stock.
        const char *const rows[] = {
            "insert into BAS_UNIT (UNITID, NAME) values (801, '个')",
            "insert into BAS_DATALIB (ID, KIND, CODE, NAME) values (801, 100, 'K1', '快递')",
            "insert into BAS_DATALIB (ID, KIND, CODE, NAME) values (802, 106, 'K2', '移动平均')",
            "insert into BAS_AREAINF (AREAID, CODE, NAME) values (801, 'A1', '华东')",
            "insert into BAS_AREAINF (AREAID, CODE, NAME) values (802, 'A2', '华南')",
            "insert into BAS_COMPANY (TRADERID, CODE, NAME, ISVENDOR, AREAID, SHIPTYPE) values (801, 'V1', '厂商', 1, 801, 801)",
            "insert into BAS_DEPOT (STOREID, CODE, NAME) values (801, 'W1', '一号仓')",
            "insert into BAS_DEPT (DEPARTMENTID, CODE, NAME) values (801, 'D1', '采购部')",
            "insert into BAS_EMP (EMPID, CODE, NAME) values (801, 'E1', '张三')",
            "insert into CAS_ACCOUNT (ACCOUNTID, NAME) values (801, '基本户')",
            "insert into BAS_PAYMODE (PAYMETHODID, CODE, NAME) values (801, 'P1', '转账')",
            "insert into BAS_IOTYPE (IOTYPEID, CODE, NAME) values (801, 'T1', '赠品入库')",
            "insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID, COSTTYPE) values (801, 'G1', '螺丝', 801, 802)",
            // Goods received from the maker into the warehouse, approved: the
            // posting names the goods and the warehouse in the stock rows.
            "insert into PUR_BUY (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, SHOPID, OPID, TRADERID, STOREID,"
            " DEPARTMENTID, EMPID, PAYMETHODID, ACCOUNTID, AMOUNT) values (801, 'JH801', '2026-12-01', 1, 0, 1, 1, 801,"
            " 801, 801, 801, 801, 801, 50)",
            "insert into PUR_BUYDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE, AMOUNT) values (801, 1, 801, 10, 5, 50)",
            "update PUR_BUY set BILLSTATE = 1, CHECKORID = 1 where BILLID = 801",
            "insert into DEPOT_OTHERIN (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, SHOPID, OPID, IOTYPEID)"
            " values (802, 'QR802', '2026-12-01', 1, 0, 1, 1, 801)",
        };
        for (const char *sql : rows)
            execAccountSet(QString::fromUtf8(sql));
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
    }

    // The row of the table with that condition, as a list's data set that
    // writes it back through its key.
    std::unique_ptr<db::DataSet> rowOf(const QString &table, const QString &keys, const QString &condition)
    {
        auto ds = std::make_unique<db::DataSet>(dataModule->dbDemo());
        ds->setSelectSql(QStringLiteral("select * from %1 where %2").arg(table, condition));
        ds->setCachedUpdates(true);
        dataModule->PrepareUpdateSQL(keys, table, *ds);
        return ds;
    }
};

TEST_F(DbRefusalTest, DeletingABasicFileRowInUseSaysItIsInUse)
{
    const struct
    {
        const char *kind, *table, *keys, *condition;
    } cases[] = {
        {"trader named by the goods received", "BAS_COMPANY", "TRADERID", "TRADERID = 801"},
        {"warehouse of the goods received and their stock", "BAS_DEPOT", "STOREID", "STOREID = 801"},
        {"department", "BAS_DEPT", "DEPARTMENTID", "DEPARTMENTID = 801"},
        {"employee", "BAS_EMP", "EMPID", "EMPID = 801"},
        {"payment mode", "BAS_PAYMODE", "PAYMETHODID", "PAYMETHODID = 801"},
        {"account", "CAS_ACCOUNT", "ACCOUNTID", "ACCOUNTID = 801"},
        {"in/out type of an other receipt", "BAS_IOTYPE", "IOTYPEID", "IOTYPEID = 801"},
        {"goods posted in stock", "BAS_WAREINF", "GOODSID", "GOODSID = 801"},
        {"shipping way of a trader", "BAS_DATALIB", "ID;KIND", "ID = 801 and KIND = 100"},
        {"costing method of a goods", "BAS_DATALIB", "ID;KIND", "ID = 802 and KIND = 106"},
        {"unit of a goods (a declared key)", "BAS_UNIT", "UNITID", "UNITID = 801"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        dialogs.reset();
        const QString table = QLatin1String(c.table), condition = QLatin1String(c.condition);
        auto ds = rowOf(table, QLatin1String(c.keys), condition);
        ASSERT_EQ(ds->rowCount(), 1);
        // The first message is the delete confirmation, answered Yes. The second is the refusal,
        // answered OK.
        dialogs.expectMessage(ui::DialogService::Yes, QStringLiteral("您确认要删除此条记录？"))
            .expectMessage(ui::DialogService::Ok, QStringLiteral("该记录已经被使用不能删除!"), QStringLiteral("操作提示"));
        // The refused delete reports NotDone. The row stays in the data set and in the table, as
        // the next two checks show.
        EXPECT_EQ(DeleteWithConfirm(*ds), RecordResult::NotDone);
        dialogs.verifyAllConsumed();
        EXPECT_EQ(ds->rowCount(), 1);
        EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from %1 where %2").arg(table, condition)).toInt(), 1);
    }
}

// The area the save names was deleted by another workstation after it was
// chosen: the save is refused as naming what is gone.
TEST_F(DbRefusalTest, ASaveNamingARowDeletedMeanwhileSaysItIsGone)
{
    auto trader = rowOf(QStringLiteral("BAS_COMPANY"), QStringLiteral("TRADERID"), QStringLiteral("TRADERID = 801"));
    // The trader is moved to area 802 in its cached row, and area 802 is then deleted behind its
    // back, so the posted row names an area that no longer exists.
    trader->edit();
    trader->setValue(u"AREAID", 802);
    execAccountSet(QStringLiteral("delete from BAS_AREAINF where AREAID = 802"));
    dialogs.expectMessage(ui::DialogService::Ok,
                          QStringLiteral("所选的资料已经不存在（可能已被另一个工作站删除），请重新选择！"),
                          QStringLiteral("操作提示"));
    EXPECT_EQ(dataModule->PostAndCommit(*trader), RecordResult::NotDone);
    dialogs.verifyAllConsumed();
    // The stored AREAID is still 801, so the refused save changed nothing.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select AREAID from BAS_COMPANY where TRADERID = 801")).toInt(), 801);
}
