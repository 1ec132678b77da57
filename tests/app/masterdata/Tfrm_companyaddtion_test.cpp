/*
 * Tests the trader dialog on its own, without a list. openNew gives the dialog a data set with a
 * new row being inserted, and the tests set fields directly on that data set before clicking save.
 * The tests cover the order in which a save is refused, save-and-new keeping the area, the opening
 * balance editors following the IsStartUse flag, and the card opened through ShowTraderCard, whose
 * mail and SMS buttons record into g_sent.
 */
#include <QLineEdit>
#include <QPushButton>

#include "TraderFixture.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/masterdata/Tfrm_Areaaddtion.h"
#include "app/masterdata/Tfrm_companyaddtion.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using testsupport::onModal;

namespace {

// The dialog on its own data set with a new trader being inserted, as the
// opener leaves it.
void openNew(Tfrm_companyaddtion &d)
{
    // The dialog's own query is opened, bound to the editors and hooked before the insert, which
    // leaves the dialog in the state an opener leaves it.
    db::DataSet *ds = d.qryMaster();
    d.openDataSet(ds);
    d.bindDataSet(ds);
    d.bindHooks(ds);
    ds->insert();
}

} // namespace

class TraderDialogTest : public tradertest::TraderFixture
{
protected:
    int traders(const QString &code)
    {
        return queryAccountSet(QStringLiteral("select count(*) from BAS_COMPANY where CODE=?"), {code}).toInt();
    }
};

// The kind comes first, then name, code and area in order, then the exact
// code test across customers and suppliers.
TEST_F(TraderDialogTest, ASaveIsRefusedInTheOrderOfItsChecks)
{
    // Trader 913 gets code ABC so the duplicate cases have a code to clash with.
    setTrader(913, "CODE", QStringLiteral("ABC"));
    // The first case fails every check yet shows only the kind message. ABC is refused while abc
    // is saved, so codes are compared exactly as typed. The last case, a supplier with customer
    // C1's code, is refused, so duplicates are checked across both kinds.
    const struct
    {
        int client, vendor;
        const char *code;
        int area;
        const char *message; // empty: saved
    } cases[] = {
        {0, 0, "", 0, "单位属性不能为空！"},
        {1, 0, "N1", 0, "所属地区不能为空"},
        {1, 0, "", 900, "单位编码不能为空"},
        {1, 0, "ABC", 900, "单位编码重复,请您重新输入单位编码!"},
        {1, 0, "abc", 900, ""},
        {0, 1, "C1", 900, "单位编码重复,请您重新输入单位编码!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        Tfrm_companyaddtion d;
        openNew(d);
        db::DataSet *ds = d.dsMaster();
        ds->setValue(u"NAME", QStringLiteral("新单位"));
        ds->setValue(u"CODE", QString::fromUtf8(c.code));
        ds->setValue(u"ISCLIENT", c.client);
        ds->setValue(u"ISVENDOR", c.vendor);
        if (c.area)
            ds->setValue(u"AREAID", c.area);
        if (*c.message)
            dialogs.expectMessage(Button::Ok, QString::fromUtf8(c.message));
        d.saveCloseClick();
        dialogs.verifyAllConsumed();
        // result() stays 0 after a refused save and is Accepted after a saved one.
        EXPECT_EQ(d.result(), *c.message ? 0 : int(QDialog::Accepted));
        if (!*c.message)
            EXPECT_EQ(traders(QString::fromUtf8(c.code)), 1);
        if (ds->state() != db::DataSet::State::Browse)
            ds->cancel();
    }
    // N1 was refused for its missing area and was never stored.
    EXPECT_EQ(traders(QStringLiteral("N1")), 0);
}

TEST_F(TraderDialogTest, SaveAndNewRemembersTheAreaAndACancelledAreaDialogEmptiesIt)
{
    Tfrm_companyaddtion d;
    openNew(d);
    db::DataSet *ds = d.dsMaster();
    for (const char *code : {"N1", "N2"}) {
        ds->setValue(u"NAME", QStringLiteral("新单位"));
        ds->setValue(u"CODE", QString::fromUtf8(code));
        ds->setValue(u"ISCLIENT", 1);
        // Only the first pass sets the area, so N2 relies on the area that save-and-new kept; the
        // count of 2 below proves it.
        if (ds->isNull(u"AREAID"))
            ds->setValue(u"AREAID", 901);
        d.saveNewClick();
    }
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_COMPANY where AREAID=901 and CODE in ('N1','N2')"))
                  .toInt(),
              2);
    // After save-and-new, the data set is inserting again with area 901 carried over.
    ASSERT_EQ(ds->state(), db::DataSet::State::Insert);
    EXPECT_EQ(ds->value(u"AREAID").toInt(), 901);

    onModal<Tfrm_Areaaddtion>([&](Tfrm_Areaaddtion *area) {
        EXPECT_EQ(area->windowTitle(), QStringLiteral("地区资料--编辑"));
        dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
        area->cancelCloseClick();
    });
    // Opens the area dialog; cancelling it empties AREAID instead of keeping 901.
    Q_EMIT d.editor<ui::LookupComboBox>(u"AREAID")->addRequested();
    EXPECT_TRUE(ds->isNull(u"AREAID"));
    ds->cancel();
}

TEST_F(TraderDialogTest, OpeningBalancesAreTypedOnlyWhileTheAccountSetIsInitialised)
{
    for (const qint16 startUse : {0, 1}) {
        SCOPED_TRACE(startUse);
        // Set before each dialog is made, and the locks are read right after openNew.
        appContext().logInfo().IsStartUse = startUse;
        Tfrm_companyaddtion d;
        openNew(d);
        for (const char16_t *field : {u"SURAMT", u"BALANCE"})
            EXPECT_EQ(admintest::locked(d.editor<QLineEdit>(field)), startUse == 1);
        EXPECT_TRUE(admintest::locked(d.editor<QLineEdit>(u"SCAMT")));
        d.dsMaster()->cancel();
    }
}

TEST_F(TraderDialogTest, TheCardShowsTheTraderAndItsMailAndSmsButtonsReachTheirWindows)
{
    setTrader(910, "EMAIL", QStringLiteral("a@x"));
    setTrader(910, "PHONE", QStringLiteral("13800000000"));
    setTrader(910, "CONTACTOR", QStringLiteral("张三"));
    // Runs when ShowTraderCard below opens the card for trader 910, whose code is C1.
    onModal<Tfrm_companyaddtion>([&](Tfrm_companyaddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("往来单位资料查看"));
        EXPECT_EQ(d->editor<QLineEdit>(u"CODE")->text(), QStringLiteral("C1"));
        d->btnMail->click();
        d->btnSms->click();
        d->reject();
    });
    ShowTraderCard(QStringLiteral("Tfrm_companyaddtion"), 910, QStringLiteral("往来单位资料查看"), QStringLiteral("TRADERID"));
    EXPECT_EQ(tradertest::g_sent.mails, 1);
    EXPECT_EQ(tradertest::g_sent.to, QStringLiteral("a@x"));
    // The card's mail has no mode, unlike the list's quote, and its SMS carries trader 910's phone
    // and contact.
    EXPECT_EQ(tradertest::g_sent.mode, QString());
    EXPECT_EQ(tradertest::g_sent.phones, QStringList{QStringLiteral("13800000000")});
    EXPECT_EQ(tradertest::g_sent.names, QStringList{QStringLiteral("张三")});
}
