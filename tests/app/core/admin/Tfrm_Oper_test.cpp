/*
 * Exercises the operators' list window and its add and edit dialog. The fixture adds operator 5
 * before building the list, so its data set holds that operator. The dialog runs modally through
 * ShowAddDialog, and an onModal handler queued just before the call drives it. The tests cover the
 * administrator's protected record, the required seek and edit ranges, and storing both passwords
 * as hashes. They also cover the price password check that turns clear text into a hash, and a
 * printout and spreadsheet export limited to the grid's visible columns.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "AdminFixture.h"
#include "app/core/datamodule/OperatorLimits.h"
#include "app/core/admin/Tfrm_Oper.h"
#include "app/core/admin/Tfrm_operAddtion.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/printing/GridPrintRows.h"
#include "app/core/printing/TPreviewForm.h"
#include "app/core/datamodule/OperatorPassword.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridSnapshot.h"
#include "platform/report/RenderedReport.h"
#include "support/ModalDriver.h"
#include "support/XlrdCells.h"

using Button = ui::DialogService::Button;
using admintest::locked;
using admintest::type;
using testsupport::onModal;

class OperTest : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
        // The list is built after operator 5 is inserted, so its data set already holds him.
        list = std::make_unique<Tfrm_Oper>();
    }
    int operatorCount(int opId)
    {
        return queryAccountSet(QStringLiteral("select count(*) from BAS_OPTER where OPID=?"), {opId}).toInt();
    }
    std::unique_ptr<Tfrm_Oper> list;
};

TEST_F(OperTest, TheAdministratorCannotBeDeletedNorRenamedOthersCan)
{
    db::DataSet *ds = list->viewFDB;
    ASSERT_TRUE(ds->locate(QStringLiteral("OPID"), 1));
    // Deleting the administrator is refused with this message and the row stays.
    dialogs.expectMessage(Button::Ok, QStringLiteral("系统管理员资料不能删除！"));
    list->act_deleteExecute();
    EXPECT_EQ(operatorCount(1), 1);

    // Code and name are locked on the administrator, also after moving away
    // and back with the dialog's buttons; other operators are editable.
    bool checked = false;
    // The handler runs when the dialog becomes modal, so it must be queued before the
    // ShowAddDialog call that opens it.
    onModal<Tfrm_operAddtion>([&](Tfrm_operAddtion *d) {
        checked = true;
        EXPECT_TRUE(locked(d->edtCode));
        EXPECT_TRUE(locked(d->edtName));
        // The direction depends on the administrator's position: when he is not the first record
        // the dialog steps back, otherwise forward, so it always reaches a neighbour and then
        // returns.
        const bool backward = ds->recNo() > 0;
        // Moving off the administrator unlocks the edits, and coming back to him locks them again.
        backward ? d->priorClick() : d->nextClick();
        EXPECT_NE(ds->value(u"OPID").toInt(), 1);
        EXPECT_FALSE(locked(d->edtCode));
        EXPECT_FALSE(locked(d->edtName));
        backward ? d->nextClick() : d->priorClick();
        EXPECT_EQ(ds->value(u"OPID").toInt(), 1);
        EXPECT_TRUE(locked(d->edtCode));
        EXPECT_TRUE(locked(d->edtName));
        // Rejecting the dialog leaves the record unsaved, which the check on code and name below
        // confirms.
        d->reject();
    });
    ShowAddDialog(QStringLiteral("Tfrm_operAddtion"), 0, {}, ds);
    EXPECT_TRUE(checked);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select OPCODE||OPNAME from BAS_OPTER where OPID=1")).toString(),
              QStringLiteral("ADMIN系统管理员"));

    ASSERT_TRUE(ds->locate(QStringLiteral("OPID"), 5));
    // Any other operator's delete asks for confirmation first; answering Yes removes the row.
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要删除此条记录？"));
    list->act_deleteExecute();
    EXPECT_EQ(operatorCount(5), 0);
}

TEST_F(OperTest, TheDialogAsksForBothRangesAndStoresPasswordsOnlyAsHashes)
{
    bool saved = false;
    onModal<Tfrm_operAddtion>([&](Tfrm_operAddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("操作员资料--编辑"));
        type(d->edtCode, QStringLiteral("C02"));
        type(d->edtName, QStringLiteral("李四"));
        type(d->edtPassword, QStringLiteral("pw1"));
        type(d->edtPricePassword, QStringLiteral("pp2"));
        // Saving is refused until both ranges are chosen: the seek range is checked first, then
        // the edit range.
        dialogs.expectMessage(Button::Ok, QStringLiteral("请选择资料查看范围！"));
        d->saveCloseClick();
        // Seek index 1 is stored as "1", and edit-range index 0 as "0", as the field checks below
        // show.
        d->cmbSeek->setCurrentIndex(1);
        dialogs.expectMessage(Button::Ok, QStringLiteral("请选择资料编辑范围！"));
        d->saveCloseClick();
        d->cmbCanEdit->setCurrentIndex(0);
        d->saveCloseClick();
        // A successful save closes the dialog. If the dialog is still visible, it is rejected so
        // ShowAddDialog can return.
        saved = !d->isVisible();
        if (!saved)
            d->reject();
    });
    // In this mode ShowAddDialog returns the new operator's OPID.
    const qint64 opId = ShowAddDialog(QStringLiteral("Tfrm_operAddtion"), 1, {}, list->viewFDB);
    ASSERT_TRUE(saved);
    ASSERT_GT(opId, 0);
    const auto field = [&](const char *column) {
        return queryAccountSet(QStringLiteral("select %1 from BAS_OPTER where OPID=?").arg(QLatin1String(column)), {opId})
            .toString();
    };
    EXPECT_EQ(field("OPCODE"), QStringLiteral("C02"));
    EXPECT_EQ(field("SEEK"), QStringLiteral("1"));
    EXPECT_EQ(field("CANEDIT"), QStringLiteral("0"));
    const QString password = field("OPPASSWORD");
    EXPECT_TRUE(OperatorPassword::isHashed(password));
    EXPECT_TRUE(OperatorPassword::matches(QStringLiteral("pw1"), password));
    // The price password is stored in DESCRIPT, hashed like the login password.
    EXPECT_TRUE(OperatorPassword::matches(QStringLiteral("pp2"), field("DESCRIPT")));

    // The list shows the ranges as texts and never a stored password.
    ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("OPID"), db::Value(opId)));
    grid::DataGrid *g = list->DBGridEh1;
    // Neither password column is a grid column.
    for (const char *hidden : {"OPPASSWORD", "DESCRIPT"})
        EXPECT_LT(g->findColumn(QLatin1String(hidden)), 0) << hidden;
    // The ranges are shown as texts taken from the stored values, and the price password as a
    // fixed mask.
    EXPECT_EQ(list->viewFDB->value(u"SEEKTEXT").toString(), QStringLiteral("可以查看所有资料"));
    EXPECT_EQ(list->viewFDB->value(u"CANEDITTEXT").toString(), QStringLiteral("只能编辑自身所建资料"));
    EXPECT_EQ(list->viewFDB->value(u"PRICEPASSWORD").toString(), QStringLiteral("******"));

    // Editing the name keeps the passwords; the dialog shows only a mask.
    onModal<Tfrm_operAddtion>([&](Tfrm_operAddtion *d) {
        // The dialog shows eight asterisks in place of the stored hash.
        EXPECT_EQ(d->edtPassword->text(), QStringLiteral("********"));
        type(d->edtName, QStringLiteral("李四四"));
        d->saveCloseClick();
    });
    ShowAddDialog(QStringLiteral("Tfrm_operAddtion"), 2, {}, list->viewFDB);
    EXPECT_EQ(field("OPNAME"), QStringLiteral("李四四"));
    // Saving the masked field leaves the stored hash unchanged.
    EXPECT_EQ(field("OPPASSWORD"), password);
}

// The price authorisation password the document windows ask for.
TEST_F(OperTest, ThePricePasswordMatchesItsHashAndUpgradesClearText)
{
    const auto descript = [&] {
        return queryAccountSet(QStringLiteral("select DESCRIPT from BAS_OPTER where OPID=5"));
    };
    const struct
    {
        const char *stored; // nullptr: NULL
        const char *typed;
        bool matches;
    } cases[] = {
        {nullptr, "", true}, {nullptr, "0", false}, {"", "x", false}, {"pp", "pp", true}, {"pp", "PP", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "NULL") + " / " + c.typed);
        execAccountSet(QStringLiteral("update BAS_OPTER set DESCRIPT=? where OPID=5"),
                       {c.stored ? db::Value(QString::fromUtf8(c.stored)) : db::Value()});
        EXPECT_EQ(OperatorPassword::checkPrice(*dataModule, 5, QString::fromUtf8(c.typed)), c.matches);
    }
    // The last clear text that matched is now a hash of it.
    execAccountSet(QStringLiteral("update BAS_OPTER set DESCRIPT='pp' where OPID=5"));
    ASSERT_TRUE(OperatorPassword::checkPrice(*dataModule, 5, QStringLiteral("pp")));
    // The matching check replaced the clear text with its hash, and the hash keeps matching only
    // the same text.
    EXPECT_TRUE(OperatorPassword::isHashed(descript().toString()));
    EXPECT_TRUE(OperatorPassword::checkPrice(*dataModule, 5, QStringLiteral("pp")));
    EXPECT_FALSE(OperatorPassword::checkPrice(*dataModule, 5, QStringLiteral("p")));
    // An operator id with no row never matches.
    EXPECT_FALSE(OperatorPassword::checkPrice(*dataModule, 99, QStringLiteral("0")));
}

// The list prints what its grid shows: the visible columns under their
// titles, in the grid's order, within the page; never a hidden field. Opening
// and printing write no template.
TEST_F(OperTest, PrintsTheVisibleColumnsUnderTheirTitlesAndNoPasswordHash)
{
    // The same hash goes into both password columns, so the printout can be searched for hash
    // text.
    const QString hash = OperatorPassword::hash(QStringLiteral("pw"), 1000);
    execAccountSet(QStringLiteral("update BAS_OPTER set OPPASSWORD=?, DESCRIPT=?, ISUSE=1 where OPID=5"), {hash, hash});
    // The list is rebuilt so its data set loads the updated row.
    list = std::make_unique<Tfrm_Oper>();
    EXPECT_EQ(list->dbRptName->currentText(), QStringLiteral("标准样式1"));

    bool previewed = false;
    onModal<TPreviewForm>([&](TPreviewForm *form) {
        previewed = true;
        const report::RenderedReport &r = form->report();
        ASSERT_GT(r.pageCount(), 0);
        const QString text = r.pageText(0);
        // `at` moves forward through the page text, so each title must appear at or after the one
        // before it.
        qsizetype at = 0;
        for (const char *title : {"代码", "姓名", "停用标志", "资料查看范围", "资料编辑范围", "指定单价认证密码"}) {
            const qsizetype found = text.indexOf(QString::fromUtf8(title), at);
            EXPECT_GE(found, at) << title << " in grid order\n" << text.toStdString();
            // qMax keeps `at` in place when a title is missing (found is -1), so the remaining
            // titles are still checked.
            at = qMax(at, found);
        }
        for (const char *shown : {"张三", "C01", "√", "******"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
        for (const char *hidden : {"pbkdf2$", "OPPASSWORD", "DESCRIPT", "OPCODE", "OPID"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(hidden))) << hidden << "\n" << text.toStdString();
        // Nothing runs off the page.
        for (const report::PageOp &op : r.page(0))
            EXPECT_LE(op.rect.right(), r.pageSize().width() + 0.01) << op.text.toStdString();
        // The preview's "Excel" takes the same columns and titles.
        form->button(QStringLiteral("Excel"))->click();
        form->button(QStringLiteral("关闭"))->click();
    });
    const QString sheetFile = programFile(QStringLiteral("opers.xls"));
    // The save-file answer is queued before printing, because the Excel button asks for a file
    // while the preview is modal.
    dialogs.expectSaveFile(sheetFile);
    list->PrintList(1);
    EXPECT_TRUE(previewed);
    // Neither opening the list nor printing adds a row to REPORT.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from REPORT")).toInt(), 0);

    const QJsonArray sheet = testsupport::XlrdCells(sheetFile);
    ASSERT_GT(sheet.size(), 1);
    // The spreadsheet's first row holds the same titles in the same order as the printed page.
    EXPECT_EQ(testsupport::XlrdTexts(sheet[0].toArray()), (QStringList{QStringLiteral("代码"), QStringLiteral("姓名"), QStringLiteral("停用标志"),
                                   QStringLiteral("资料查看范围"), QStringLiteral("资料编辑范围"),
                                   QStringLiteral("指定单价认证密码")}));
    EXPECT_FALSE(QJsonDocument(sheet).toJson().contains("pbkdf2$"));
}
