#include "mail/engine/TPOP3.h"

#include "mail/engine/EncodedWord.h"
#include "mail/engine/HeaderFunctions.h"
#include "mail/engine/MailNotice.h"
#include "mail/engine/MailSource.h"
#include "mail/engine/MailTransferSink.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TMimeMessage.h"
#include "mail/engine/TextFunctions.h"
#include "platform/win/Gbk.h"

#include <QLocale>
#include <QSet>

#include <cstring>
#include <limits>

namespace mail {
namespace {

using Bar = MailTransferSink::Bar;

constexpr qsizetype kRoom = 256 * 1024; // bytes one read of a message may bring

bool startsWithOk(QByteArrayView bytes)
{
    return bytes.size() >= 3 && bytes[0] == '+' && (bytes[1] == 'O' || bytes[1] == 'o')
        && (bytes[2] == 'K' || bytes[2] == 'k');
}

// Whether bytes may still become "+OK" when more arrive.
bool mayBecomeOk(QByteArrayView bytes)
{
    static const char kOk[] = "+OK";
    for (qsizetype i = 0; i < bytes.size() && i < 3; ++i)
        if (QChar::fromLatin1(bytes[i]).toUpper() != QLatin1Char(kOk[i]))
            return false;
    return true;
}

// One byte of a multi-line reply looked at for its "." line: state 0 is
// within a line, 1 at a line's start, 2 after a "." there, 3 after ".\r".
// True when the byte ends the "." line (a line end after "." or ".\r").
bool advanceToDotLine(int &state, char c)
{
    if (c == '\n') {
        if (state >= 2)
            return true;
        state = 1;
    } else if (state == 1 && c == '.') {
        state = 2;
    } else if (state == 2 && c == '\r') {
        state = 3;
    } else {
        state = 0;
    }
    return false;
}

bool isDotPending(const char *buffer, int pending)
{
    return pending >= 3 && buffer[0] == '.' && buffer[1] == '\r';
}

bool endsAtDotLine(const QList<QByteArray> &lines)
{
    return !lines.isEmpty() && lines.last() == ".";
}

QStringList uidLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(u'\n'))
        if (const QString uid = line.trimmed(); !uid.isEmpty())
            out.append(uid);
    return out;
}

bool hasExtension(const QString &name, std::initializer_list<const char *> extensions)
{
    const QString lower = name.toLower();
    for (const char *extension : extensions)
        if (lower.endsWith(QLatin1String(extension)))
            return true;
    return false;
}

} // namespace

TPOP3::TPOP3(Pop3Snapshot snapshot, MailTransferSink &sink)
    : MailProtocolClient(sink, "POP3"), m_snapshot(std::move(snapshot))
{
}

TPOP3::~TPOP3()
{
    Quit();
}

void TPOP3::error(const QString &interactiveText)
{
    if (!m_snapshot.background && !m_quiet)
        m_sink.errorLine(interactiveText);
}

void TPOP3::fail(const QString &text, const QString &backgroundText)
{
    m_socket.close();
    if (!m_snapshot.background)
        m_sink.errorLine(text);
    else
        m_sink.receiveError(-1, backgroundText.isEmpty() ? m_snapshot.account : backgroundText);
}

void TPOP3::timedOut(const QString &interactiveText)
{
    if (m_quiet)
        ;
    else if (m_snapshot.background)
        m_sink.receiveError(-3, m_snapshot.account);
    else
        m_sink.errorLine(interactiveText);
    m_socket.close();
}

