/*
 * Shows the small self-closing notices and keeps a table of which of the six bottom-right slots
 * each live notice holds. ShowNotice picks the lowest free slot, builds the notice, records it
 * there and shows it. The constructor places the window at its slot, below where it will rest, and
 * starts a 100 ms timer whose ticks drive the rise, the wait, the sink and the close. Closing
 * deletes the notice, and its destructor frees the slot unless a newer notice has taken it.
 */
#include "mail/client/TFormMsgAutoClose.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <array>

namespace {

// The notices in their slots; a slot is free when its notice is gone.
std::array<QPointer<TFormMsgAutoClose>, TFormMsgAutoClose::SlotCount> s_slots;

// A slot is free when its QPointer has gone null; when all six are taken, slot 0 is reused and the
// new notice lies over the one already there.
int firstFreeSlot()
{
    for (int i = 0; i < TFormMsgAutoClose::SlotCount; ++i)
        if (!s_slots[i])
            return i;
    return 0;
}

} // namespace

TFormMsgAutoClose *TFormMsgAutoClose::ShowNotice(const QString &text)
{
    const int slot = firstFreeSlot();
    auto *notice = new TFormMsgAutoClose(text, slot);
    // Recorded before show, so a notice made next already finds this slot taken.
    s_slots[slot] = notice;
    notice->show();
    return notice;
}

TFormMsgAutoClose::TFormMsgAutoClose(const QString &text, int slot)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_label(new QLabel(text, this)), m_slot(slot)
{
    setObjectName(QStringLiteral("FormMsgAutoClose"));
    setWindowTitle(QStringLiteral("有消息"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(216, 231, 254));
    setPalette(colours);
    m_label->setObjectName(QStringLiteral("Label1"));
    // A notice names received mail (a subject, an account): shown as
    // written, never read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    m_label->setFont(font);
    m_label->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_label);
    setFixedSize(181, 89);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Starts 10 px in from the right edge, with its top slot*90 plus its own height above the
    // area's bottom; for slot 2 on an area ending at 1040 that is y = 1040 − 180 − 89 = 771, and
    // it then rises 36 px.
    move(area.x() + area.width() - width() - 10, area.y() + area.height() - slot * SlotHeight - height());

    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TFormMsgAutoClose::TimerShowTimer);
    m_timer.start();
}

TFormMsgAutoClose::~TFormMsgAutoClose()
{
    // A newer notice may hold this slot (slot 0 when all were taken); only the slot's own notice
    // clears it, so the newer one keeps its place.
    if (s_slots[m_slot] == this)
        s_slots[m_slot] = nullptr;
}

QString TFormMsgAutoClose::text() const
{
    return m_label->text();
}

void TFormMsgAutoClose::LabelClick()
{
    // A click at tick 5 (risen 20 px) jumps to 50, so ticks 51 to 64 sink it; a click while
    // sinking adds 5, so fewer sink steps run before the close.
    m_ticks = m_ticks >= 50 ? m_ticks + 5 : 50;
}

void TFormMsgAutoClose::TimerShowTimer()
{
    ++m_ticks;
    // Rises 9 × 4 = 36 px, rests from tick 10 to 50, sinks 14 × 4 = 56 px and closes at tick 65,
    // about 6.5 seconds after it appeared.
    if (m_ticks >= 1 && m_ticks <= 9)
        move(x(), y() - 4);
    else if (m_ticks >= 51 && m_ticks <= 64)
        move(x(), y() + 4);
    else if (m_ticks > 64) {
        m_timer.stop();
        close();
    }
}

bool TFormMsgAutoClose::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease)
        LabelClick();
    return QWidget::eventFilter(watched, event);
}
