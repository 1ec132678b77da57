#include "app/core/mainwindow/WindowOpener.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include <functional>
#include <memory>
#include <utility>

#include "app/core/kit/AppError.h"
#include "app/core/kit/OpenerHooks.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DbError.h"

namespace {

// Calls back when its window is closed (hidden by the program, not by the
// desktop minimising it).
class ClosedWatch : public QObject
{
public:
    ClosedWatch(QWidget *window, std::function<void()> onClosed) : QObject(window), m_onClosed(std::move(onClosed)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous() && static_cast<QWidget *>(watched)->isHidden())
            m_onClosed();
        return false;
    }

private:
    std::function<void()> m_onClosed;
};

struct WaitCursor
{
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

bool isFixedSize(const QWidget *w)
{
    return w->minimumSize() == w->maximumSize();
}

} // namespace

WindowOpener::WindowOpener(QMdiArea *area, QTabBar *tabs, QObject *parent)
    : QObject(parent), m_area(area), m_tabs(tabs), m_mainWindow(area->window())
{
    m_tabs->hide();
    connect(m_tabs, &QTabBar::currentChanged, this, &WindowOpener::MIDTabChange);
    connect(m_area, &QMdiArea::subWindowActivated, this, &WindowOpener::ActivateWindowTab);
}

QWidget *WindowOpener::OpenMDIChild(const QString &className, QWidget *owner, int id, const QString &caption)
{
    WaitCursor wait;
    const auto children = m_area->subWindowList();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QMdiSubWindow *sub = *it;
        if (sub->windowTitle().compare(caption, Qt::CaseInsensitive) != 0)
            continue;
        if (auto *bill = dynamic_cast<BillWindow *>(sub->widget()); bill && id != 0)
            bill->FilterToBill(id);
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
        m_area->setActiveSubWindow(sub);
        sub->raise();
        sub->widget()->setFocus();
        return sub->widget();
    }

    QWidget *window = nullptr;
    try {
        window = WindowClassRegistry::instance().create(className, owner, id);
    } catch (const AppError &) {
        // A refused opening (rights) has told the operator already.
        return nullptr;
    } catch (const db::DbError &e) {
        qWarning("Opening %s failed: %s", qPrintable(className), qPrintable(e.message()));
        return nullptr;
    } catch (const std::exception &e) {
        qWarning("Opening %s failed: %s", qPrintable(className), e.what());
        return nullptr;
    } catch (...) {
        qWarning("Opening %s failed", qPrintable(className));
        return nullptr;
    }
    if (!window)
        return nullptr;
    window->setWindowTitle(caption);
    QMdiSubWindow *sub = m_area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The tab goes when the window is closed, also while a modal dialog
    // holds back the window's freeing; once only.
    auto removed = std::make_shared<bool>(false);
    auto removeTab = [this, caption, removed] {
        if (!std::exchange(*removed, true))
            RemoveWindowTab(caption.trimmed());
    };
    connect(sub, &QObject::destroyed, this, removeTab);
    sub->installEventFilter(new ClosedWatch(sub, removeTab));
    if (owner && owner != m_mainWindow)
        connect(owner, &QObject::destroyed, sub, &QWidget::close);
    if (auto *tree = dynamic_cast<TreeWindow *>(window))
        if (const TreeWindowConfig *config = treeWindowConfig(caption))
            tree->SetupTree(*config);
    if (!isFixedSize(window) && !window->isMaximized()) {
        // Large enough for the window's tool bar and columns, within the
        // work area.
        QSize size = m_defaultSize.expandedTo(sub->sizeHint());
        if (m_area->isVisible())
            size = size.boundedTo(m_area->viewport()->size());
        sub->move(0, 0);
        sub->resize(size);
    }
    AddWindowTab(caption);
    sub->show();
    m_area->setActiveSubWindow(sub);
    return window;
}

QWidget *WindowOpener::ActivateChildByCaption(const QString &caption)
{
    return OpenMDIChild(QStringLiteral("Tfrm_sysLog"), m_mainWindow, 0, caption);
}

QMdiSubWindow *WindowOpener::addUntabbedChild(QWidget *window)
{
    QMdiSubWindow *sub = m_area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return sub;
}

bool WindowOpener::closeAllChildren()
{
    const auto children = m_area->subWindowList();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QMdiSubWindow *sub = *it;
        if (sub->close())
            continue;
        m_area->setActiveSubWindow(sub);
        return false;
    }
    return true;
}

int WindowOpener::tabIndex(const QString &caption) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabText(i).compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void WindowOpener::AddWindowTab(const QString &caption)
{
    m_tabs->show();
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(m_tabs->addTab(caption));
}

void WindowOpener::RemoveWindowTab(const QString &caption)
{
    const int index = tabIndex(caption);
    if (index >= 0) {
        const QSignalBlocker block(m_tabs);
        m_tabs->removeTab(index);
    }
    if (m_tabs->count() <= 0)
        m_tabs->hide();
}

void WindowOpener::ActivateWindowTab(QMdiSubWindow *child)
{
    if (!child)
        return;
    const int index = tabIndex(child->windowTitle());
    if (index >= 0) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
}

void WindowOpener::MIDTabChange(int index)
{
    if (index >= 0)
        ActivateChildByCaption(m_tabs->tabText(index));
}

QStringList WindowOpener::TabCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_tabs->count(); ++i)
        captions << m_tabs->tabText(i);
    return captions;
}

int WindowOpener::OpenTabCount() const
{
    return m_tabs->count();
}
