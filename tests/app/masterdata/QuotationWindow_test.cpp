/*
 * Exercises the sales and purchase quotation windows, which share QuotationWindow and differ by
 * the Twin passed to openQuotation. Tests build a quotation through enter(), save it and check
 * both the stored master and detail rows and the window's state. Termination entries of the lines'
 * menu are read and triggered only after the menu's aboutToShow, which decides what is offered.
 * Other tests cover the goods and trader finders, the find panel's exact and ranged conditions,
 * and the preview text. The goods finder is a single instance deleted in each TearDown.
 */
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/BillHeaderRules.h"
#include "app/core/bases/NullableDateEdit.h"
#include "app/core/finders/Tfrm_Fincompany.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "app/masterdata/QuotationWindow.h"
#include "app/support/PreviewText.h"
#include "app/trade/TradeFixture.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using admintest::type;
using testsupport::onModal;

namespace {

// Describes one quotation window: the class passed to open, its master table (its detail table is
// the same name with DETAIL added) and a trader its trader box lists.
struct Twin
{
    const char *window;
    const char *table;
    const char *traderLabel;
    int trader; // one the trader box lists
};
// Trader 1 is the customer that the sales window lists; the purchase window uses trader 3.
const Twin kSale{"Tfrm_SalePrice", "SAL_RPICE", "客   户:", 1};
const Twin kPurchase{"Tfrm_PurPrice", "PUR_RPICE", "厂   商:", 3};

} // namespace

// The trade fixture's traders and goods; customer 1 (C01) is quoted 3.2 for
// goods 1 (G001, 12 a package).
class QuotationTest : public billtest::TradeFixture
{
protected:
    void SetUp() override
    {
        TradeFixture::SetUp();
        // Goods 1 gets 12 a package and trader 1 a price of 3.2; the finder test reads both back.
        execAccountSet(QStringLiteral("update BAS_WAREINF set PERNUM=12 where GOODSID=1"));
        execAccountSet(QStringLiteral("insert into BAS_TRADERWARE (TRADERID, GOODSID, FINPRICE) values (1, 1, 3.2)"));
    }

    void TearDown() override
    {
        delete Tfrm_findWareInfo::instance();
        TradeFixture::TearDown();
    }

    // open gives the base window; dynamic_cast yields null for any other class, which callers
    // check with ASSERT_TRUE.
    std::unique_ptr<QuotationWindow> openQuotation(const Twin &twin = kSale)
    {
        auto w = open(twin.window);
        return std::unique_ptr<QuotationWindow>(dynamic_cast<QuotationWindow *>(w.release()));
    }

    // A new quotation with one line per (goods, price); the trader and the
    // effective date only when given.
    static void enter(Tfrm_MasterDetail2 &w, int trader, QDate effective,
                      const QList<std::pair<int, const char *>> &lines)
    {
        // act_add starts a new master row; a trader of 0 and an invalid date leave those fields
        // empty, and each line goes through addLine and its own post.
        w.act_add->trigger();
        if (trader)
            w.qryMaster->setValue(u"TRADERID", trader);
        if (effective.isValid())
            w.qryMaster->setValue(u"EFFECTDATE", effective);
        for (const auto &[goods, price] : lines) {
            addLine(w);
            w.qryDetail->setValue(u"GOODSID", goods);
            w.qryDetail->setValue(u"PRICE", dec(price));
            w.qryDetail->post();
        }
    }

    int count(const Twin &twin)
    {
        return queryAccountSet(QStringLiteral("select count(*) from %1").arg(QLatin1String(twin.table))).toInt();
    }
    // Reads the sales quotation's CLOSED only; tests using it open kSale.
    db::Value closed() { return master(QStringLiteral("SAL_RPICE"), "CLOSED"); }

    // An entry of the lines' menu, chosen as the operator does: the menu
    // opens (offering what applies now), then the entry.
    static void choose(QuotationWindow &w, QAction *entry)
    {
        // aboutToShow recomputes which entries apply, so the trigger acts on the state of the
        // moment, as it does when the operator opens the menu.
        Q_EMIT w.pmDetail->aboutToShow();
        entry->trigger();
    }

