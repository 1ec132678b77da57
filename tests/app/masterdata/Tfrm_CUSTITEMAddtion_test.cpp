/*
 * Tests the custom-option editor for BAS_DATALIB through its list form. The fixture seeds three
 * options of kind 20 and builds the list. Each test chooses a kind in the list's combo box and
 * scripts the modal add or edit dialog with onModal. It then calls the list action that opens the
 * dialog and counts stored rows afterwards. The onModal script must be set up before the action is
 * called, because the action blocks inside the dialog. Expected message boxes are queued on
 * dialogs before the click that raises them.
 */
#include <QComboBox>
#include <QLineEdit>

#include "app/core/admin/AdminFixture.h"
#include "app/masterdata/Tfrm_CUSTITEMAddtion.h"
#include "app/masterdata/Tfrm_CustItem.h"
#include "platform/db/DataSet.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

class CustItemTest : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // The seeded codes are "abc" in lower case and "XYZ" in upper case, so the cases can test
        // case folding in both directions; "0" checks that a zero code is still a stored row.
        const struct
        {
            int id, kind;
            const char *code, *name;
        } rows[] = {{901, 20, "abc", "螺丝"}, {902, 20, "XYZ", "螺母"}, {903, 20, "0", "垫片"}};
        for (const auto &r : rows)
            execAccountSet(QStringLiteral("insert into BAS_DATALIB (ID, KIND, CODE, NAME) values (?, ?, ?, ?)"),
                           {r.id, r.kind, QString::fromUtf8(r.code), QString::fromUtf8(r.name)});
        list = std::make_unique<Tfrm_CustItem>();
    }
    // Selects the combo entry whose item data equals kind; findData returns -1 for a kind not in
    // the box, which clears the selection.
    void chooseKind(int kind) { list->dbcom->setCurrentIndex(list->dbcom->findData(kind)); }
    // Counts stored rows with exactly this kind and code; the loop compares it before and after
    // each add.
    int count(int kind, const QString &code)
    {
        return queryAccountSet(QStringLiteral("select count(*) from BAS_DATALIB where KIND=? and CODE=?"), {kind, code})
            .toInt();
    }

    std::unique_ptr<Tfrm_CustItem> list;
};

TEST_F(CustItemTest, CodesAndNamesAreUniqueWithinTheKindAlsoInLowerCase)
{
    const struct
    {
        int kind;
        const char *code, *name;
        const char *refusal; // nullptr: saved
    } cases[] = {
        {20, "ABC", "新规格", "编码重复,请您重新输入编码！"},                // "abc" is its lower-case form
        {20, "xyz", "新规格", nullptr},                                     // only "XYZ" stored
        {21, "abc", "螺丝", nullptr},                                       // another kind
        {20, "0", "另一规格", "编码重复,请您重新输入编码！"},               // a stored "0" is a row
        {20, "NEW1", "螺母", "自定义名称重复,请您重新输入自定义名称！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        chooseKind(c.kind);
        const QString code = QString::fromUtf8(c.code);
        // Taken before the dialog opens, so a refused save expects no change and an accepted one
        // exactly one more row; for example, kind 21 "abc" goes from 0 to 1.
        const int before = count(c.kind, code);
        onModal<Tfrm_CUSTITEMAddtion>([&](Tfrm_CUSTITEMAddtion *d) {
            type(d->editor<QLineEdit>(u"NAME"), QString::fromUtf8(c.name));
            type(d->editor<QLineEdit>(u"CODE"), code);
            if (c.refusal)
                dialogs.expectMessage(Button::Ok, QString::fromUtf8(c.refusal));
            d->saveCloseClick();
            // A refused save leaves the dialog open, so it is cancelled with Yes to the
            // confirmation; this ends the modal loop and the next case starts fresh.
            if (d->isVisible()) {
                dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
                d->cancelCloseClick();
            }
        });
        list->act_addExecute();
        EXPECT_EQ(count(c.kind, code), before + (c.refusal ? 0 : 1));
    }
    // A new option takes the largest ID of the whole table plus 1.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ID from BAS_DATALIB where KIND=21 and CODE='abc'")).toInt(),
              queryAccountSet(QStringLiteral("select max(ID) from BAS_DATALIB")).toInt());
}

TEST_F(CustItemTest, AnUnchangedOptionSavesAgainAndTheListShowsOneKind)
{
    chooseKind(20);
    EXPECT_EQ(list->Kind, QStringLiteral("20"));
    EXPECT_EQ(list->viewFDB->rowCount(), 3);
    // Positions the list on row 901 ("abc", 螺丝) so that the edit action opens that record.
    ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("ID"), 901));
    bool saved = false;
    onModal<Tfrm_CUSTITEMAddtion>([&](Tfrm_CUSTITEMAddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("自定义选项--编辑"));
        // Retyping the record's own name must not count as a duplicate of itself; saved records
        // whether the dialog closed.
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("螺丝"));
        d->saveCloseClick();
        saved = !d->isVisible();
        // On a refused save the dialog is rejected, so act_EditExecute returns and the expectation
        // reports the failure instead of blocking.
        if (!saved)
            d->reject();
    });
    list->act_EditExecute();
    EXPECT_TRUE(saved);
    // Kind 100 has no rows seeded here; the list's row count must equal what the table holds for
    // that kind, which shows the list is filtered by Kind.
    chooseKind(100);
    EXPECT_EQ(list->Kind, QStringLiteral("100"));
    EXPECT_EQ(list->viewFDB->rowCount(), queryAccountSet(QStringLiteral("select count(*) from BAS_DATALIB where KIND=100")).toInt());
}