// Waits for data and reads what is there into into: the count, or 0 after a
// failure has been reported (time-out, or a break when midLine: a reply had
// begun to arrive).
qint64 TPOP3::receiveSome(char *into, qsizetype room, bool midLine)
{
    if (!m_socket.isConnected())
        return 0;
    qint64 n = -2;
    while (n == -2) {
        switch (m_socket.waitReadable(std::max(1, int(m_snapshot.replyTimeout / kReplyStep)), kReplyStep)) {
        case MailSocket::Wait::Ready:
            break;
        case MailSocket::Wait::Closed:
            error(QStringLiteral("连接终断"));
            return 0;
        case MailSocket::Wait::TimedOut:
            timedOut(QStringLiteral("等待应答超时,可能是网络或服务器忙"));
            return 0;
        case MailSocket::Wait::Cancelled:
            return 0;
        }
        n = m_socket.read(into, room);
    }
    if (n <= 0) {
        if (!midLine)
            timedOut(QStringLiteral("读取数据超时,可能是网络或服务器忙"));
        else
            error(QStringLiteral("连接终断"));
        m_socket.close();
        return 0;
    }
    return n;
}

// One read split into lines (without their ends) appended to lines; the
// bytes after the last line end wait in the buffer for the next read.
bool TPOP3::readChunk(QList<QByteArray> &lines)
{
    const qint64 n = receiveSome(m_buffer + m_pending, kBufferSize - m_pending, m_pending > 0);
    if (n <= 0)
        return false;
    m_replyBytes += n;
    const int size = m_pending + int(n);
    if (lines.isEmpty()) {
        // A reply's status may come a byte at a time.
        if (size < 3 && mayBecomeOk(QByteArrayView(m_buffer, size))) {
            m_pending = size;
            return true;
        }
        if (!startsWithOk(QByteArrayView(m_buffer, size))) {
            if (!m_quietRefusal)
                error(QStringLiteral("错误: ") + win::Gbk::toUnicode(QByteArrayView(m_buffer, size).trimmed()));
            m_refusalEnded = std::memchr(m_buffer, '\n', size_t(size)) != nullptr;
            m_pending = 0;
            return false;
        }
    }
    int start = 0;
    for (int i = 0; i < size; ++i) {
        const char c = m_buffer[i];
        if (c != '\r' && c != '\n')
            continue;
        if (c == '\r' && i + 1 == size)
            break; // a CR LF may be split between two reads
        lines.append(QByteArray(m_buffer + start, i - start));
        if (c == '\r' && m_buffer[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    m_pending = size - start;
    if (m_pending >= kBufferSize) {
        lines.append(QByteArray(m_buffer, m_pending));
        m_pending = 0;
    } else if (m_pending > 0 && start > 0) {
        std::memmove(m_buffer, m_buffer + start, size_t(m_pending));
    }
    return true;
}

// The pending bytes become a last line; the terminating "." line and what
// follows it go; byte-stuffing is undone.
void TPOP3::finishLines(QList<QByteArray> &lines)
{
    if (m_pending > 0)
        lines.append(QByteArray(m_buffer, m_pending));
    m_pending = 0;
    CutAtDotLine(lines);
    for (QByteArray &line : lines)
        if (line.startsWith('.'))
            line.remove(0, 1);
}

bool TPOP3::readReply(bool multiLine, QList<QByteArray> *lines)
{
    if (!m_socket.isConnected())
        return false;
    QList<QByteArray> scratch;
    QList<QByteArray> &out = lines ? *lines : scratch;
    out.clear();
    m_pending = 0;
    m_replyBytes = 0;
    while ((multiLine || out.isEmpty()) && !endsAtDotLine(out) && !isDotPending(m_buffer, m_pending)) {
        if (!readChunk(out) || isCancelled())
            return false;
        if (out.size() > kMaxReplyLines || m_replyBytes > kMaxReplyBytes) {
            out.clear();
            fail(QStringLiteral("服务器的应答过长，已断开连接"));
            return false;
        }
    }
    if (!out.isEmpty())
        logReply(out.first());
    finishLines(out);
    return true;
}

void TPOP3::Quit()
{
    if (!m_socket.isConnected())
        return;
    if (sendCommand("QUIT\r\n"))
        m_socket.waitReadable(std::max(1, int(std::chrono::milliseconds(2000) / kReplyStep)), kReplyStep);
    m_socket.close();
}

int TPOP3::Login()
{
    if (!m_snapshot.background && (m_snapshot.password.isEmpty() || m_snapshot.user.isEmpty()))
        return -2;
    if (!connectTo(m_snapshot.host, m_snapshot.port, m_snapshot.connectTimeout)) {
        if (!isCancelled())
            error(QStringLiteral("连接服务器") + m_snapshot.host + QStringLiteral("失败，可能是网络故障或服务器域名错"));
        return -1;
    }
    if (m_snapshot.implicitTls && !secure())
        return -1;
    if (!readReply(false))
        return -1;
    m_sink.status(QStringLiteral("连接服务器成功"));
    if (!startTlsWhenOffered())
        return -1;
    if (!sendCommand("USER " + win::Gbk::fromUnicode(m_snapshot.user) + "\r\n") || !readReply(false))
        return -1;
    m_sink.status(QStringLiteral("验证密码"));
    if (!sendCommand("PASS " + win::Gbk::fromUnicode(m_snapshot.password) + "\r\n", true))
        return -1;
    if (readReply(false))
        return 0;
    if (isCancelled() || !m_socket.isConnected())
        return -1;
    Quit();
    if (m_snapshot.background)
        m_sink.receiveError(-2, m_snapshot.account);
    else
        m_sink.errorLine(QStringLiteral("收邮件密码错误"));
    return -2;
}

bool TPOP3::secure()
{
    QString text;
    bool certificate = false;
    if (MailProtocolClient::secure(m_snapshot.host, m_snapshot.connectTimeout, text, certificate))
        return true;
    if (!text.isEmpty())
        fail(text, certificate ? m_snapshot.account + QStringLiteral("：服务器证书未通过验证") : QString());
    return false;
}

// Asks for the server's capabilities (a server that knows no CAPA refuses
// it, and the exchange goes on in the clear) and, when STLS is among them,
// makes the connection TLS. Over TLS already: nothing to ask.
bool TPOP3::startTlsWhenOffered()
{
    if (m_socket.isEncrypted())
        return true;
    QList<QByteArray> lines;
    m_quietRefusal = true;
    m_refusalEnded = true;
    const bool listed = sendCommand("CAPA\r\n") && readReply(true, &lines);
    m_quietRefusal = false;
    if (!listed) {
        // The rest of a refusal that came in pieces is read, so that it is
        // not taken for the next reply.
        for (qint64 skipped = 0; !m_refusalEnded && m_socket.isConnected() && skipped < kBufferSize;) {
            const qint64 n = receiveSome(m_buffer, kBufferSize, true);
            if (n <= 0)
                break;
            skipped += n;
            m_refusalEnded = std::memchr(m_buffer, '\n', size_t(n)) != nullptr;
        }
        return m_socket.isConnected() && !isCancelled() && m_refusalEnded;
    }
    bool offered = false;
    for (qsizetype i = 1; i < lines.size() && !offered; ++i)
        offered = Trimmed(lines[i]).toByteArray().toUpper() == "STLS";
    if (!offered)
        return true;
    m_sink.status(QStringLiteral("STLS..."));
    if (!sendCommand("STLS\r\n") || !readReply(false))
        return false;
    return secure();
}

bool TPOP3::statAndUidl(QList<Entry> &entries)
{
    entries.clear();
    QList<QByteArray> lines;
    m_sink.status(QStringLiteral("STAT..."));
    if (!sendCommand("STAT\r\n") || !readReply(false, &lines) || lines.isEmpty())
        return false;
    // The count is only shown: the lists that follow are read to their end,
    // whatever it says.
    const QList<QByteArray> words = SplitToList(lines.first(), " ");
    m_messageCount = int(std::clamp<qint64>(words.size() > 1 ? words[1].toLongLong() : 0, 0, std::numeric_limits<int>::max()));
    m_sink.counter(QStringLiteral("服务器上共有 ") + QString::number(m_messageCount) + QStringLiteral(" 个邮件备份"));
    m_sink.status(QStringLiteral("UIDL..."));
    if (!sendCommand("UIDL\r\n") || !readReply(true, &lines))
        return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = SplitToList(lines[i], " ");
        if (parts.size() >= 2 && parts[0].toInt() > 0)
            entries.append(Entry{parts[0].toInt(), QString::fromLatin1(parts[1]).trimmed(), 0});
    }
    return true;
}

bool TPOP3::listSizes(QList<Entry> &entries)
{
    m_sink.status(QStringLiteral("LIST..."));
    QList<QByteArray> lines;
    m_quiet = true;
    const bool read = sendCommand("LIST\r\n") && readReply(true, &lines);
    m_quiet = false;
    if (!read)
        return false;
    QHash<int, qint64> sizes;
    qint64 all = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = SplitToList(lines[i], " ");
        if (parts.size() >= 2) {
            // Sizes beyond any real message are cut, so that their sum stays
            // a number.
            const qint64 size = std::clamp<qint64>(parts[1].toLongLong(), 0, qint64(1) << 40);
            sizes.insert(parts[0].toInt(), size);
            all += size;
        }
    }
    for (Entry &entry : entries)
        entry.size = sizes.value(entry.number);
    if (!m_snapshot.background)
        m_sink.errorLine(QStringLiteral("服务器上共有 ") + QString::number(m_messageCount) + QStringLiteral(" 个邮件备份 ")
                         + SizeNumberText(double(all) / 1048576.0, false) + u'M');
    return true;
}

void TPOP3::filterUids(QList<Entry> &entries, const QStringList &receiveUids, bool onlyListed,
                       const QStringList &deleteUids, QList<int> *deleteList)
{
    if (deleteList)
        deleteList->clear();
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const QString &uid = entries[i].uid;
        if (deleteList && deleteUids.contains(uid))
            deleteList->append(entries[i].number);
        if (m_snapshot.knownUids.contains(uid) || (onlyListed && !receiveUids.contains(uid)))
            entries.removeAt(i);
    }
}

