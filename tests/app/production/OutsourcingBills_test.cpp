#include <QLineEdit>
#include <QPushButton>

#include "OutsourcingFixture.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "app/core/finders/Tfrm_findWareInfo.h"
#include "app/support/PreviewText.h"
#include "support/ModalDriver.h"

using outsourcingtest::Parts;
using testsupport::onModal;

namespace {

// The five windows: class, menu caption, master table.
struct Window
{
    const char *className;
    const char16_t *caption;
    const char *table;
};
const Window kWindows[] = {
    {"Tfrm_SenOut", u"外发出货单", "SEN_OUT"}, {"Tfrm_SenIn", u"外发收货单", "SEN_IN"},
    {"Tfrm_SenInT", u"外发退货单", "SEN_IN"},  {"Tfrm_MODIN", u"模具进货单", "MOD_IN"},
    {"Tfrm_MODINT", u"模具退货单", "MOD_IN"},
};

} // namespace

class OutsourcingBillsTest : public outsourcingtest::OutsourcingFixture
{
};

// Under SenNotDepot "1" and ZeroOnhand "0" the goods that leave (dispatch,
// return to the processor) must be in stock; the receipt back brings goods
// in and is not checked. Under "0" all three approve, their lines in no
// warehouse.
TEST_F(OutsourcingBillsTest, TheStockIsCheckedWhereGoodsLeaveUnderTheStoreOption)
{
    setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
    receive(1, "2");
    const struct
    {
        const char *className;
        const char *table;
        bool checked;
    } bills[] = {{"Tfrm_SenOut", "SEN_OUT", true}, {"Tfrm_SenInT", "SEN_IN", true}, {"Tfrm_SenIn", "SEN_IN", false}};
    for (const char *option : {"1", "0"}) {
        setOption(QStringLiteral("SenNotDepot"), QString::fromLatin1(option));
        for (const auto &b : bills) {
            SCOPED_TRACE(std::string(option) + " " + b.className);
            auto w = open(b.className);
            enterFor(*w, {{"0", "0", "3", "1"}});
            w->act_Save->trigger();
            const bool refused = b.checked && option == std::string("1");
            if (refused)
                dialogs.expectMessage(Button::Ok, QStringLiteral("料号[G1]的库存不足不允许出库，不能进行核准操作！"));
            w->act_check->trigger();
            dialogs.verifyAllConsumed();
            EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), refused ? 0 : 1);
            const QString lines = QStringLiteral("BILLID=%1 and STOREID=%2")
                                      .arg(w->qryMaster->value(u"BILLID").toInt())
                                      .arg(option == std::string("1") ? 1 : 0);
            EXPECT_EQ(column(QByteArray(b.table).append("DETAIL").constData(), "count(*)", lines).toInt(), 1);
        }
    }
}

// Each window opens from its menu entry; a bill entered there is saved,
// approved, unapproved and previewed with its lines.
TEST_F(OutsourcingBillsTest, EachWindowOpensFromItsMenuAndPreviewsItsBill)
{
    for (const Window &c : kWindows) {
        SCOPED_TRACE(c.className);
        const QString caption = QString::fromUtf16(c.caption);
        mainWindow->runMenuEntry(caption);
        auto *w = dynamic_cast<Tfrm_MasterDetail2 *>(mainWindow->ActivateChildByCaption(caption));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->metaObject()->className(), QByteArray(c.className));
        enterFor(*w, {{"2", "5", "1", "1.5"}, {"0", "0", "2", "1", 2}});
        w->act_Save->trigger();
        w->act_check->trigger();
        EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 1);
        w->act_unCheck->trigger();
        EXPECT_EQ(w->qryMaster->value(u"BILLSTATE").toInt(), 0);
        const QString page = apptest::PreviewText(*w);
        for (const char *s : {"厂商甲", "G1", "螺丝", "G2"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
        w->close();
    }
}

// Where lines come from: "增加明细" and Shift+F1 open the goods finder (the
// moulds' with the one box "数量") or the bill's picker.
TEST_F(OutsourcingBillsTest, EachRoadOpensTheFinderOrThePicker)
{
    const struct
    {
        const char *className;
        bool addPicks;   // "增加明细" opens the picker
        bool findPicks;  // Shift+F1 opens the picker
        bool singleBox;  // the finder shows one "数量" box
    } roads[] = {{"Tfrm_MODIN", false, false, true},
                 {"Tfrm_MODINT", true, false, true},
                 {"Tfrm_SenIn", false, true, false},
                 {"Tfrm_SenInT", false, true, false}};
    for (const auto &r : roads) {
        auto w = open(r.className);
        w->act_add->trigger();
        w->qryMaster->setValue(u"TRADERID", kSupplier);
        for (QAction *road : {w->act_addDetail, w->act_findDetail}) {
            SCOPED_TRACE(std::string(r.className) + " " + road->objectName().toStdString());
            const bool picks = road == w->act_addDetail ? r.addPicks : r.findPicks;
            bool picked = false;
            if (picks)
                onModal<Tfrm_BillLineSelect>([&picked](Tfrm_BillLineSelect *picker) {
                    picked = true;
                    picker->btnExit->click();
                });
            road->trigger();
            EXPECT_EQ(picked, picks);
            Tfrm_findWareInfo *f = Tfrm_findWareInfo::instance();
            EXPECT_EQ(f != nullptr, !picks);
            if (!f)
                continue;
            EXPECT_EQ(f->FinderBillType, w->BillType.toInt());
            EXPECT_EQ(f->lblRemainder->text() == QStringLiteral("数量"), r.singleBox);
            EXPECT_EQ(f->edtPackages->isVisibleTo(f), !r.singleBox);
            delete f;
        }
    }
}
