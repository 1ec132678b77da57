/*
 * Builds the arrival popup as a fixed panel with two link labels and a close button. placeAgainst
 * chooses the slide direction and final place before it is shown. showEvent animates the visible
 * part from 0 to 1, and closeSliding animates it back to 0. Each animation value goes to
 * applySlide, which resizes the window to a strip and shifts the panel inside it. m_closing is
 * shared by these steps: once it is set, showing does not restart the slide, a second close is
 * ignored and the animation's end closes the dialog. Clicks on the labels reach openMessage only
 * through the event filter.
 */
#include "app/core/mainwindow/Tfrm_InifoHint.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/CommandRegistry.h"
#include "app/core/mainwindow/TaskbarEdge.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"

namespace {

constexpr int kWidth = 215;
constexpr int kHeight = 75;
constexpr int kSlideMs = 200;

void stopBlinking()
{
    // Does nothing when the registered window host is not this main window class.
    if (Tfrm_XD0001 *main = Tfrm_XD0001::current())
        main->BlinkTrayIcon(false);
}

QLabel *linkLine(QWidget *parent, const QRect &where)
{
    // The click is handled by the popup's event filter, not by the label itself.
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // numbers and names from outside, shown as they are
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    label->setGeometry(where);
    return label;
}

} // namespace

Tfrm_InifoHint::Tfrm_InifoHint(QWidget *owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      pnlBack(new QFrame(this)),
      m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("frm_InifoHint"));
    // Lets applySlide shrink the window to a strip one pixel wide or high.
    setMinimumSize(1, 1);
    resize(kWidth, kHeight);
    pnlBack->setObjectName(QStringLiteral("pnlBack"));
    pnlBack->setGeometry(0, 0, kWidth, kHeight);
    pnlBack->setStyleSheet(QStringLiteral(
        "QFrame#pnlBack { border: 1px solid #5b7fa8;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd, stop:1 #c9dcf2); }"
        "QLabel { color: #12386b; background: transparent; }"));
    lblPhone = linkLine(pnlBack, QRect(12, 22, kWidth - 24, 20));
    lblPhone->setObjectName(QStringLiteral("lblPhone"));
    lblContact = linkLine(pnlBack, QRect(12, 46, kWidth - 24, 20));
    lblContact->setObjectName(QStringLiteral("lblContact"));
    btnClose = new QPushButton(QStringLiteral("关闭"), pnlBack);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFlat(true);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setFocusPolicy(Qt::NoFocus);
    btnClose->setGeometry(kWidth - 40, 2, 38, 18);
    // Both lines get the popup as filter, so a click on either opens the message.
    for (QLabel *line : {lblPhone, lblContact})
        line->installEventFilter(this);
    connect(btnClose, &QPushButton::clicked, this, &Tfrm_InifoHint::reject);

    m_animation->setDuration(kSlideMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applySlide(value.toReal()); });
    // finished fires after both slides; only the slide out ends the dialog, and it ends as
    // Accepted even when 关闭 started it.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_closing)
            done(QDialog::Accepted);
    });
}

QPoint Tfrm_InifoHint::placement(int edge, const QRect &panel, QSize size)
{
    // The panel's right and bottom as the first column and row past it.
    const int right = panel.x() + panel.width();
    // Example, bottom panel (0, 1040, 1920 x 40): right 1920, bottom 1080, so the default case
    // puts a 215 x 75 popup at (1705, 965), above the panel in the right corner.
    const int bottom = panel.y() + panel.height();
    switch (edge) {
    case TaskbarLeft:
        return {right + 1, bottom - size.height()};
    case TaskbarRight:
        return {panel.x() - size.width(), bottom - size.height()};
    case TaskbarTop:
        return {right - size.width(), bottom + 1};
    default:
        return {right - size.width(), panel.y() - size.height()};
    }
}

void Tfrm_InifoHint::placeAgainst(int edge, const QRect &panel)
{
    static constexpr Slide slides[] = {LeftToRight, RightToLeft, Downward, Upward};
    // The slide is indexed by the TaskbarSide value; an edge outside 0..3 slides upward as for a
    // bottom panel.
    m_slide = slides[edge >= TaskbarLeft && edge <= TaskbarBottom ? edge : TaskbarBottom];
    m_place = placement(edge, panel, QSize(kWidth, kHeight));
    // At 0 the strip is still one pixel (qBound in applySlide).
    applySlide(0); // shown, it starts as a strip at the panel
}

void Tfrm_InifoHint::setMessage(int smsId, const QString &phone, const QString &contact)
{
    m_smsId = smsId;
    lblPhone->setText(phone);
    lblContact->setText(contact + QStringLiteral(" 发来短信，请查看"));
}

void Tfrm_InifoHint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A re-show while sliding out must not turn the slide back in.
    if (m_closing)
        return;
    applySlide(0);
    m_animation->stop();
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

void Tfrm_InifoHint::closeSliding()
{
    if (m_closing)
        return;
    m_closing = true;
    // If the popup is still sliding in, it slides back from where it is (for example from 0.4), so
    // it does not jump to fully out first.
    const qreal from = m_animation->state() == QAbstractAnimation::Running ? m_animation->currentValue().toReal() : 1.0;
    m_animation->stop();
    m_animation->setStartValue(from);
    m_animation->setEndValue(0.0);
    m_animation->start();
}

void Tfrm_InifoHint::reject()
{
    stopBlinking();
    closeSliding();
}

void Tfrm_InifoHint::openMessage()
{
    // A click after closing has begun opens nothing more.
    if (m_closing)
        return;
    stopBlinking();
    // Runs the registry command with this popup's SMS_BOX id; the popup then closes either way.
    CommandRegistry::instance().run(QStringLiteral("ViewArrivedSms"), m_smsId);
    closeSliding();
}

bool Tfrm_InifoHint::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == lblPhone || watched == lblContact)
        && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        // The viewer is modal: it opens once the click has been handled.
        QTimer::singleShot(0, this, &Tfrm_InifoHint::openMessage);
        // Returning true keeps the click from the label and the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Shows the part of the popup that has come out of the panel: the window is
// a strip on the panel's side of its place, holding the far end of the
// content. (A window mask would do the same, but not every platform has one.)
void Tfrm_InifoHint::applySlide(qreal shown)
{
    const bool across = m_slide == LeftToRight || m_slide == RightToLeft;
    const int full = across ? kWidth : kHeight;
    // Example, Upward at 0.5: full 75, out = qRound(37.5) = 38, and the strip is the bottom 38
    // rows of the place. The panel stays at (0, 0), so its top 38 rows show.
    const int out = qBound(1, qRound(shown * full), full);
    QRect strip(m_place, QSize(kWidth, kHeight));
    QPoint content;
    switch (m_slide) {
    case LeftToRight:
        strip.setWidth(out);
        // The panel is shifted left so that its right end shows in the narrow strip, for example
        // −177 when 38 columns are out.
        content = QPoint(out - kWidth, 0);
        break;
    case RightToLeft:
        strip.setLeft(strip.right() + 1 - out);
        break;
    case Downward:
        strip.setHeight(out);
        content = QPoint(0, out - kHeight);
        break;
    case Upward:
        strip.setTop(strip.bottom() + 1 - out);
        break;
    }
    pnlBack->move(content);
    // Moving the panel before resizing keeps the first frame from showing the wrong end.
    setGeometry(strip);
}