    // The lines' menu as it opens: which termination entries it offers.
    static QStringList offered(QuotationWindow &w)
    {
        // Collects the visible termination entries in the fixed order N30, N32, N31, N39.
        Q_EMIT w.pmDetail->aboutToShow();
        QStringList shown;
        for (QAction *a : {w.termination->N30, w.termination->N32, w.termination->N31, w.termination->N39})
            if (a->isVisible())
                shown << a->text();
        return shown;
    }
};

TEST_F(QuotationTest, ASaveChecksLinesThenTheEffectiveDateThenTheTrader)
{
    const QDate effective(2024, 3, 5);
    struct Case
    {
        const Twin *twin;
        bool lines, date, trader;
        QString refusal;
    } cases[] = {
        {&kSale, false, false, false, QStringLiteral("明细数据为空不能保存！")},
        {&kSale, true, false, false, QStringLiteral("生效日期不能为空,请填写!")},
        {&kSale, true, true, false, QStringLiteral("客   户:不能为空")},
        {&kPurchase, true, false, false, QStringLiteral("生效日期不能为空,请填写!")},
        {&kPurchase, true, true, false, QStringLiteral("厂   商:不能为空")},
    };
    for (const Case &c : cases) {
        // Each case opens a fresh window, so no state from an earlier refusal carries over.
        SCOPED_TRACE(c.refusal.toStdString() + " " + c.twin->window);
        auto w = openQuotation(*c.twin);
        ASSERT_TRUE(w);
        enter(*w, c.trader ? c.twin->trader : 0, c.date ? effective : QDate(),
              c.lines ? QList<std::pair<int, const char *>>{{1, "3"}} : QList<std::pair<int, const char *>>{});
        dialogs.expectMessage(Button::Ok, c.refusal);
        w->act_Save->trigger();
        EXPECT_EQ(count(*c.twin), 0);
        // A refused save stores no row and leaves the window out of browse state, so the operator
        // can fix the input.
        EXPECT_NE(w->EditState, Tfrm_baseDanJu::esBrowse);
        dialogs.verifyAllConsumed();
    }
}

TEST_F(QuotationTest, ASaveNumbersTheLinesAndKeepsAnyNumberOfThem)
{
    // DetailRecordNum is 5, yet six lines are saved, so the option does not cap quotation lines.
    setOption(QStringLiteral("DetailRecordNum"), QStringLiteral("5"));
    for (const Twin *twin : {&kSale, &kPurchase}) {
        SCOPED_TRACE(twin->window);
        auto w = openQuotation(*twin);
        enter(*w, twin->trader, QDate(2024, 3, 5), {{1, "1"}, {2, "2"}, {1, "3"}, {2, "4"}, {1, "5"}, {2, "6"}});
        EXPECT_EQ(w->Label6->text(), QString::fromUtf8(twin == &kSale ? "销售报价单" : "采购报价单"));
        w->act_Save->trigger();
        EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
        const QString table = QString::fromLatin1(twin->table);
        // Lines are numbered 1 to 6 in the order entered, and PRICE is stored with six decimals.
        EXPECT_EQ(queryAccountSet(QStringLiteral("select list(ITEMNO || ':' || PRICE) from (select ITEMNO, PRICE from "
                                                 "%1DETAIL order by ITEMNO)")
                                      .arg(table))
                      .toString(),
                  QStringLiteral("1:1.000000,2:2.000000,3:3.000000,4:4.000000,5:5.000000,6:6.000000"));
        EXPECT_EQ(master(table, "BILLSTATE").toInt(), 0);
        EXPECT_EQ(master(table, "CLOSED").toInt(), 0);
        // CLOSED is written as 0, not left null.
        EXPECT_FALSE(master(table, "CLOSED").isNull());
        EXPECT_EQ(master(table, "EFFECTDATE").toDate(), QDate(2024, 3, 5));
    }
}

