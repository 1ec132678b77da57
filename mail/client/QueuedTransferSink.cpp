/*
 * Forwards each MailTransferSink report from the worker thread to target by posting a lambda to
 * context's thread. Every override captures its arguments by value and hands the call to queue.
 */
#include "mail/client/QueuedTransferSink.h"

#include <QMetaObject>
#include <QObject>

QueuedTransferSink::QueuedTransferSink(QObject *context, mail::MailTransferSink &target)
    : m_context(context), m_target(target)
{
}

template <typename F> void QueuedTransferSink::queue(F &&call)
{
    // Queued, so the worker's call returns at once. Calls posted to one context are delivered in
    // the order they were posted, and Qt discards them if context is destroyed first. The target
    // is captured as a pointer, so the lambda does not depend on this sink staying alive.
    QMetaObject::invokeMethod(m_context, [target = &m_target, call = std::forward<F>(call)] { call(*target); },
                              Qt::QueuedConnection);
}

void QueuedTransferSink::status(const QString &text)
{
    queue([text](MailTransferSink &t) { t.status(text); });
}

void QueuedTransferSink::counter(const QString &text)
{
    queue([text](MailTransferSink &t) { t.counter(text); });
}

void QueuedTransferSink::progress(Bar bar, qint64 value, qint64 maximum)
{
    queue([=](MailTransferSink &t) { t.progress(bar, value, maximum); });
}

void QueuedTransferSink::errorLine(const QString &line)
{
    queue([line](MailTransferSink &t) { t.errorLine(line); });
}

void QueuedTransferSink::stepFailed(Bar bar)
{
    queue([bar](MailTransferSink &t) { t.stepFailed(bar); });
}

void QueuedTransferSink::clearHeaderRows()
{
    queue([](MailTransferSink &t) { t.clearHeaderRows(); });
}

void QueuedTransferSink::headerRow(const mail::MailHeaderRow &row)
{
    queue([row](MailTransferSink &t) { t.headerRow(row); });
}

void QueuedTransferSink::hostNotice(std::shared_ptr<const mail::MailNotice> notice)
{
    // The shared pointer is moved in, so the notice stays alive until the GUI thread has handled
    // it.
    queue([notice = std::move(notice)](MailTransferSink &t) { t.hostNotice(notice); });
}

void QueuedTransferSink::receiveError(int code, const QString &text)
{
    queue([code, text](MailTransferSink &t) { t.receiveError(code, text); });
}

void QueuedTransferSink::messageStored(const mail::StoredMessage &message)
{
    queue([message](MailTransferSink &t) { t.messageStored(message); });
}

void QueuedTransferSink::saveIndex(const QString &boxPath)
{
    queue([boxPath](MailTransferSink &t) { t.saveIndex(boxPath); });
}

void QueuedTransferSink::outboxMessageSent(const QString &outboxPath, const QString &file, const QString &sentBoxPath)
{
    queue([=](MailTransferSink &t) { t.outboxMessageSent(outboxPath, file, sentBoxPath); });
}

void QueuedTransferSink::boxesChanged(const QString &sentBoxPath, const QString &outboxPath)
{
    queue([=](MailTransferSink &t) { t.boxesChanged(sentBoxPath, outboxPath); });
}
