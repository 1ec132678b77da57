/*
 * Tests the contact record dialog opened from the trader list's contact pane, with the list
 * positioned on trader C1 (key 910). The cases cover save-and-new and the required method, the
 * defaults preset for each new record, content outside GBK surviving a round trip, HTML content
 * shown in the browser or as raw text, and attachment handling. The fixture's fill sets every
 * field a save needs except the method, which withMethod adds. Attachments are opened through a
 * replaceable opener, so no file is really launched.
 */
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QToolButton>

#include "ContactFixture.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/masterdata/ContactAttachments.h"
#include "app/masterdata/ContactContent.h"
#include "app/masterdata/Tfrm_Linkrecaddtion.h"
#include "app/masterdata/Tfrm_company.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DateBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using testsupport::onModal;

class ContactDialogTest : public tradertest::ContactFixture
{
protected:
    // The list opens with 1 and is positioned on C1, so the pane's add and edit actions work on
    // that trader's records.
    void SetUp() override
    {
        ContactFixture::SetUp();
        list = std::make_unique<Tfrm_company>(nullptr, 1);
        ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("C1")));
    }
    void TearDown() override
    {
        // The list is destroyed before the fixture's own teardown runs.
        list.reset();
        ContactFixture::TearDown();
    }
    void fill(Tfrm_Linkrecaddtion *d, bool withMethod)
    {
        db::DataSet *ds = d->dsMaster();
        ds->setValue(u"BILLDATE", QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        ds->setValue(u"LINKKINDID", 11);
        ds->setValue(u"EMPID", 1);
        ds->setValue(u"TITLE", QStringLiteral("回访"));
        if (withMethod)
            ds->setValue(u"LINKFSID", 1);
    }
    std::unique_ptr<Tfrm_company> list;
};

// From the trader list's pane: a record without method is refused; saved
// twice with "保存新增&N" two records of the trader, each with its own key.
TEST_F(ContactDialogTest, SaveAndNewStoresRecordsOfTheTraderAndTheMethodIsRequired)
{
    onModal<Tfrm_Linkrecaddtion>([&](Tfrm_Linkrecaddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("联系记录"));
        // The trader field is disabled because the record is bound to the trader chosen in the
        // list.
        EXPECT_FALSE(d->editor(u"TRADERID")->isEnabled());
        fill(d, false);
        dialogs.expectMessage(Button::Ok, QStringLiteral("联系方式：不能为空"));
        // With no method set, the first save-and-new is refused.
        d->saveNewClick();
        dialogs.verifyAllConsumed();
        // Each pass fills the preset record and saves it; after the loop a fresh record is in
        // Insert with TRADERID 910 and is cancelled before the reject, so it is not stored.
        for (int i = 0; i < 2; ++i) {
            fill(d, true);
            d->saveNewClick();
        }
        EXPECT_EQ(d->dsMaster()->value(u"TRADERID").toInt(), 910);
        d->dsMaster()->cancel();
        d->reject();
    });
    list->act_addLinkExecute();
    // Counting distinct keys proves that the two saved records got different LINKRECIDs.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(distinct LINKRECID) from BAS_LINKREC "
                                             "where TRADERID=910 and TITLE='回访'"))
                  .toInt(),
              2);
}

// A new record from the pane is the operator's, dated today, as in the
// contact log: with method, purpose and title it saves as it stands, and
// "保存新增&N" presets the next one alike.
TEST_F(ContactDialogTest, ANewRecordIsTheOperatorsAndDatedToday)
{
    const int operatorId = appContext().logInfo().OpId;
    onModal<Tfrm_Linkrecaddtion>([&](Tfrm_Linkrecaddtion *d) {
        db::DataSet *ds = d->dsMaster();
        // Record 0 is the one the dialog opened with and record 1 is the one save-and-new preset,
        // so both must carry today's date, the operator and the trader.
        for (int record = 0; record < 2; ++record) {
            SCOPED_TRACE(record);
            EXPECT_EQ(ds->value(u"BILLDATE").toDateTime().date(), QDate::currentDate());
            EXPECT_EQ(ds->value(u"EMPID").toInt(), operatorId);
            EXPECT_EQ(ds->value(u"TRADERID").toInt(), 910);
            EXPECT_EQ(d->editor<ui::DateBox>(u"BILLDATE")->value(), QDate::currentDate());
            ds->setValue(u"LINKFSID", 1);
            ds->setValue(u"LINKKINDID", 11);
            ds->setValue(u"TITLE", QStringLiteral("电话回访"));
            d->saveNewClick();
        }
        dialogs.verifyAllConsumed();
        ds->cancel();
        d->reject();
    });
    list->act_addLinkExecute();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_LINKREC where TRADERID=910 and TITLE='电话回访' "
                                             "and EMPID=? and cast(BILLDATE as date)=current_date"),
                              {operatorId})
                  .toInt(),
              2);
}

