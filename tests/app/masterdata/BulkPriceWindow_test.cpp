/*
 * Tests the bulk price-change windows, which are built by class name from the window registry.
 * open() creates one and casts it to BulkPriceWindow, returning null for any other class. pick()
 * searches each code, positions the goods query on it and presses the add button. A table-driven
 * test checks sets, fractional and per-kilogram adjustments, refusals and an overflow that must
 * roll back the whole run. Further tests cover picking without duplicates, rights checks and a few
 * thousand codes containing quotes and Chinese characters.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <map>

#include "PriceFixture.h"
#include "app/core/bases/CheckRights.h"
#include "app/core/kit/AppError.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/BulkPriceWindow.h"
#include "platform/db/DataSet.h"

using Button = ui::DialogService::Button;
using Config = BulkPriceWindow::Config;

class BulkPriceTest : public pricetest::PriceFixture
{
protected:
    std::unique_ptr<BulkPriceWindow> open(const char *className)
    {
        // Null if the cast fails; the unique_ptr then owns nothing, so callers assert on it.
        QWidget *w = WindowClassRegistry::instance().create(QString::fromUtf8(className), nullptr, 0);
        auto *window = qobject_cast<BulkPriceWindow *>(w);
        EXPECT_NE(window, nullptr) << className;
        return std::unique_ptr<BulkPriceWindow>(window);
    }
    // Picks the goods by searching each code and pressing ">".
    void pick(BulkPriceWindow &w, const QStringList &codes)
    {
        for (const QString &code : codes) {
            w.edCode->setText(code);
            // The query must be positioned on the code, because the add button takes the current
            // row.
            ASSERT_TRUE(w.qryWare->locate(QStringLiteral("CODE"), code)) << code.toStdString();
            w.btnAdd->click();
        }
    }
};

TEST_F(BulkPriceTest, ARunChangesThePickedPricesInOneTransactionOrNotAtAll)
{
    const QString doneSet = QStringLiteral("批量修改参考销价完成！");
    const QString doneAdjust = QStringLiteral("批量调整参考销价完成！");
    const QString notANumber = QStringLiteral("“%1”不是有效的数字！");
    const struct
    {
        const char *name;
        const Config *config;
        QStringList picked;
        int mode;           // adjust: 0 fraction, 1 per kilogram
        const char *typed;  // the price, fraction or amount
        const char *overflowing; // a picked goods given a price the change overflows
        QString refusal;    // the message before any statement; empty: the run is asked for
        std::map<QString, const char *> after; // SPRICE afterwards; the others keep theirs
        bool done;
    } cases[] = {
        {"fraction", &BulkPriceWindow::AdjustSale, {"A1", "A10"}, 0, "0.1", nullptr, {}, {{"A1", "11"}, {"A10", "3.666"}}, true},
        {"negative fraction", &BulkPriceWindow::AdjustSale, {"A1"}, 0, "-0.1", nullptr, {}, {{"A1", "9"}}, true},
        {"per kilogram", &BulkPriceWindow::AdjustSale, {"G1", "G2"}, 1, "1.2", nullptr, {}, {{"G1", "2.8"}}, true},
        {"set", &BulkPriceWindow::SetSale, {"G1", "G2", "G3"}, 0, "12.5", nullptr, {}, {{"G1", "12.5"}, {"G2", "12.5"}, {"G3", "12.5"}}, true},
        {"empty price", &BulkPriceWindow::SetSale, {"G1"}, 0, "", nullptr, QStringLiteral("单价不能为空，请录入！"), {}, false},
        {"empty fraction", &BulkPriceWindow::AdjustSale, {"G1"}, 0, " ", nullptr, QStringLiteral("调价百分比不能为空！"), {}, false},
        {"empty amount", &BulkPriceWindow::AdjustSale, {"G1"}, 1, "", nullptr, QStringLiteral("每公斤调价数不能为空！"), {}, false},
        {"two signs", &BulkPriceWindow::SetSale, {"G1"}, 0, "12--", nullptr, notANumber.arg(QStringLiteral("12--")), {}, false},
        {"text amount", &BulkPriceWindow::AdjustSale, {"G1"}, 1, "abc", nullptr, notANumber.arg(QStringLiteral("abc")), {}, false},
        {"overflow", &BulkPriceWindow::AdjustSale, {"A1", "G3"}, 0, "0.1", "G3", {}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with SPRICE equal to PPRICE and an empty log, so any goods a case
        // leaves untouched is expected back at its PPRICE.
        execAccountSet(QStringLiteral("update BAS_WAREINF set SPRICE=PPRICE"));
        execAccountSet(QStringLiteral("delete from SYSLOGMARK"));
        if (c.overflowing)
            execAccountSet(QStringLiteral("update BAS_WAREINF set SPRICE=9000000000000 where CODE=?"),
                           {QString::fromUtf8(c.overflowing)});
        std::unique_ptr<BulkPriceWindow> w = open(QString::fromUtf16(c.config->className).toUtf8().constData());
        ASSERT_TRUE(w);
        pick(*w, c.picked);
        // Adjust configurations read the radio choice and either the fraction field or the amount
        // field; set configurations read Edit1.
        if (c.config->adjust) {
            (c.mode == 0 ? w->rbPercent : w->rbPerKilo)->setChecked(true);
            (c.mode == 0 ? w->edPer : w->edPrice)->setText(QString::fromUtf8(c.typed));
        } else {
            w->Edit1->setText(QString::fromUtf8(c.typed));
        }
        // A refused case shows a single message and asks nothing; the others confirm the question
        // with Yes, and the overflow case leaves the text of its second message open.
        if (!c.refusal.isEmpty())
            dialogs.expectMessage(Button::Ok, c.refusal);
        else {
            dialogs.expectMessage(Button::Yes, QString::fromUtf16(c.config->question), QStringLiteral("操作提示"));
            dialogs.expectMessage(Button::Ok, c.done ? QString::fromUtf16(c.config->doneText) : QString());
        }
        w->btnOk->click();
        EXPECT_EQ(dialogs.pendingCount(), 0);
        // The completion message and the log row appear once only for a successful run.
        EXPECT_EQ(dialogs.messageTexts().count(c.config->adjust ? doneAdjust : doneSet), c.done ? 1 : 0);
        EXPECT_EQ(logRows(QString::fromUtf16(c.config->logOperation)), c.done ? 1 : 0);
        for (const char *code : {"A1", "A10", "G1", "G2", "G3"}) {
            const auto changed = c.after.find(QString::fromUtf8(code));
            // The expected price is the case's new value, else the overflow start value for the
            // overflowing goods, else the unchanged PPRICE.
            const db::Decimal expected = changed != c.after.end() ? dec(changed->second)
                                         : c.overflowing && QByteArray(code) == c.overflowing ? dec("9000000000000")
                                                                                               : price(code, "PPRICE");
            EXPECT_EQ(price(code), expected) << code;
        }
        // Clears recorded messages so each case counts only its own.
        dialogs.reset();
    }
}

TEST_F(BulkPriceTest, PickingAddsEachCodeOnce)
{
    std::unique_ptr<BulkPriceWindow> w = open("Tfrm_MuitModiPPrice");
    EXPECT_EQ(w->objectName(), QStringLiteral("frm_MuitModiPPrice"));
    // The second A10 is ignored, and the order of first picks is kept.
    pick(*w, {QStringLiteral("A10"), QStringLiteral("A1"), QStringLiteral("A10")});
    EXPECT_EQ(w->picked(), (QStringList{"A10", "A1"}));
    w->edCode->setText(QStringLiteral("G"));
    // "G" adds the three G codes; an empty search then adds every goods, with new codes appended
    // after the old ones and none repeated.
    w->btnAddAll->click();
    w->edCode->setText(QString()); // every goods
    w->btnAddAll->click();
    QStringList all = w->picked();
    EXPECT_EQ(all.mid(0, 5), (QStringList{"A10", "A1", "G1", "G2", "G3"}));
    // The order of the remaining four is not checked, so they are sorted before comparing.
    all = all.mid(5);
    all.sort();
    EXPECT_EQ(all, (QStringList{"T%1", "T_1", "XYZ", "abc"}));
    // Item 1 is A1, the second code picked.
    w->ListBox1->item(1)->setSelected(true);
    w->btnRemove->click();
    EXPECT_EQ(w->picked().size(), 8);
    EXPECT_FALSE(w->picked().contains(QStringLiteral("A1")));
    w->btnClear->click();
    EXPECT_TRUE(w->picked().isEmpty());

    // A picked code that no goods has any more changes nothing.
    pick(*w, {QStringLiteral("G3")});
    execAccountSet(QStringLiteral("delete from BAS_WAREINF where CODE='G3'"));
    w->Edit1->setText(QStringLiteral("5"));
    dialogs.expectMessage(Button::Yes).expectMessage(Button::Ok, QStringLiteral("批量修改参考进价完成！"));
    // The run still completes even though the picked goods no longer exists, and G1, which was
    // never picked, keeps its purchase price of 2.5.
    w->btnOk->click();
    EXPECT_EQ(dialogs.pendingCount(), 0);
    EXPECT_EQ(price("G1", "PPRICE"), dec("2.5"));
}

TEST_F(BulkPriceTest, AnOperatorWithoutTheSaveRightCannotChangePrices)
{
    addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
    // Grants only the print right on module 7108, so the window opens but the OK button is
    // disabled.
    execAccountSet(QStringLiteral("insert into BAS_RIGHT (RIGHTID, OPERID, MODID, ACT_PRINT) select 1, 5, MODID, 1 from "
                                  "BAS_MODNAME where IDMARK=7108"));
    loginAs(5, QStringLiteral("C01"), QStringLiteral("张三"));
    std::unique_ptr<BulkPriceWindow> w = open("Tfrm_MuitModisPrice");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->btnOk->isEnabled());
    pick(*w, {QStringLiteral("G1")});
    w->Edit1->setText(QStringLiteral("5"));
    dialogs.expectMessage(Button::Ok, NoRightsText());
    // Calling runChange() directly is still refused, and the price stays at 2.5.
    w->runChange();
    EXPECT_EQ(dialogs.pendingCount(), 0);
    EXPECT_EQ(price("G1"), dec("2.5"));

    // No right at all on the module: the window does not open.
    execAccountSet(QStringLiteral("delete from BAS_RIGHT where OPERID=5"));
    // With no rights row at all, creating the window throws.
    EXPECT_THROW(open("Tfrm_MuitModisPrice"), AppError);
}

TEST_F(BulkPriceTest, ThousandsOfPickedCodesWithQuotesAndWideCharactersAreAllChanged)
{
    // 4,000 codes with Chinese characters and a quote: more than one
    // statement's worth of codes.
    execAccountSet(QStringLiteral("execute block as declare i int = 1; begin while (i <= 4000) do begin "
                                  "insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID, PERNUM, SPRICE) values "
                                  "(1000 + :i, '料''号' || lpad(:i, 5, '0') || '螺丝', '批' || :i, 1, 1, 1); "
                                  "i = i + 1; end end"));
    std::unique_ptr<BulkPriceWindow> w = open("Tfrm_MuitModisPrice");
    ASSERT_TRUE(w);
    w->edCode->setText(QStringLiteral("料'号"));
    w->btnAddAll->click();
    pick(*w, {QStringLiteral("G1"), QStringLiteral("T%1")});
    // The 4000 generated codes plus G1 and T%1.
    ASSERT_EQ(w->picked().size(), 4002);
    w->Edit1->setText(QStringLiteral("7.25"));
    dialogs.expectMessage(Button::Yes).expectMessage(Button::Ok, QStringLiteral("批量修改参考销价完成！"));
    w->btnOk->click();
    EXPECT_EQ(dialogs.pendingCount(), 0);
    // Exactly 4002 rows carry the new price, so no goods outside the picked ones changed.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_WAREINF where SPRICE=7.25")).toInt(), 4002);
    EXPECT_EQ(price("料'号04000螺丝"), dec("7.25"));
    EXPECT_EQ(price("G1"), dec("7.25"));
    EXPECT_EQ(price("T%1"), dec("7.25"));
}
