#pragma once

#include <QPointer>

#include "mail/engine/MailTransferSink.h"

class QObject;

// The sink a transfer worker's connection reports to on the worker thread:
// every report is queued, as a copy of its values, to the GUI thread, where
// target applies the reports in the order they were made. The worker never
// waits for the GUI thread. Reports that arrive after context has gone are
// dropped.
class QueuedTransferSink : public mail::MailTransferSink
{
public:
    // context lives on the GUI thread and outlives target's use.
    QueuedTransferSink(QObject *context, mail::MailTransferSink &target);

    void status(const QString &text) override;
    void counter(const QString &text) override;
    void progress(Bar bar, qint64 value, qint64 maximum) override;
    void errorLine(const QString &line) override;
    void stepFailed(Bar bar) override;
    void clearHeaderRows() override;
    void headerRow(const mail::MailHeaderRow &row) override;
    void hostNotice(std::shared_ptr<const mail::MailNotice> notice) override;
    void receiveError(int code, const QString &text) override;
    void messageStored(const mail::StoredMessage &message) override;
    void saveIndex(const QString &boxPath) override;
    void outboxMessageSent(const QString &outboxPath, const QString &file, const QString &sentBoxPath) override;
    void boxesChanged(const QString &sentBoxPath, const QString &outboxPath) override;

private:
    template <typename F> void queue(F &&call);

    QObject *m_context;
    mail::MailTransferSink &m_target;
};
