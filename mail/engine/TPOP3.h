#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "mail/engine/MailProtocolClient.h"
#include "mail/engine/Pop3Snapshot.h"

namespace mail {

class TMailMessage;
struct MailHeaderRow;

// One POP3 connection of one account (RFC 1939), on blocking sockets, run on
// the thread that calls it. It logs in with USER and PASS, learns the
// server's messages by UIDL, skips those the account holds already, filters
// junk and virus mail, routes each message by its sender to a box, writes it
// as a new message file and reports it (with the host notice) to its sink,
// and deletes messages on the server. It touches no box and no setting: what
// it needs of the account is its snapshot.
//
// An interactive run reports errors as lines of the progress window's list;
// a background run reports a refused password (-2), a time-out (-3),
// deleted virus mail (-4) and a message too large left on the server (-5) as
// receive errors, and a server it cannot trust or whose replies pass the
// bounds below as -1. Deleted virus mail is reported as a receive error in
// both.
//
// On POP3S (port 995) the connection is TLS from the start; elsewhere the client
// asks for the server's capabilities after the greeting and, when STLS is
// among them, makes the connection TLS before the user name is sent.
//
// What a server sends is bounded: a reply of lines (UIDL, LIST, CAPA) at
// kMaxReplyLines lines or kMaxReplyBytes, a message at the snapshot's
// maxMessageBytes, a header (TOP) at kMaxHeaderBytes. A message whose LIST
// size passes maxMessageBytes is not fetched at all: it is named, left on
// the server (also by a delete after reading) and the run goes on with the
// next. A message that passes maxMessageBytes only while it is read (its
// LIST size was too small) is read on to its end and dropped, so that the
// connection stays in step, and is then named and left in the same way. A
// run that meets more (a reply of lines or a header past its bound, a
// message still running at twice maxMessageBytes) says so and closes the
// connection; the message is not stored.
class TPOP3 : public MailProtocolClient
{
public:
    // One UIDL entry.
    struct Entry
    {
        int number = 0;
        QString uid;
        qint64 size = 0;
    };

    TPOP3(Pop3Snapshot snapshot, MailTransferSink &sink);
    ~TPOP3();

    // 0 logged in, -1 connection or protocol failure, -2 refused login (or,
    // interactively, no user or password: nothing is connected).
    int Login();
    // Sends "QUIT" when connected, waits briefly for its reply (the server
    // commits deletions then), closes.
    void Quit();
    // A receive run. receiveUids and deleteUids hold one UID a line; with
    // onlyListed only the listed messages are fetched. The count of stored
    // messages, -1 or -2.
    int Receive(const QString &receiveUids = {}, bool onlyListed = false, const QString &deleteUids = {});
    // Reports the header of each message on the server (with newOnly, of
    // those the account does not hold) as header rows; 0, -1 or -2.
    int ListHeaders(bool newOnly);

    // Whether a rule ("发件人是:…" or "邮件主题含有:…") marks the message
    // as junk; rules of another kind, without ":" or with an empty value are
    // ignored.
    [[nodiscard]] static bool IsJunk(const TMailMessage &message, const QStringList &rules);
    // The virus test of a parsed message: a related part of its HTML page
    // that is a program, or an attachment named .pif, .scr, .com or .bat.
    [[nodiscard]] static bool HasExecutablePart(const TMailMessage &message);

    static constexpr std::chrono::milliseconds kReplyStep{30};
    static constexpr int kBufferSize = 8192;
    static constexpr qsizetype kMaxReplyLines = 1'000'000;
    static constexpr qint64 kMaxReplyBytes = 64 << 20;
    static constexpr qint64 kMaxHeaderBytes = 4 << 20;

private:
    qint64 receiveSome(char *into, qsizetype room, bool midLine);
    bool readChunk(QList<QByteArray> &lines);
    // One reply: its status line, or with multiLine every line up to the
    // "." line.
    bool readReply(bool multiLine, QList<QByteArray> *lines = nullptr);
    // How a multi-line reply ended: read whole into m_reply; failed (the
    // failure reported, or cancelled); or, for a message, past the limit:
    // read to its end and dropped.
    enum class Reply { Read, Failed, PastLimit };
    Reply readMultiline(qint64 size, qint64 limit);
    bool drainReply(int state, qint64 size, qint64 limit);
    bool startTlsWhenOffered();
    bool secure();
    // A failure the user must hear of in either kind of run; closes.
    void fail(const QString &text, const QString &backgroundText = {});
    void nameMessage(qsizetype kept, qint64 size);
    void finishLines(QList<QByteArray> &lines);
    bool statAndUidl(QList<Entry> &entries);
    bool listSizes(QList<Entry> &entries);
    void filterUids(QList<Entry> &entries, const QStringList &receiveUids, bool onlyListed,
                    const QStringList &deleteUids, QList<int> *deleteList);
    enum class Fetched { Failed, Stored, Dropped }; // dropped: junk, virus mail, or left on the server
    Fetched receiveMessage(const Entry &entry, QList<int> &deleteList);
    // Whether the size LIST gave passes the snapshot's maxMessageBytes.
    [[nodiscard]] bool isTooLarge(const Entry &entry) const;
    // Names a message too large to fetch (in the error list, or as receive
    // error -5 in the background) and leaves it on the server. understated:
    // its LIST size was within the limit, the message was not.
    Fetched leaveOnServer(const Entry &entry, bool understated = false);
    bool fetchHeader(const Entry &entry, MailHeaderRow &row);
    void deleteMessages(const QList<int> &numbers);
    void timedOut(const QString &interactiveText);
    void error(const QString &interactiveText);
    [[nodiscard]] QString routeFor(const QString &address) const;

    Pop3Snapshot m_snapshot;
    char m_buffer[kBufferSize];
    // The body of the last multi-line reply (RETR, TOP), read straight into
    // this one buffer and reused from message to message: fresh buffers of
    // a message's size for each one cost more than parsing it.
    QByteArray m_reply;
    int m_pending = 0;
    int m_messageCount = 0;
    bool m_quiet = false;        // LIST reports no failure
    bool m_quietRefusal = false; // a refused CAPA is no failure
    bool m_refusalEnded = true;  // the refused reply's line end was read
    qint64 m_replyBytes = 0;
    bool m_named = false; // the status names the message being read
    qint64 m_totalDone = 0;
    qint64 m_total = 0;
};

} // namespace mail