// The effective date is a date box of its own: it writes the date alone, can
// be emptied again and, unlike the bill date, never draws a new number.
TEST_F(QuotationTest, TheEffectiveDateBoxWritesADateAndLeavesTheNumber)
{
    auto w = openQuotation();
    w->show();
    w->act_add->trigger();
    auto *box = qobject_cast<NullableDateEdit *>(w->header().box(QStringLiteral("EFFECTDATE")));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isNull()) << "a new quotation has no effective date";
    const QString code = w->qryMaster->value(u"billcode").toString();
    box->setFocus();
    box->setValue(QDate(2024, 3, 5));
    EXPECT_EQ(w->qryMaster->value(u"EFFECTDATE").toDate(), QDate(2024, 3, 5));
    // The focus-out is sent directly, so the check does not depend on the window being active.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
    w->DBEditEh1->setFocus();
    // Leaving the effective date box keeps the bill code drawn at act_add.
    EXPECT_EQ(w->qryMaster->value(u"billcode").toString(), code);
    box->clear();
    EXPECT_TRUE(w->qryMaster->value(u"EFFECTDATE").isNull());

    box->setValue(QDate(2024, 3, 5));
    w->qryMaster->setValue(u"TRADERID", 1);
    addLine(*w);
    w->qryDetail->setValue(u"GOODSID", 1);
    w->qryDetail->post();
    w->act_Save->trigger();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select cast(EFFECTDATE as varchar(24)) from SAL_RPICE")).toString(),
              QStringLiteral("2024-03-05"));
    EXPECT_EQ(master(QStringLiteral("SAL_RPICE"), "BILLCODE").toString(), code);
}

TEST_F(QuotationTest, AnApprovedQuotationIsTerminatedAndReopenedWhileItStaysApproved)
{
    auto w = openQuotation();
    enter(*w, 1, QDate(2024, 3, 5), {{1, "3"}});
    w->act_Save->trigger();
    EXPECT_EQ(offered(*w), QStringList()) << "a saved quotation is not terminated";
    w->act_check->trigger();
    // This second window loads the quotation after approval, and its view is not refreshed later.
    auto other = openQuotation();
    ASSERT_EQ(other->qryMaster->rowCount(), 1);
    EXPECT_EQ(offered(*w), QStringList{QStringLiteral("报价单终止")});

    choose(*w, w->termination->N30);
    EXPECT_EQ(closed().toInt(), 1);
    EXPECT_EQ(master(QStringLiteral("SAL_RPICE"), "BILLSTATE").toInt(), 1);
    // The list shows "中止否" as a tick, not 0 or 1.
    const grid::DataGrid &list = *w->DBGridEh2;
    EXPECT_EQ(list.column(list.findColumn(QStringLiteral("CLOSED"))).kind, grid::ColumnKind::Check);
    EXPECT_EQ(offered(*w), QStringList{QStringLiteral("取消报价单终止")});

    // The other window still shows it open.
    EXPECT_EQ(offered(*other), QStringList{QStringLiteral("报价单终止")});
    // The second window still offers termination, but the choice checks the stored mark and
    // refuses.
    dialogs.expectMessage(Button::Ok, QStringLiteral("本报价单已中止执行,不能再进行中止!"));
    choose(*other, other->termination->N30);

    choose(*w, w->termination->N32);
    EXPECT_EQ(closed().toInt(), 0);

    // Unapproved by another workstation meanwhile: nothing is written.
    execAccountSet(QStringLiteral("update SAL_RPICE set BILLSTATE=0, CHECKORID=null"));
    choose(*w, w->termination->N30);
    EXPECT_EQ(closed().toInt(), 0);
    EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 0);

    // Terminated, then unapproved: it stays terminated, and neither entry is
    // offered until it is approved again.
    w->act_check->trigger();
    choose(*w, w->termination->N30);
    w->act_unCheck->trigger();
    EXPECT_EQ(master(QStringLiteral("SAL_RPICE"), "BILLSTATE").toInt(), 0);
    EXPECT_EQ(closed().toInt(), 1);
    EXPECT_EQ(offered(*w), QStringList());
    // A save keeps the mark.
    w->act_Edit->trigger();
    w->act_Save->trigger();
    EXPECT_EQ(closed().toInt(), 1);
    dialogs.verifyAllConsumed();
}

