/*
 * Sends one composed message, or the account's outbox, on a std::thread and hands the result to
 * the GUI thread by a queued call. The engine's reports reach the overrides below through m_relay,
 * and these pass them on to the progress window or the mail centre. When the snapshot has no
 * authentication, a second sender with authentication waits for one retry. Each start is matched
 * by a join: in start, in the queued completion, and in the destructor after Cancel.
 */
#include "mail/client/TSmtpThread.h"

#include <QMetaObject>

#include "mail/client/TFormSendProgress.h"
#include "mail/engine/TPostMail.h"
#include "mail/engine/TSMTP.h"

namespace {

mail::SmtpSnapshot withAuthentication(mail::SmtpSnapshot snapshot)
{
    // The copy is used only by the retry sender.
    snapshot.authenticate = true;
    return snapshot;
}

} // namespace

TSmtpThread::TSmtpThread(mail::TAllBoxList &boxes, win::WindowHandle hostWindow, mail::SmtpSnapshot snapshot,
                         std::shared_ptr<mail::TPostMail> message, QObject *mailCentre)
    : mail::MailBoxApplier(boxes, hostWindow), m_snapshot(std::move(snapshot)), m_message(std::move(message)),
      m_mailCentre(mailCentre), m_relay(this, *this), m_smtp(std::make_unique<mail::TSMTP>(m_snapshot, m_relay))
{
    if (!m_snapshot.authenticate)
        m_retry = std::make_unique<mail::TSMTP>(withAuthentication(m_snapshot), m_relay);
}

TSmtpThread::~TSmtpThread()
{
    // Cancelling first keeps the join from waiting for a whole send.
    Cancel();
    wait();
}

bool TSmtpThread::start()
{
    // Assigning a new std::thread over a joinable one would terminate the program, so an earlier
    // run is joined first.
    wait();
    m_running.store(true);
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // Thread creation throws std::system_error on failure; the running flag goes back to
        // false.
        m_running.store(false);
        return false;
    }
    return true;
}

void TSmtpThread::run()
{
    int result;
    bool authenticated = m_snapshot.authenticate;
    if (m_message) {
        result = m_smtp->Send(*m_message);
        // Once the server has taken DATA some recipients may have the
        // message: a second try would send it to them twice.
        if (result == -1 && m_retry && !m_smtp->dataStarted() && !m_smtp->isCancelled()) {
            result = m_retry->Send(*m_message);
            authenticated = true;
        }
    } else {
        result = m_smtp->SendOutbox();
    }
    QMetaObject::invokeMethod(
        this,
        [this, result, authenticated] {
            whenHostIsDone([this, result, authenticated] {
                // Joins the worker before its result is stored; the worker posts this call just
                // before it ends, so the join is short.
                wait();
                m_result = result;
                m_authenticated = authenticated;
                // m_result and m_authenticated are set before Completion runs, so the callback
                // reads this run's values.
                if (Completion)
                    Completion(this);
                tellHostRunEnded();
            });
        },
        Qt::QueuedConnection);
    m_running.store(false);
}

void TSmtpThread::Cancel()
{
    // Both senders are cancelled because either may be the one running.
    m_smtp->Cancel();
    if (m_retry)
        m_retry->Cancel();
}

void TSmtpThread::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void TSmtpThread::status(const QString &text)
{
    if (ProgressWindow)
        ProgressWindow->showStatus(text);
}

void TSmtpThread::progress(Bar bar, qint64 value, qint64 maximum)
{
    // Only the Total bar reaches the progress window.
    if (ProgressWindow && bar == Bar::Total)
        ProgressWindow->showProgress(value, maximum);
}

void TSmtpThread::errorLine(const QString &line)
{
    if (ProgressWindow)
        ProgressWindow->addErrorLine(line);
}

void TSmtpThread::stepFailed(Bar)
{
    if (ProgressWindow)
        ProgressWindow->showStepFailed();
}

void TSmtpThread::boxesChanged(const QString &sentBoxPath, const QString &outboxPath)
{
    // The mail centre may already be gone; the slot is called by name in a queued call with the
    // two paths.
    if (m_mailCentre)
        QMetaObject::invokeMethod(m_mailCentre, "OnBoxesChanged", Qt::QueuedConnection, Q_ARG(QString, sentBoxPath),
                                  Q_ARG(QString, outboxPath));
}
