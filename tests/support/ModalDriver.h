#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace testsupport {

// Acts on the next modal window of type W as soon as it is shown (exec()
// blocks the test, so the action is queued first):
//
//     onModal<QDialog>([](QDialog *d) { d->accept(); });
//     dialog.exec();
//
// Gives up after timeoutMs; *found tells whether the action ran.
template<typename W>
void onModal(std::function<void(W *)> action, int timeoutMs = 5000, bool *found = nullptr)
{
    if (found)
        *found = false;
    auto *timer = new QTimer(qApp);
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, remaining, action = std::move(action), found] {
        if (auto *modal = qobject_cast<W *>(QApplication::activeModalWidget()); modal && modal->isVisible()) {
            timer->deleteLater();
            timer->stop();
            if (found)
                *found = true;
            action(modal);
        } else if (--*remaining <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace testsupport