// The finder hides the quantity box for quotation lines and prices the goods from the trader's
// BAS_TRADERWARE row, which needs the trader set before the code is typed.
TEST_F(QuotationTest, TheFindersOfferTheTradersPriceAndTheTradersOfTheQuotation)
{
    auto w = openQuotation();
    w->show();
    w->act_add->trigger();
    w->act_addDetail->trigger();
    Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->edtRemainder->isVisible()) << "a quotation line has no quantity";
    type(f->edtCode, QStringLiteral("G001"));
    EXPECT_EQ(db::Decimal::fromString(f->edtPrice->text()), dec("0")) << "no customer yet";
    w->qryMaster->setValue(u"TRADERID", 1);
    // Clearing and retyping the code looks the goods up again, now with trader 1, which gives 3.2.
    type(f->edtCode, QString());
    type(f->edtCode, QStringLiteral("G001"));
    EXPECT_EQ(db::Decimal::fromString(f->edtPrice->text()), dec("3.2"));
    f->btnAppend->click();
    ASSERT_EQ(w->qryDetail->rowCount(), 1);
    EXPECT_EQ(w->qryDetail->value(u"PRICE").toDecimal(), dec("3.2"));
    EXPECT_EQ(w->qryDetail->value(u"PERNUM").toDecimal(), dec("12"));

    // Another goods chosen in the line keeps the price quoted.
    w->qryDetail->edit();
    // Choosing goods 2 in the line keeps PRICE 3.2, while PERNUM follows the new goods (0).
    w->qryDetail->setValue(u"GOODSID", 2);
    w->qryDetail->post();
    EXPECT_EQ(w->qryDetail->value(u"F_WARECODE").toString(), QStringLiteral("G02"));
    EXPECT_EQ(w->qryDetail->value(u"PRICE").toDecimal(), dec("3.2"));
    EXPECT_EQ(w->qryDetail->value(u"PERNUM").toDecimal(), dec("0"));

    // The trader box's "查找": customers only for a sales quotation, every
    // trader for a purchase one.
    for (const Twin *twin : {&kSale, &kPurchase}) {
        SCOPED_TRACE(twin->window);
        auto q = openQuotation(*twin);
        q->act_add->trigger();
        QString mode;
        // The handler is installed before the click because the trader finder runs modally; Mode
        // records which traders it lists.
        onModal<Tfrm_Fincompany>([&](Tfrm_Fincompany *finder) {
            mode = finder->Mode;
            finder->btnCancel->click();
        });
        q->lookupBox(u"TRADERID")->findButton()->click();
        EXPECT_EQ(mode, QString::fromLatin1(twin == &kSale ? "1" : "2"));
    }
}

