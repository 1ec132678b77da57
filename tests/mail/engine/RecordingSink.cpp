/*
 * Each override appends its report to the matching public list. hostNotice, messageStored,
 * saveIndex and outboxMessageSent then forward the same call to the next sink, when one is given.
 * The other reports stop here.
 */
#include "RecordingSink.h"

void RecordingSink::status(const QString &text)
{
    statuses.append(text);
}

void RecordingSink::counter(const QString &text)
{
    counters.append(text);
}

void RecordingSink::progress(Bar bar, qint64 value, qint64 maximum)
{
    // Only the total bar's last value is kept, but onProgress is called for every bar, after
    // lastTotal has been updated.
    if (bar == Bar::Total)
        lastTotal = {value, maximum};
    if (onProgress)
        onProgress(bar, value, maximum);
}

void RecordingSink::errorLine(const QString &line)
{
    errors.append(line);
}

void RecordingSink::stepFailed(Bar bar)
{
    failedSteps.append(bar);
}

void RecordingSink::headerRow(const mail::MailHeaderRow &row)
{
    rows.append(row);
}

void RecordingSink::hostNotice(std::shared_ptr<const mail::MailNotice> notice)
{
    // The shared pointer is kept, so each notice stays alive for the test after the run ends.
    notices.push_back(notice);
    if (m_next)
        m_next->hostNotice(notice);
}

void RecordingSink::receiveError(int code, const QString &text)
{
    receiveErrors.append({code, text});
}

void RecordingSink::messageStored(const mail::StoredMessage &message)
{
    stored.append(message);
    if (m_next)
        m_next->messageStored(message);
}

void RecordingSink::saveIndex(const QString &boxPath)
{
    events.append(QStringLiteral("saveIndex ") + boxPath);
    if (m_next)
        m_next->saveIndex(boxPath);
}

void RecordingSink::outboxMessageSent(const QString &outboxPath, const QString &file, const QString &sentBoxPath)
{
    events.append(QStringLiteral("moved ") + file);
    if (m_next)
        m_next->outboxMessageSent(outboxPath, file, sentBoxPath);
}

void RecordingSink::boxesChanged(const QString &sentBoxPath, const QString &outboxPath)
{
    // Recorded only; this report is not passed on to the next sink.
    events.append(QStringLiteral("boxesChanged ") + sentBoxPath + u' ' + outboxPath);
}
