/*
 * Starts, tracks and stops POP receive workers and SMTP send windows for the mail module. Each run
 * gets a snapshot of account and option settings, read from the ini files and box list when it
 * starts. Receive workers sit in m_receivers until finished, reached through the worker's Finished
 * callback, or Release and StopAll take them out. Send workers belong to their TFormSendProgress
 * windows, which m_senders tracks through QPointers. Results reach the notify window or MailCentre
 * as queued calls.
 */
#include "mail/client/TransferManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

#include "mail/client/MailAccountSettings.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/MailOptions.h"
#include "mail/client/TFormMsgAutoClose.h"
#include "mail/client/TFormPopMail.h"
#include "mail/client/TFormSendProgress.h"
#include "mail/client/TPopThread.h"
#include "mail/client/TSmtpThread.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"
#include "mail/engine/MailMessageBox.h"
#include "platform/ui/DialogService.h"
#include "platform/win/IniFile.h"

namespace {

// Anything but a number from 1 to 65535 gives fallback, so "0", "70000" or "" give the caller's
// default (110 or 25).
quint16 portOf(const QString &text, quint16 fallback)
{
    bool number = false;
    const int port = text.trimmed().toInt(&number);
    return number && port > 0 && port <= 65535 ? quint16(port) : fallback;
}

// Any nonzero integer is true; non-numeric text such as "yes" is false.
bool isTrue(const QString &flag)
{
    bool number = false;
    const int value = flag.trimmed().toInt(&number);
    return number && value != 0;
}

} // namespace

// ShowNotice defaults to the auto-closing notice; StartReceive checks it for emptiness before
// calling it for background runs.
TransferManager::TransferManager(MailModuleState &state)
    : ShowNotice([](const QString &text) { TFormMsgAutoClose::ShowNotice(text); }), m_state(state)
{
}

// The module stops: every run ends as its own cancel ends it, and what it
// reported before it ended still reaches the boxes (the index learns the mail
// it stored, mail it sent leaves the outbox). The host, which is ending,
// hears of nothing more.
TransferManager::~TransferManager()
{
    // Send workers are collected first, only from windows still alive that hold one.
    QList<TSmtpThread *> senders;
    for (const QPointer<TFormSendProgress> &window : std::as_const(m_senders))
        if (window && window->worker())
            senders.append(window->worker());
    // Every run is cancelled before any is waited for, so they wind down together instead of one
    // after another.
    for (TPopThread *worker : std::as_const(m_receivers)) {
        worker->forgetHost();
        worker->Cancel();
    }
    for (TSmtpThread *worker : std::as_const(senders)) {
        worker->forgetHost();
        worker->Cancel();
    }
    // Iterates a copy because Release removes each worker from m_receivers.
    const QList<TPopThread *> receivers = m_receivers;
    for (TPopThread *worker : receivers) {
        worker->wait();
        const QPointer<TFormPopMail> window = worker->ProgressWindow;
        // Runs the calls still queued to the worker before it is deleted, so what it reported is
        // handled; Release then has no effect if finished already took the worker out.
        QCoreApplication::sendPostedEvents(worker, QEvent::MetaCall);
        delete window.data();
        Release(worker);
    }
    for (TSmtpThread *worker : std::as_const(senders)) {
        worker->wait();
        QCoreApplication::sendPostedEvents(worker, QEvent::MetaCall);
    }
    // With no account, StopAll also deletes the send windows, which wait for their own workers.
    StopAll();
}

mail::Pop3Snapshot TransferManager::ReceiveSnapshot(const QString &account, bool interactive, const QString &user,
                                                    const QString &password) const
{
    const win::IniFile &ini = *m_state.UserIni;
    mail::Pop3Snapshot s;
    s.account = account.trimmed();
    s.host = MailAccountSettings::Read(ini, account, u"PopHost").trimmed();
    s.port = portOf(MailAccountSettings::Read(ini, account, u"PopPort"), 110);
    // Implicit TLS follows from the port alone: 995 means TLS from the connect; any other port
    // means plain.
    s.implicitTls = s.port == 995;
    // An empty user or password argument falls back to the stored account setting.
    s.user = user.isEmpty() ? MailAccountSettings::Read(ini, account, u"PopUser").trimmed() : user;
    s.password = password.isEmpty() ? MailAccountSettings::ReadPassword(ini, account, u"PopPwd").trimmed() : password;
    s.background = !interactive;
    s.delAfterRead = isTrue(MailAccountSettings::Read(ini, account, u"DelAfterRead"));
    s.autoDelVirus = isTrue(MailOptions::Read(*m_state.SysIni, u"AutoDelVirus"));
    s.junkRules = MailOptions::JunkRules(*m_state.SysIni);
    s.routes = MailAccountSettings::SortingRules(ini, account);
    s.knownUids = mail::Pop3Snapshot::AccountUids(*m_state.Boxes, s.account);
    s.mailRoot = m_state.MailRoot;
    s.cacheFolder = m_state.CacheFolder;
    s.connectTimeout = ConnectTimeout;
    s.replyTimeout = ReplyTimeout;
    s.maxMessageBytes = MaxMessageBytes;
    return s;
}

