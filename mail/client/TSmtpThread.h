#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "mail/client/QueuedTransferSink.h"
#include "mail/engine/MailBoxApplier.h"
#include "mail/engine/SmtpSnapshot.h"

class TFormSendProgress;

namespace mail {
class TPostMail;
class TSMTP;
}

// One send run on a thread of its own: a single composed message, or the
// whole outbox of the account. Reports reach the GUI thread in order, where
// this object applies them: sent outbox messages move into the sent box,
// host notices go to the host, the boxes' change goes to the mail centre
// (OnBoxesChanged, WM_BOXESCHANGED), the step, progress and error lines to
// its progress window. Lives as long as its progress window.
class TSmtpThread : public QObject, public mail::MailBoxApplier
{
    Q_OBJECT

public:
    // message: the message to send (kept alive by the run), or null for the
    // outbox of the snapshot.
    TSmtpThread(mail::TAllBoxList &boxes, win::WindowHandle hostWindow, mail::SmtpSnapshot snapshot,
                std::shared_ptr<mail::TPostMail> message, QObject *mailCentre);
    ~TSmtpThread() override;

    [[nodiscard]] const mail::SmtpSnapshot &snapshot() const { return m_snapshot; }
    [[nodiscard]] const std::shared_ptr<mail::TPostMail> &message() const { return m_message; }
    // The result: 0 or more sent, -1 failure, -2 authentication refused.
    [[nodiscard]] int result() const { return m_result; }
    // Whether authentication was on for the result (the retry switches it
    // on).
    [[nodiscard]] bool authenticated() const { return m_authenticated; }

    bool start();
    void Cancel();
    [[nodiscard]] bool isRunning() const { return m_running.load(); }
    void wait();

    QPointer<TFormSendProgress> ProgressWindow;
    // Run on the GUI thread once every report of the run has been applied.
    std::function<void(TSmtpThread *)> Completion;

    void status(const QString &text) override;
    void progress(Bar bar, qint64 value, qint64 maximum) override;
    void errorLine(const QString &line) override;
    void stepFailed(Bar bar) override;
    void boxesChanged(const QString &sentBoxPath, const QString &outboxPath) override;

private:
    void run();

    mail::SmtpSnapshot m_snapshot;
    std::shared_ptr<mail::TPostMail> m_message;
    QPointer<QObject> m_mailCentre;
    QueuedTransferSink m_relay;
    std::unique_ptr<mail::TSMTP> m_smtp;
    std::unique_ptr<mail::TSMTP> m_retry; // with authentication, when the first has none
    std::thread m_thread;
    std::atomic_bool m_running{false};
    int m_result = 0;
    bool m_authenticated = false;
};
