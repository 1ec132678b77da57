#include "ModalScript.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>

#include <gtest/gtest.h>

namespace apptest {

ModalScript::ModalScript()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
    m_timer.start();
}

ModalScript::~ModalScript()
{
    for (const Step &s : std::as_const(m_steps))
        ADD_FAILURE() << "The dialog " << s.name.toStdString() << " never came";
}

ModalScript &ModalScript::on(const QString &dialogName, Action action)
{
    m_steps.append({dialogName, std::move(action)});
    return *this;
}

void ModalScript::poll()
{
    if (m_acting)
        return;
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || qobject_cast<QProgressDialog *>(dialog) || m_inStep.contains(dialog))
        return;
    if (!m_steps.isEmpty() && m_steps.first().name == dialog->objectName()) {
        m_unexpected = nullptr;
        Step step = m_steps.takeFirst();
        m_acting = true;
        // Queued, so that the step runs outside this timer's event: a nested
        // modal loop that the step opens keeps the timer running.
        QMetaObject::invokeMethod(
            this,
            [this, step, target = QPointer<QDialog>(dialog)] {
                m_acting = false;
                if (!target)
                    return;
                m_inStep.append(target);
                step.action(target);
                m_inStep.removeAll(target);
                m_inStep.removeIf([](const QPointer<QDialog> &d) { return d.isNull(); });
            },
            Qt::QueuedConnection);
        return;
    }
    // Give a dialog that opens while the previous step still runs, or a
    // window that shows while it works (a backup), time.
    if (m_unexpected != dialog) {
        m_unexpected = dialog;
        m_unexpectedSince.start();
    }
    if (m_unexpectedSince.elapsed() < 30000)
        return;
    ADD_FAILURE() << "Unexpected modal dialog " << dialog->objectName().toStdString() << " ("
                  << dialog->windowTitle().toStdString() << "), next step: "
                  << (m_steps.isEmpty() ? std::string("none") : m_steps.first().name.toStdString());
    m_unexpected = nullptr;
    dialog->reject();
}

} // namespace apptest
