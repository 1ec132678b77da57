/*
 * Tests the employee add dialog opened through ShowAddDialog, the way a lookup's add button opens
 * it. Each test scripts the modal dialog with onModal before calling ShowAddDialog, which returns
 * the new key or 0. The cases cover which buttons show, creating an employee type from the
 * dialog's own lookup, and Enter turning tab pages. They also cover the sex and leaving-date
 * fields after save-and-new. Nested dialogs are scripted the same way, by a further onModal set up
 * before the signal that opens them.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QKeyEvent>

#include "app/core/admin/AdminFixture.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/masterdata/Tfrm_EmpTypeAddtion.h"
#include "app/masterdata/Tfrm_EmployeeAddtion.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

namespace {

// Enter pressed in the control, through the application as a key is.
void pressEnter(QWidget *control)
{
    // sendEvent delivers the key synchronously, so the dialog's key handling has run before the
    // page index is checked.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
}

} // namespace

class EmployeeTest : public admintest::AdminFixture
{
};

// Opened from a lookup's add button: two buttons, and the key only after
// "保存退出&S"; the type made on the spot from the dialog's own lookup is
// chosen at once.
TEST_F(EmployeeTest, FromALookupTheKeyComesOnlyWithSaveAndClose)
{
    // Runs once saving and once cancelling, so the returned key is checked in both cases.
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save);
        onModal<Tfrm_EmployeeAddtion>([&](Tfrm_EmployeeAddtion *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("员工资料--编辑"));
            EXPECT_TRUE(d->btnSaveClose->isVisible());
            EXPECT_TRUE(d->btnCancelClose->isVisible());
            // Opened this way, only save-close and cancel-close show; prior, next and save-new
            // stay hidden.
            for (QPushButton *hidden : {d->btnPrior, d->btnNext, d->btnSaveNew})
                EXPECT_FALSE(hidden->isVisible());
            type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("王五"));
            type(d->editor<QLineEdit>(u"CODE"), save ? QStringLiteral("E01") : QStringLiteral("E02"));
            if (save) {
                // Set up before addRequested is emitted, so the nested type dialog is scripted
                // when the lookup opens it.
                onModal<Tfrm_EmpTypeAddtion>([&](Tfrm_EmpTypeAddtion *t) {
                    EXPECT_EQ(t->windowTitle(), QStringLiteral("员工类别--编辑"));
                    type(t->editor<QLineEdit>(u"NAME"), QStringLiteral("技工"));
                    type(t->editor<QLineEdit>(u"CODE"), QStringLiteral("T1"));
                    t->saveCloseClick();
                });
                Q_EMIT d->editor<ui::LookupComboBox>(u"EMPTYPEID")->addRequested();
                // The type just created becomes the employee's EMPTYPEID at once.
                EXPECT_FALSE(d->dsMaster()->value(u"EMPTYPEID").isNull());
                d->saveCloseClick();
            } else {
                dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
                d->cancelCloseClick();
            }
        });
        const qint64 key = ShowAddDialog(QStringLiteral("Tfrm_EmployeeAddtion"), 1, QStringLiteral("员工资料"));
        if (save) {
            // A saved employee returns its positive EMPID, and the join checks that its type is
            // 技工.
            ASSERT_GT(key, 0);
            EXPECT_EQ(queryAccountSet(QStringLiteral("select b.NAME from BAS_EMP a join BAS_EMPTYPE b "
                                                     "on b.EMPTYPEID=a.EMPTYPEID where a.EMPID=?"),
                                      {key})
                          .toString(),
                      QStringLiteral("技工"));
            // coalesce with 9 makes a null flag fail the check; the sum is 0 only when CLOSED and
            // ISREP are both stored as 0.
            EXPECT_EQ(queryAccountSet(QStringLiteral("select coalesce(CLOSED, 9) + coalesce(ISREP, 9) from BAS_EMP "
                                                     "where EMPID=?"),
                                      {key})
                          .toInt(),
                      0);
        } else {
            // Cancelling returns 0, and the count after the loop shows that E02 was never stored.
            EXPECT_EQ(key, 0);
        }
    }
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_EMP where CODE='E02'")).toInt(), 0);
}

// Enter in the number goes to the first page, in the salesman flag to the
// second (the focus itself is not followed offscreen).
TEST_F(EmployeeTest, EnterTurnsThePageWhereTheNextFieldLies)
{
    onModal<Tfrm_EmployeeAddtion>([&](Tfrm_EmployeeAddtion *d) {
        auto *pages = d->findChild<QTabWidget *>(QStringLiteral("pages"));
        ASSERT_NE(pages, nullptr);
        // Starts on the second page, so the move back to the first page can be seen.
        pages->setCurrentIndex(1);
        pressEnter(d->editor(u"CODE"));
        EXPECT_EQ(pages->currentIndex(), 0);
        pressEnter(d->editor(u"ISREP"));
        EXPECT_EQ(pages->currentIndex(), 1);
        d->reject();
    });
    ShowAddDialog(QStringLiteral("Tfrm_EmployeeAddtion"), 0, QStringLiteral("员工资料"));
}

// "保存新增&N" after an employee with "男": the new one shows no sex ticked
// and an empty leaving date; each is saved with what was ticked, the empty
// date as NULL.
TEST_F(EmployeeTest, ANewEmployeeShowsNoSexAndSavesWhatIsTicked)
{
    onModal<Tfrm_EmployeeAddtion>([&](Tfrm_EmployeeAddtion *d) {
        // The SEX editor must hold exactly two radio buttons; clicking the second one stores 男, as
        // the later query checks.
        const auto sexes = d->editor(u"SEX")->findChildren<QRadioButton *>();
        ASSERT_EQ(sexes.size(), 2);
        auto ticked = [&] {
            QStringList on;
            for (QRadioButton *b : sexes)
                if (b->isChecked())
                    on << b->text();
            return on;
        };
        EXPECT_TRUE(ticked().isEmpty());
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("甲"));
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("E11"));
        sexes[1]->click();
        d->saveNewClick();
        // After save-new, both buttons are unticked and the leaving date is empty rather than
        // carried over.
        EXPECT_TRUE(ticked().isEmpty()) << "the new employee holds no sex";
        EXPECT_TRUE(d->editor<ui::DateBox>(u"DIMINISHEDDAY")->isNull());
        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("乙"));
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("E12"));
        d->saveCloseClick();
    });
    ShowAddDialog(QStringLiteral("Tfrm_EmployeeAddtion"), 1, QStringLiteral("员工资料"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select SEX from BAS_EMP where CODE='E11'")).toString(), QStringLiteral("男"));
    // E12 was saved with nothing ticked, so it stores a null sex and a null leaving date.
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select SEX from BAS_EMP where CODE='E12'")).isNull());
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select DIMINISHEDDAY from BAS_EMP where CODE='E12'")).isNull());
}
