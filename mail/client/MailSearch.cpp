/*
 * Searches a list of boxes for messages matching a set of criteria without blocking the event
 * loop. Start() schedules step(), which examines a batch of messages, emitting boxStarted when it
 * enters a box and found for each match, then schedules itself again. Stop() only raises a flag
 * that the next batch checks, after which finished is emitted once.
 */
#include "mail/client/MailSearch.h"

#include <QTimer>

#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"

namespace {

// Messages looked at per turn of the event loop: small enough that a click
// on "停止查找" or the close box is served at once.
constexpr int BatchSize = 20;

bool contains(const QString &text, const QString &wanted)
{
    // An empty criterion matches anything; the text is lowercased before the search, while wanted
    // is used as given.
    return wanted.isEmpty() || text.toLower().contains(wanted);
}

} // namespace

bool MailSearchCriteria::Matches(mail::TMailMessage &message, const QDate &today) const
{
    // Loading is only as deep as needed: the body criterion needs a full parse, the sender
    // criterion the header.
    if (!body.isEmpty())
        message.Parse(true);
    else if (!from.isEmpty())
        message.LoadHeader();
    if (!from.isEmpty() && !contains(message.fromAddress(), from) && !contains(message.fromName(), from))
        return false;
    if (!contains(message.to().join(u','), to) || !contains(message.subject(), subject))
        return false;
    if (dateRule != DateRule::None) {
        const QDateTime sent =
            QDateTime::fromString(mail::NormalizeMailDate(message.date()), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!sent.isValid())
            return false;
        // For example, with days 7 a message sent 8 days ago is dropped, one sent 7 days ago is
        // kept.
        if (dateRule == DateRule::LastDays && sent.date().daysTo(today) >= days + 1)
            return false;
        // Both bounds are inclusive.
        if (dateRule == DateRule::Between && (sent < start || sent > end))
            return false;
    }
    return contains(message.text(), body);
}

MailSearch::MailSearch(QList<mail::TMailBox *> boxes, MailSearchCriteria criteria, QObject *parent)
    : QObject(parent), m_boxes(std::move(boxes)), m_criteria(std::move(criteria))
{
}

void MailSearch::Start()
{
    m_running = true;
    m_stop = false;
    QTimer::singleShot(0, this, &MailSearch::step);
}

void MailSearch::Stop()
{
    m_stop = true;
}

void MailSearch::step()
{
    const QDate today = QDate::currentDate();
    // An empty box still takes one pass of the batch: boxStarted is emitted and the box is then
    // skipped.
    for (int done = 0; done < BatchSize && !m_stop && m_box < m_boxes.size(); ++done) {
        mail::TMailBox *box = m_boxes[m_box];
        if (m_message == 0)
            emit boxStarted(box);
        if (m_message < box->count()) {
            mail::TMailMessage *message = box->MessageAt(m_message++);
            if (m_criteria.Matches(*message, today))
                emit found(box, message);
        }
        if (m_message >= box->count()) {
            ++m_box;
            m_message = 0;
        }
    }
    // Reached both when stopped and when every box is done.
    if (m_stop || m_box >= m_boxes.size()) {
        m_running = false;
        emit finished();
        return;
    }
    QTimer::singleShot(0, this, &MailSearch::step);
}

bool IsInSearchScope(const QString &boxPath, const QString &scope)
{
    // Matches the scope itself or a box under it, so scope "A\B" takes "A\B\C" but not "A\BC"; an
    // empty scope takes every box.
    return scope.isEmpty() || boxPath == scope || boxPath.startsWith(scope + u'\\');
}