QString TPOP3::routeFor(const QString &address) const
{
    for (const QString &route : m_snapshot.routes) {
        QString from, path;
        if (SplitNameValue(route, from, path) && from.trimmed().compare(address, Qt::CaseInsensitive) == 0
            && !TMailBox::FolderOf(m_snapshot.mailRoot, path.trimmed()).isEmpty())
            return path.trimmed();
    }
    return m_snapshot.inboxPath();
}

bool TPOP3::IsJunk(const TMailMessage &message, const QStringList &rules)
{
    for (const QString &rule : rules) {
        const qsizetype colon = rule.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView kind = QStringView(rule).first(colon);
        const QString value = rule.mid(colon + 1);
        if (value.trimmed().isEmpty())
            continue;
        if (kind == u"发件人是") {
            if (value.compare(message.fromAddress(), Qt::CaseInsensitive) == 0
                || value.compare(message.fromName(), Qt::CaseInsensitive) == 0)
                return true;
        } else if (kind == u"邮件主题含有") {
            if (message.subject().contains(value, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

bool TPOP3::HasExecutablePart(const TMailMessage &message)
{
    if (message.HtmlPart()) {
        const auto &related = message.relatedParts();
        for (size_t i = 1; i < related.size(); ++i)
            if (hasExtension(related[i]->fileName(), {".exe", ".com", ".bat", ".pif", ".dll", ".ocx", ".scr"}))
                return true;
    }
    for (const auto &part : message.attachments())
        if (hasExtension(part->fileName(), {".pif", ".scr", ".com", ".bat"}))
            return true;
    return false;
}

// Names the message in the status once its subject has come (looked for in
// its first 100 lines), or its header has ended without one.
void TPOP3::nameMessage(qsizetype kept, qint64 size)
{
    QList<QByteArray> lines;
    const char *const base = m_reply.constData();
    qsizetype headerEnd = -1;
    for (qsizetype at = 0; at < kept && lines.size() < 100;) {
        const void *nl = std::memchr(base + at, '\n', size_t(kept - at));
        if (!nl)
            break; // an incomplete line waits for the next read
        const qsizetype end = static_cast<const char *>(nl) - base;
        const qsizetype length = end > at && base[end - 1] == '\r' ? end - 1 - at : end - at;
        if (length == 0 && headerEnd < 0)
            headerEnd = lines.size();
        lines.append(QByteArray::fromRawData(base + at, length));
        at = end + 1;
        if (headerEnd >= 0)
            break;
    }
    const qsizetype last = (headerEnd >= 0 ? headerEnd : lines.size()) - 1;
    const QByteArray subject = FindHeaderValue(lines, 0, last, "Subject:", true);
    if (subject.isEmpty() && headerEnd < 0 && lines.size() < 100)
        return;
    m_named = true;
    m_sink.status(QStringLiteral("正在收取：") + DecodeHeaderText(Trimmed(subject)) + u'('
                  + SizeNumberText(double(size) / 1024.0, false) + QStringLiteral("K)"));
}

// Reads a multi-line reply (RETR, TOP) into m_reply, straight from the
// socket: the status line is checked and left out, byte-stuffing is undone
// in place as lines arrive, and the reply ends before its "." line. With a
// size (the message's, from LIST) each read moves both progress bars and the
// status names the message, and a message found longer than limit is read
// to its end and dropped; a reply without a size that passes limit fails.
TPOP3::Reply TPOP3::readMultiline(qint64 size, qint64 limit)
{
    constexpr qint64 kMostPresized = 64 << 20;   // a server's LIST size is not trusted further
    const qsizetype wanted = qsizetype(std::clamp<qint64>(std::min(size, limit), 0, kMostPresized)) + kRoom;
    if (m_reply.size() < wanted)
        m_reply.resize(wanted);
    m_named = size <= 0;
    qsizetype kept = 0;    // the message's bytes so far, unstuffed
    qsizetype received = 0; // end of the bytes read; [kept, received) not looked at yet
    bool statusRead = false;
    bool lineStart = true;
    qint64 done = 0;
    const auto tooLong = [&] {
        m_reply.clear();
        m_reply.squeeze();
        fail(QStringLiteral("服务器的应答过长(超出 ") + SizeInKilobytes(limit) + QStringLiteral(")，已断开连接"));
        return Reply::Failed;
    };
    for (;;) {
        if (m_reply.size() - received < kRoom / 4)
            m_reply.resize(qsizetype(std::min<qint64>(qint64(m_reply.size()) * 2, limit + kRoom)));
        char *const buffer = m_reply.data();
        // Until the status line is in, small reads: its bytes leave the
        // buffer, and so the message's bytes move once, within one read.
        const qsizetype room = statusRead ? m_reply.size() - received : std::min<qsizetype>(kBufferSize, m_reply.size() - received);
        const qint64 n = receiveSome(buffer + received, room, received > 0);
        if (n <= 0 || isCancelled())
            return Reply::Failed;
        received += n;
        qsizetype at = kept;
        if (!statusRead) {
            if (received > limit)
                return tooLong();
            const void *nl = std::memchr(buffer, '\n', size_t(received));
            const QByteArrayView sofar(buffer, nl ? static_cast<const char *>(nl) - buffer : received);
            if (!nl && sofar.size() < 3 && mayBecomeOk(sofar))
                continue;
            if (!startsWithOk(sofar)) {
                error(QStringLiteral("错误: ") + win::Gbk::toUnicode(sofar.trimmed()));
                return Reply::Failed;
            }
            if (!nl)
                continue;
            logReply(sofar);
            statusRead = true;
            at = sofar.size() + 1;
        }
        if (size > 0) {
            done += n;
            m_totalDone += n;
            m_sink.progress(Bar::Message, std::min(done, size), size);
            m_sink.progress(Bar::Total, std::min(m_totalDone, m_total), m_total);
        }
        // Lines from at to received are moved down to kept (nothing moves
        // until a stuffed dot or the status line has been left out).
        bool ended = false;
        while (at < received) {
            if (lineStart && buffer[at] == '.') {
                if (received - at < 2 || (buffer[at + 1] == '\r' && received - at < 3))
                    break; // whether this is the end shows with the next bytes
                if (buffer[at + 1] == '\n' || (buffer[at + 1] == '\r' && buffer[at + 2] == '\n')) {
                    ended = true;
                    break;
                }
                ++at; // a stuffed dot
            }
            const void *nl = std::memchr(buffer + at, '\n', size_t(received - at));
            const qsizetype stop = nl ? static_cast<const char *>(nl) - buffer + 1 : received;
            if (kept != at)
                std::memmove(buffer + kept, buffer + at, size_t(stop - at));
            kept += stop - at;
            at = stop;
            lineStart = nl != nullptr;
        }
        if (kept > limit) {
            if (size <= 0)
                return tooLong();
            // The bytes not looked at yet begin the rest that is dropped.
            int state = lineStart ? 1 : 0;
            for (qsizetype i = at; i < received && !ended; ++i)
                ended = advanceToDotLine(state, buffer[i]);
            const bool drained = ended || drainReply(state, size, limit);
            m_reply.clear();
            m_reply.squeeze();
            return drained ? Reply::PastLimit : Reply::Failed;
        }
        if (ended) {
            m_reply.truncate(kept);
            return Reply::Read;
        }
        if (at < received)
            std::memmove(buffer + kept, buffer + at, size_t(received - at));
        received = kept + (received - at);
        if (!m_named)
            nameMessage(kept, size);
    }
}

// Reads the rest of a message that has passed limit up to the reply's "."
// line and drops it, so that the next command's reply is not taken from it;
// state is where the bytes before it left off (see advanceToDotLine). A
// message still running at twice the limit is taken as one without end: the
// run stops there and the connection is closed.
bool TPOP3::drainReply(int state, qint64 size, qint64 limit)
{
    if (m_reply.size() < kRoom)
        m_reply.resize(kRoom);
    char *const buffer = m_reply.data();
    for (qint64 drained = 0;;) {
        const qint64 n = receiveSome(buffer, kRoom, true);
        if (n <= 0 || isCancelled())
            return false;
        for (qint64 i = 0; i < n; ++i)
            if (advanceToDotLine(state, buffer[i]))
                return true;
        drained += n;
        if (drained > limit) {
            fail(QStringLiteral("邮件过大(服务器报告 ") + SizeInKilobytes(size) + QStringLiteral(")，已超出 ")
                 + SizeInKilobytes(limit) + QStringLiteral("，已停止收取并断开连接"));
            return false;
        }
    }
}

TPOP3::Fetched TPOP3::receiveMessage(const Entry &entry, QList<int> &deleteList)
{
    if (!sendCommand("RETR " + QByteArray::number(entry.number) + "\r\n"))
        return Fetched::Failed;
    m_sink.progress(Bar::Message, 0, entry.size);
    // The message is read whatever size LIST gave: a server's size may be
    // wrong; the program's own limit holds.
    switch (readMultiline(std::max<qint64>(entry.size, 1), m_snapshot.maxMessageBytes)) {
    case Reply::Failed:
        return Fetched::Failed;
    case Reply::PastLimit:
        return leaveOnServer(entry, true);
    case Reply::Read:
        break;
    }
    if (m_reply.isEmpty())
        return Fetched::Failed;

    // The message shares the reply buffer; it is gone before the next read
    // into it, so the buffer is never copied.
    auto message = std::make_unique<TMailMessage>();
    message->setSaved(false);
    message->setSource(m_reply);
    message->Parse(false);
    message->setUid(entry.uid);

    if (IsJunk(*message, m_snapshot.junkRules)) {
        deleteList.append(entry.number);
        return Fetched::Dropped;
    }
    if (m_snapshot.autoDelVirus && HasExecutablePart(*message)) {
        deleteList.append(entry.number);
        m_sink.receiveError(-4, m_snapshot.account + u'\\' + message->subject());
        return Fetched::Dropped;
    }
    const QString boxPath = routeFor(message->fromAddress());
    if (!message->SaveToBox(TMailBox::FolderOf(m_snapshot.mailRoot, boxPath)))
        return Fetched::Failed;
    m_sink.hostNotice(MailNotice::Received(*message, m_snapshot.cacheFolder));
    message->clearSource();
    m_sink.messageStored(StoredMessage{boxPath, message->file(), entry.uid, message->size(),
                                       !message->attachments().empty()});
    return Fetched::Stored;
}

void TPOP3::deleteMessages(const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return;
    m_sink.counter(QStringLiteral("删除备份和垃圾邮件，共 ") + QString::number(numbers.size()) + QStringLiteral(" 项"));
    m_sink.progress(Bar::Total, 0, numbers.size());
    qint64 done = 0;
    for (int number : numbers) {
        // "DELE n" without a blank before CR LF (RFC 1939): servers refuse
        // anything after the number.
        m_sink.status(QStringLiteral("DELE ") + QString::number(number));
        if (isCancelled() || !sendCommand("DELE " + QByteArray::number(number) + "\r\n") || !readReply(false))
            return;
        m_sink.progress(Bar::Total, ++done, numbers.size());
    }
}

int TPOP3::Receive(const QString &receiveUidText, bool onlyListed, const QString &deleteUidText)
{
    const int login = Login();
    if (login < 0)
        return login;
    m_sink.status(QStringLiteral("认证成功"));
    int result = -1;
    QList<Entry> entries;
    if (statAndUidl(entries)) {
        const QList<Entry> all = entries;
        QList<int> deleteList;
        filterUids(entries, uidLines(receiveUidText), onlyListed, uidLines(deleteUidText), &deleteList);
        result = 0;
        bool failed = false;
        QList<int> received;
        if (!entries.isEmpty()) {
            if (!listSizes(entries))
                for (Entry &entry : entries)
                    entry.size = 0;
            m_total = 0;
            for (const Entry &entry : std::as_const(entries))
                if (!isTooLarge(entry))
                    m_total += entry.size;
            m_totalDone = 0;
            m_sink.status(QStringLiteral("开始收邮件"));
            m_sink.progress(Bar::Total, 0, m_total);
            const QString head = QStringLiteral("共 ") + QString::number(entries.size()) + QStringLiteral(" 件(")
                + SizeNumberText(double(m_total / 1024), false) + QStringLiteral("K),还剩 ");
            for (qsizetype i = 0; i < entries.size(); ++i) {
                m_sink.counter(head + QString::number(entries.size() - i) + QStringLiteral(" 件"));
                const Fetched fetched =
                    isTooLarge(entries[i]) ? leaveOnServer(entries[i]) : receiveMessage(entries[i], deleteList);
                if (fetched == Fetched::Failed) {
                    failed = true;
                    if (!isCancelled())
                        result = -1;
                    break;
                }
                if (fetched == Fetched::Stored) {
                    ++result;
                    received.append(entries[i].number);
                }
                if (!m_socket.isConnected()) {
                    result = -1;
                    break;
                }
                if (isCancelled())
                    break;
            }
        }
        if (!failed) {
            m_sink.saveIndex(m_snapshot.inboxPath());
            if (m_snapshot.delAfterRead) {
                for (const Entry &entry : all)
                    if ((received.contains(entry.number) || m_snapshot.knownUids.contains(entry.uid))
                        && !deleteList.contains(entry.number))
                        deleteList.append(entry.number);
            }
            if (!isCancelled())
                deleteMessages(deleteList);
        }
    }
    Quit();
    // A run that failed stays where it stopped.
    if (result >= 0 && !isCancelled())
        m_sink.progress(Bar::Total, 1, 1);
    return result;
}

bool TPOP3::isTooLarge(const Entry &entry) const
{
    return entry.size > m_snapshot.maxMessageBytes;
}

TPOP3::Fetched TPOP3::leaveOnServer(const Entry &entry, bool understated)
{
    // The message is named by its sender and subject where the server tells
    // them, else by its number and id.
    MailHeaderRow header;
    QString name = QStringLiteral("第 ") + QString::number(entry.number) + QStringLiteral(" 件(") + entry.uid + u')';
    if (fetchHeader(entry, header))
        name = header.from + u' ' + header.subject;
    else if (!m_socket.isConnected())
        return Fetched::Failed;
    const QString size = understated
        ? QString(QStringLiteral("服务器报告 ") + SizeInKilobytes(entry.size) + QStringLiteral("，实际"))
        : QString(SizeInKilobytes(entry.size) + u'，');
    const QString text = QStringLiteral("邮件过大(") + size + QStringLiteral("超出 ")
        + SizeInKilobytes(m_snapshot.maxMessageBytes) + QStringLiteral(")，已留在服务器上：") + name;
    qInfo("POP3 %s: %s", qPrintable(m_snapshot.account), qPrintable(text));
    if (m_snapshot.background)
        m_sink.receiveError(-5, m_snapshot.account + u'\\' + name);
    else
        m_sink.errorLine(text);
    m_sink.stepFailed(Bar::Message);
    return Fetched::Dropped;
}

bool TPOP3::fetchHeader(const Entry &entry, MailHeaderRow &row)
{
    if (!sendCommand("TOP " + QByteArray::number(entry.number) + " 0\r\n"))
        return false;
    if (readMultiline(0, kMaxHeaderBytes) != Reply::Read)
        return false;
    if (m_reply.isEmpty())
        return true;
    TMailMessage message;
    message.setSource(m_reply);
    message.ParseHeader();
    row.from = message.fromName() == message.fromAddress() || message.fromName().isEmpty()
        ? message.fromAddress()
        : message.fromName() + u'<' + message.fromAddress() + u'>';
    row.subject = message.subject();
    row.date = message.date();
    row.junk = IsJunk(message, m_snapshot.junkRules);
    return true;
}

int TPOP3::ListHeaders(bool newOnly)
{
    const int login = Login();
    if (login < 0)
        return login;
    m_sink.status(QStringLiteral("认证成功"));
    QList<Entry> entries;
    if (!statAndUidl(entries)) {
        Quit();
        return -1;
    }
    if (newOnly)
        filterUids(entries, {}, false, {}, nullptr);
    int result = 0;
    if (!entries.isEmpty()) {
        listSizes(entries);
        m_sink.progress(Bar::Total, 0, entries.size());
        m_sink.clearHeaderRows();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            m_sink.counter(QStringLiteral("共 ") + QString::number(entries.size()) + QStringLiteral(" 件,还剩 ")
                           + QString::number(entries.size() - i) + QStringLiteral(" 件"));
            m_sink.progress(Bar::Total, i + 1, entries.size());
            if (isCancelled() || !m_socket.isConnected())
                break;
            MailHeaderRow row;
            if (!fetchHeader(entries[i], row)) {
                result = -1;
                break;
            }
            m_sink.status(QStringLiteral("第 ") + QString::number(i + 1) + QStringLiteral(" 件：") + row.subject);
            row.markedNew = newOnly && !row.junk;
            row.size = entries[i].size;
            row.sizeText = SizeInKilobytes(row.size);
            row.uid = entries[i].uid;
            m_sink.headerRow(row);
        }
    }
    if (result >= 0 && !isCancelled())
        m_sink.progress(Bar::Total, 1, 1);
    Quit();
    return result;
}

} // namespace mail
