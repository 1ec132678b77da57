#include "mail/client/TFormMsgAutoClose.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Notices that earlier tests of the process left showing (they go by their
// own timer only while an event loop runs) hold slots: each test starts
// without them.
class TFormMsgAutoCloseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<TFormMsgAutoClose *>(window))
                delete window;
    }
};

} // namespace

TEST_F(TFormMsgAutoCloseTest, SixSlotsStackUpwardAndTheSeventhTakesSlotZero)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<QPointer<TFormMsgAutoClose>> notices;
    for (int i = 0; i < 7; ++i)
        notices.emplace_back(TFormMsgAutoClose::ShowNotice(QString::number(i)));
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(notices[s]->slot(), s);
        EXPECT_EQ(notices[s]->geometry().top(), area.y() + area.height() - 90 * s - 89) << s;
        EXPECT_EQ(notices[s]->geometry().left(), area.x() + area.width() - 181 - 10);
    }
    EXPECT_EQ(notices[6]->slot(), 0);
    EXPECT_EQ(notices[6]->text(), "6");

    // Closing frees the slot for the next notice.
    delete notices[3];
    QPointer<TFormMsgAutoClose> next = TFormMsgAutoClose::ShowNotice("again");
    EXPECT_EQ(next->slot(), 3);
    delete next;
    for (auto &n : notices)
        delete n;
}

TEST_F(TFormMsgAutoCloseTest, ItRisesStaysSinksAndAClickMakesItLeave)
{
    QPointer<TFormMsgAutoClose> notice = TFormMsgAutoClose::ShowNotice("x");
    const int top = notice->y();
    for (int i = 0; i < 9; ++i)
        notice->TimerShowTimer();
    EXPECT_EQ(notice->y(), top - 36);
    notice->LabelClick();
    EXPECT_EQ(notice->ticks(), 50);
    notice->LabelClick();
    EXPECT_EQ(notice->ticks(), 55);
    for (int i = 0; i < 9; ++i)
        notice->TimerShowTimer(); // ticks 56 to 64: sinking
    EXPECT_EQ(notice->y(), top - 36 + 9 * 4);
    notice->TimerShowTimer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notice.isNull());
}

// A subject of received mail in a notice shows as written.
TEST_F(TFormMsgAutoCloseTest, ANoticeShowsMarkupAsWritten)
{
    std::unique_ptr<TFormMsgAutoClose> notice(TFormMsgAutoClose::ShowNotice("<b>acct\\中奖</b>"));
    auto *label = notice->findChild<QLabel *>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), "<b>acct\\中奖</b>");
}