TEST_F(QuotationTest, TheFindMatchesGoodsExactlyAndCodesAndNumbersAsRanges)
{
    execAccountSet(QStringLiteral("update BAS_WAREINF set SPECS='M6', COLOR='黑' where GOODSID=1"));
    const struct
    {
        int id, trader;
        const char *code, *effective;
        int goods;
    } bills[] = {{1, 1, "XB01", "2024-03-01", 1}, {2, 2, "XB02", "2024-04-01", 2}, {3, 2, "XB03", "2024-05-01", 1}};
    for (const auto &b : bills) {
        execAccountSet(QStringLiteral("insert into SAL_RPICE (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "EFFECTDATE, OPID) values (?, ?, '2024-01-01', 1, 0, ?, ?, 1)"),
                       {b.id, QString::fromLatin1(b.code), b.trader, QDate::fromString(QString::fromLatin1(b.effective), Qt::ISODate)});
        execAccountSet(QStringLiteral("insert into SAL_RPICEDETAIL (BILLID, ITEMNO, GOODSID, PRICE) values (?, 1, ?, 1)"),
                       {b.id, b.goods});
    }
    auto w = openQuotation();
    ASSERT_TRUE(w->FindPanel);
    const auto boxes = [&](const char *label) { return w->FindPanel->findChildren<QWidget *>(QString::fromUtf8(label)); };
    const auto text = [&](const char *label, int index, const char *value) {
        static_cast<QLineEdit *>(boxes(label).value(index))->setText(QString::fromUtf8(value));
    };
    // The customer text O'Neil keeps trader 2's bills. Dates are inclusive: from 2024-03-15 drops
    // XB01, and up to 2024-04-01 keeps XB02. Goods match by whole name only: 螺 finds nothing.
    // Codes compare as text: from G01 leaves only G02, and up to G001 only G001.
    struct Case
    {
        std::function<void()> fill;
        QString codes; // newest first
    } cases[] = {
        {[] {}, "XB03,XB02,XB01"},
        {[&] { static_cast<QComboBox *>(boxes("客户").value(0))->setEditText(QStringLiteral("O'Neil")); }, "XB03,XB02"},
        {[&] { static_cast<NullableDateEdit *>(boxes("生效日期：").value(0))->setValue(QDate(2024, 3, 15)); }, "XB03,XB02"},
        {[&] { static_cast<NullableDateEdit *>(boxes("至").value(1))->setValue(QDate(2024, 4, 1)); }, "XB02,XB01"},
        {[&] { text("货物：", 0, "螺丝"); }, "XB03,XB01"},
        {[&] { text("货物：", 0, "螺"); }, ""},
        {[&] { text("型号规格：", 0, "M6"); }, "XB03,XB01"},
        {[&] { text("颜色：", 0, "黑"); }, "XB03,XB01"},
        {[&] { text("货物料号：", 0, "G01"); }, "XB02"},
        {[&] { text("至", 2, "G001"); }, "XB03,XB01"},
        {[&] { text("单    号：", 0, "XB02"); }, "XB03,XB02"},
        {[&] { text("至", 3, "XB02"); }, "XB02,XB01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes.toStdString());
        // Unnamed boxes and those named with the qt_ prefix are skipped; the date boxes are
        // cleared through their own clear.
        for (QLineEdit *e : w->FindPanel->findChildren<QLineEdit *>())
            if (!e->objectName().isEmpty() && !e->objectName().startsWith(QLatin1String("qt_")))
                e->clear();
        for (NullableDateEdit *d : w->FindPanel->findChildren<NullableDateEdit *>())
            d->clear();
        static_cast<QComboBox *>(boxes("客户").value(0))->setEditText(QString());
        c.fill();
        w->act_find->trigger();
        QStringList found;
        for (int r = 0; r < w->qryMaster->rowCount(); ++r)
            found << w->qryMaster->value(r, w->qryMaster->fieldIndex(u"BILLCODE")).toString();
        // Codes are joined in the order qryMaster holds them.
        EXPECT_EQ(found.join(u','), c.codes);
    }
}

TEST_F(QuotationTest, ThePreviewShowsTheQuotationWithEveryLine)
{
    for (const Twin *twin : {&kSale, &kPurchase}) {
        SCOPED_TRACE(twin->window);
        auto w = openQuotation(*twin);
        // The prices 3.2 and 4.75 must appear as given in the preview, not with the six stored
        // decimals.
        enter(*w, twin->trader, QDate(2024, 3, 5), {{1, "3.2"}, {2, "4.75"}});
        w->act_Save->trigger();
        const QString page = apptest::PreviewText(*w);
        for (const QString &s : {w->qryMaster->value(u"billcode").toString(), QStringLiteral("2024-03-05"),
                                 QStringLiteral("螺丝"), QStringLiteral("垫圈"), QStringLiteral("3.2"),
                                 QStringLiteral("4.75")})
            EXPECT_TRUE(page.contains(s)) << s.toStdString() << "\n" << page.toStdString();
    }
}
