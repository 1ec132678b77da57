#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/ActionKeysFirst.h"

namespace {

// Whether the control claims the key for itself (a line edit's paste),
// which keeps it from the window's shortcuts.
bool claims(QWidget *control, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier)
{
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Insert, modifiers);
    override.ignore();
    QApplication::sendEvent(control, &override);
    return override.isAccepted();
}

} // namespace

// Shift+Insert in a text box of the window is left to the window's enabled
// action of that key instead of pasting; a disabled action leaves the paste,
// and a grid's cell editor keeps its key.
TEST(ActionKeysFirst, AnEnabledActionTakesItsKeyFromTheTextBoxes)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *header = new QLineEdit(&window);
    auto *remark = new QPlainTextEdit(&window);
    auto *lines = new QTableWidget(1, 1, &window);
    lines->setItem(0, 0, new QTableWidgetItem);
    layout->addWidget(header);
    layout->addWidget(remark);
    layout->addWidget(lines);
    auto *add = new QAction(QStringLiteral("增加明细"), &window);
    add->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    window.addAction(add);
    QLineEdit elsewhere; // a box of another window
    ui::ActionKeysFirst::install(&window, {add});
    window.show();
    lines->editItem(lines->item(0, 0));
    auto *cell = lines->findChild<QLineEdit *>();
    ASSERT_NE(cell, nullptr);

    const struct
    {
        QWidget *control;
        bool enabled;
        Qt::KeyboardModifiers modifiers;
        bool claimed;
    } cases[] = {
        {header, true, Qt::ShiftModifier, false},
        {header, true, Qt::ShiftModifier | Qt::KeypadModifier, false},
        {header, false, Qt::ShiftModifier, true},
        {remark, true, Qt::ShiftModifier, false},
        {cell, true, Qt::ShiftModifier, true},
        {&elsewhere, true, Qt::ShiftModifier, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control->metaObject()->className());
        add->setEnabled(c.enabled);
        EXPECT_EQ(claims(c.control, c.modifiers), c.claimed);
    }
    // Ctrl+Insert (copy) stays the box's.
    add->setEnabled(true);
    EXPECT_TRUE(claims(header, Qt::ControlModifier));
}
