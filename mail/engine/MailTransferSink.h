#pragma once

#include <QString>

#include <memory>

namespace mail {

class MailNotice;

// One row of a server's header listing.
struct MailHeaderRow
{
    bool junk = false;
    bool markedNew = false; // a new message of a new-only listing
    QString from;
    QString subject;
    QString date;
    QString sizeText;
    qint64 size = 0;
    QString uid;
};

// A message file a receive run has written.
struct StoredMessage
{
    QString boxPath; // the box it belongs in ("account\收件箱\…")
    QString file;
    QString uid;
    qint64 size = 0;
    bool hasAttachment = false;
};

// Where the POP3 and SMTP clients report what they do. A client runs on a
// worker thread and never touches a window, a mailbox or an INI store: each
// report is a value, and the receiver applies them in order on the GUI thread
// (progress controls, the error list, box changes, the host notice). Every
// report is optional; the default does nothing.
class MailTransferSink
{
public:
    enum class Bar {
        Total,   // the whole run
        Message, // the current message
    };

    virtual ~MailTransferSink() = default;

    virtual void status(const QString &text) { Q_UNUSED(text) }
    virtual void counter(const QString &text) { Q_UNUSED(text) }
    virtual void progress(Bar bar, qint64 value, qint64 maximum) { Q_UNUSED(bar) Q_UNUSED(value) Q_UNUSED(maximum) }
    // A line for the progress window's error list (interactive runs).
    virtual void errorLine(const QString &line) { Q_UNUSED(line) }
    // A step of the run failed while the run goes on (a message left on the
    // server, a recipient refused): the bar shows it.
    virtual void stepFailed(Bar bar) { Q_UNUSED(bar) }
    virtual void clearHeaderRows() {}
    virtual void headerRow(const MailHeaderRow &row) { Q_UNUSED(row) }
    // A notice for the host window.
    virtual void hostNotice(std::shared_ptr<const MailNotice> notice) { Q_UNUSED(notice) }
    // An error of a background receive for the mail centre: -2 refused
    // password, -3 time-out, -4 deleted virus mail, -5 a message too large
    // left on the server; text the account name or account + "\" + subject
    // (-5: account + "\" + sender and subject).
    virtual void receiveError(int code, const QString &text) { Q_UNUSED(code) Q_UNUSED(text) }
    // A message file was written; the message joins its box.
    virtual void messageStored(const StoredMessage &message) { Q_UNUSED(message) }
    // The box's index is due to be saved.
    virtual void saveIndex(const QString &boxPath) { Q_UNUSED(boxPath) }
    // A message of the outbox was sent; it moves into the sent box.
    virtual void outboxMessageSent(const QString &outboxPath, const QString &file, const QString &sentBoxPath)
    {
        Q_UNUSED(outboxPath) Q_UNUSED(file) Q_UNUSED(sentBoxPath)
    }
    // The outbox run moved its messages: the mail centre shows both boxes again.
    virtual void boxesChanged(const QString &sentBoxPath, const QString &outboxPath)
    {
        Q_UNUSED(sentBoxPath) Q_UNUSED(outboxPath)
    }
};

} // namespace mail
