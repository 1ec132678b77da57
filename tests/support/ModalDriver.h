#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>

namespace testsupport {

// Acts on the next modal window of type W as soon as it is shown (exec()
// blocks the test, so the action is queued first):
//
//     onModal<QDialog>([](QDialog *d) { d->accept(); });
//     dialog.exec();
//
// When no such window shows within timeoutMs the test fails and whatever
// modal dialog is open then is rejected, so that the test goes on. A test
// that expects the window may not show passes `shown`: it is set when the
// window showed, and a window that never shows is then no failure.
template<typename W>
void onModal(std::function<void(W *)> action, int timeoutMs = 10000, bool *shown = nullptr)
{
    auto *timer = new QTimer(qApp);
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, remaining, shown, action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *wanted = qobject_cast<W *>(modal); wanted && wanted->isVisible()) {
            timer->stop();
            timer->deleteLater();
            if (shown)
                *shown = true;
            action(wanted);
        } else if (--*remaining <= 0) {
            timer->stop();
            timer->deleteLater();
            if (shown)
                return;
            ADD_FAILURE() << "no modal " << W::staticMetaObject.className() << " was shown";
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    });
    timer->start();
}

// Counts the windows of type W that show while it lives, and closes each at
// once (a dialog is rejected): for a call that must open no such window.
// A call that opens one runs the window's loop until it closes, so the count
// is final when the call returns; nothing is waited for.
//
//     ShownWindows<QDialog> shown;
//     list->act_EditExecute();
//     EXPECT_EQ(shown.count(), 0);
template<typename W>
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    ShownWindows(const ShownWindows &) = delete;
    ShownWindows &operator=(const ShownWindows &) = delete;

    [[nodiscard]] int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *window = qobject_cast<W *>(watched);
        if (!window || !window->isWindow())
            return false;
        ++m_count;
        QMetaObject::invokeMethod(
            window,
            [window] {
                if constexpr (std::is_base_of_v<QDialog, W>)
                    window->reject();
                else
                    window->close();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    int m_count = 0;
};

} // namespace testsupport
