/*
 * Tests the trader list, whose second constructor argument picks the kind: 1 lists customers under
 * module 1003, and 2 lists suppliers under 7104. The fixture supplies the traders and areas, plus
 * g_sent, which records the mails and SMS windows the list asks for. codes reads every row's CODE
 * sorted, so the checks ignore row order. clickArea selects an area node and runs the list's
 * areaClicked. approvedBill and setState write bills directly into the database, so the balance
 * column can be read back after a refresh.
 */
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "TraderFixture.h"
#include "app/masterdata/Tfrm_Areaaddtion.h"
#include "app/masterdata/Tfrm_company.h"
#include "app/masterdata/Tfrm_companyaddtion.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using tradertest::g_sent;
using testsupport::onModal;

class TraderListTest : public tradertest::TraderFixture
{
protected:
    QStringList codes(Tfrm_company &list)
    {
        QStringList shown;
        // Fetches all rows first, so the loop covers the whole result.
        list.viewFDB->fetchAll();
        for (int r = 0; r < list.viewFDB->rowCount(); ++r)
            shown << list.viewFDB->value(r, list.viewFDB->fieldIndex(u"CODE")).toString();
        shown.sort();
        return shown;
    }
    void clickArea(Tfrm_company &list, const QString &text)
    {
        const auto items = list.tvArea->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        // Node texts are "code|name", and exactly one node must match, otherwise the test stops
        // here.
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        list.tvArea->setCurrentItem(items.first());
        list.areaClicked();
    }
    // A bill of the table for trader 910 with that kind and total, approved.
    int approvedBill(const char *table, int kind, const char *amount)
    {
        // The key comes from fin_fun0021 for that table. The bill is inserted in state 0 and then
        // approved through setState with checker 1.
        const int id = queryAccountSet(QStringLiteral("select newkey from fin_fun0021(?)"), {QString::fromLatin1(table)}).toInt();
        execAccountSet(QStringLiteral("insert into %1 (billid, billcode, billdate, billkind, billstate, shopid, opid, "
                                      "traderid, amount) values (?, ?, '2026-12-01', ?, 0, 1, 1, 910, ?)")
                           .arg(QLatin1String(table)),
                       {id, QStringLiteral("B%1").arg(id), kind, *db::Decimal::parse(QString::fromLatin1(amount))});
        // A receipt also gets one detail line that refers to the delivery in m_delivery, so the
        // delivery must be made first; until then m_delivery is 0.
        if (qstrcmp(table, "PAY_IN") == 0)
            execAccountSet(QStringLiteral("insert into PAY_INDETAIL (billid, itemno, referbilltype, referbillid, amount) "
                                          "values (?, 1, 14, ?, ?)"),
                           {id, m_delivery, *db::Decimal::parse(QString::fromLatin1(amount))});
        setState(table, id, 1);
        return id;
    }
    void setState(const char *table, int id, int state)
    {
        // Approving sets checker 1; any other state clears the checker to NULL.
        execAccountSet(QStringLiteral("update %1 set billstate=?, checkorid=? where billid=?").arg(QLatin1String(table)),
                       {state, state == 1 ? db::Value(1) : db::Value(), id});
    }
    int m_delivery = 0;
};

TEST_F(TraderListTest, AnAreaListsItsTradersAndThoseOfTheAreasBelowItButNotASiblingOfLikeCode)
{
    Tfrm_company list(nullptr, 1);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("客户资料"));
    EXPECT_EQ(list.ModuleCode, QStringLiteral("1003"));
    EXPECT_EQ(codes(list), (QStringList{"C1", "C2", "C3"}));
    list.fillAreaTree();
    // Area 011 starts with 01 but is not below it, so C3 stays out of area 01's list, while C2
    // from 0101 is in it.
    const struct
    {
        const char *node;
        QStringList codes;
    } cases[] = {{"01|华东", {"C1", "C2"}}, {"0101|上海", {"C2"}}, {"011|华东沿海", {"C3"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node);
        clickArea(list, QString::fromUtf8(c.node));
        EXPECT_EQ(codes(list), c.codes);
    }
    // The area names come with the rows.
    clickArea(list, QStringLiteral("01|华东"));
    ASSERT_TRUE(list.viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("C2")));
    // C2 belongs to area 0101, so AREANAME shows the trader's own area, not the node that was
    // clicked.
    EXPECT_EQ(list.viewFDB->value(u"AREANAME").toString(), QStringLiteral("上海"));
}

