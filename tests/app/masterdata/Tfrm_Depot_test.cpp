/*
 * Tests the warehouse list and its add dialog against BAS_DEPOT. Each test builds a Tfrm_Depot and
 * scripts the modal Tfrm_DepotAddtion or filter form through onModal. It then calls the list
 * action that opens it and checks the table or the list's dataset. The cases cover required
 * fields, save-and-new, and literal matching of wildcard and quote characters in the find. They
 * also cover the Chinese duplicate-code message, the 255-character remark limit, and a refused new
 * record when the dialog is closed.
 */
#include <QComboBox>
#include <QLineEdit>

#include "app/core/grid/TQLDBFilterForm.h"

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
        // Saving with only a name is refused for the empty code, and the dialog stays open for the
        // retry.
        dialogs.expectMessage(Button::Ok, QStringLiteral("仓库代号不能为空"));
        d->saveNewClick();
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("W01"));
        // A successful save-and-new leaves the dataset inserting a fresh record with the code
        // cleared.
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

TEST_F(DepotTest, FindMatchesWildcardsAndQuotesAsTyped)
{
    // The names would match each other if "%" or "_" acted as SQL wildcards (5%仓 and 50仓, 东_库 and
    // 东西库), and the quote in O'Neil仓 would end an unescaped literal.
    for (const auto &[id, code, name] : {std::tuple{911, "P1", "5%仓"}, {912, "P2", "50仓"}, {913, "P3", "东_库"},
                                         {914, "P4", "东西库"}, {915, "P5", "O'Neil仓"}})
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                       {id, QString::fromUtf8(code), QString::fromUtf8(name)});
    Tfrm_Depot list;
    // Fills the filter dialog with a name-contains condition, runs the find, fetches every row and
    // returns the codes sorted, so the order of the result does not matter.
    const auto codesFound = [&](const QString &typed) {
        onModal<TQLDBFilterForm>([&](TQLDBFilterForm *f) {
            f->selectField(f->fieldBox()->findText(QStringLiteral("仓库名称")));
            auto *comparison = f->comparisonBox();
            comparison->setCurrentIndex(comparison->findText(QStringLiteral("包含")));
            f->textValue()->setText(typed);
            f->addCondition();
            f->accept();
        });
        list.act_find->trigger();
        // fetchAll runs before counting, so rowCount covers all matches.
        list.viewFDB->fetchAll();
        QStringList codes;
        for (int r = 0; r < list.viewFDB->rowCount(); ++r)
            codes << list.viewFDB->value(r, list.viewFDB->fieldIndex(u"CODE")).toString();
        codes.sort();
        return codes;
    };
    // Each pattern must match only the row that holds it literally.
    EXPECT_EQ(codesFound(QStringLiteral("%")), QStringList{QStringLiteral("P1")});
    EXPECT_EQ(codesFound(QStringLiteral("_")), QStringList{QStringLiteral("P3")});
    EXPECT_EQ(codesFound(QStringLiteral("O'N")), QStringList{QStringLiteral("P5")});
}

// A code used already and a remark longer than its column: the server's
// English never shows; the duplicate is named in Chinese, the long remark
// cannot be typed, and the record stays in edit with what was typed.
TEST_F(DepotTest, ADuplicateCodeIsNamedInChineseAndALongRemarkCannotBeTyped)
{
    execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (990, 'W01', '主仓')"));
    Tfrm_Depot list;
    onModal<Tfrm_DepotAddtion>([&](Tfrm_DepotAddtion *d) {
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("W01"));
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("副仓"));
        // 300 characters are typed into the remark, and the editor keeps only 255.
        type(d->editor<QLineEdit>(u"REMARK"), QString(300, QChar(u'备')));
        EXPECT_EQ(d->editor<QLineEdit>(u"REMARK")->text().size(), 255);
        dialogs.expectMessage(Button::Ok, QStringLiteral("仓库代号“W01”已经存在，不能重复！"), QStringLiteral("操作提示"));
        d->saveCloseClick();
        // The duplicate must raise exactly the one Chinese message, with no second box carrying
        // the server's text.
        dialogs.verifyAllConsumed();
        EXPECT_TRUE(d->isVisible());
        const db::DataSet &ds = *d->dsMaster();
        EXPECT_TRUE(ds.state() == db::DataSet::State::Edit || ds.state() == db::DataSet::State::Insert);
        EXPECT_EQ(ds.value(u"NAME").toString(), QStringLiteral("副仓"));
        // Changing the code to W02 lets the same record save and close, keeping the name and the
        // shortened remark.
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("W02"));
        d->saveCloseClick();
    });
    list.act_addExecute();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select char_length(REMARK) from BAS_DEPOT where CODE='W02'")).toInt(), 255);
}

// A save the database refused leaves the new record pending in the list: the
// dialog closed by its title bar asks for it and, declined, takes it out of
// the list, so that no row shows there that is not stored, nor goes along
// with the next record saved.
TEST_F(DepotTest, ARefusedNewRecordClosedByTheTitleBarIsAskedForAndNeverListedUnsaved)
{
    execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (990, 'W01', '主仓')"));
    Tfrm_Depot list;
    onModal<Tfrm_DepotAddtion>([&](Tfrm_DepotAddtion *d) {
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("W01"));
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("副仓"));
        dialogs.expectMessage(Button::Ok, QStringLiteral("仓库代号“W01”已经存在，不能重复！"));
        d->saveCloseClick();
        // Closing by the title bar with the record still unsaved asks whether to save; answering
        // No discards it.
        dialogs.expectMessage(Button::No, QStringLiteral("该记录没有保存，是否保存？"));
        d->close();
    });
    list.act_addExecute();
    dialogs.verifyAllConsumed();
    list.viewFDB->fetchAll();
    // Only the seeded W01 is listed, and the list's dataset holds no pending insert.
    EXPECT_EQ(list.viewFDB->rowCount(), 1);
    EXPECT_FALSE(list.viewFDB->hasPendingUpdates());

    // The next record saved from the list goes alone.
    ASSERT_TRUE(list.viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("W01")));
    onModal<Tfrm_DepotAddtion>([&](Tfrm_DepotAddtion *d) {
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("总仓"));
        d->saveCloseClick();
    });
    // Editing W01 must store that row alone; the concatenation of all codes and names is exactly
    // W01总仓, so the discarded 副仓 was never written with it.
    list.act_EditExecute();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(CODE || NAME) from BAS_DEPOT")).toString(),
              QStringLiteral("W01总仓"));
}
