/*
 * Moves the focus on Enter within one window. An application-wide filter, owned by the window,
 * hands each plain Enter pressed on the window's focused control to moveFrom. There, pop-ups,
 * marked controls, open cell editors and multi-line edits keep the key; item views step through
 * cells; push buttons are clicked; and any other control passes the focus to the next tab stop.
 */
#include "platform/ui/EnterMovesOn.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace ui {

EnterNavigable::~EnterNavigable() = default;

EnterMovesOn::EnterMovesOn(QWidget *window) : QObject(window), m_window(window)
{
    // The filter is installed on the application rather than the window, so it sees presses before
    // any control inside the window does; eventFilter then narrows them down to this window.
    qApp->installEventFilter(this);
}

EnterMovesOn *EnterMovesOn::install(QWidget *window)
{
    return new EnterMovesOn(window);
}

namespace {

constexpr char kOwnEnter[] = "tarvoOwnEnter";

bool isColumnShown(QAbstractItemView *view, int column)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        return !table->isColumnHidden(column);
    return true;
}

QAbstractItemView *viewOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            return view;
    return nullptr;
}

} // namespace

bool EnterMovesOn::moveInView(QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return false;
    const QModelIndex current = view->currentIndex();
    const int columns = model->columnCount();
    // With no current cell, the search starts at column 0 of row 0.
    int row = current.isValid() ? current.row() : 0;
    for (int c = current.isValid() ? current.column() + 1 : 0; c < columns; ++c) {
        if (isColumnShown(view, c)) {
            view->setCurrentIndex(model->index(row, c));
            return true;
        }
    }
    // On the last row, a lazily loaded model reads its next batch first, so Enter can continue
    // into rows that were not yet fetched.
    if (current.isValid() && row + 1 >= model->rowCount() && model->canFetchMore({}))
        model->fetchMore({});
    // Past the last row nothing moves, and false leaves Enter to the control.
    if (++row >= model->rowCount())
        return false;
    for (int c = 0; c < columns; ++c) {
        if (isColumnShown(view, c)) {
            view->setCurrentIndex(model->index(row, c));
            return true;
        }
    }
    return false;
}

bool EnterMovesOn::moveFrom(QWidget *focus)
{
    if (!focus || QApplication::activePopupWidget() || focus->property(kOwnEnter).toBool())
        return false;
    if (QAbstractItemView *view = viewOf(focus)) {
        if (focus != view && focus != view->viewport())
            return false; // an open cell editor: Enter commits it
        if (auto *own = dynamic_cast<EnterNavigable *>(view))
            return own->moveOnEnter();
        return moveInView(view);
    }
    if (qobject_cast<QTextEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus))
        return false;
    // Enter presses a focused push button, whether or not it is a dialog's
    // default; a check box or radio button moves on like an edit.
    if (auto *button = qobject_cast<QAbstractButton *>(focus); button && !button->isCheckable()) {
        button->click();
        return true;
    }
    QWidget *window = focus->window();
    // Walks the focus chain once around and stops when it comes back to focus. A candidate must
    // take Tab focus, be enabled, be shown within the window and have no focus proxy.
    for (QWidget *w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window) && window->isAncestorOf(w)
            && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

void EnterMovesOn::leaveEnterTo(QWidget *control)
{
    control->setProperty(kOwnEnter, true);
}

bool EnterMovesOn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Any modifier other than the keypad one, such as Shift+Enter, leaves the key alone.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // A press that is passed on unaccepted to a parent reaches the filter again; comparing with
    // the focus widget handles it only once.
    if (!widget || widget != QApplication::focusWidget() || !m_window->isAncestorOf(widget))
        return false;
    return moveFrom(widget);
}

} // namespace ui
