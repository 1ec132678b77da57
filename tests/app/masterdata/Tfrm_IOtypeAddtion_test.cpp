/*
 * Drives the in/out type edit dialog, which the type list's add action opens, through a modal
 * callback. A save with only a code is refused and leaves SUBID, CLOSED and UPFLAG null. A save
 * with a name then stores the row with its defaults, and the test checks them in the database and
 * in the list's flag text.
 */
#include <QLineEdit>

#include "app/core/admin/AdminFixture.h"
#include "app/masterdata/Tfrm_IOType.h"
#include "app/masterdata/Tfrm_IOtypeAddtion.h"
#include "platform/db/DataSet.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

class IOTypeTest : public admintest::AdminFixture
{
};

TEST_F(IOTypeTest, AnIncompleteTypeGetsNoDefaultsAComplete_OneReceivesByDefault)
{
    Tfrm_IOType list;
    onModal<Tfrm_IOtypeAddtion>([&](Tfrm_IOtypeAddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("出入库类型--编辑"));
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("R9"));
        dialogs.expectMessage(Button::Ok, QStringLiteral("名称不能为空"));
        // The message for the empty name is queued just above, so this refused save is answered
        // with Ok.
        d->saveCloseClick();
        db::DataSet *ds = d->dsMaster();
        // The refused save has not yet applied the defaults, so all three fields are still null.
        for (const char16_t *field : {u"SUBID", u"CLOSED", u"UPFLAG"})
            EXPECT_TRUE(ds->value(field).isNull());
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("赠品入库"));
        d->saveCloseClick();
        // If the second save left the dialog open, rejecting it ends the modal call so the test
        // can go on to its checks.
        if (d->isVisible())
            d->reject();
    });
    list.act_addExecute();
    const auto field = [&](const char *column) {
        return queryAccountSet(QStringLiteral("select %1 from BAS_IOTYPE where CODE='R9'").arg(QLatin1String(column))).toInt();
    };
    EXPECT_EQ(field("SUBID"), 1);
    // With coalesce to 9, a null column reads as 9, so 0 here proves a stored zero and not a null.
    EXPECT_EQ(field("coalesce(CLOSED, 9)"), 0);
    EXPECT_EQ(field("coalesce(UPFLAG, 9)"), 0);
    EXPECT_EQ(field("IOFLAG"), 1);
    ASSERT_TRUE(list.viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("R9")));
    EXPECT_EQ(list.viewFDB->value(u"IOFLAGTEXT").toString(), QStringLiteral("入库"));
    // The flag text is a static mapping: 1 gives the in text, 0 the out text and any other value,
    // such as 2, an empty string.
    EXPECT_EQ(Tfrm_IOType::viewFDBIOFLAGGetText(0), QStringLiteral("出库"));
    EXPECT_EQ(Tfrm_IOType::viewFDBIOFLAGGetText(2), QString());
}