// Content with characters GBK lacks (an emoji, a rare ideograph, a German
// capital sharp s) is stored without loss and shows again as typed.
TEST_F(ContactDialogTest, ContentOutsideGbkIsStoredAsTyped)
{
    const QString typed = QStringLiteral("报价 😀 𠀀 ẞ 已发");
    onModal<Tfrm_Linkrecaddtion>([&](Tfrm_Linkrecaddtion *d) {
        fill(d, true);
        d->dsMaster()->setValue(u"TITLE", QStringLiteral("无损"));
        d->content->DBMemo1->setPlainText(typed);
        d->saveCloseClick();
    });
    // The first dialog is closed by saving; the second, opened by edit on the stored record, must
    // read the same text back from the database.
    list->act_addLinkExecute();
    const int id = queryAccountSet(QStringLiteral("select LINKRECID from BAS_LINKREC where TITLE='无损'")).toInt();
    ASSERT_GT(id, 0);
    // After the refresh the trader and then the record are located again, so that the edit action
    // opens the stored row.
    list->act_refExecute();
    ASSERT_TRUE(list->viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("C1")));
    ASSERT_TRUE(list->qryLinkRec->locate(QStringLiteral("LINKRECID"), id));
    onModal<Tfrm_Linkrecaddtion>([&](Tfrm_Linkrecaddtion *d) {
        EXPECT_EQ(d->content->DBMemo1->toPlainText(), typed);
        d->reject();
    });
    list->act_editLinkExecute();
}

TEST_F(ContactDialogTest, AnHtmlRecordOpensInTheBrowserAndTheToggleShowsTheRawText)
{
    // Record 921 holds HTML content; the browser shows its rendered text, and the toggle shows the
    // raw markup in the memo.
    ASSERT_TRUE(list->qryLinkRec->locate(QStringLiteral("LINKRECID"), 921));
    onModal<Tfrm_Linkrecaddtion>([&](Tfrm_Linkrecaddtion *d) {
        EXPECT_TRUE(d->content->showsBrowser());
        EXPECT_TRUE(d->content->btnView->isChecked());
        EXPECT_TRUE(d->content->WbMemo->toPlainText().contains(QStringLiteral("报价见附件")));
        d->content->btnView->click();
        EXPECT_FALSE(d->content->showsBrowser());
        EXPECT_EQ(d->content->DBMemo1->toPlainText(), QStringLiteral("<p><b>报价</b>见附件</p>"));
        d->dsMaster()->cancel();
        d->reject();
    });
    list->act_editLinkExecute();
}

// Names from received mail never leave the private folder, runnable files
// are refused, and "删除附件" removes the row once confirmed.
TEST_F(ContactDialogTest, AttachmentsAreWrittenUnderTheirBaseNameAndRunnableOnesAreNotOpened)
{
    QStringList opened;
    ContactAttachments::setOpener([&](const QString &path) { opened << path; });
    ASSERT_TRUE(list->qryLinkRec->locate(QStringLiteral("LINKRECID"), 921));
    onModal<Tfrm_Linkrecaddtion>([&](Tfrm_Linkrecaddtion *d) {
        db::DataSet *files = d->attachments->qryDetail;
        const QString folder = ContactAttachments::privateFolder();
        ASSERT_TRUE(files->locate(QStringLiteral("FJPATH"), QStringLiteral("../../x.sh")));
        // Only the button and the title are given, so the test reads the message text afterwards
        // and checks its ending.
        dialogs.expectMessage(Button::Ok, {}, QStringLiteral("错误"));
        d->attachments->openAttachment();
        EXPECT_TRUE(dialogs.messageTexts().last().endsWith(QStringLiteral(";打开文件失败,请先保存到本地再打开.")));
        // The stored name "../../x.sh" is written under its base name inside the private folder,
        // with every execute permission bit cleared.
        const QFileInfo script(folder + QStringLiteral("/x.sh"));
        EXPECT_TRUE(script.exists());
        EXPECT_EQ(script.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther), 0);
        EXPECT_TRUE(opened.isEmpty());

        ASSERT_TRUE(files->locate(QStringLiteral("FJPATH"), QStringLiteral("a.pdf")));
        d->attachments->openAttachment();
        // A non-runnable file goes to the opener with its path inside the private folder.
        EXPECT_EQ(opened, QStringList{folder + QStringLiteral("/a.pdf")});

        dialogs.expectMessage(Button::Yes, QStringLiteral("您确实要删除该附件？"), QStringLiteral("删除确认"));
        // The confirmed delete removes the current row, a.pdf, so after the dialog closes only
        // "../../x.sh" is left for record 921.
        d->attachments->deleteAttachment();
        dialogs.verifyAllConsumed();
        d->reject();
    });
    list->act_editLinkExecute();
    ContactAttachments::setOpener({});
    EXPECT_EQ(queryAccountSet(QStringLiteral("select list(FJPATH) from BAS_FJDTL where LINKRECID=921")).toString(),
              QStringLiteral("../../x.sh"));
}

TEST(ContactAttachmentNames, OnlyTheBaseNameIsKept)
{
    // Both slash and backslash count as separators, and a last part that is empty, "." or ".."
    // gives an empty name.
    const std::pair<const char *, const char *> cases[] = {
        {"../../x.sh", "x.sh"}, {"C:\\tmp\\a.pdf", "a.pdf"}, {"a/b\\c.txt", "c.txt"}, {"", ""},
        {"..", ""},             {"dir/..", ""},              {"dir/.", ""},           {"报价.xls", "报价.xls"}};
    for (const auto &[stored, name] : cases)
        EXPECT_EQ(ContactAttachments::baseName(QString::fromUtf8(stored)), QString::fromUtf8(name)) << stored;
}