// Returns nullptr when a run of the same account and mode is already going, when the host or user
// is missing, or when the thread does not start.
TPopThread *TransferManager::StartReceive(QObject *notify, const QString &account, ReceiveMode mode,
                                          mail::MailTransferSink *headerItems, const QString &receiveUids, const QString &deleteUids, bool interactive,
                                          const QString &user, const QString &password)
{
    for (TPopThread *running : std::as_const(m_receivers)) {
        // The running snapshot stores the trimmed account, so the new name is trimmed before
        // comparing.
        if (running->snapshot().account == account.trimmed() && running->mode() == mode) {
            // An interactive request for a run already going only brings its progress window
            // forward.
            if (interactive)
                ShowProgress(running);
            return nullptr;
        }
    }
    const win::IniFile &ini = *m_state.UserIni;
    if (MailAccountSettings::Read(ini, account, u"PopHost").trimmed().isEmpty()
        || MailAccountSettings::Read(ini, account, u"PopUser").trimmed().isEmpty()) {
        const QString text = QStringLiteral("请设置帐户 ") + account + QStringLiteral(" 的收邮件服务器和用户名");
        if (interactive)
            ui::dialogs().messageBox(MainForm, QStringLiteral("提示"), text);
        else if (ShowNotice)
            ShowNotice(text);
        return nullptr;
    }
    // The inbox is listed before the run adds to it.
    m_state.Boxes->GetBox(account.trimmed() + QStringLiteral("\\收件箱"));
    auto *worker = new TPopThread(*m_state.Boxes, m_state.HostWindow, ReceiveSnapshot(account, interactive, user, password),
                                  mode, headerItems, receiveUids, deleteUids, notify);
    // Parenting ties the worker's lifetime to the manager if nothing else deletes it.
    worker->setParent(this);
    worker->Finished = [this](TPopThread *w) { finished(w); };
    worker->ReceiveError = [this](int code, const QString &text) { receiveError(code, text); };
    // Listed before ShowProgress so its cascade counts this run.
    m_receivers.append(worker);
    if (interactive)
        ShowProgress(worker);
    if (!worker->start()) {
        const QString why = worker->startError();
        // Unlisted before deletion so no other method meets the freed pointer.
        m_receivers.removeAll(worker);
        delete worker;
        mail::ShowMailMessage(QStringLiteral("提示"), QStringLiteral("CreateThread() failed with error \r\n") + why);
        return nullptr;
    }
    return worker;
}

mail::SmtpSnapshot TransferManager::SendSnapshot(const QString &account) const
{
    const win::IniFile &ini = *m_state.UserIni;
    mail::SmtpSnapshot s;
    s.account = account;
    s.host = MailAccountSettings::Read(ini, account, u"SmtpHost").trimmed();
    s.port = portOf(MailAccountSettings::Read(ini, account, u"SmtpPort"), 25);
    // Port 465 alone selects implicit TLS.
    s.implicitTls = s.port == 465;
    // SmtpAuth is read directly, and only the exact value "0" turns authentication off; an empty
    // value leaves it on.
    s.authenticate = ini.readString(account, u"SmtpAuth").trimmed() != QLatin1String("0");
    s.user = MailAccountSettings::Read(ini, account, u"SmtpUser").trimmed();
    s.password = MailAccountSettings::ReadPassword(ini, account, u"SmtpPwd").trimmed();
    s.moveSendBox = isTrue(MailOptions::Read(*m_state.SysIni, u"MoveSendBox"));
    s.outboxPath = account + QStringLiteral("\\发件箱");
    // The outbox's file list is captured at start, so messages added later are not in this
    // snapshot.
    const mail::TMailBox *outbox = m_state.Boxes->GetBox(s.outboxPath);
    for (qsizetype i = 0; i < outbox->count(); ++i)
        s.outboxFiles.append(outbox->MessageAt(i)->file());
    s.cacheFolder = m_state.CacheFolder;
    s.connectTimeout = ConnectTimeout;
    s.replyTimeout = SmtpReplyTimeout;
    return s;
}

TFormSendProgress *TransferManager::StartSend(const QString &account, std::shared_ptr<mail::TPostMail> message,
                                              const QString &caption, QWidget *owner)
{
    if (MailAccountSettings::Read(*m_state.UserIni, account, u"SmtpHost").trimmed().isEmpty()) {
        mail::ShowMailMessage(QStringLiteral("提示"), QStringLiteral("请设置发邮件服务器"));
        return nullptr;
    }
    // message may be null; if given, it is built with base64 encoding, and a failed build returns
    // without a window.
    if (message && !message->Build(QByteArrayLiteral("base64")))
        return nullptr;
    auto worker = std::make_unique<TSmtpThread>(*m_state.Boxes, m_state.HostWindow, SendSnapshot(account),
                                                std::move(message), MailCentre);
    // The window takes ownership of the worker from here.
    auto *window = new TFormSendProgress(m_state, std::move(worker), owner);
    window->setWindowTitle(caption);
    // Windows already closed have left null QPointers, which are pruned before the new one is
    // added.
    m_senders.removeAll(nullptr);
    m_senders.append(window);
    window->show();
    return window;
}

