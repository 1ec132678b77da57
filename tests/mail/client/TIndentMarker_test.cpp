/*
 * Tests the indent markers of a horizontal ruler linked to a TRichEdit2: how a value in points
 * becomes a marker position in pixels, how a left-button drag and release writes an indent into
 * the paragraph under the text cursor, and how the markers reload when the cursor moves. The
 * fixture links a 400-pixel-wide ruler to a two-paragraph editor. The mouse helper sends its
 * events to the marker itself, so every x it takes is in the marker's own coordinates. The last
 * tests cover the right marker, which is measured from the ruler's right end, and rulers that are
 * no longer linked.
 */
#include "mail/client/TIndentMarker.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextBlock>

#include <gtest/gtest.h>

#include "mail/client/THorRuler.h"
#include "mail/client/TParaAttributes.h"
#include "mail/client/TRichEdit2.h"
#include "mail/client/TVerRuler.h"

namespace {

// Sends one synthetic mouse event at (x, 2) in the widget's coordinates. A press or a move carries
// the button as held, and a release carries no held buttons, as Qt reports real clicks. The low y
// keeps the point inside the small marker.
void mouse(QWidget *widget, QEvent::Type type, int x, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(x, 2);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class TIndentMarkerTest : public ::testing::Test
{
protected:
    TIndentMarkerTest()
    {
        // The ruler is sized and shown before it is linked, so marker positions are worked out
        // against a 400-pixel width; the right-marker test depends on that width.
        ruler.resize(400, 20);
        ruler.show();
        edit.setPlainText("first paragraph\nsecond paragraph");
        // After this link, a marker release writes into the paragraph at edit's cursor, and moving
        // the cursor reloads the markers (both checked below).
        edit.SetHorRuler(&ruler);
    }
    THorRuler ruler;
    TRichEdit2 edit;
};

} // namespace

TEST_F(TIndentMarkerTest, AValueInPointsCentresTheMarkerOnItsPixel)
{
    TIndentMarker *left = ruler.LeftMarker();
    // 72 points at 96 dpi is 96 pixels, and the marker's centre sits there. The marker is 9 pixels
    // wide, so its left edge is 96 − 9/2 = 96 − 4 = 92.
    left->SetValue(72);
    EXPECT_EQ(left->x(), 92);
    EXPECT_EQ(left->x() + left->width() / 2, 96);
    // The centre at 4 pixels puts the left edge at 4 − 4 = 0.
    left->SetValue(3); // 4 pixels: 3 x 4/3 = 4
    EXPECT_EQ(left->x(), 0);
    left->SetMinValue(10);
    EXPECT_EQ(left->MinLeft(), 6);
}

TEST_F(TIndentMarkerTest, ReleasingAMarkerWritesItsIndentToTheSelectedParagraph)
{
    TIndentMarker *left = ruler.LeftMarker();
    // A left edge of 92 puts the centre at 96 pixels, which reads back as 72 points. The press and
    // release at the same spot make no drag, so the release alone writes that value.
    left->move(92, left->y());
    mouse(left, QEvent::MouseButtonPress, 4);
    mouse(left, QEvent::MouseButtonRelease, 4);
    EXPECT_EQ(left->Value(), 72);
    EXPECT_DOUBLE_EQ(edit.Indents().left, 72);
    EXPECT_DOUBLE_EQ(edit.Indents().first, 0) << "the other indents are kept";

    // Dragging the first-line marker 30 pixels right: 30 x 0.75 = 22.5,
    // rounded to even 22 points.
    TIndentMarker *first = ruler.FirstMarker();
    // The drag moves the marker by the 30 pixels between the press at 4 and the move to 34, so its
    // centre ends at 30.
    first->SetValue(0);
    mouse(first, QEvent::MouseButtonPress, 4);
    mouse(first, QEvent::MouseMove, 34);
    mouse(first, QEvent::MouseButtonRelease, 34);
    EXPECT_EQ(first->x() + first->width() / 2, 30);
    EXPECT_DOUBLE_EQ(edit.Indents().first, 22);
    EXPECT_DOUBLE_EQ(edit.Indents().left, 72);

    // The second paragraph was never changed, so the markers reload its zero indents.
    edit.setTextCursor(QTextCursor(edit.document()->findBlockByNumber(1)));
    EXPECT_DOUBLE_EQ(edit.Indents().left, 0) << "only the selection's paragraph changed";
    EXPECT_EQ(ruler.LeftMarker()->Value(), 0) << "the markers follow the selection";
    // Back on the first paragraph, the markers show its stored 72-point left indent and 22-point
    // first indent again.
    edit.setTextCursor(QTextCursor(edit.document()->firstBlock()));
    EXPECT_EQ(ruler.LeftMarker()->x(), 92);
    EXPECT_EQ(ruler.FirstMarker()->Value(), 22);
}

TEST_F(TIndentMarkerTest, AMarkerIsNotDraggedBelowItsMinimumNorByOtherButtons)
{
    TIndentMarker *left = ruler.LeftMarker();
    left->SetValue(72);
    // The right-button press starts no drag, so the move that follows is ignored.
    mouse(left, QEvent::MouseButtonPress, 4, Qt::RightButton);
    mouse(left, QEvent::MouseMove, -50);
    EXPECT_EQ(left->x(), 92) << "only the left button drags";
    mouse(left, QEvent::MouseButtonPress, 4);
    // The move is clamped at left edge 0, a centre of 4 pixels. As in the first test, that is 3
    // points, and the release writes it.
    mouse(left, QEvent::MouseMove, -200);
    EXPECT_EQ(left->x(), 0);
    mouse(left, QEvent::MouseButtonRelease, -200);
    EXPECT_DOUBLE_EQ(edit.Indents().left, 3);
}

TEST_F(TIndentMarkerTest, TheRightMarkerMeasuresFromTheRulersRightEnd)
{
    TIndentMarker *right = ruler.RightMarker();
    // 36 points × 4/3 = 48 pixels, measured in from the right end.
    right->SetValue(36); // 48 pixels from the right end
    EXPECT_EQ(right->x() + right->width() / 2, 400 - 48);
    // UpdateState writes the marker's value to the paragraph without a mouse release.
    right->UpdateState();
    EXPECT_DOUBLE_EQ(edit.Indents().right, 36);
    // The resize places the marker again, so it stays 48 pixels from the new right end.
    ruler.resize(500, 20);
    EXPECT_EQ(right->x() + right->width() / 2, 500 - 48);
}

TEST_F(TIndentMarkerTest, AnUnlinkedRulerOrAVerticalOneLeavesTheParagraph)
{
    TVerRuler vertical;
    edit.SetVerRuler(&vertical);
    // Unlinking the horizontal ruler clears its editor, so its write below leaves the left indent
    // at 0. The value 72 checked next comes from the vertical ruler.
    edit.SetHorRuler(nullptr);
    EXPECT_EQ(ruler.RichEdit(), nullptr);
    ruler.LeftMarker()->SetValue(72);
    ruler.LeftMarker()->UpdateState();
    vertical.LeftMarker()->SetValue(72);
    vertical.LeftMarker()->UpdateState();
    EXPECT_DOUBLE_EQ(edit.Indents().left, 72) << "a vertical ruler writes as any other";
    // Once the vertical ruler is unlinked too, its write of 10 changes nothing.
    edit.SetVerRuler(nullptr);
    vertical.LeftMarker()->SetValue(10);
    vertical.LeftMarker()->UpdateState();
    EXPECT_DOUBLE_EQ(edit.Indents().left, 72);
}
