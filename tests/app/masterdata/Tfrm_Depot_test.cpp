#include <QLineEdit>

#include "app/core/admin/AdminFixture.h"
#include "app/masterdata/Tfrm_Depot.h"
#include "app/masterdata/Tfrm_DepotAddtion.h"
#include "platform/db/DataSet.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

class DepotTest : public admintest::AdminFixture
{
};

TEST_F(DepotTest, AWarehouseNeedsCodeAndNameAndSaveAndNewStartsAgainAtTheCode)
{
    Tfrm_Depot list;
    onModal<Tfrm_DepotAddtion>([&](Tfrm_DepotAddtion *d) {
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("主仓"));
        dialogs.expectMessage(Button::Ok, QStringLiteral("仓库代号不能为空"));
        d->saveNewClick();
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("W01"));
        d->saveNewClick();
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        EXPECT_TRUE(d->editor<QLineEdit>(u"CODE")->text().isEmpty());
        dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
        d->cancelCloseClick();
    });
    list.act_addExecute();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select NAME from BAS_DEPOT where CODE='W01'")).toString(),
              QStringLiteral("主仓"));
}
