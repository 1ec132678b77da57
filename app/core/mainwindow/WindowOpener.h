#pragma once

#include <QObject>
#include <QSize>
#include <QStringList>

class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QWidget;

// Opens the child windows of the main window and keeps the strip of tabs,
// one per child window opened here. A window is found by its caption
// (without case): opening a caption that is open brings that window forward
// instead of making another.
class WindowOpener : public QObject
{
    Q_OBJECT
public:
    WindowOpener(QMdiArea *area, QTabBar *tabs, QObject *parent = nullptr);

    // Opens or activates the child window captioned caption. A new one is
    // made from the registered class with the owner and id (the id is the
    // bill for a document window, the trader kind for the trader list, the
    // page for the browser), captioned, sized and given a tab. An open
    // document window is filtered to the bill when id is not 0. Returns the
    // window; nullptr when the class is not registered or its constructor
    // threw (a refused rights check): then nothing shows and no tab is added.
    // A window owned by another child closes with it.
    QWidget *OpenMDIChild(const QString &className, QWidget *owner, int id, const QString &caption);
    // The operation-log window under that caption, which activates an open
    // window of that caption.
    QWidget *ActivateChildByCaption(const QString &caption);

    // Shows a window made elsewhere as a child window, without a tab.
    QMdiSubWindow *addUntabbedChild(QWidget *window);
    // Closes every child window, from the last one to the first. A window
    // that refuses (an edit whose save failed) stops the walk and is shown;
    // false then, and the windows before it stay open.
    [[nodiscard]] bool closeAllChildren();

    void AddWindowTab(const QString &caption);
    void RemoveWindowTab(const QString &caption);
    void ActivateWindowTab(QMdiSubWindow *child);

    [[nodiscard]] QStringList TabCaptions() const;
    [[nodiscard]] int OpenTabCount() const;

    // The size given to a resizable window when it opens.
    void setDefaultChildSize(const QSize &size) { m_defaultSize = size; }
    [[nodiscard]] QSize defaultChildSize() const { return m_defaultSize; }

private:
    [[nodiscard]] int tabIndex(const QString &caption) const;
    void MIDTabChange(int index);

    QMdiArea *m_area;
    QTabBar *m_tabs;
    QSize m_defaultSize{795, 495};
    QWidget *m_mainWindow = nullptr;
};
