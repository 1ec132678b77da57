#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "mail/client/ReceiveMode.h"
#include "mail/engine/Pop3Snapshot.h"
#include "mail/engine/SmtpSnapshot.h"

struct MailModuleState;
class TFormSendProgress;
class TPopThread;
class QWidget;

namespace mail {
class MailTransferSink;
class TPostMail;
}

// Starts and keeps the mail library's receive runs, on the GUI thread: at
// most one worker per account and receive mode, each on a thread of its own
// with a snapshot of its account taken here, stopped by its cancel flag.
// Completions reach the windows as queued calls carrying their values:
// OnNewMail(QString boxPath, int count) of the mail centre or the window that
// asked (WM_NEWMAIL of modes 0 and 1), OnNewMail(int mode, int result) of the
// window that asked (modes 1, 3 and 4), and the progress window's
// ReceiveError and ReceiveDone. No worker ever waits for the GUI thread, so
// cancelling and waiting for them here cannot deadlock.
class TransferManager : public QObject
{
    Q_OBJECT

public:
    explicit TransferManager(MailModuleState &state);
    // Cancels every run and waits for it; what a run reported before it
    // ended is applied to the boxes, its notices to the host are dropped.
    // Then the workers and their windows go.
    ~TransferManager() override;

    // A receive run of account. With one of that account and mode running,
    // an interactive request only shows its progress window. Without a POP3
    // server or user the text "请设置帐户 <account> 的收邮件服务器和用户名"
    // is shown, as a box when interactive, else as a notice. user and
    // password, when not empty, take the place of the account's. A listing
    // (modes 3 and 4) fills headerItems, which belongs to notify. The worker,
    // or null when none was started.
    TPopThread *StartReceive(QObject *notify, const QString &account, ReceiveMode mode,
                             mail::MailTransferSink *headerItems, const QString &receiveUids,
                             const QString &deleteUids, bool interactive, const QString &user = {},
                             const QString &password = {});

    // The snapshot of a receive run of account, from "User.ini" and
    // "Sys.ini" (port 110 when "PopPort" is not a number).
    [[nodiscard]] mail::Pop3Snapshot ReceiveSnapshot(const QString &account, bool interactive, const QString &user,
                                                     const QString &password) const;

    // A send run of account: message (built here with Base64 texts), or,
    // when null, every message of the account's outbox. Its progress window
    // (caption, owned by owner) starts it when shown. Without an SMTP server
    // "请设置发邮件服务器" is shown. The window, or null when nothing started.
    TFormSendProgress *StartSend(const QString &account, std::shared_ptr<mail::TPostMail> message,
                                 const QString &caption, QWidget *owner);
    // The snapshot of a send run of account (port 25 when "SmtpPort" is not
    // a number; authentication unless "SmtpAuth" is "0").
    [[nodiscard]] mail::SmtpSnapshot SendSnapshot(const QString &account) const;

    // Shows the worker's progress window, made when it has none; a further
    // window moves 20 pixels right and down for each other running worker.
    void ShowProgress(TPopThread *worker);

    [[nodiscard]] QList<TPopThread *> receiveWorkers() const { return m_receivers; }
    [[nodiscard]] bool isReceiving() const { return !m_receivers.isEmpty(); }
    // Sets the cancel flag of every worker (of account, when given).
    void CancelAll(const QString &account = {});
    // Sets the cancel flag of every worker of one of modes; how many there
    // were.
    int CancelModes(std::initializer_list<ReceiveMode> modes);
    // Cancels the workers (of account, when given) and waits for their
    // threads to end; their remaining reports are dropped and they are freed.
    // Without an account the send windows and their workers go too.
    void StopAll(const QString &account = {});
    // Frees a worker whose thread has ended (its progress window kept it for
    // a password prompt).
    void Release(TPopThread *worker);

    // The window progress windows are centred on and owned by.
    QWidget *MainForm = nullptr;
    // Where the mail centre gets new mail of mode 1 and the errors of
    // background runs (OnReceiveError(int code, QString text), WM_RECEIVEERROR).
    QObject *MailCentre = nullptr;
    // Shows a self-closing notice (new mail, errors of background runs, a
    // background run without a server): the notice window; when unset the
    // text is dropped.
    std::function<void(const QString &text)> ShowNotice;
    // Tests shorten the connection limits and the message size.
    std::chrono::milliseconds ConnectTimeout{20000};
    std::chrono::milliseconds ReplyTimeout{180000};
    std::chrono::milliseconds SmtpReplyTimeout{60000};
    // A message larger than this stays on the server.
    qint64 MaxMessageBytes = mail::Pop3Snapshot().maxMessageBytes;

private:
    void finished(TPopThread *worker);
    void receiveError(int code, const QString &text);

    MailModuleState &m_state;
    QList<TPopThread *> m_receivers;
    QList<QPointer<TFormSendProgress>> m_senders;
};