void TransferManager::ShowProgress(TPopThread *worker)
{
    // A window is created only the first time; later calls just show and raise it.
    if (!worker->ProgressWindow) {
        auto *window = new TFormPopMail(*this, worker, MainForm);
        worker->ProgressWindow = window;
        // Centred on the main form, or on the primary screen's free area when there is none.
        QRect area = MainForm ? MainForm->frameGeometry() : QRect();
        if (area.isEmpty() && QGuiApplication::primaryScreen())
            area = QGuiApplication::primaryScreen()->availableGeometry();
        QPoint at = area.center() - window->rect().center();
        const int screenWidth = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 0;
        // Cascades 20 px down and right for each other receive run, stopping before the window
        // would pass the screen's right edge; with three runs the window sits 40 px off centre.
        for (qsizetype i = 1; i < m_receivers.size() && at.x() + 20 < screenWidth - window->width(); ++i)
            at += QPoint(20, 20);
        window->move(at);
    }
    worker->ProgressWindow->show();
    worker->ProgressWindow->raise();
}

void TransferManager::finished(TPopThread *worker)
{
    const int result = worker->result();
    const ReceiveMode mode = worker->mode();
    QObject *notify = worker->notifyWindow();
    const QString inbox = worker->snapshot().inboxPath();
    // A positive count of new mail goes to notify for ReceiveNew and to MailCentre for
    // ReceiveListed.
    if ((mode == ReceiveMode::ReceiveNew || mode == ReceiveMode::ReceiveListed) && result > 0) {
        QObject *target = mode == ReceiveMode::ReceiveNew ? notify : MailCentre;
        if (target)
            QMetaObject::invokeMethod(target, "OnNewMail", Qt::QueuedConnection, Q_ARG(QString, inbox),
                                      Q_ARG(int, result));
    }
    // List modes, and ReceiveListed as well, also tell notify through the two-int OnNewMail with
    // the mode and result.
    if ((mode == ReceiveMode::ReceiveListed || mode == ReceiveMode::ListNew || mode == ReceiveMode::ListAll) && notify)
        QMetaObject::invokeMethod(notify, "OnNewMail", Qt::QueuedConnection, Q_ARG(int, int(mode)),
                                  Q_ARG(int, result));
    TFormPopMail *window = worker->ProgressWindow;
    // Returning early leaves the worker in m_receivers, so a later Release or StopAll still ends
    // it.
    if (result == -2 && window && !worker->isCancelled()) {
        // The worker stays until the window has asked for the password.
        QMetaObject::invokeMethod(window, [window] { window->ReceiveError(-2); }, Qt::QueuedConnection);
        return;
    }
    if (window)
        QMetaObject::invokeMethod(window, [window, result] { window->ReceiveDone(result); }, Qt::QueuedConnection);
    // This runs inside a call queued to the worker itself: it goes once the
    // call has returned.
    if (m_receivers.removeAll(worker)) {
        worker->wait();
        worker->deleteLater();
    }
}

void TransferManager::receiveError(int code, const QString &text)
{
    // Forwarded queued to MailCentre, and dropped when there is none.
    if (MailCentre)
        QMetaObject::invokeMethod(MailCentre, "OnReceiveError", Qt::QueuedConnection, Q_ARG(int, code),
                                  Q_ARG(QString, text));
}

void TransferManager::CancelAll(const QString &account)
{
    // An empty account cancels every receive. This only asks the workers to stop and does not
    // wait.
    for (TPopThread *worker : std::as_const(m_receivers))
        if (account.isEmpty() || worker->snapshot().account == account)
            worker->Cancel();
}

// Returns how many workers were asked to cancel, counting any already ending.
int TransferManager::CancelModes(std::initializer_list<ReceiveMode> modes)
{
    int count = 0;
    for (TPopThread *worker : std::as_const(m_receivers)) {
        if (std::find(modes.begin(), modes.end(), worker->mode()) != modes.end()) {
            worker->Cancel();
            ++count;
        }
    }
    return count;
}

void TransferManager::StopAll(const QString &account)
{
    // All matching runs are cancelled before the first wait, so they stop together.
    CancelAll(account);
    // Iterates a copy because Release changes m_receivers.
    const QList<TPopThread *> workers = m_receivers;
    for (TPopThread *worker : workers) {
        if (!account.isEmpty() && worker->snapshot().account != account)
            continue;
        worker->wait();
        delete worker->ProgressWindow.data();
        Release(worker);
    }
    if (account.isEmpty()) {
        // A send window's worker is cancelled and waited for with the window.
        for (const QPointer<TFormSendProgress> &window : std::exchange(m_senders, {}))
            delete window.data();
    }
}

void TransferManager::Release(TPopThread *worker)
{
    // Has no effect for null or an unlisted worker, so a second Release, or one after finished,
    // does nothing.
    if (!worker || !m_receivers.removeAll(worker))
        return;
    worker->wait();
    delete worker;
}
