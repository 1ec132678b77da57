#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "mail/engine/MailTransferSink.h"

// Keeps every report of a transfer run and passes it on to a next sink (the
// box applier) when given; onProgress lets a test act in the middle of a run.
class RecordingSink : public mail::MailTransferSink
{
public:
    explicit RecordingSink(mail::MailTransferSink *next = nullptr) : m_next(next) {}

    void status(const QString &text) override;
    void counter(const QString &text) override;
    void progress(Bar bar, qint64 value, qint64 maximum) override;
    void errorLine(const QString &line) override;
    void stepFailed(Bar bar) override;
    void headerRow(const mail::MailHeaderRow &row) override;
    void hostNotice(std::shared_ptr<const mail::MailNotice> notice) override;
    void receiveError(int code, const QString &text) override;
    void messageStored(const mail::StoredMessage &message) override;
    void saveIndex(const QString &boxPath) override;
    void outboxMessageSent(const QString &outboxPath, const QString &file, const QString &sentBoxPath) override;
    void boxesChanged(const QString &sentBoxPath, const QString &outboxPath) override;

    QStringList statuses;
    QStringList counters;
    QStringList errors;
    QList<Bar> failedSteps;
    std::pair<qint64, qint64> lastTotal{-1, -1}; // the total bar's last value and maximum
    QList<mail::MailHeaderRow> rows;
    std::vector<std::shared_ptr<const mail::MailNotice>> notices;
    QList<std::pair<int, QString>> receiveErrors;
    QList<mail::StoredMessage> stored;
    QStringList events; // "saveIndex <path>", "moved <file>", "boxesChanged <sent> <outbox>"
    std::function<void(Bar, qint64, qint64)> onProgress;

private:
    mail::MailTransferSink *m_next;
};
