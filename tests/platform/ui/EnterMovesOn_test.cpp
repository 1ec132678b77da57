/*
 * Checks the Enter handler installed on a dialog: Enter moves focus in layout order from edit to
 * check box to the next edit without toggling the check box, and presses a button only once focus
 * sits on it. The dialog is shown and made the active window before focus is set, because the
 * checks read the focus from QApplication::focusWidget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/EnterMovesOn.h"

namespace {

// Sends the plain Return press straight to the widget, outside the event loop, so its effect can
// be checked on the next line.
void pressEnter(QWidget *w)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
}

} // namespace

// A form filled from the keyboard: Enter goes from edit to check box to the
// next edit, and on a focused button (not the default one) presses it.
TEST(EnterMovesOnTest, EnterMovesThroughEditsAndPressesAFocusedButton)
{
    QDialog form;
    auto *layout = new QVBoxLayout(&form);
    auto *code = new QLineEdit(&form);
    auto *used = new QCheckBox(QStringLiteral("启用"), &form);
    auto *name = new QLineEdit(&form);
    auto *save = new QPushButton(QStringLiteral("保存退出&S"), &form);
    // With auto-default off the button is not a default button, so the one click counted below has
    // to come from Enter on the focused button.
    save->setAutoDefault(false);
    for (QWidget *w : {static_cast<QWidget *>(code), static_cast<QWidget *>(used), static_cast<QWidget *>(name),
                       static_cast<QWidget *>(save)})
        layout->addWidget(w);
    int clicks = 0;
    QObject::connect(save, &QPushButton::clicked, [&clicks] { ++clicks; });
    ui::EnterMovesOn::install(&form);
    form.show();
    QApplication::setActiveWindow(&form);

    code->setFocus();
    pressEnter(code);
    EXPECT_EQ(QApplication::focusWidget(), used);
    pressEnter(used);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_FALSE(used->isChecked());
    pressEnter(name);
    EXPECT_EQ(QApplication::focusWidget(), save);
    // Arriving at the button by Enter must not press it; the click is counted only when Enter goes
    // to the button itself.
    EXPECT_EQ(clicks, 0);
    pressEnter(save);
    EXPECT_EQ(clicks, 1);
}
