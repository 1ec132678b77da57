/*
 * Tests the contact log window over the operator's own records: the newest-first order, the bill
 * actions it hides, and the content pane switching between browser and memo. It also checks that a
 * save needs a contact name and a date but no method, that refresh keeps only the operator's
 * records, and what a cancel logs. The fixture holds records 920 and 921, and keys reads back what
 * the query shows.
 */
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "ContactFixture.h"
#include "app/masterdata/ContactContent.h"
#include "app/masterdata/Tfrm_LinkRec.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DateBox.h"

using Button = ui::DialogService::Button;

class ContactLogTest : public tradertest::ContactFixture
{
protected:
    // fetchAll comes first so that rowCount covers every row and not only those fetched so far;
    // the keys come back in query order.
    QList<int> keys(Tfrm_LinkRec &log)
    {
        QList<int> shown;
        log.qryMaster->fetchAll();
        for (int r = 0; r < log.qryMaster->rowCount(); ++r)
            shown << log.qryMaster->value(r, log.qryMaster->fieldIndex(u"LINKRECID")).toInt();
        return shown;
    }
};

TEST_F(ContactLogTest, TheLogListsTheOperatorsRecordsNewestFirstAndHidesTheBillActions)
{
    Tfrm_LinkRec log(nullptr, 0);
    // 921 comes before 920 because the list is newest first.
    EXPECT_EQ(keys(log), (QList<int>{921, 920}));
    EXPECT_EQ(log.qryMaster->value(u"LXFSNAME").toString(), QStringLiteral("发送邮件"));
    for (QAction *hidden : {log.act_check, log.act_unCheck, log.act_print, log.act_Set, log.actexportExcel})
        EXPECT_FALSE(hidden->isVisible());
    // The newest is the HTML one: the browser, the toggle pressed; an edit
    // switches to the memo.
    log.qryMaster->first();
    EXPECT_TRUE(log.content->showsBrowser());
    EXPECT_TRUE(log.content->btnView->isChecked());
    log.act_EditExecute();
    EXPECT_FALSE(log.content->showsBrowser());
    EXPECT_FALSE(log.content->btnView->isChecked());
    log.qryMaster->cancel();
}

// The log window needs no method, purpose or operator, but a contact name.
TEST_F(ContactLogTest, ASaveNeedsTheContactNameAndARecordOfAnotherOperatorLeavesTheList)
{
    execAccountSet(QStringLiteral("insert into BAS_OPTER (OPID, OPCODE, OPNAME) values (7, 'OP7', '七号')"));
    Tfrm_LinkRec log(nullptr, 0);
    log.act_addExecute();
    ASSERT_EQ(log.qryMaster->state(), db::DataSet::State::Insert);
    // The key is assigned when the insert starts, before any save.
    EXPECT_FALSE(log.qryMaster->isNull(u"LINKRECID"));
    log.qryMaster->setValue(u"BILLDATE", QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    log.qryMaster->setValue(u"TITLE", QStringLiteral("来电"));
    log.qryMaster->setValue(u"EMPID", 7);
    dialogs.expectMessage(Button::Ok, QStringLiteral("联系人：不能为空"));
    log.act_SaveExecute();
    dialogs.verifyAllConsumed();
    // The refused save keeps the data set in Insert, so the record can still be completed and
    // saved.
    EXPECT_EQ(log.qryMaster->state(), db::DataSet::State::Insert);
    log.edtLinkman->setText(QStringLiteral("赵六"));
    log.qryMaster->setValue(u"LINKMAN", QStringLiteral("赵六"));
    log.act_SaveExecute();
    // LINKFSID null shows that the record was stored without a method.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_LINKREC where LINKMAN='赵六' and LINKFSID is null"))
                  .toInt(),
              1);
    log.act_refExecute();
    // After refresh the list again holds only 921 and 920, because the new record belongs to
    // operator 7.
    EXPECT_EQ(keys(log), (QList<int>{921, 920}));
}

TEST_F(ContactLogTest, CancellingANewRecordLogsTheNameOfTheRecordThatBecomesCurrent)
{
    Tfrm_LinkRec log(nullptr, 0);
    log.act_addExecute();
    // The confirmation is answered Yes, so the new record is dropped and a stored record becomes
    // current.
    dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
    log.act_CancelExecute();
    dialogs.verifyAllConsumed();
    const QString current = log.qryMaster->value(u"LINKMAN").toString();
    EXPECT_FALSE(current.isEmpty());
    // The log entry's BILLCODE is the contact name of the record that became current, not that of
    // the dropped new one.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION='取消' and BILLCODE=? "
                                             "and WINDOWNAME='联系记录'"),
                              {current})
                  .toInt(),
              1);
}

// "新增" with only a person and a title: the record is the operator's, dated
// today, and listed again after "刷新"; without a date it is refused.
TEST_F(ContactLogTest, ANewRecordIsTheOperatorsOfTodayAndNeedsItsDate)
{
    Tfrm_LinkRec log(nullptr, 0);
    log.act_addExecute();
    ASSERT_EQ(log.qryMaster->state(), db::DataSet::State::Insert);
    EXPECT_EQ(log.qryMaster->value(u"EMPID").toInt(), appContext().logInfo().OpId);
    EXPECT_EQ(log.qryMaster->value(u"BILLDATE").toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(log.dtBillDate->date(), QDate::currentDate());

    log.qryMaster->setValue(u"LINKMAN", QStringLiteral("钱七"));
    log.qryMaster->setValue(u"TITLE", QStringLiteral("回访"));
    static_cast<ui::DateBox *>(log.dtBillDate)->clear();
    EXPECT_TRUE(log.qryMaster->isNull(u"BILLDATE"));
    dialogs.expectMessage(Button::Ok, QStringLiteral("联系日期：不能为空"));
    log.act_SaveExecute();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(log.qryMaster->state(), db::DataSet::State::Insert);

    // With the date set again, the second save passes and no message is expected.
    static_cast<ui::DateBox *>(log.dtBillDate)->setValue(QDate::currentDate());
    log.act_SaveExecute();
    dialogs.verifyAllConsumed();
    // The key is read before refresh so that refresh can be shown to list the saved record again.
    const int key = log.qryMaster->value(u"LINKRECID").toInt();
    log.act_refExecute();
    EXPECT_TRUE(keys(log).contains(key));
}
