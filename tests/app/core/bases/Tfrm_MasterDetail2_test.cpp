#include <QAction>
#include <QPushButton>

#include <optional>

#include "app/core/kit/AppError.h"

#include "app/trade/BillFixture.h"
#include "platform/ui/DialogService.h"

using Button = ui::DialogService::Button;

namespace {

struct StateRow
{
    const char *situation;
    // find, add, edit, delete, check, uncheck, save, cancel, print, close, first, set, addDetail
    const char *enabled;
};

} // namespace

class MasterDetail2Test : public billtest::BillFixture
{
protected:
    static QString enabled(const Tfrm_MasterDetail2 &w)
    {
        QString s;
        for (QAction *a : {w.act_find, w.act_add, w.act_Edit, w.act_delete, w.act_check, w.act_unCheck, w.act_Save,
                           w.act_Cancel, w.act_print, w.act_close, w.act_first, w.act_Set, w.act_addDetail})
            s += a->isEnabled() ? u'1' : u'0';
        return s;
    }
};

TEST_F(MasterDetail2Test, TheActionsFollowTheBillsState)
{
    const StateRow rows[] = {
        {"browse", "1111110011110"},
        {"insert", "0000001100001"},
        {"edit", "0000001100011"},
        {"approved", "1111110011110"},
    };
    auto w = open("Tfrm_DepotOtherIn");
    ASSERT_TRUE(w);
    EXPECT_EQ(enabled(*w), QString::fromLatin1(rows[0].enabled)) << rows[0].situation;
    enterBill(*w, 1, {{1, 1, QStringLiteral("1")}});
    EXPECT_EQ(enabled(*w), QString::fromLatin1(rows[1].enabled)) << rows[1].situation;
    w->act_Save->trigger();
    w->act_Edit->trigger();
    EXPECT_EQ(enabled(*w), QString::fromLatin1(rows[2].enabled)) << rows[2].situation;
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
    w->act_Cancel->trigger();
    w->act_check->trigger();
    EXPECT_EQ(enabled(*w), QString::fromLatin1(rows[3].enabled)) << rows[3].situation;
    EXPECT_FALSE(w->Panel2->isEnabled());
}

TEST_F(MasterDetail2Test, AnOperatorWithoutEditRangeCannotTouchAnotherOperatorsBill)
{
    execAccountSet(QStringLiteral("insert into DEPOT_OTHERIN (BILLID, BILLCODE, BILLSTATE, STOREID, OPID) values (5, 'RK5', 0, 1, 1)"));
    auto w = open("Tfrm_DepotOtherIn");
    // Another operator (without the edit range) at the same window.
    appContext().logInfo().OpId = 2;
    for (QAction *a : {w->act_Edit, w->act_delete, w->act_check}) {
        dialogs.expectMessage(Button::Ok, QStringLiteral("因您的编辑范围所限，您不能编辑该记录！"));
        a->trigger();
    }
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_OTHERIN where BILLSTATE=0")).toInt(), 1);
    EXPECT_EQ(w->EditState, Tfrm_baseDanJu::esBrowse);
}

TEST_F(MasterDetail2Test, ANewNumberIsDrawnOnlyWhenTheDateOfAnUnsavedBillChanges)
{
    auto w = open("Tfrm_DepotOtherIn");
    enterBill(*w, 1, {{1, 1, QStringLiteral("1")}});
    const QString first = w->qryMaster->value(u"billcode").toString();
    w->qryMaster->setValue(u"BILLDATE", QDate::currentDate());
    EXPECT_EQ(w->qryMaster->value(u"billcode").toString(), first);
    w->qryMaster->setValue(u"BILLDATE", QDate(2026, 1, 5));
    const QString dated = w->qryMaster->value(u"billcode").toString();
    EXPECT_NE(dated, first);
    EXPECT_TRUE(dated.contains(QStringLiteral("260105"))) << dated.toStdString();
    w->act_Save->trigger();
    w->act_Edit->trigger();
    w->qryMaster->setValue(u"BILLDATE", QDate(2026, 2, 6));
    EXPECT_EQ(w->qryMaster->value(u"billcode").toString(), dated);
}

