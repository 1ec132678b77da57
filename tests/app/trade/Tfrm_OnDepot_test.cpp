/*
 * Tests the read-only stock-on-hand list. SetUp adds goods 3 (G10) and four opening rows, so every
 * test sees the same four stock rows. The tests drive the type tree, the warehouse box and the
 * text fields, and read the view back as WARECODE@STORE_NAME. They also export the stocktake sheet
 * and check its cells with an external python3 and xlrd script. Finally they check that the add,
 * edit and delete actions are hidden and disabled.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTreeWidget>

#include "StockFixture.h"
#include "app/trade/Tfrm_OnDepot.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

using Button = ui::DialogService::Button;

namespace {

// Stock: G1 10 and G2 3 in S, G2 4 in S2, and G10 (工具) 1 in S.
class OnDepotTest : public stocktest::StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // G10's code starts with G1, so a G1 code filter matches it as well.
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, GDTYPEID, UNITID, PERNUM, COSTTYPE) "
                                      "values (3, 'G10', '扳手', 12, 1, 1, 3)"));
        opening(500, 1, 1, "10");
        opening(501, 2, 1, "3");
        opening(502, 2, 2, "4");
        opening(503, 3, 1, "1");
        list = std::make_unique<Tfrm_OnDepot>(nullptr, 0);
        list->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    QStringList listed()
    {
        QStringList out;
        // The view is not active until something runs its query, so a list that has not queried
        // yet shows no rows.
        if (!list->viewFDB->isActive())
            return out;
        list->viewFDB->fetchAll();
        for (int r = 0; r < list->viewFDB->rowCount(); ++r)
            out << list->viewFDB->value(r, list->viewFDB->fieldIndex(u"WARECODE")).toString() + u'@'
                       + list->viewFDB->value(r, list->viewFDB->fieldIndex(u"STORE_NAME")).toString();
        return out;
    }
    void clickType(const QString &text)
    {
        const auto items = list->TV_MType->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        list->TV_MType->setCurrentItem(items.first());
        list->TV_MTypeClick();
    }
    std::unique_ptr<Tfrm_OnDepot> list;
};

const QStringList kEveryRow = {"G1@S", "G2@S", "G10@S", "G2@S2"};

TEST_F(OnDepotTest, TheListOpensEmptyAndRefreshListsEveryRowInItsOrder)
{
    EXPECT_EQ(list->objectName(), QStringLiteral("frm_OnDepot"));
    EXPECT_TRUE(listed().isEmpty());
    list->act_ref->trigger();
    EXPECT_EQ(listed(), kEveryRow);
    // The record number for the print templates.
    EXPECT_EQ(list->viewFDB->value(2, list->viewFDB->fieldIndex(u"F_Reco")).toInt(), 3);
    EXPECT_EQ(list->viewFDB->value(0, list->viewFDB->fieldIndex(u"QUANTITY")).toDecimal(), dec("10"));
}

TEST_F(OnDepotTest, TheFiltersChooseRowsByTypeWarehouseAndTypedText)
{
    clickType(QStringLiteral("01|五金"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("G1@S")}) << "a type lists its sub-types' stock, not a sibling's";
    // The 工具 type covers goods 2 in both warehouses and G10.
    clickType(QStringLiteral("02|工具"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("G2@S"), QStringLiteral("G10@S"), QStringLiteral("G2@S2")}));
    clickType(QStringLiteral("所有类型"));
    EXPECT_EQ(listed(), kEveryRow);

    // "所有仓库" with nothing typed keeps the rows.
    list->dcbDepot->setCurrentIndex(2);
    list->dcbDepotChange();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("G2@S2")});
    list->dcbDepot->setCurrentIndex(0);
    list->dcbDepotChange();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("G2@S2")});

    const struct
    {
        const char *code, *name, *second;
        QStringList rows;
    } cases[] = {
        {"", "", "二乙", {"G2@S", "G2@S2"}},
        {"", "O'N", "", {"G2@S", "G2@S2"}},
        {"G1", "", "", {"G1@S", "G10@S"}},
        {"G_", "", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list->edCode->setText(QString::fromUtf8(c.code));
        list->edName->setText(QString::fromUtf8(c.name));
        list->edsecName->setText(QString::fromUtf8(c.second));
        list->edCodeKeyPress();
        EXPECT_EQ(listed(), c.rows);
    }
}

TEST_F(OnDepotTest, TheStocktakeSheetHoldsTheGridAndIsLogged)
{
    // Warehouse index 1 with code G1 limits the grid to G1 and G10, so the sheet must hold those
    // and not G2.
    list->dcbDepot->setCurrentIndex(1);
    list->edCode->setText(QStringLiteral("G1"));
    list->edCodeKeyPress();
    const QString xls = programFile(QStringLiteral("sheet.xls"));
    dialogs.expectSaveFile(xls);
    list->act_pdb->trigger();
    dialogs.verifyAllConsumed();
    ASSERT_TRUE(QFile::exists(xls));
    // The save dialog proposes a file named 盘点表, whatever its extension.
    EXPECT_EQ(dialogs.shown().last().initialPath.section(u'/', -1).section(u'.', 0, 0), QStringLiteral("盘点表"));
    const QString script = QStringLiteral(
        "import json,sys,xlrd\n"
        "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "print(json.dumps([[str(s.cell_value(r,c)) for c in range(s.ncols)] for r in range(s.nrows)]))\n");
    QProcess python;
    // The script prints every cell of the first sheet as JSON. The run is given 60 seconds, and a
    // non-zero exit reports python's stderr.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, xls});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QString cells = QString::fromUtf8(QJsonDocument::fromJson(python.readAllStandardOutput()).toJson());
    for (const char *s : {"货品代码", "库存数量", "G1", "G10"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(s))) << s << "\n" << cells.toStdString();
    // The 支数 column is not among the exported columns.
    for (const char *s : {"支数", "G2"})
        EXPECT_FALSE(cells.contains(QString::fromUtf8(s))) << s;
    // Exactly one log row records the export.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION='导出盘点表'")).toInt(), 1);
}

TEST_F(OnDepotTest, NothingCanBeAddedEditedOrDeleted)
{
    list->act_ref->trigger();
    for (QAction *a : {list->act_add, list->act_Edit, list->act_delete}) {
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }
    // Triggering the hidden delete anyway leaves every row in place.
    list->act_delete->trigger();
    EXPECT_EQ(listed(), kEveryRow);
    // The export menu is hidden, yet act_pdb still belongs to it.
    EXPECT_FALSE(list->exportMenu->menuAction()->isVisible());
    EXPECT_TRUE(list->exportMenu->actions().contains(list->act_pdb));
}

} // namespace
