#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "BillFixture.h"

namespace {

class LineMenusTest : public billtest::BillFixture
{
};

// The entries a menu offers as it opens, each "caption" or "caption
// shortcut".
QStringList offered(QMenu &menu)
{
    Q_EMIT menu.aboutToShow();
    QStringList entries;
    for (const QAction *a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        entries << (a->shortcut().isEmpty() ? a->text()
                                            : a->text() + QLatin1Char(' ') + a->shortcut().toString(QKeySequence::PortableText));
    }
    return entries;
}

QStringList list(std::initializer_list<const char *> entries)
{
    QStringList l;
    for (const char *e : entries)
        l << QString::fromUtf8(e);
    return l;
}

} // namespace

// Each bill's lines' menu, on a new bill, holds the entries of its kind of
// bill in order with their keys: the goods finder and the picker of source
// lines each under its own caption, the source bill and the trader where
// the bill has them, no goods entries where the lines name bills.
TEST_F(LineMenusTest, EachBillOffersItsOwnLineCommands)
{
    const auto goodsBill = [](const char *add, const char *pick, const char *view, bool trader = false) {
        QStringList l = list({add, "删除明细 Shift+Del", "查看料号及库存", pick, "复制 Ctrl+C", "剪切 Ctrl+X",
                              "粘贴 Ctrl+V", view});
        if (trader)
            l << QStringLiteral("查看往来单位");
        return l;
    };
    const QStringList order = list({"增加明细 Shift+Ins", "删除明细 Shift+Del", "查看料号及库存", "复制 Ctrl+C",
                                    "剪切 Ctrl+X", "粘贴 Ctrl+V"});
    const QStringList money = list({"增加明细 Shift+Ins", "删除明细 Shift+Del", "复制 Ctrl+C", "剪切 Ctrl+X",
                                    "粘贴 Ctrl+V", "查看往来单位"});
    const struct
    {
        const char *window;
        QStringList entries;
    } cases[] = {
        {"Tfrm_SaleOrder", order},
        {"Tfrm_PurOrder", order},
        {"Tfrm_SaleCH", goodsBill("增加明细 Shift+Ins", "选择销售订单 Shift+F1", "查看销售订单", true)},
        {"Tfrm_PurJH", goodsBill("新增明细…… Shift+Ins", "选择采购订单…… Shift+F1", "查看采购订购单")},
        {"Tfrm_SaleTH", goodsBill("增加明细 Shift+Ins", "选择销售出货单………… Shift+F1", "查看销售出货")},
        {"Tfrm_PurTH", goodsBill("增加明细 Shift+Ins", "选择采购收货单…… Shift+F1", "查看采购收货")},
        {"Tfrm_payIn", money},
        {"Tfrm_payOut", money},
        {"Tfrm_paycheck", list({"增加明细 Shift+Ins", "删除明细 Shift+Del", "复制 Ctrl+C", "剪切 Ctrl+X", "粘贴 Ctrl+V"})},
    };
    for (const auto &c : cases) {
        auto w = open(c.window);
        ASSERT_TRUE(w) << c.window;
        w->act_add->trigger();
        EXPECT_EQ(offered(*w->pmDetail), c.entries) << c.window;
        // "通用查找" beside "查找" on the find button of the tool bar.
        auto *find = qobject_cast<QToolButton *>(w->ToolBar1->widgetForAction(w->act_find));
        ASSERT_TRUE(find && find->menu()) << c.window;
        EXPECT_EQ(offered(*find->menu()), list({"通用查找", "查找 Ctrl+F"})) << c.window;
    }
}

// Shift+Insert is "增加明细" in a header text box too while the bill is
// edited (paste stays Ctrl+V); a bill only browsed leaves the box its paste.
TEST_F(LineMenusTest, ShiftInsertInAHeaderTextBoxAddsALineWhileEditing)
{
    auto w = open("Tfrm_SaleOrder");
    ASSERT_TRUE(w);
    const auto claimedByTheBox = [&] {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Insert, Qt::ShiftModifier);
        override.ignore();
        QApplication::sendEvent(w->DBEditEh1, &override);
        return override.isAccepted();
    };
    EXPECT_FALSE(w->act_addDetail->isEnabled());
    EXPECT_TRUE(claimedByTheBox());
    w->act_add->trigger();
    ASSERT_TRUE(w->act_addDetail->isEnabled());
    EXPECT_FALSE(claimedByTheBox());
}
