/*
 * Checks that the payment-mode, contact-method and contact-purpose lists refuse to edit or delete
 * their system rows, each with its own message, while rows the test inserts are deleted after the
 * usual question. Each case builds a fresh list, finds rows by key with locate on viewFDB, and
 * checks the account set with a count query instead of trusting the list. The payment-mode case
 * also opens its dialog on system rows. There the name and code stay locked, an account can still
 * be saved, and 下一条 onto a user row unlocks both.
 */
#include <QLineEdit>

#include "app/core/admin/AdminFixture.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/masterdata/Tfrm_BasLXFS.h"
#include "app/masterdata/Tfrm_BasLXmd.h"
#include "app/masterdata/Tfrm_PayMode.h"
#include "app/masterdata/Tfrm_payModeAddtion.h"
#include "platform/db/DataSet.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::locked;
using admintest::type;
using testsupport::onModal;

class SystemRowsTest : public admintest::AdminFixture
{
};

// The rows the template brings are refused with the list's own message;
// a row of the user's is edited and deleted as usual.
TEST_F(SystemRowsTest, SystemRowsAreRefusedOthersAreNot)
{
    execAccountSet(QStringLiteral("insert into BAS_PAYMODE (PAYMETHODID, CODE, NAME, UPFLAG) values (31, '31', '支票', 0)"));
    execAccountSet(QStringLiteral("insert into BAS_LXFS (LXFSID, NAME) values (41, '上门')"));
    execAccountSet(QStringLiteral("insert into BAS_LXMD (LXMDID, NAME) values (41, '回访')"));
    const struct
    {
        std::function<std::unique_ptr<SystemRowsList>()> make;
        const char *table, *key;
        int systemRow, userRow;
        const char *editRefusal; // nullptr: system rows open their dialog
        const char *deleteRefusal;
    } cases[] = {
        {[] { return std::make_unique<Tfrm_PayMode>(); }, "BAS_PAYMODE", "PAYMETHODID", 1, 31, nullptr,
         "该付款方式是系统所指定的不能删除！"},
        {[] { return std::make_unique<Tfrm_BasLXFS>(); }, "BAS_LXFS", "LXFSID", 11, 41, "该联系方式是系统所指定的不能修改！",
         "该联系方式是系统所指定的不能删除！"},
        {[] { return std::make_unique<Tfrm_BasLXmd>(); }, "BAS_LXMD", "LXMDID", 11, 41, "该联系目的是系统所指定的不能修改！",
         "该联系目的是系统所指定的不能删除！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const auto list = c.make();
        const QString key = QString::fromUtf8(c.key);
        // Counts the rows with this key in the table itself. A refused delete must leave the count
        // at 1, and an accepted one must bring it to 0, whatever the list still shows.
        const auto exists = [&](int id) {
            return queryAccountSet(QStringLiteral("select count(*) from %1 where %2=?").arg(QString::fromUtf8(c.table), key),
                                   {id})
                       .toInt()
                   == 1;
        };
        ASSERT_TRUE(list->viewFDB->locate(key, c.systemRow));
        // The expected answer is queued before the action, because the refusal box opens inside
        // act_deleteExecute.
        dialogs.expectMessage(Button::Ok, QString::fromUtf8(c.deleteRefusal));
        list->act_deleteExecute();
        EXPECT_TRUE(exists(c.systemRow));

        // A refused row opens no dialog.
        testsupport::ShownWindows<QDialog> opened;
        if (c.editRefusal)
            dialogs.expectMessage(Button::Ok, QString::fromUtf8(c.editRefusal));
        list->act_EditExecute();
        // For a system row, only the payment mode, whose editRefusal is nullptr, shows a dialog;
        // the other two lists show their message instead.
        EXPECT_EQ(opened.count() > 0, !c.editRefusal);

        ASSERT_TRUE(list->viewFDB->locate(key, c.userRow));
        dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"));
        list->act_deleteExecute();
        EXPECT_FALSE(exists(c.userRow));
    }
}

TEST_F(SystemRowsTest, ASystemPaymentModeKeepsItsNameAndCodeButTakesAnAccount)
{
    execAccountSet(QStringLiteral("insert into BAS_PAYMODE (PAYMETHODID, CODE, NAME, UPFLAG) values (31, '31', '支票', 0)"));
    Tfrm_PayMode list;
    db::DataSet *ds = list.viewFDB;
    ASSERT_TRUE(ds->locate(QStringLiteral("PAYMETHODID"), 11));
    // The handler is set up before the ShowAddDialog call below, which shows the dialog; it works
    // on ds, the list's own data set.
    onModal<Tfrm_payModeAddtion>([&](Tfrm_payModeAddtion *d) {
        EXPECT_TRUE(locked(d->editor<QLineEdit>(u"NAME")));
        EXPECT_TRUE(locked(d->editor<QLineEdit>(u"CODE")));
        ds->setValue(u"ACCOUNTID", 1);
        d->saveCloseClick();
        // If the save left the dialog open, reject closes it, so that ShowAddDialog returns and
        // the database checks below run.
        if (d->isVisible())
            d->reject();
    });
    ShowAddDialog(QStringLiteral("Tfrm_payModeAddtion"), 2, {}, ds);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ACCOUNTID from BAS_PAYMODE where PAYMETHODID=11")).toInt(), 1);
    // After the save, the list's row for 11 carries the account name for ACCOUNTID 1, not just the
    // key.
    EXPECT_EQ(ds->value(u"ACCOUNTNAME").toString(), QStringLiteral("现金"));

    // "下一条&X" from the last system row unlocks the user's row.
    ASSERT_TRUE(ds->locate(QStringLiteral("PAYMETHODID"), 21));
    ASSERT_EQ(ds->recNo() + 1, 3) << "the rows come in the order they were stored";
    onModal<Tfrm_payModeAddtion>([&](Tfrm_payModeAddtion *d) {
        EXPECT_TRUE(locked(d->editor<QLineEdit>(u"NAME")));
        d->nextClick();
        // Row 21 is the third row, so the next row is the user's row 31 inserted above.
        EXPECT_EQ(ds->value(u"PAYMETHODID").toInt(), 31);
        EXPECT_FALSE(locked(d->editor<QLineEdit>(u"NAME")));
        EXPECT_FALSE(locked(d->editor<QLineEdit>(u"CODE")));
        d->reject();
    });
    ShowAddDialog(QStringLiteral("Tfrm_payModeAddtion"), 0, {}, ds);
}
