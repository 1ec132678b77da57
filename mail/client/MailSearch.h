#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace mail {
class TMailBox;
class TMailMessage;
}

// What the search dialog asks for: texts trimmed and in lower case (empty:
// not asked), and at most one of the two date rules.
struct MailSearchCriteria
{
    QString from, to, subject, body;
    enum class DateRule { None, LastDays, Between } dateRule = DateRule::None;
    int days = 0;            // LastDays: today and the days before it
    QDateTime start, end;    // Between: inclusive

    // Whether the message matches; it is parsed or its header loaded first
    // when a criterion needs it. A date that cannot be read fails the date
    // rules. today is the local date the day rule counts from.
    [[nodiscard]] bool Matches(mail::TMailMessage &message, const QDate &today) const;
};

// A search through boxes, run in small batches from the event loop so that
// the windows stay live; Stop() takes effect between messages. Emits found()
// for each match, boxStarted() as it enters a box, and finished() once.
class MailSearch : public QObject
{
    Q_OBJECT

public:
    MailSearch(QList<mail::TMailBox *> boxes, MailSearchCriteria criteria, QObject *parent = nullptr);

    // Starts on the next turn of the event loop.
    void Start();
    void Stop();
    [[nodiscard]] bool isRunning() const { return m_running; }

signals:
    void boxStarted(mail::TMailBox *box);
    void found(mail::TMailBox *box, mail::TMailMessage *message);
    void finished();

private:
    void step();

    QList<mail::TMailBox *> m_boxes;
    MailSearchCriteria m_criteria;
    qsizetype m_box = 0;
    qsizetype m_message = 0;
    bool m_running = false;
    bool m_stop = false;
};

// Whether a box path lies in scope: scope itself or below it at a "\"
// boundary ("acct\客户" does not take in "acct\客户甲"); every box for an empty
// scope.
[[nodiscard]] bool IsInSearchScope(const QString &boxPath, const QString &scope);