TEST_F(TraderListTest, FindListsEveryTraderAndQuickSearchesMatchWhatWasTyped)
{
    // Trader 912, listed as C3, gets a name with a quote and a percent sign so the quick search
    // can be tested against both.
    setTrader(912, "NAME", QStringLiteral("O'N 100%"));
    Tfrm_company list(nullptr, 1);
    // The filter dialog is rejected, and the list still shows all four traders, suppliers
    // included.
    onModal<QDialog>([](QDialog *filter) { filter->reject(); });
    list.act_findExecute();
    EXPECT_EQ(codes(list), (QStringList{"C1", "C2", "C3", "S1"}));

    // "0%" finds C3 alone and "_" finds nothing, so a typed percent or underscore matches only
    // itself; the quote in "O'N" also reaches the query intact.
    const struct
    {
        QLineEdit *edit;
        const char *text;
        QStringList codes;
    } cases[] = {{list.edtName, "O'N", {"C3"}},     {list.edtName, "0%", {"C3"}}, {list.edtName, "_", {}},
                 {list.edtName, "甲公司", {"C1"}}, {list.edtCode, "S", {"S1"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        c.edit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(codes(list), c.codes);
        // Cleared so the next case starts from the unfiltered list.
        c.edit->clear();
    }
    dialogs.verifyAllConsumed();
}

TEST_F(TraderListTest, MailAndSmsGoToTheTradersShown)
{
    Tfrm_company list(nullptr, 2);
    EXPECT_EQ(list.ModuleCode, QStringLiteral("7104"));
    // One supplier with an address: a blind copy alone.
    setTrader(913, "EMAIL", QStringLiteral("a@x"));
    list.act_refExecute();
    list.act_mailAllExecute();
    EXPECT_EQ(g_sent.mails, 1);
    // With a single address, the recipient stays empty and the address goes only into the blind
    // copy.
    EXPECT_EQ(g_sent.to, QString());
    EXPECT_EQ(g_sent.bcc, QStringLiteral("a@x"));
    list.act_quoteExecute();
    EXPECT_EQ(g_sent.to, QStringLiteral("a@x"));
    // The quote goes to the current trader and sets a mode, which is compared as the string
    // stands.
    EXPECT_EQ(g_sent.mode, QStringLiteral("biaojia"));

    // Three: the first is also the recipient.
    const std::pair<int, const char *> more[] = {{910, "b@y"}, {911, "c@z"}};
    for (const auto &[trader, address] : more) {
        setTrader(trader, "ISVENDOR", 1);
        setTrader(trader, "EMAIL", QString::fromUtf8(address));
    }
    list.act_refExecute();
    // Resets the record, so the checks below count only the calls made after this line; that is
    // why smsWindows is 1 after the one act_smsAllExecute.
    g_sent = {};
    list.act_mailAllExecute();
    // With three addresses, the recipient holds exactly one of them: the first entry of the blind
    // copy list.
    EXPECT_EQ(g_sent.to.count(u'@'), 1);
    EXPECT_EQ(QStringList(g_sent.bcc.split(u',')).size(), 3);
    EXPECT_EQ(g_sent.to, g_sent.bcc.section(u',', 0, 0));

    // Nobody has a mobile number: the SMS window opens empty.
    list.act_smsAllExecute();
    EXPECT_EQ(g_sent.smsWindows, 1);
    EXPECT_TRUE(g_sent.phones.isEmpty());
    EXPECT_TRUE(g_sent.names.isEmpty());

    // The current trader without an address or a number: a warning only.
    Tfrm_company customers(nullptr, 1);
    g_sent = {};
    // Clears the email of trader 910, which is C1 here, so both actions on the current row only
    // warn and send nothing.
    setTrader(910, "EMAIL", db::Value());
    customers.act_refExecute();
    ASSERT_TRUE(customers.viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("C1")));
    dialogs.expectMessage(Button::Ok, QStringLiteral("当前往来单位尚没有Email..."), QStringLiteral("警告"));
    customers.act_mailExecute();
    dialogs.expectMessage(Button::Ok, QStringLiteral("当前联系人没有手机号码..."), QStringLiteral("警告"));
    customers.act_smsExecute();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(g_sent.mails, 0);
    EXPECT_EQ(g_sent.smsWindows, 0);
}

// The balance is what the approved bills leave open, through deliveries,
// receipts, returns and taking each of them back.
TEST_F(TraderListTest, TheBalanceFollowsTheApprovedBills)
{
    Tfrm_company list(nullptr, 1);
    // Refreshes, locates C1 (trader 910, the trader approvedBill writes for) and reads SCAMT.
    auto balance = [&] {
        list.act_refExecute();
        EXPECT_TRUE(list.viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("C1")));
        return list.viewFDB->value(u"SCAMT").toDecimal();
    };
    EXPECT_EQ(balance(), db::Decimal(0));
    // Delivery of 100 gives 100, a receipt of 30 leaves 70, and a return (kind 2) of 20 leaves 50.
    // Unapproving the receipt adds its 30 back (80), and unapproving the return and the delivery
    // leaves 0, so only approved bills count.
    m_delivery = approvedBill("SAL_SELL", 1, "100");
    EXPECT_EQ(balance(), db::Decimal(100));
    const int receipt = approvedBill("PAY_IN", 2, "30");
    EXPECT_EQ(balance(), db::Decimal(70));
    const int ret = approvedBill("SAL_SELL", 2, "20");
    EXPECT_EQ(balance(), db::Decimal(50));
    setState("PAY_IN", receipt, 0);
    EXPECT_EQ(balance(), db::Decimal(80));
    setState("SAL_SELL", ret, 0);
    setState("SAL_SELL", m_delivery, 0);
    EXPECT_EQ(balance(), db::Decimal(0));
}

