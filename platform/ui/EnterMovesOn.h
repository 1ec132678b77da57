#pragma once

#include <QObject>

class QAbstractItemView;
class QWidget;

namespace ui {

// A view that moves on Enter by rules of its own (a data grid appends a row
// after the last one); EnterMovesOn asks it before the general rule.
class EnterNavigable
{
public:
    virtual ~EnterNavigable();
    // Moves on as Enter does in this view; false when it did nothing.
    virtual bool moveOnEnter() = 0;
};

// Enter moves to the next control in tab order, as the program's windows
// expect: installed on a window, it sees Enter pressed in any of its
// controls first. In an item view Enter moves to the next column, and after
// the last one to the first column of the next row. Enter presses a focused
// push button; multi-line edits and open pop-ups keep their own Enter.
class EnterMovesOn : public QObject
{
    Q_OBJECT
public:
    // Watches every control inside `window`; the filter belongs to it.
    static EnterMovesOn *install(QWidget *window);
    // Leaves Enter to a control that gives it a meaning of its own (an edit
    // whose Enter saves the bill, a box whose Enter adds lines).
    static void leaveEnterTo(QWidget *control);

    // The move itself, for a control that has the focus; false when Enter
    // belongs to the control.
    static bool moveFrom(QWidget *focus);
    // Next column, or the first column of the next row; false at the end.
    static bool moveInView(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterMovesOn(QWidget *window);
    QWidget *m_window;
};

} // namespace ui
