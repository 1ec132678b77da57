#pragma once

#include <QString>

class QWidget;

// The main window as the rest of the program reaches it: the frame that
// opens child windows by class name and owns dialogs. Bases, finders and
// the data module open windows through it without knowing the main window.
class WindowHost
{
public:
    // Opens or activates the child window captioned caption, made from the
    // registered class with the owner and id; nullptr when none was made.
    virtual QWidget *OpenMDIChild(const QString &className, QWidget *owner, int id, const QString &caption) = 0;
    // The frame as a widget, to own dialogs and to be passed as an owner.
    [[nodiscard]] virtual QWidget *hostWidget() = 0;

protected:
    ~WindowHost() = default;
};
