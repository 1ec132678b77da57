#include "app/core/mainwindow/WindowOpener.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCloseEvent>
#include <QPointer>
#include <QTabBar>

#include <functional>
#include <memory>
#include <utility>

#include "app/core/kit/AppError.h"
#include "app/core/kit/OpenerHooks.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DbError.h"

namespace {

// The frame of a child window. It tells once that its window is gone: when
// the frame closes with the window's consent (the × or the window's own
// "关闭"), or when the window closed itself or was freed, which takes the
// frame along. Minimising, maximising and restoring hide and show the frame
// and its window and tell nothing.
class ChildFrame : public QMdiSubWindow
{
public:
    ChildFrame(QWidget *window, std::function<void()> onGone) : m_onGone(std::move(onGone))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWidget(window);
        connect(window, &QObject::destroyed, this, [this] { closeLater(); });
    }
    ~ChildFrame() override { tellGone(); }

    // Tells that the window is gone, once.
    void tellGone()
    {
        if (!std::exchange(m_told, true))
            m_onGone();
    }
    // A frame whose window was freed or closed on its own: nothing to show
    // or to activate.
    [[nodiscard]] bool isEmpty() const
    {
        return m_told || !widget() || (widget()->isHidden() && !isMinimized());
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_closing = true;
        QMdiSubWindow::closeEvent(event);
        m_closing = false;
        if (event->isAccepted())
            tellGone();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window hid itself (its close() accepted) while the frame was
        // neither closing nor minimising it.
        if (watched == widget() && event->type() == QEvent::HideToParent && !m_closing && !isMinimized())
            closeLater();
        return QMdiSubWindow::eventFilter(watched, event);
    }

private:
    void closeLater()
    {
        if (m_closing || m_told)
            return;
        tellGone();
        // Not asked again: the window has closed already.
        QMetaObject::invokeMethod(
            this,
            [this] {
                hide();
                deleteLater();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> m_onGone;
    bool m_told = false;
    bool m_closing = false;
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
        if (auto *frame = dynamic_cast<ChildFrame *>(sub); frame && frame->isEmpty()) {
            // Its window is gone: the frame goes too and a new window is made.
            frame->tellGone();
            m_area->removeSubWindow(frame);
            frame->deleteLater();
            continue;
        }
        if (!sub->widget())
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
    // The tab goes when the window is closed, also while a modal dialog
    // holds back the window's freeing; it stays while the window is
    // minimised or maximised.
    auto *sub = new ChildFrame(window, [opener = QPointer(this), caption] {
        if (opener)
            opener->RemoveWindowTab(caption.trimmed());
    });
    m_area->addSubWindow(sub);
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
