/*
 * Runs one SMTP send on a worker that the window owns, and shows that send's progress. The first
 * show clears the error list and starts the worker. The worker's Completion callback calls
 * completed(): a result of -2 queues a password prompt, any other negative result marks the run
 * failed, and a non-negative one queues OnSendDone on the parent. SmtpAuthFailed builds a new
 * worker from the same snapshot and message with the typed credentials, then starts it. Close
 * cancels the worker but only closes the window once the run has finished.
 */
#include "mail/client/TFormSendProgress.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "mail/client/MailModuleState.h"
#include "mail/client/TFormInputPwd.h"
#include "mail/client/TSmtpThread.h"
#include "mail/engine/MailMessageBox.h"
#include "platform/ui/FailedProgress.h"
#include "platform/win/IniFile.h"

TFormSendProgress::TFormSendProgress(MailModuleState &state, std::unique_ptr<TSmtpThread> worker, QWidget *owner)
    : TransferWindow(owner, "FormSendProgress", QStringLiteral("发邮件")), ProgressBar(progressBar("ProgressBar")),
      m_state(state), m_worker(std::move(worker))
{
    layOut({ProgressBar});
    connect(ButtonClose, &QPushButton::clicked, this, &TFormSendProgress::ButtonCloseClick);
}

TFormSendProgress::~TFormSendProgress()
{
    // A worker that is still running is told to cancel before the unique_ptr destroys it.
    if (m_worker)
        m_worker->Cancel();
}

void TFormSendProgress::showEvent(QShowEvent *event)
{
    TransferWindow::showEvent(event);
    // showEvent can fire again after a hide; m_started keeps the worker from being started twice.
    if (m_started)
        return;
    m_started = true;
    MemoErr->clear();
    startWorker();
}

void TFormSendProgress::startWorker()
{
    const mail::SmtpSnapshot &s = m_worker->snapshot();
    showServer(s.host, s.user);
    // The empty list clears any failed-step marks left by an earlier run.
    ui::showFailedSteps(ProgressBar, {});
    // These flags are reset here, and not only in the constructor, because a login retry starts a
    // second run.
    m_stepFailed = false;
    m_finished = false;
    m_worker->ProgressWindow = this;
    // The callback captures this, so it relies on the window still existing; the destructor's
    // Cancel is what stops the worker first.
    m_worker->Completion = [this](TSmtpThread *) { completed(); };
    if (!m_worker->start()) {
        // A thread that never started counts as finished, so "关闭" can still close the window.
        m_finished = true;
        mail::ShowMailMessage(QStringLiteral("提示"), QStringLiteral("CreateThread() failed with error \r\n"));
    }
}

void TFormSendProgress::completed()
{
    const int result = m_worker->result();
    if (result == -2 && !m_stopRequested) {
        // Asked once the worker's call has returned: the prompt turns an
        // event loop, and the retry replaces the worker.
        QMetaObject::invokeMethod(this, &TFormSendProgress::SmtpAuthFailed, Qt::QueuedConnection);
        return;
    }
    // A run the user stopped is not marked as failed.
    if (result < 0 && !m_stopRequested)
        markRunFailed(ProgressBar);
    // OnSendDone is queued by name on the owner, so it runs once this call has returned.
    if (result >= 0 && parentWidget())
        QMetaObject::invokeMethod(parentWidget(), "OnSendDone", Qt::QueuedConnection);
    m_result = result;
    m_finished = true;
    // A stop request made while the run was going on waited for the run to end; the window closes
    // now.
    if (m_stopRequested)
        close();
}

void TFormSendProgress::showProgress(qint64 value, qint64 maximum)
{
    setBar(ProgressBar, value, maximum);
}

void TFormSendProgress::showStepFailed()
{
    markStepFailed(ProgressBar);
}

void TFormSendProgress::SmtpAuthFailed()
{
    mail::SmtpSnapshot s = m_worker->snapshot();
    QString user = s.user, password = s.password;
    // The prompt runs its own event loop, and the window can be deleted during it; the QPointer
    // becomes null when that happens.
    const QPointer<TFormSendProgress> alive(this);
    const bool confirmed = AskServerPassword(user, password, s.account, QStringLiteral("Smtp"));
    if (!alive)
        return; // stopped with the module while the prompt was open
    if (!confirmed) {
        m_finished = true;
        close();
        return;
    }
    s.user = user;
    s.password = password;
    // Assigning the new worker destroys the old one. The message is taken from the old worker in
    // the same statement, before the assignment happens.
    m_worker = std::make_unique<TSmtpThread>(*m_state.Boxes, m_state.HostWindow, s, m_worker->message(),
                                             m_state.MailCentre.data());
    startWorker();
}

void TFormSendProgress::cancelRun()
{
    if (m_worker)
        m_worker->Cancel();
}

void TFormSendProgress::ButtonCloseClick()
{
    cancelRun();
    // While the run has not finished, the click only cancels; the window stays open.
    if (!m_finished)
        return;
    // The owner heard of the send when it ended; only the authentication
    // that worked is remembered here.
    if (m_result >= 0 && m_worker->authenticated() && m_state.UserIni)
        m_state.UserIni->writeString(m_worker->snapshot().account, u"SmtpAuth", QStringLiteral("1"));
    close();
}
