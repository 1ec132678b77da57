#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QDialog;

namespace apptest {

// Drives the program's own modal dialogs (the account-set choice, the login,
// the wizard) from a test: each queued step waits for the modal dialog of
// that object name to come to the front, then acts on it. Steps run from the
// event loop, so a step may open the next dialog (a nested modal loop) and
// the following step acts on that one. A modal dialog that no step expects is
// a test failure and is rejected, so nothing ever waits for a click. A
// dialog whose step still runs (an attach behind a busy box keeps the event
// loop turning) gets no further step meanwhile; busy boxes are no steps.
class ModalScript : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(QDialog *)>;

    ModalScript();
    ~ModalScript() override;

    ModalScript &on(const QString &dialogName, Action action);
    [[nodiscard]] qsizetype pendingCount() const { return m_steps.size(); }

private:
    void poll();

    struct Step
    {
        QString name;
        Action action;
    };
    QList<Step> m_steps;
    QTimer m_timer;
    QList<QPointer<QDialog>> m_inStep; // dialogs whose step is running
    QPointer<QDialog> m_unexpected;
    QElapsedTimer m_unexpectedSince;
    bool m_acting = false;
};

} // namespace apptest
