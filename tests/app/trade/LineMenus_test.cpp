#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <map>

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

// Every registered bill's lines' menu, on a new bill, holds the entries of
// its kind of bill in order with their keys: the goods finder and the
// picker of source lines each under its own caption, the source bill and
// the trader where the bill has them, no goods entries where the lines name
// bills; the find button offers "通用查找" beside "查找".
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
    // The goods finder on Shift+F1 as an entry of its own.
    const QStringList stock = list({"增加明细 Shift+Ins", "删除明细 Shift+Del", "查看料号及库存", "查找货品…… Shift+F1",
                                    "复制 Ctrl+C", "剪切 Ctrl+X", "粘贴 Ctrl+V"});
    const auto with = [](QStringList entries, std::initializer_list<const char *> more) {
        for (const char *e : more)
            entries << QString::fromUtf8(e);
        return entries;
    };
    const std::map<int, QStringList> expected = {
        {btSaleOrder, order},
        {btPurOrder, order},
        {btSaleCH, goodsBill("增加明细 Shift+Ins", "选择销售订单 Shift+F1", "查看销售订单", true)},
        {btPurJH, goodsBill("新增明细…… Shift+Ins", "选择采购订单…… Shift+F1", "查看采购订购单")},
        {btSaleTH, goodsBill("增加明细 Shift+Ins", "选择销售出货单………… Shift+F1", "查看销售出货")},
        {btPurTH, goodsBill("增加明细 Shift+Ins", "选择采购收货单…… Shift+F1", "查看采购收货")},
        {btPayIn, money},
        {btPayOut, money},
        {btPaycheck, list({"增加明细 Shift+Ins", "删除明细 Shift+Del", "复制 Ctrl+C", "剪切 Ctrl+X", "粘贴 Ctrl+V"})},
        {btOtherIn, stock},
        {btOtherOut, stock},
        {btTransfer, stock},
        {btCheck, stock},
        {btAdPrice, stock},
        {btWareOut, stock},
        {btWareBack, goodsBill("增加明细 Shift+Ins", "从领料单中选取…… Shift+F1", "查看生产领料单")},
        {btProduceIn, stock},
        {btProduceOut, with(stock, {"查看生产入仓单"})},
        // Lines from "增加明细" alone.
        {btProductIn, order},
        {btProductOut, with(stock, {"查看成品入库单"})},
        {btSalePrice, with(stock, {"查看往来单位"})},
        {btPurPrice, with(stock, {"查看往来单位"})},
        // The goods finder on Shift+F1 without an entry; the completion's
        // entries come with an approved bill.
        {btRecIn, order},
        {btSenOut, order},
        {btRecOut, goodsBill("增加明细 Shift+Ins", "选择产品接外加工收货单…… Shift+F1", "查看接外加工收货", true)},
        {btRecOutT, goodsBill("增加明细 Shift+Ins", "选择产品接外加工送货单…… Shift+F1", "查看接外加工送货单", true)},
        {btSenIn, goodsBill("增加明细 Shift+Ins", "选择外发出货单…… Shift+F1", "查看外发出货单", true)},
        {btSenInT, goodsBill("增加明细 Shift+Ins", "选择外发收货单…… Shift+F1", "查看外发收货单", true)},
        {btModIn, with(order, {"查看往来单位"})},
        {btModInT, with(order, {"查看模具进货单", "查看往来单位"})},
        {btModOrder, with(order, {"查看往来单位"})},
        {btModPur, with(order, {"查看往来单位"})},
    };
    for (const bill::Descriptor *d : bill::descriptors()) {
        const QByteArray window = d->type().windowClassText().toLatin1();
        auto w = open(window.constData());
        ASSERT_TRUE(w) << window.constData();
        w->act_add->trigger();
        const QStringList entries = offered(*w->pmDetail);
        const auto row = expected.find(d->billType);
        if (row == expected.end()) {
            ADD_FAILURE() << window.constData() << " has no expectation; it offers: "
                          << entries.join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        EXPECT_EQ(entries, row->second) << window.constData();
        // Shift+F1 works wherever the bill has the goods finder or a picker
        // on it, with an entry or without.
        const bool key = d->source.pickText
                         || (d->lineMenu.goods && d->lineMenu.findGoods != bill::LineMenu::FindGoods::None);
        EXPECT_EQ(w->act_findDetail->isEnabled(), key) << window.constData();
        // "通用查找" beside "查找" on the find button of the tool bar.
        auto *find = qobject_cast<QToolButton *>(w->ToolBar1->widgetForAction(w->act_find));
        ASSERT_TRUE(find && find->menu()) << window.constData();
        EXPECT_EQ(offered(*find->menu()), list({"通用查找", "查找 Ctrl+F"})) << window.constData();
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
