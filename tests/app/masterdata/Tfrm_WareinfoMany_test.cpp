/*
 * Checks the bulk goods dialog end to end through a table of cases that all run against one shared
 * database. For each case, the goods list's act_addManyExecute opens the dialog modally. The
 * callback registered with onModal then fills in the run's prefix, body, suffix, count and colour
 * option, along with the fields every goods shares, and saves. Afterwards the test compares the
 * goods count with the count taken before the run, checks each column of every expected code, and
 * matches the first message shown.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>

#include "GoodsFixture.h"
#include "app/masterdata/Tfrm_WareInfo.h"
#include "app/masterdata/Tfrm_WareinfoMany.h"
#include "platform/db/DataSet.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

class BulkGoodsTest : public goodstest::GoodsFixture
{
};

TEST_F(BulkGoodsTest, ARunSavesAllItsNumberedGoodsOrNone)
{
    // In case A, body 007 with count 3 and two digits gives A007B, then A8B and A9B. The first
    // code keeps the body as typed, and the later codes count up from its number. With the box
    // ticked, the colour comes from that number in the digits set. Without the tick (case F), the
    // typed colour is kept on every code. Case E shows that a count of 0 still saves one code.
    const struct
    {
        const char *prefix, *body, *suffix, *count;
        int digits;           // 0: the colour box is not ticked
        const char *existing; // a code stored before the run
        bool withUnit;
        std::initializer_list<std::pair<const char *, const char *>> saved; // code, colour
        const char *message;  // the start of the message shown, nullptr: none
    } cases[] = {
        {"A", "007", "B", "3", 2, nullptr, true, {{"A007B", "07"}, {"A8B", "8"}, {"A9B", "9"}}, nullptr},
        {"C", "007", "D", "1", 2, nullptr, true, {{"C007D", "07"}}, nullptr},
        {"E", "5", "", "0", 0, nullptr, true, {{"E5", "红"}}, nullptr},
        {"F", "9", "", "3", 0, nullptr, true, {{"F9", "红"}, {"F10", "红"}, {"F11", "红"}}, nullptr},
        {"G", "007", "", "2", 0, "G007", true, {}, "料号重复,请您重新输入料号主体！"},
        {"H", "1", "", "2", 0, nullptr, false, {}, "单位不能为空!"},
        // Every input and every code of the run is checked before the first
        // goods is stored: a run is stored whole or not at all.
        {"J", "007", "B", "3", 2, "J9B", true, {}, "料号J9B已经存在"},
        {"K", "12X", "", "3", 0, nullptr, true, {}, "料号主体必定为数字"},
        {"M", "", "", "3", 0, nullptr, true, {}, "料号主体必定为数字"},
        {"L", "1", "", "2X", 0, nullptr, true, {}, "料号个数必须是整数"},
    };
    Tfrm_WareInfo list(nullptr, 0);
    // Each existing code gets its own key above 1000, so G stores with 1001 and J with 1002.
    int existingKey = 1000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prefix);
        if (c.existing)
            execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME) values (?, ?, '已有')"),
                           {++existingKey, QString::fromLatin1(c.existing)});
        // Taken after the existing code is inserted, so only goods stored by the run change the
        // count.
        const int before = goodsCount();
        // Clears the messages of the previous case, so messageTexts below holds only this run's.
        dialogs.reset();
        bool stayed = false;
        onModal<Tfrm_WareinfoMany>([&](Tfrm_WareinfoMany *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("货品资料--编辑"));
            EXPECT_FALSE(d->btnSaveNew->isVisible());
            EXPECT_EQ(d->edtCount->text(), QStringLiteral("0"));
            EXPECT_EQ(d->spnDigits->value(), 3);
            db::DataSet &ds = *d->dsMaster();
            EXPECT_TRUE(ds.isNull(u"COSTTYPE"));
            d->edtPrefix->setText(QString::fromLatin1(c.prefix));
            d->edtBody->setText(QString::fromUtf8(c.body));
            d->edtSuffix->setText(QString::fromLatin1(c.suffix));
            d->edtCount->setText(QString::fromLatin1(c.count));
            d->chkColor->setChecked(c.digits > 0);
            if (c.digits > 0)
                d->spnDigits->setValue(c.digits);
            type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("批量货"));
            type(d->editor<QLineEdit>(u"SPECS"), QStringLiteral("M6"));
            type(d->editor<QLineEdit>(u"PERNUM"), QStringLiteral("12.5"));
            type(d->editor<QLineEdit>(u"COLOR"), QStringLiteral("红"));
            ds.setValue(u"COSTTYPE", 1);
            ds.setValue(u"GDTYPEID", 12);
            if (c.withUnit)
                ds.setValue(u"UNITID", 2);
            // Queues an Ok answer for the one message box that a refused save shows.
            if (c.message)
                dialogs.expectMessage(Button::Ok);
            d->saveCloseClick();
            // Read before the cancel below closes the dialog; a dialog still open here means the
            // save was refused.
            stayed = d->isVisible();
            if (stayed) {
                dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
                d->cancelCloseClick();
            }
        });
        list.act_addManyExecute();
        EXPECT_EQ(stayed, c.saved.size() == 0);
        // Case J would make J007B and J8B new, but J9B already exists. None of the three may be
        // stored, so the count must stay at before.
        EXPECT_EQ(goodsCount(), before + int(c.saved.size()));
        for (const auto &[code, colour] : c.saved) {
            SCOPED_TRACE(code);
            const QString saved = QString::fromLatin1(code);
            EXPECT_EQ(goods(saved, "COLOR").toString(), QString::fromUtf8(colour));
            EXPECT_EQ(goods(saved, "NAME").toString(), QStringLiteral("批量货"));
            EXPECT_EQ(goods(saved, "SPECS").toString(), QStringLiteral("M6"));
            EXPECT_EQ(goods(saved, "PERNUM").toDecimal(), db::Decimal::fromString(u"12.5"));
            EXPECT_EQ(goods(saved, "COSTTYPE").toInt(), 1);
            EXPECT_EQ(goods(saved, "UNITID").toInt(), 2);
            EXPECT_EQ(goods(saved, "GDTYPEID").toInt(), 12);
        }
        const QStringList shown = dialogs.messageTexts();
        if (c.message) {
            ASSERT_FALSE(shown.isEmpty());
            // A prefix match, because a message can go on after the part it starts with, as in
            // case J.
            EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.message))) << shown.first().toStdString();
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        }
        // The list shows what the run saved.
        if (!stayed)
            EXPECT_TRUE(list.viewFDB->isActive());
    }
}
