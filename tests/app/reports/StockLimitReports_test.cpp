/*
 * Tests the stock upper-limit and lower-limit alarm reports against a seeded account set. SetUp
 * adds a unit, the warehouses S and S2 and three goods with their limits. Each test adds on-hand
 * rows with stock() and then calls find(). find() builds the report window from the descriptor
 * named by its class, fills the named search conditions and runs the search. It then formats every
 * result row as "code@warehouse limit quantity", so a test can compare whole rows as strings.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <memory>

#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/core/grid/TFrmSetColumn.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/reports/StockLimitReports.h"
#include "platform/db/Decimal.h"
#include "platform/grid/DataGrid.h"

namespace {

// Goods G1 (limits 100 / 10), G2 (no limits) and G11 (limits 100 / 10) in
// the warehouses S and S2; each row of the alarms as "code@warehouse limit
// quantity".
class StockLimitTest : public apptest::ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (1, 'W1', 'S')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (2, 'W2', 'S2')"));
        const struct
        {
            int id;
            const char *code, *name, *specs, *color;
            int top, down;
        } goods[] = {{1, "G1", "大螺丝钉", "M6", "黑", 100, 10},
                     {2, "G2", "垫圈", "M8", "白", 0, 0},
                     {3, "G11", "螺母", "M6", "黑色", 100, 10}};
        // A TOPQTY and DOWNQTY of 0 (G2) means the goods has no limits; the alarm tests rely on
        // this to show that such goods never appear.
        for (const auto &g : goods)
            execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, SPECS, COLOR, UNITID, TOPQTY, "
                                          "DOWNQTY) values (?, ?, ?, ?, ?, 1, ?, ?)"),
                           {g.id, QString::fromUtf8(g.code), QString::fromUtf8(g.name), QString::fromUtf8(g.specs),
                            QString::fromUtf8(g.color), g.top, g.down});
    }
    void stock(int goods, int store, int quantity)
    {
        execAccountSet(QStringLiteral("insert into BAS_ONDEPOT (GOODSID, STOREID, QUANTITY) values (?, ?, ?)"),
                       {goods, store, quantity});
    }
    // Looks up the report descriptor by class name. When no descriptor matches, it returns the
    // first one in the list rather than failing.
    static const ReportDescriptor &record(const char *className)
    {
        for (const ReportDescriptor &r : stockLimitReports())
            if (QString::fromUtf16(r.className) == QLatin1String(className))
                return r;
        return stockLimitReports().front();
    }
    // The rows of a find with the conditions given (object name -> text).
    QStringList find(const char *className, const QList<std::pair<const char *, QString>> &conditions = {})
    {
        std::unique_ptr<Tfrm_BaseQry> w(Tfrm_BaseQry::create(nullptr, record(className)));
        for (const auto &[name, text] : conditions) {
            QWidget *c = w->condition(QString::fromLatin1(name));
            // Combo boxes get edit text and line edits get plain text. Any other widget type, or a
            // missing condition, fails the test and reports the object name.
            if (auto *box = qobject_cast<QComboBox *>(c))
                box->setEditText(text);
            else if (auto *edit = qobject_cast<QLineEdit *>(c))
                edit->setText(text);
            else
                ADD_FAILURE() << name;
        }
        EXPECT_TRUE(apptest::RunReportFind(*w, 60000));
        QStringList out;
        // The limit column shown depends on the report: TOPQTY for Tfrm_DepotTop and DOWNQTY for
        // every other class, so each row shows the limit its own alarm checks.
        const int limit = w->qryComm->fieldIndex(QString::fromUtf8(className == QByteArray("Tfrm_DepotTop") ? "TOPQTY" : "DOWNQTY"));
        for (int r = 0; r < w->qryComm->recordCount(); ++r)
            out << QStringLiteral("%1@%2 %3 %4")
                       .arg(w->qryComm->value(r, w->qryComm->fieldIndex(u"GOODSCODE")).toString(),
                            w->qryComm->value(r, w->qryComm->fieldIndex(u"STORENAME")).toString(),
                            w->qryComm->displayText(r, limit),
                            w->qryComm->displayText(r, w->qryComm->fieldIndex(u"QUANTITY")));
        return out;
    }
};

TEST_F(StockLimitTest, TheUpperAlarmListsStockAboveANonZeroLimit)
{
    stock(1, 1, 120);
    stock(2, 1, 5000); // limit 0: never alarms
    stock(3, 2, 100);  // at the limit: no alarm
    // The alarm is strictly above the limit. G1 at 120 > 100 is listed, while G11 at exactly 100
    // is not.
    EXPECT_EQ(find("Tfrm_DepotTop"), QStringList{QStringLiteral("G1@S 100 120")});
}

TEST_F(StockLimitTest, TheLowerAlarmListsStockBelowANonZeroLimit)
{
    stock(1, 1, 5);
    stock(2, 1, 0);
    stock(3, 2, 10);
    // The alarm is strictly below the limit. G1 at 5 < 10 is listed, G11 at exactly 10 is not, and
    // G2 with limit 0 stays out even at quantity 0.
    EXPECT_EQ(find("Tfrm_DepotDown"), QStringList{QStringLiteral("G1@S 10 5")});
}

TEST_F(StockLimitTest, TheConditionsChooseTheAlarmsRows)
{
    // All three rows are below the lower limit of 10, so with no conditions every row is listed.
    stock(1, 1, 1);
    stock(3, 1, 2);
    stock(3, 2, 3);
    const struct
    {
        QList<std::pair<const char *, QString>> conditions;
        QStringList rows;
    } cases[] = {
        {{}, {"G1@S 10 1", "G11@S 10 2", "G11@S2 10 3"}},
        {{{"cbDepot", "S2"}}, {"G11@S2 10 3"}},
        {{{"cbDepot", "S%"}}, {}},
        {{{"cbWare", "螺丝"}}, {"G1@S 10 1"}},
        {{{"cbspec", "6"}}, {"G1@S 10 1", "G11@S 10 2", "G11@S2 10 3"}},
        {{{"cbColor", "色"}}, {"G11@S 10 2", "G11@S2 10 3"}},
        {{{"edtGoods1", "G1"}, {"edtGoods2", "G1"}}, {"G1@S 10 1"}},
        {{{"edtGoods1", "G11"}}, {"G11@S 10 2", "G11@S2 10 3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows.join(u',').toStdString());
        QStringList rows = find("Tfrm_DepotDown", c.conditions);
        QStringList expected = c.rows;
        // Both lists are sorted because the report's row order is not part of what is checked.
        rows.sort();
        expected.sort();
        EXPECT_EQ(rows, expected);
    }
}

// "列设置" of both alarms opens the column chooser on the alarm's grid.
TEST_F(StockLimitTest, ColumnSettingsWorkOnTheAlarmsGrid)
{
    for (const char *className : {"Tfrm_DepotTop", "Tfrm_DepotDown"}) {
        SCOPED_TRACE(className);
        std::unique_ptr<Tfrm_BaseQry> w(Tfrm_BaseQry::create(nullptr, record(className)));
        // The chooser is found by caption, and that caption is the window title followed by "列设置".
        // Setting the title to the class name is what lets the lookup below find it.
        w->setWindowTitle(QString::fromLatin1(className));
        ASSERT_TRUE(w->act_Set->isVisible() && w->act_Set->isEnabled());
        w->act_Set->trigger();
        auto *chooser = qobject_cast<TFrmSetColumn *>(
            mainWindow->ActivateChildByCaption(QString::fromLatin1(className) + QStringLiteral("列设置")));
        ASSERT_NE(chooser, nullptr);
        // The chooser offers exactly one entry for each column of the alarm's grid.
        EXPECT_EQ(chooser->checkList()->count(), w->DBGridEh1->columnCount());
        chooser->close();
    }
}

} // namespace
