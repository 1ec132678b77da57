/*
 * Tests the goods list window: it opens empty, and clicking a type node loads that type's goods
 * together with those of every type below it. Its quick filter matches code and name prefixes,
 * treating "%" and "_" as plain characters. The add and edit actions open the goods dialog on the
 * list's own data set, and after a bulk creation the list shows what it showed before, now with
 * the new goods. codes reads the shown codes in list order, and clickType selects a node by its
 * exact text.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "GoodsFixture.h"
#include "app/core/grid/RowCountLabel.h"
#include "app/masterdata/Tfrm_WareInfo.h"
#include "app/masterdata/Tfrm_WareInfoaddtion.h"
#include "app/masterdata/Tfrm_WareinfoMany.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

class GoodsListTest : public goodstest::GoodsFixture
{
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        list = std::make_unique<Tfrm_WareInfo>(nullptr, 0);
    }
    // fetchAll makes rowCount include every row before the codes are read.
    QStringList codes()
    {
        QStringList shown;
        list->viewFDB->fetchAll();
        for (int r = 0; r < list->viewFDB->rowCount(); ++r)
            shown << list->viewFDB->value(r, list->viewFDB->fieldIndex(u"CODE")).toString();
        return shown;
    }
    void clickType(const QString &text)
    {
        // The search matches exact text at any depth, and the node must be unique; an ASSERT
        // failing inside this void helper only returns from the helper.
        const auto items = list->tvWareType->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        list->tvWareType->setCurrentItem(items.first());
        // Selecting the item alone does not load the list; typeClicked is called to do that.
        list->typeClicked();
    }
    std::unique_ptr<Tfrm_WareInfo> list;
};

TEST_F(GoodsListTest, TheListOpensEmptyAndATypeListsItsGoodsAndThoseOfTheTypesBelowIt)
{
    EXPECT_EQ(list->objectName(), QStringLiteral("frm_WareInfo"));
    // Nothing is listed until a type is clicked.
    EXPECT_TRUE(codes().isEmpty());
    const struct
    {
        const char *node;
        QStringList codes;
    } cases[] = {
        {"所有类型", {"T%1", "T_1", "XYZ", "abc"}},
        {"01|五金", {"XYZ", "abc"}},
        {"0101|螺丝", {"XYZ", "abc"}},
        {"010101|自攻螺丝", {"XYZ"}},
        {"02|工具", {"T%1", "T_1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node);
        clickType(QString::fromUtf8(c.node));
        EXPECT_EQ(codes(), c.codes);
        // The count label follows the shown rows, e.g. "记录数:2" for a node with two goods.
        EXPECT_EQ(list->lblCount->text(), QStringLiteral("记录数:%1").arg(c.codes.size()));
    }
    // The looked-up names of the row.
    ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("T_1")));
    // The type, unit and cost-method names are looked up for the located row.
    EXPECT_EQ(list->viewFDB->value(u"TYPENAME").toString(), QStringLiteral("工具"));
    EXPECT_EQ(list->viewFDB->value(u"UNITNAME").toString(), QStringLiteral("个"));
    EXPECT_EQ(list->viewFDB->value(u"COSTNAME").toString(), QStringLiteral("月末一次加权平均法"));
}

TEST_F(GoodsListTest, AQuickFilterFindsTheGoodsStartingWithWhatWasTypedWildcardsIncluded)
{
    const struct
    {
        const char *code, *name, *second;
        QStringList codes;
    } cases[] = {
        {"T_", "", "", {"T_1"}},
        {"T%", "", "", {"T%1"}},
        {"T", "", "", {"T%1", "T_1"}},
        {"", "扳", "", {"T_1"}},
        {"T", "钳", "", {"T%1"}},
        {"'", "", "", {}},
        {"", "", "", {}}, // nothing typed: the list stays as it was
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        list->edtCode->setText(QString::fromUtf8(c.code));
        list->edtName->setText(QString::fromUtf8(c.name));
        list->edtWeightCode->setText(QString::fromUtf8(c.second));
        // before is taken for each case, so the all-empty case is compared with the result of the
        // case before it, which listed nothing.
        const QStringList before = codes();
        list->quickFilter();
        // When code and name are both empty the filter leaves the list unchanged; otherwise "T_"
        // and "T%" each find only the code that has that character, and a lone quote finds
        // nothing.
        EXPECT_EQ(codes(), QString::fromUtf8(c.code).isEmpty() && QString::fromUtf8(c.name).isEmpty() ? before : c.codes);
    }
}

TEST_F(GoodsListTest, AddAndEditOpenTheGoodsDialogOnTheList)
{
    // Nothing loaded: "编辑" opens the dialog on a new goods.
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("货品资料--编辑"));
        // The dialog edits the list's own data set, so the saved goods is current in the list
        // afterwards.
        EXPECT_EQ(d->dsMaster(), list->viewFDB);
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("NEW"));
        type(d->editor<QComboBox>(u"NAME")->lineEdit(), QStringLiteral("新品"));
        d->dsMaster()->setValue(u"GDTYPEID", 12);
        type(d->editor<QLineEdit>(u"PERNUM"), QStringLiteral("1"));
        d->saveCloseClick();
        EXPECT_FALSE(d->isVisible());
    });
    // With nothing loaded, the edit action opens the dialog in Insert.
    list->act_EditExecute();
    EXPECT_EQ(goods(QStringLiteral("NEW"), "GDTYPEID").toInt(), 12);
    EXPECT_EQ(list->viewFDB->value(u"CODE").toString(), QStringLiteral("NEW"));

    // With a type shown and T_1 located, the same action opens the dialog in Edit on that goods.
    clickType(QStringLiteral("02|工具"));
    ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("T_1")));
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Edit);
        type(d->editor<QLineEdit>(u"BARCODE"), QStringLiteral("A-3"));
        d->saveCloseClick();
    });
    list->act_EditExecute();
    EXPECT_EQ(goods(QStringLiteral("T_1"), "BARCODE").toString(), QStringLiteral("A-3"));
}

// After a bulk creation the list shows what it showed before, with the new
// goods where they belong: all goods when it showed none, the type it showed
// (the new goods among them when they are of it).
TEST_F(GoodsListTest, AfterABulkCreationTheListShowsWhatItShowedWithTheNewGoods)
{
    // Prefix, body "1" and count 2 make two goods; for prefix "N" the test expects the codes N1
    // and N2.
    auto runBulk = [&](const char *prefix, int goodsType) {
        onModal<Tfrm_WareinfoMany>([&](Tfrm_WareinfoMany *d) {
            d->edtPrefix->setText(QString::fromLatin1(prefix));
            d->edtBody->setText(QStringLiteral("1"));
            d->edtCount->setText(QStringLiteral("2"));
            type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("批量货"));
            d->dsMaster()->setValue(u"COSTTYPE", 1);
            d->dsMaster()->setValue(u"UNITID", 1);
            d->dsMaster()->setValue(u"GDTYPEID", goodsType);
            d->saveCloseClick();
        });
        list->act_addManyExecute();
    };
    runBulk("N", 12); // the list showed no goods
    // Since the list showed no type, it now shows all goods, the two new ones included, six in
    // all.
    EXPECT_EQ(codes(), (QStringList{"N1", "N2", "T%1", "T_1", "XYZ", "abc"}));
    EXPECT_EQ(list->lblCount->text(), QStringLiteral("记录数:6"));

    clickType(QStringLiteral("02|工具"));
    runBulk("P", 12);
    runBulk("Q", 11);
    // P1 and P2 are of type 12 and join the shown type's goods, while Q1 and Q2, of type 11, are
    // left out.
    EXPECT_EQ(codes(), (QStringList{"N1", "N2", "P1", "P2", "T%1", "T_1"}));
}