TEST_F(MasterDetail2Test, TheRightsOnTheBillTypeRefuseTheWindowOrHideWhatIsNotGranted)
{
    addOperator(3, QStringLiteral("C3"), QStringLiteral("查询员"));
    loginAs(3, QStringLiteral("C3"), QStringLiteral("查询员"));
    EXPECT_THROW(open("Tfrm_DepotOtherIn"), AppError);
    execAccountSet(QStringLiteral("insert into BAS_RIGHT (RIGHTID, OPERID, MODID, ACT_FIND) select 1, 3, MODID, 1 from "
                                  "BAS_MODNAME where IDMARK=22"));
    auto w = open("Tfrm_DepotOtherIn");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->act_find->isVisible());
    EXPECT_TRUE(w->act_next->isEnabled());
    for (QAction *a : {w->act_add, w->act_Edit, w->act_delete, w->act_check, w->act_print, w->actexportExcel})
        EXPECT_FALSE(a->isVisible() || a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(w->btnReportManage->isVisibleTo(w.get()));
}

// The operation log of a bill's life in its window: each step the
// operator takes once, the document's own edits of a save never as his.
TEST_F(MasterDetail2Test, TheLogShowsEachStepOfABillsLifeOnce)
{
    auto w = open("Tfrm_DepotOtherIn");
    execAccountSet(QStringLiteral("delete from SYSLOGMARK"));
    enterBill(*w, 1, {{1, 1, QStringLiteral("1")}});
    w->act_Save->trigger();
    const QString code = w->qryMaster->value(u"BILLCODE").toString();
    w->act_Edit->trigger();
    w->qryMaster->setValue(u"REMARK", QStringLiteral("改"));
    w->act_Save->trigger();
    w->act_check->trigger();
    w->act_unCheck->trigger();
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"));
    w->act_delete->trigger();
    // Each step with the bill's number; "?" marks one without it.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(OPERATION || iif(BILLCODE = ?, '', '?'), ',') from "
                                             "(select * from SYSLOGMARK where WINDOWNAME = ? order by SYSLOGID)"),
                              {code, w->windowTitle()})
                  .toString()
                  .remove(u' ')
                  .toStdString(),
              "保存,编辑,保存,核准?,编辑,保存,编辑,保存,反核准?,删除");
}

// Closing the window in the middle of an edit asks what becomes of it: No
// drops it, Yes saves it, and a save the bill refuses keeps the window open
// with the edit as it was. A new bill as its defaults made it is let go
// without a question.
TEST_F(MasterDetail2Test, ClosingAnEditedBillAsksWhetherToSaveIt)
{
    const struct
    {
        const char *situation;
        bool withLine;
        std::optional<Button> answer; // none: no question
        const char *refusal;          // what the save says, if it refuses
        bool closes;
        int saved;
    } cases[] = {
        {"untouched", false, std::nullopt, nullptr, true, 0},
        {"No drops", true, Button::No, nullptr, true, 0},
        {"Yes saves", true, Button::Yes, nullptr, true, 1},
        {"refused save stays", false, Button::Yes, "明细数据为空不能保存！", false, 0},
    };
    for (const auto &c : cases) {
        execAccountSet(QStringLiteral("delete from DEPOT_OTHERINDETAIL"));
        execAccountSet(QStringLiteral("delete from DEPOT_OTHERIN"));
        auto w = open("Tfrm_DepotOtherIn");
        w->show();
        if (c.withLine) {
            enterBill(*w, 1, {{1, 2, QStringLiteral("3")}});
        } else {
            w->act_add->trigger();
            if (c.refusal)
                w->qryMaster->setValue(u"REMARK", QStringLiteral("只写了备注"));
        }
        if (c.answer)
            dialogs.expectMessage(*c.answer, QStringLiteral("该记录没有保存，是否保存？"));
        if (c.refusal)
            dialogs.expectMessage(Button::Ok, QString::fromUtf8(c.refusal));
        EXPECT_EQ(w->close(), c.closes) << c.situation;
        EXPECT_EQ(w->qryMaster->isEditing(), !c.closes) << c.situation;
        EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from DEPOT_OTHERIN")).toInt(), c.saved) << c.situation;
        dialogs.verifyAllConsumed();
    }
}

// A bill saved new takes its place in the list's order (newest number
// first) at once, and stays the current one.
TEST_F(MasterDetail2Test, ANewBillTakesItsPlaceInTheListOrder)
{
    auto w = open("Tfrm_DepotOtherIn");
    for (int i = 0; i < 2; ++i) {
        enterBill(*w, 1, {{1, 1, QStringLiteral("1")}});
        w->act_Save->trigger();
    }
    const QString newest = w->qryMaster->value(u"billcode").toString();
    EXPECT_EQ(w->qryMaster->recNo(), 0);
    EXPECT_EQ(w->qryMaster->value(0, w->qryMaster->fieldIndex(u"billcode")).toString(), newest);
    EXPECT_EQ(w->qryMaster->rowCount(), 2);
}
