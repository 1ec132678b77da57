#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "mail/client/QueuedTransferSink.h"
#include "mail/client/ReceiveMode.h"
#include "mail/engine/MailBoxApplier.h"
#include "mail/engine/Pop3Snapshot.h"

class TFormPopMail;

namespace mail {
class TPOP3;
}

// One receive run of one account on a thread of its own. The connection
// reports to the GUI thread (QueuedTransferSink), where this object applies
// the reports in order: box changes and host notices as MailBoxApplier does,
// the status, counter, progress and error lines to its progress window, the
// header rows and background errors to whoever asked for them. The object
// itself lives on the GUI thread; the transfer manager makes, runs and frees
// it.
class TPopThread : public QObject, public mail::MailBoxApplier
{
    Q_OBJECT

public:
    // headerItems: where a listing's rows go (modes 3 and 4); it belongs to
    // notify and is used only while notify lives.
    TPopThread(mail::TAllBoxList &boxes, win::WindowHandle hostWindow, mail::Pop3Snapshot snapshot, ReceiveMode mode,
               mail::MailTransferSink *headerItems, QString receiveUids, QString deleteUids, QObject *notify);
    ~TPopThread() override;

    [[nodiscard]] const mail::Pop3Snapshot &snapshot() const { return m_snapshot; }
    [[nodiscard]] ReceiveMode mode() const { return m_mode; }
    [[nodiscard]] const QString &receiveUids() const { return m_receiveUids; }
    [[nodiscard]] const QString &deleteUids() const { return m_deleteUids; }
    [[nodiscard]] QObject *notifyWindow() const { return m_notify; }
    [[nodiscard]] mail::MailTransferSink *headerItems() const { return m_notify ? m_headerItems : nullptr; }
    [[nodiscard]] int result() const { return m_result; }

    // Starts the thread; false when it cannot be made (startError() says
    // why).
    bool start();
    [[nodiscard]] const QString &startError() const { return m_startError; }
    // Stops the run at its next wait step; any thread.
    void Cancel();
    [[nodiscard]] bool isCancelled() const;
    // Whether the thread has not yet ended.
    [[nodiscard]] bool isRunning() const { return m_running.load(); }
    // Waits for the thread to end (it never waits for the GUI thread).
    void wait();

    // The progress window of an interactive run (made by ShowProgress).
    QPointer<TFormPopMail> ProgressWindow;
    // Run on the GUI thread after every report of the run has been applied.
    std::function<void(TPopThread *)> Finished;
    // Background receive errors.
    std::function<void(int code, const QString &text)> ReceiveError;

    void status(const QString &text) override;
    void counter(const QString &text) override;
    void progress(Bar bar, qint64 value, qint64 maximum) override;
    void errorLine(const QString &line) override;
    void stepFailed(Bar bar) override;
    void clearHeaderRows() override;
    void headerRow(const mail::MailHeaderRow &row) override;
    void receiveError(int code, const QString &text) override;

private:
    void run();

    mail::Pop3Snapshot m_snapshot;
    ReceiveMode m_mode;
    QString m_receiveUids;
    QString m_deleteUids;
    QPointer<QObject> m_notify;
    mail::MailTransferSink *m_headerItems;
    QueuedTransferSink m_relay;
    std::unique_ptr<mail::TPOP3> m_pop;
    std::thread m_thread;
    std::atomic_bool m_running{false};
    int m_result = 0;
    QString m_startError;
};
