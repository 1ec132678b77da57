#include <QComboBox>
#include <QLineEdit>

#include "app/core/admin/AdminFixture.h"
#include "app/core/grid/TQLDBFilterForm.h"
#include "app/masterdata/Tfrm_Depot.h"
#include "app/masterdata/Tfrm_DepotAddtion.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

class DepotTest : public admintest::AdminFixture
{
};

// "查找" with "包含": what the operator typed is found as typed, wildcards and
// quotes included.
TEST_F(DepotTest, AFindKeepsTypedWildcardsAndQuotes)
{
    int id = 900;
    for (const char *code : {"A_1", "AB1", "50%", "500", "O'Neil", "ONeil"})
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                       {++id, QString::fromUtf8(code), QStringLiteral("仓%1").arg(id)});
    Tfrm_Depot list;
    const struct
    {
        const char *typed;
        QStringList found;
    } cases[] = {{"_", {"A_1"}}, {"%", {"50%"}}, {"'", {"O'Neil"}}, {"A_", {"A_1"}}, {"0%", {"50%"}}};
    for (const auto &c : cases) {
        onModal<TQLDBFilterForm>([&](TQLDBFilterForm *f) {
            f->selectField(f->fieldBox()->findText(QStringLiteral("仓库代号")));
            f->comparisonBox()->setCurrentIndex(f->comparisonBox()->findText(QStringLiteral("包含")));
            f->textValue()->setText(QString::fromUtf8(c.typed));
            f->addCondition();
            f->accept();
        });
        list.act_findExecute();
        list.viewFDB->fetchAll();
        QStringList codes;
        for (int row = 0; row < list.viewFDB->rowCount(); ++row)
            codes << list.viewFDB->value(row, list.viewFDB->fieldIndex(u"CODE")).toString();
        EXPECT_EQ(codes, c.found) << c.typed;
        list.act_refExecute();
    }
}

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
        d->reject();
    });
    list.act_addExecute();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select NAME from BAS_DEPOT where CODE='W01'")).toString(),
              QStringLiteral("主仓"));
}
