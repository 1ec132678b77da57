/*
 * Drives the trader finder through its edit boxes, area tree and buttons, over four traders added
 * in SetUp. Mode picks the caption, the advance and balance column titles, and which traders are
 * listed: "1" customers, "0" suppliers, "2" both, going by the ISCLIENT/ISVENDOR flags given here.
 * The list stays inactive until a box is typed into or an area is chosen. names() then fetches
 * every row and sorts the NAME values, so the query's order does not matter. FindTrader shows the
 * finder modally and returns the chosen TRADERID, or 0.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/core/admin/AdminFixture.h"
#include "app/core/finders/FindTrader.h"
#include "app/core/finders/Tfrm_Fincompany.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using admintest::type;
using testsupport::onModal;

namespace {

// Customers 张三 (1) and O'Brien (3), supplier 张四 (2), and 王五 (4), both.
class FincompanyTest : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        addTrader(1, "K01", "张三", 1, 0);
        addTrader(2, "S01", "张四", 0, 1);
        addTrader(3, "K02", "O'Brien", 1, 0);
        // A code that holds % is used to check that typed text is matched literally and not as a
        // wildcard.
        addTrader(4, "K%3", "王五", 1, 1);
    }

    // When area is left invalid, AREAID is stored as NULL.
    void addTrader(int id, const char *code, const char *name, int client, int vendor, QVariant area = {})
    {
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, AREAID) "
                                      "values (?, ?, ?, ?, ?, ?)"),
                       {id, QString::fromUtf8(code), QString::fromUtf8(name), client, vendor,
                        area.isValid() ? db::Value(area.toInt()) : db::Value()});
    }

    static QStringList names(const Tfrm_Fincompany &finder)
    {
        QStringList list;
        // Rows may not all be fetched yet, so every row is fetched before counting.
        finder.viewFDB->fetchAll();
        for (int r = 0; r < finder.viewFDB->rowCount(); ++r)
            list << finder.viewFDB->value(r, finder.viewFDB->fieldIndex(u"NAME")).toString();
        list.sort();
        return list;
    }

    static QString title(const Tfrm_Fincompany &finder, const char *field)
    {
        // Finds a grid column by its field name and gives that column's header text.
        return finder.DBGridEh1->column(finder.DBGridEh1->findColumn(QString::fromLatin1(field))).title;
    }
};

} // namespace

TEST_F(FincompanyTest, ModeSetsCaptionTitlesAndWhichTradersAreListed)
{
    struct Case
    {
        QString mode, caption, advance, balance;
        QStringList named张;
    } cases[] = {
        {"1", "客户资料查找", "预收款", "应收款", {"张三"}},
        {"0", "厂商资料查找", "预付款", "应付款", {"张四"}},
        {"2", "客户查找", "预收付款", "应收付款", {"张三", "张四"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        Tfrm_Fincompany finder;
        finder.Mode = c.mode;
        finder.show();
        EXPECT_EQ(finder.windowTitle(), c.caption);
        EXPECT_EQ(title(finder, "SURAMT"), c.advance);
        EXPECT_EQ(title(finder, "BALANCE"), c.balance);
        EXPECT_FALSE(finder.viewFDB->isActive()) << "the list stays empty until a search";
        // 张 matches both 张三 and 张四; the mode decides which of them are listed.
        type(finder.edtName, QStringLiteral("张"));
        EXPECT_EQ(names(finder), c.named张);
    }
}

TEST_F(FincompanyTest, TypedTextIsSearchedForAsTypedAndClearedBoxesListTheMode)
{
    Tfrm_Fincompany finder;
    finder.Mode = QStringLiteral("1");
    finder.show();
    // The quote in the typed name is searched for as it stands.
    type(finder.edtName, QStringLiteral("O'B"));
    EXPECT_EQ(names(finder), QStringList{"O'Brien"});
    type(finder.edtName, {});
    // K% finds only 王五, whose code K%3 holds a real %, and not K01 or K02.
    type(finder.edtCode, QStringLiteral("K%"));
    EXPECT_EQ(names(finder), QStringList{"王五"}) << "a typed % matches only itself";
    type(finder.edtCode, QStringLiteral("K0"));
    // K0 matches K01 and K02 but not K%3.
    EXPECT_EQ(names(finder), (QStringList{"O'Brien", "张三"}));
    type(finder.edtCode, {});
    // With both boxes cleared, every trader of the mode is listed, here the three customers.
    EXPECT_EQ(names(finder), (QStringList{"O'Brien", "张三", "王五"}));
    finder.DBGridEh1->fetchAllRows();
    // The first column's footer counts the listed rows.
    EXPECT_EQ(finder.DBGridEh1->footerText(0), QStringLiteral("3个客户"));
}

TEST_F(FincompanyTest, AnAreaListsItsOwnAndItsSubAreasTraders)
{
    // A (1) > B (2) > C (3); the sibling (11) has a code beginning as A's and
    // a key beginning as A's.
    execAccountSet(QStringLiteral("insert into BAS_AREAINF (AREAID, CODE, NAME) values (1, '01', 'A')"));
    execAccountSet(QStringLiteral("insert into BAS_AREAINF (AREAID, PARENTID, CODE, NAME) values (2, 1, '0101', 'B')"));
    execAccountSet(QStringLiteral("insert into BAS_AREAINF (AREAID, PARENTID, CODE, NAME) values (3, 2, '010101', 'C')"));
    // D's code 011 begins like A's 01, and its key 11 begins like A's 1, but D has no parent. Its
    // trader must therefore stay out of A's list, which shows the list follows PARENTID and not
    // prefixes.
    execAccountSet(QStringLiteral("insert into BAS_AREAINF (AREAID, CODE, NAME) values (11, '011', 'D')"));
    addTrader(21, "TA", "在A", 1, 0, 1);
    addTrader(22, "TB", "在B", 1, 0, 2);
    addTrader(23, "TC", "在C", 1, 0, 3);
    addTrader(24, "TD", "在D", 1, 0, 11);

    Tfrm_Fincompany finder;
    finder.Mode = QStringLiteral("1");
    finder.show();
    const auto item = [&](const QString &text) {
        // Tree items are labelled code|name and are searched for at every depth.
        const QList<QTreeWidgetItem *> found = finder.treeView->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    };
    ASSERT_TRUE(item("0101|B"));
    EXPECT_EQ(item("0101|B")->parent(), item("01|A"));
    // Choosing an area lists the traders of that area and of every area below it.
    finder.showArea(item("01|A"));
    EXPECT_EQ(names(finder), (QStringList{"在A", "在B", "在C"}));
    finder.showArea(item("0101|B"));
    EXPECT_EQ(names(finder), (QStringList{"在B", "在C"}));
    EXPECT_EQ(finder.DBGridEh1->model()->headerData(finder.DBGridEh1->findColumn("AREANAME"), Qt::Horizontal).toString(),
              QStringLiteral("所属地区"));
    // The first row is in area B, so AREANAME shows that area's own name.
    finder.viewFDB->first();
    EXPECT_EQ(finder.viewFDB->value(u"AREANAME").toString(), QStringLiteral("B"));
}

TEST_F(FincompanyTest, FindTraderReturnsTheChosenTraderOrZero)
{
    bool stayedOpen = false;
    onModal<Tfrm_Fincompany>([&](Tfrm_Fincompany *finder) {
        // Pressing OK with nothing listed must leave the finder open, with focus in the code box.
        finder->btnOk->click();
        stayedOpen = finder->isVisible();
        EXPECT_EQ(finder->focusWidget(), finder->edtCode);
        type(finder->edtCode, QStringLiteral("S01"));
        // S01 is 张四, trader 2, which FindTrader returns in mode "0".
        finder->btnOk->click();
    });
    EXPECT_EQ(FindTrader(QStringLiteral("0")), 2);
    EXPECT_TRUE(stayedOpen) << "确定 on an empty list keeps the finder open";

    onModal<Tfrm_Fincompany>([](Tfrm_Fincompany *finder) {
        type(finder->edtCode, QStringLiteral("K01"));
        // Cancel gives 0 even though a trader is listed.
        finder->btnCancel->click();
    });
    EXPECT_EQ(FindTrader(QStringLiteral("1")), 0);
}

// The usual telephone shows under "常用电话", the mobile number under "联系手机".
TEST_F(FincompanyTest, PhoneColumnsShowTheirOwnNumbers)
{
    execAccountSet(QStringLiteral("update BAS_COMPANY set TEL1='0571-1', PHONE='139' where TRADERID=1"));
    Tfrm_Fincompany finder;
    finder.Mode = QStringLiteral("1");
    finder.show();
    type(finder.edtName, QStringLiteral("张三"));
    ASSERT_EQ(finder.viewFDB->rowCount(), 1);
    QHash<QString, QString> shown;
    // Each title is mapped to its field's value, so the check does not depend on column order.
    for (const char *field : {"TEL1", "PHONE"})
        shown.insert(title(finder, field), finder.viewFDB->value(0, finder.viewFDB->fieldIndex(QString::fromLatin1(field))).toString());
    EXPECT_EQ(shown.value(QStringLiteral("常用电话")), QStringLiteral("0571-1"));
    EXPECT_EQ(shown.value(QStringLiteral("联系手机")), QStringLiteral("139"));
}
