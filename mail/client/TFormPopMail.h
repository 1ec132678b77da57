#pragma once

#include <QPointer>

#include "mail/client/TransferWindow.h"

class QTimer;
class TPopThread;
class TransferManager;

// The progress window of an interactive receive run: server and user, the
// step, the count, the total and message progress and the error list. It
// closes by itself when the run has succeeded, and 20 seconds after a failure
// or a failed step such as a message left on the server (the errors stay
// readable meanwhile); a failed run or step shows on its bar. A refused password asks for the user
// and password and runs the receive again with them.
class TFormPopMail : public TransferWindow
{
    Q_OBJECT

public:
    TFormPopMail(TransferManager &manager, TPopThread *worker, QWidget *owner);
    ~TFormPopMail() override;

    void showCounter(const QString &text);
    void showProgress(bool total, qint64 value, qint64 maximum);
    // A message was left on the server (the message bar) or another step
    // failed; the window then stays as after a failure.
    void showStepFailed(bool total);

    // WM_RECEIVEERROR: the server refused the password (-2).
    void ReceiveError(int code);
    // WM_RECEIVEDONE: the run has ended with result.
    void ReceiveDone(int result);
    void TimerCloseTick();
    void ButtonCloseClick();

    [[nodiscard]] TPopThread *worker() const;

    QLabel *LabelTotal;
    QProgressBar *ProgressBarTotal;
    QProgressBar *ProgressBarSingle;
    QTimer *TimerClose;

protected:
    void showEvent(QShowEvent *event) override;
    void cancelRun() override;

private:
    TransferManager &m_manager;
    QPointer<TPopThread> m_worker;
    int m_tag = 0;
};
