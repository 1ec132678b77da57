#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;

// The small self-closing notice "有消息" at the bottom right of the screen:
// it rises into one of six slots stacked upward from the bottom edge of the
// screen's available area, stays about five seconds, sinks and closes. A
// click on its text makes it leave at once. It never takes the focus.
class TFormMsgAutoClose : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SlotCount = 6;
    static constexpr int SlotHeight = 90;

    // Shows a notice with text in the first free slot (slot 0 when all are
    // taken); it frees itself when it closes.
    static TFormMsgAutoClose *ShowNotice(const QString &text);

    ~TFormMsgAutoClose() override;

    [[nodiscard]] int slot() const { return m_slot; }
    // The ticks of 100 ms counted so far.
    [[nodiscard]] int ticks() const { return m_ticks; }
    [[nodiscard]] QString text() const;

    // A click on the text.
    void LabelClick();
    // One tick of the 100 ms timer: rise during ticks 1 to 9, sink during 51
    // to 64, close after 64.
    void TimerShowTimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFormMsgAutoClose(const QString &text, int slot);

    QLabel *m_label;
    QTimer m_timer;
    int m_slot;
    int m_ticks = 0;
};
