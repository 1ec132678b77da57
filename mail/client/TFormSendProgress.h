#pragma once

#include <memory>

#include "mail/client/TransferWindow.h"

struct MailModuleState;
class TSmtpThread;

// The progress window of a send run: server and user, the step, the
// progress and the error list. Showing it starts its worker; the window owns
// the worker. A refused login asks for the user and password and sends again
// with them. After a successful run "关闭" closes it (and remembers that the
// account sends with authentication when the run used it); the owner hears
// of the send once (OnSendDone, WM_SENDDONE).
class TFormSendProgress : public TransferWindow
{
    Q_OBJECT

public:
    TFormSendProgress(MailModuleState &state, std::unique_ptr<TSmtpThread> worker, QWidget *owner);
    ~TFormSendProgress() override;

    void showProgress(qint64 value, qint64 maximum);
    // A recipient was refused while the send went on.
    void showStepFailed();
    // WM_SMTPAUTHFAILED.
    void SmtpAuthFailed();
    void ButtonCloseClick();

    [[nodiscard]] TSmtpThread *worker() const { return m_worker.get(); }

    QProgressBar *ProgressBar;

protected:
    void showEvent(QShowEvent *event) override;
    void cancelRun() override;

private:
    void startWorker();
    void completed();

    MailModuleState &m_state;
    std::unique_ptr<TSmtpThread> m_worker;
    bool m_started = false;
};
