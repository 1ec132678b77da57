/*
 * Drives the progress window of one interactive receive run from the reports of its POP worker.
 * When shown it takes its caption and server from the worker's snapshot; counter and progress
 * reports go to the label and the two bars, and at the end of the run it decides between closing
 * at once and a 20-second countdown. The worker is held by QPointer, so each use checks that it
 * still exists. A refused password ends this run, releases the worker and, when the user confirms
 * new credentials, starts a fresh receive with the same account, mode, targets and UID lists.
 */
#include "mail/client/TFormPopMail.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "mail/client/TFormInputPwd.h"
#include "mail/client/TPopThread.h"
#include "mail/client/TransferManager.h"
#include "platform/ui/FailedProgress.h"

namespace {

// The text after the account name in the caption; a mode outside the switch gets none.
QString captionSuffix(ReceiveMode mode)
{
    switch (mode) {
    case ReceiveMode::ReceiveNew:
        return QStringLiteral(" 收取邮件 ");
    case ReceiveMode::ReceiveListed:
        return QStringLiteral(" 执行");
    case ReceiveMode::DeleteListed:
        return QStringLiteral(" 删除服务器上的备份");
    case ReceiveMode::ListNew:
        return QStringLiteral(" 搜索新邮件");
    case ReceiveMode::ListAll:
        return QStringLiteral(" 搜索所有邮件");
    }
    return {};
}

} // namespace

TFormPopMail::TFormPopMail(TransferManager &manager, TPopThread *worker, QWidget *owner)
    : TransferWindow(owner, "FormPopMail", QStringLiteral("连接服务器")), LabelTotal(new QLabel(this)),
      ProgressBarTotal(progressBar("ProgressBarTotal", QStringLiteral("总进度"))),
      ProgressBarSingle(progressBar("ProgressBarSingle", QStringLiteral("单个邮件进度"))), TimerClose(new QTimer(this)),
      m_manager(manager), m_worker(worker)
{
    LabelTotal->setObjectName(QStringLiteral("LabelTotal"));
    LabelTotal->setTextFormat(Qt::PlainText);
    MemoErr->setToolTip(QStringLiteral("错误报告"));
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setInterval(1000);
    layOut({LabelTotal, ProgressBarTotal, ProgressBarSingle});
    connect(ButtonClose, &QPushButton::clicked, this, &TFormPopMail::ButtonCloseClick);
    connect(TimerClose, &QTimer::timeout, this, &TFormPopMail::TimerCloseTick);
}

TFormPopMail::~TFormPopMail() = default;

TPopThread *TFormPopMail::worker() const
{
    return m_worker.data();
}

void TFormPopMail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_worker)
        return;
    const mail::Pop3Snapshot &s = m_worker->snapshot();
    showServer(s.host, s.user);
    // An account "work" listing new mail is captioned "work 搜索新邮件".
    setWindowTitle(s.account + captionSuffix(m_worker->mode()));
}

void TFormPopMail::showCounter(const QString &text)
{
    LabelTotal->setText(text);
}

void TFormPopMail::showProgress(bool total, qint64 value, qint64 maximum)
{
    // A message that begins shows plain again after one left on the server.
    if (!total && value == 0)
        ui::showFailedSteps(ProgressBarSingle, {});
    setBar(total ? ProgressBarTotal : ProgressBarSingle, value, maximum);
}

void TFormPopMail::showStepFailed(bool total)
{
    // The run as a whole has then partly failed, whichever bar the step had.
    if (!total)
        markStepFailed(ProgressBarSingle);
    markStepFailed(ProgressBarTotal);
}

void TFormPopMail::ReceiveError(int code)
{
    // Only the refused password (-2) is handled here; other codes leave the run to end through
    // ReceiveDone.
    if (code != -2 || !m_worker)
        return;
    // Every value of the run is copied out first, because the worker is released below and the new
    // run needs them.
    const mail::Pop3Snapshot s = m_worker->snapshot();
    const ReceiveMode mode = m_worker->mode();
    const QString receiveUids = m_worker->receiveUids();
    const QString deleteUids = m_worker->deleteUids();
    QObject *notify = m_worker->notifyWindow();
    mail::MailTransferSink *headerItems = m_worker->headerItems();
    QString user = s.user, password = s.password;
    // The prompt runs its own event loop, during which this window can be deleted.
    const QPointer<TFormPopMail> alive(this);
    const bool confirmed = AskServerPassword(user, password, s.account, QStringLiteral("Pop"), this);
    if (!alive)
        return; // stopped with the module while the prompt was open
    // Marked finished before the release, so the close button then closes instead of cancelling a
    // worker no longer held.
    m_finished = true;
    m_manager.Release(m_worker.data());
    if (confirmed) {
        TimerClose->start();
        m_manager.StartReceive(notify, s.account, mode, headerItems, receiveUids, deleteUids, true, user, password);
    }
    close();
}

void TFormPopMail::ReceiveDone(int result)
{
    m_finished = true;
    m_result = result;
    // A run the user stopped is not shown as failed.
    if (result < 0 && !m_stopRequested)
        markRunFailed(ProgressBarTotal);
    // Stays open for the countdown only when the run or a step failed, the window is visible and
    // no stop was asked; every other end closes at once.
    if ((result < 0 || m_stepFailed) && isVisible() && !m_stopRequested)
        TimerClose->start();
    else
        close();
}

void TFormPopMail::TimerCloseTick()
{
    ++m_tag;
    // Tick 1 shows "19 秒后关闭" and tick 20 closes; a finished run the user had stopped closes on the
    // first tick.
    LabelTotal->setText(QString::number(20 - m_tag) + QStringLiteral(" 秒后关闭"));
    if (m_tag >= 20 || (m_finished && m_stopRequested))
        close();
}

void TFormPopMail::cancelRun()
{
    if (m_worker)
        m_worker->Cancel();
    m_stopRequested = true;
}

void TFormPopMail::ButtonCloseClick()
{
    // Before the run ends the button only cancels it, and the window stays until the worker
    // reports the end.
    if (m_finished || !m_worker)
        close();
    else
        cancelRun();
}
