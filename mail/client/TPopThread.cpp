/*
 * Runs one POP3 engine call, picked by the receive mode, on a std::thread; the engine reports
 * through m_relay, and the overrides here pass each report to the progress window, the header-row
 * sink or ReceiveError, skipping any target that is gone. When the call returns, the worker posts
 * one queued call that joins it, stores the result and calls Finished. The destructor cancels and
 * joins, so the worker never outlives this object.
 */
#include "mail/client/TPopThread.h"

#include <QMetaObject>

#include "mail/client/TFormPopMail.h"
#include "mail/engine/TPOP3.h"

// m_pop is declared after m_snapshot and m_relay, so both exist when the engine is built with
// them.
TPopThread::TPopThread(mail::TAllBoxList &boxes, win::WindowHandle hostWindow, mail::Pop3Snapshot snapshot,
                       ReceiveMode mode, mail::MailTransferSink *headerItems, QString receiveUids, QString deleteUids,
                       QObject *notify)
    : mail::MailBoxApplier(boxes, hostWindow), m_snapshot(std::move(snapshot)), m_mode(mode),
      m_receiveUids(std::move(receiveUids)), m_deleteUids(std::move(deleteUids)), m_notify(notify),
      m_headerItems(headerItems), m_relay(this, *this), m_pop(std::make_unique<mail::TPOP3>(m_snapshot, m_relay))
{
}

TPopThread::~TPopThread()
{
    // Cancel first so the join does not wait out a full run, then join before m_pop and the other
    // members are destroyed.
    Cancel();
    wait();
}

bool TPopThread::start()
{
    // Set before the thread exists so isRunning is already true when start returns true, and reset
    // if std::thread throws.
    m_running.store(true);
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &e) {
        m_running.store(false);
        m_startError = QString::fromLocal8Bit(e.code().message());
        return false;
    }
    return true;
}

void TPopThread::run()
{
    int result = 0;
    switch (m_mode) {
    case ReceiveMode::ReceiveNew:
        result = m_pop->Receive();
        break;
    case ReceiveMode::ReceiveListed:
        result = m_pop->Receive(m_receiveUids, true, m_deleteUids);
        break;
    case ReceiveMode::DeleteListed:
        result = m_pop->Receive(QString(), true, m_deleteUids);
        break;
    case ReceiveMode::ListNew:
    case ReceiveMode::ListAll:
        result = m_pop->ListHeaders(m_mode == ReceiveMode::ListNew);
        break;
    }
    // Queued behind every report of the run.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            whenHostIsDone([this, result] {
                // The worker has already posted this call and only clears m_running before
                // returning, so the join is short; m_result is set after it.
                wait();
                m_result = result;
                if (Finished)
                    Finished(this);
                tellHostRunEnded();
            });
        },
        Qt::QueuedConnection);
    m_running.store(false);
}

void TPopThread::Cancel()
{
    m_pop->Cancel();
}

bool TPopThread::isCancelled() const
{
    return m_pop->isCancelled();
}

void TPopThread::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void TPopThread::status(const QString &text)
{
    if (ProgressWindow)
        ProgressWindow->showStatus(text);
}

void TPopThread::counter(const QString &text)
{
    if (ProgressWindow)
        ProgressWindow->showCounter(text);
}

void TPopThread::progress(Bar bar, qint64 value, qint64 maximum)
{
    if (ProgressWindow)
        ProgressWindow->showProgress(bar == Bar::Total, value, maximum);
}

void TPopThread::errorLine(const QString &line)
{
    if (ProgressWindow)
        ProgressWindow->addErrorLine(line);
}

void TPopThread::stepFailed(Bar bar)
{
    if (ProgressWindow)
        ProgressWindow->showStepFailed(bar == Bar::Total);
}

void TPopThread::clearHeaderRows()
{
    // headerItems() is null once the notify window is gone, so rows of a listing whose window
    // closed are dropped.
    if (mail::MailTransferSink *items = headerItems())
        items->clearHeaderRows();
}

void TPopThread::headerRow(const mail::MailHeaderRow &row)
{
    if (mail::MailTransferSink *items = headerItems())
        items->headerRow(row);
}

void TPopThread::receiveError(int code, const QString &text)
{
    if (ReceiveError)
        ReceiveError(code, text);
}
