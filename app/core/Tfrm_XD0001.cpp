/*
 * Main window that hosts the child windows in an MDI area, keeps three status-bar labels and
 * registers itself with the application context while it lives. OpenMDIChild reuses a child with
 * the same caption or builds one by class name through the window class registry.
 */
#include "app/core/Tfrm_XD0001.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "app/core/AppContext.h"
#include "app/core/WindowClassRegistry.h"

Tfrm_XD0001::Tfrm_XD0001(QWidget *parent) : QMainWindow(parent), m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frm_XD0001"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setCentralWidget(m_mdiArea);
    // The third label gets stretch 1 and takes the leftover width of the bar; the first two keep
    // their minimum widths.
    const int widths[] = {250, 220, 50};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    appContext().setMainWindow(this);
}

Tfrm_XD0001::~Tfrm_XD0001()
{
    // The context is cleared only if it still points here, so destroying an older main window does
    // not unregister a newer one.
    if (appContext().mainWindow() == this)
        appContext().setMainWindow(nullptr);
}

void Tfrm_XD0001::setStatusPanel(int index, const QString &text)
{
    m_panels.at(index)->setText(text);
}

QString Tfrm_XD0001::statusPanel(int index) const
{
    return m_panels.at(index)->text();
}

void Tfrm_XD0001::ApplyMenuState(MenuState) {}

void Tfrm_XD0001::RenameMenuItem(const QString &, const QString &) {}

QWidget *Tfrm_XD0001::OpenMDIChild(const QString &className, QWidget *owner, int id, const QString &caption)
{
    const auto children = m_mdiArea->subWindowList();
    // The search runs newest first and ignores case, so with duplicate captions the last added
    // child is brought forward.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->windowTitle().compare(caption, Qt::CaseInsensitive) == 0) {
            m_mdiArea->setActiveSubWindow(*it);
            return (*it)->widget();
        }
    }
    QWidget *window = WindowClassRegistry::instance().create(className, owner, id);
    if (!window)
        return nullptr;
    window->setWindowTitle(caption);
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return window;
}