// An area added after the list was opened (from a dialog's "新增") shows its
// name in the list after "刷新".
TEST_F(TraderListTest, AnAreaAddedMeanwhileShowsAfterARefresh)
{
    Tfrm_company list(nullptr, 1);
    // The area is inserted after the list was built, so its name appears only because of the
    // refresh below.
    execAccountSet(QStringLiteral("insert into BAS_AREAINF (AREAID, CODE, NAME) values (990, '99', '新区')"));
    setTrader(910, "AREAID", 990);
    list.act_refExecute();
    ASSERT_TRUE(list.viewFDB->locate(QStringLiteral("TRADERID"), 910));
    EXPECT_EQ(list.viewFDB->value(u"AREANAME").toString(), QStringLiteral("新区"));
}

// A trader saved from the dialog shows in the list as the list reads it: a
// new one with its area's name (also an area added from the dialog), and a
// trader that is no longer of the list's kind leaves it (customers only: a
// supplier is not listed).
TEST_F(TraderListTest, ASavedTraderShowsAsTheListReadsIt)
{
    Tfrm_company list(nullptr, 1);
    // Clicks only when the box differs from the wanted state, so a click never turns off a tick
    // that should stay on.
    const auto tick = [](Tfrm_companyaddtion *d, const char16_t *field, bool on) {
        auto *box = d->editor<QCheckBox>(field);
        if (box->isChecked() != on)
            box->click();
    };
    const auto addArea = [&](Tfrm_companyaddtion *d) {
        // Registered before addRequested is emitted, because that signal opens the area dialog
        // modally; the callback saves area 02 from there.
        onModal<Tfrm_Areaaddtion>([&](Tfrm_Areaaddtion *area) {
            admintest::type(area->editor<QLineEdit>(u"NAME"), QStringLiteral("华北"));
            admintest::type(area->editor<QLineEdit>(u"CODE"), QStringLiteral("02"));
            area->saveCloseClick();
        });
        Q_EMIT d->editor<ui::LookupComboBox>(u"AREAID")->addRequested();
    };
    // N2, a supplier only, is stored but not listed among customers. N3, both kinds, shows the
    // name of the area added from its dialog.
    const struct
    {
        const char *code;
        bool client, vendor;
        bool newArea; // else 上海
        bool listed;
    } added[] = {{"N1", true, false, false, true},
                 {"N2", false, true, false, false},
                 {"N3", true, true, true, true}};
    for (const auto &c : added) {
        SCOPED_TRACE(c.code);
        onModal<Tfrm_companyaddtion>([&](Tfrm_companyaddtion *d) {
            admintest::type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("新单位"));
            admintest::type(d->editor<QLineEdit>(u"CODE"), QString::fromUtf8(c.code));
            tick(d, u"ISCLIENT", c.client);
            tick(d, u"ISVENDOR", c.vendor);
            if (c.newArea)
                addArea(d);
            else
                Q_EMIT d->editor<ui::LookupComboBox>(u"AREAID")->keyChosen(QVariant(901));
            d->btnSaveClose->click();
        });
        list.act_addExecute();
        // Each trader is stored exactly once, whether the list shows it or not.
        EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_COMPANY where CODE=?"),
                                  {QString::fromUtf8(c.code)}).toInt(), 1);
        EXPECT_EQ(list.viewFDB->locate(QStringLiteral("CODE"), QString::fromUtf8(c.code)), c.listed);
        if (c.listed)
            EXPECT_EQ(list.viewFDB->value(u"AREANAME").toString(), c.newArea ? QStringLiteral("华北") : QStringLiteral("上海"));
    }
    EXPECT_EQ(codes(list), (QStringList{"C1", "C2", "C3", "N1", "N3"}));

    // A customer made a supplier only leaves the customers.
    ASSERT_TRUE(list.viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("C2")));
    onModal<Tfrm_companyaddtion>([&](Tfrm_companyaddtion *d) {
        tick(d, u"ISVENDOR", true);
        tick(d, u"ISCLIENT", false);
        d->btnSaveClose->click();
    });
    // Opens the dialog on the current row, which is C2 as located above.
    list.act_EditExecute();
    EXPECT_EQ(codes(list), (QStringList{"C1", "C3", "N1", "N3"}));

    // The list of an area, with its bound values and its order: a trader
    // moved to another area leaves it.
    list.fillAreaTree();
    clickArea(list, QStringLiteral("01|华东"));
    // N3 sits in the new area 02 and C3 in 011, so area 01 holds only C1 and N1.
    ASSERT_EQ(codes(list), (QStringList{"C1", "N1"}));
    ASSERT_TRUE(list.viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("N1")));
    onModal<Tfrm_companyaddtion>([&](Tfrm_companyaddtion *d) {
        // Choosing area 902 moves N1 out of area 01, so after the save only C1 is left in that
        // list.
        Q_EMIT d->editor<ui::LookupComboBox>(u"AREAID")->keyChosen(QVariant(902));
        d->btnSaveClose->click();
    });
    list.act_EditExecute();
    EXPECT_EQ(codes(list), (QStringList{"C1"}));
    dialogs.verifyAllConsumed();
}
