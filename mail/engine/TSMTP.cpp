/*
 * Sends mail over SMTP, one session per message. Login connects, with TLS at once or after
 * STARTTLS, greets with EHLO or HELO and authenticates with AUTH LOGIN. Send then issues RSET,
 * MAIL FROM, one RCPT TO per envelope address, DATA, the dot-stuffed source and the end line. Each
 * command goes through command(), which sends a line and waits in readReply for a whole reply
 * whose code must match; the reply stays in m_reply, where Login reads the EHLO extensions.
 * SendOutbox rebuilds a TPostMail from each stored message file and hands it to Send, which
 * connects and quits anew each time.
 */
#include "mail/engine/TSMTP.h"

#include "mail/engine/Base64.h"
#include "mail/engine/MailAddress.h"
#include "mail/engine/MailNotice.h"
#include "mail/engine/MailSource.h"
#include "mail/engine/MailTransferSink.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"
#include "platform/win/Gbk.h"

#include <QFile>

namespace mail {
namespace {

using Bar = MailTransferSink::Bar;

// Bytes offered to the socket per call in sendData, and the growth sendData needs between two
// progress reports.
constexpr qsizetype kChunk = 4096;
// Upper bound on one reply in bytes; a server that sends more is handled as a read failure and the
// connection is closed.
constexpr qsizetype kMaxReply = 65536;

// The code of a reply line, -1 when it has none.
int codeOf(QByteArrayView line)
{
    if (line.size() < 3)
        return -1;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
        // Digits accumulate left to right: "354 Go" gives 3, then 35, then 354.
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

// Whether reply holds a whole reply: its last complete line is a code
// followed by a blank or by the line end ("250-…" lines continue it).
bool isComplete(const QByteArray &reply)
{
    if (!reply.endsWith('\n'))
        return false;
    // end is the index of the line end (the CR when there is one), and start follows the previous
    // LF, or is 0 for a single line. For "250-SIZE\r\n250 OK\r\n" the last line is "250 OK", so
    // the reply is complete, while "250-SIZE\r\n" alone is not.
    const qsizetype end = reply.size() - (reply.endsWith("\r\n") ? 2 : 1);
    const qsizetype start = reply.lastIndexOf('\n', end - 1) + 1;
    const QByteArrayView line(reply.constData() + start, end - start);
    return codeOf(line) >= 0 && (line.size() == 3 || line[3] == ' ');
}

// Whether an EHLO reply lists the STARTTLS extension.
bool offersStartTls(const QByteArray &reply)
{
    for (const QByteArray &line : reply.split('\n')) {
        // mid(4) drops the code and its separator, and trimmed() drops the CR that split('\n')
        // leaves behind, so "250-STARTTLS\r" yields "STARTTLS".
        const QByteArray keyword = line.mid(4).trimmed().toUpper();
        if (codeOf(line) == 250 && (keyword == "STARTTLS" || keyword.startsWith("STARTTLS ")))
            return true;
    }
    return false;
}

// The lines each followed by CR LF, every line that begins with "." given one
// more (RFC 5321 transparency), also inside entries of several lines.
QByteArray stuffedText(const QList<QByteArray> &lines)
{
    const QByteArray joined = MailSource::joinLines(lines);
    QByteArray out;
    out.reserve(joined.size() + joined.size() / 64);
    // Starts true so that a dot at the very start of the text is doubled too.
    bool lineStart = true;
    for (const char c : joined) {
        if (lineStart && c == '.')
            out.append('.');
        out.append(c);
        lineStart = c == '\n';
    }
    return out;
}

} // namespace

TSMTP::TSMTP(SmtpSnapshot snapshot, MailTransferSink &sink)
    : MailProtocolClient(sink, "SMTP"), m_snapshot(std::move(snapshot)), m_user(m_snapshot.user)
{
}

TSMTP::~TSMTP()
{
    // Sends QUIT when the connection is still open, so a client destroyed in mid-session still
    // ends it.
    Quit();
}

bool TSMTP::readReply(int code, const QString &errorText)
{
    m_reply.clear();
    if (!m_socket.isConnected())
        return false;
    // The timeout is waited out in slices of kReplyStep, with at least one slice even when the
    // timeout is shorter than a step.
    const int steps = std::max(1, int(m_snapshot.replyTimeout / kReplyStep));
    char buffer[8192];
    while (!isComplete(m_reply)) {
        switch (m_socket.waitReadable(steps, kReplyStep)) {
        case MailSocket::Wait::Ready:
            break;
        case MailSocket::Wait::TimedOut:
            m_sink.errorLine(QStringLiteral("等待应答超时,可能是网络故障"));
            m_socket.close();
            return false;
        // These end the wait with no error line of their own.
        case MailSocket::Wait::Cancelled:
        case MailSocket::Wait::Closed:
            return false;
        }
        const qint64 n = m_socket.read(buffer, sizeof buffer);
        // A read result of -2 is not a failure: the loop waits again.
        if (n == -2)
            continue;
        if (n <= 0 || m_reply.size() + n > kMaxReply) {
            m_sink.errorLine(QStringLiteral("读取数据失败,可能是网络故障"));
            m_socket.close();
            return false;
        }
        m_reply.append(buffer, n);
    }
    logReply(m_reply);
    // codeOf reads the first three bytes, so in a reply of several lines the first line's code
    // decides.
    if (codeOf(m_reply) == code)
        return true;
    // The server's text is decoded from GBK for the error line.
    m_sink.errorLine(errorText + u' ' + win::Gbk::toUnicode(m_reply.trimmed()));
    return false;
}

bool TSMTP::command(const QByteArray &line, int code, const QString &errorText, bool secret)
{
    return sendCommand(line, secret) && readReply(code, errorText);
}

void TSMTP::step()
{
    // Ten steps fill the bar before the data stage; sendData then rescales the same bar to bytes.
    m_sink.progress(Bar::Total, ++m_progress, 10);
}

void TSMTP::Quit()
{
    if (!m_socket.isConnected())
        return;
    // QUIT is sent without waiting for its reply before the socket closes.
    sendCommand("QUIT\r\n");
    m_socket.close();
}

int TSMTP::Login()
{
    // -2 means a credential problem (no password here, or a refused AUTH LOGIN below), -1 any
    // connection, protocol or cancel failure, and 1 success.
    if (m_snapshot.authenticate && m_snapshot.password.isEmpty())
        return -2;
    if (!connectTo(m_snapshot.host, m_snapshot.port, m_snapshot.connectTimeout)) {
        m_sink.errorLine(QStringLiteral("连接服务器") + m_snapshot.host + QStringLiteral("失败，可能是网络故障或服务器域名错"));
        return -1;
    }
    // With implicit TLS the handshake comes before the greeting is read.
    if (m_snapshot.implicitTls && !secure())
        return -1;
    if (!readReply(220, QStringLiteral("服务器拒绝接受"))) {
        m_sink.status(QStringLiteral("连接服务器失败"));
        return -1;
    }
    const QByteArray user = win::Gbk::fromUnicode(m_user);
    if (m_snapshot.authenticate) {
        m_sink.status(QStringLiteral("EHLO..."));
        // The user name, as GBK bytes, serves as the EHLO argument.
        if (!command("EHLO " + user + "\r\n", 250, QStringLiteral("用户名无效")))
            return -1;
        // A server that offers STARTTLS gets the name and password over TLS
        // only; the greeting is given again inside it (RFC 3207).
        if (!m_socket.isEncrypted() && offersStartTls(m_reply)) {
            m_sink.status(QStringLiteral("STARTTLS..."));
            if (!command("STARTTLS\r\n", 220, QStringLiteral("服务器拒绝加密连接")) || !secure())
                return -1;
            m_sink.status(QStringLiteral("EHLO..."));
            if (!command("EHLO " + user + "\r\n", 250, QStringLiteral("用户名无效")))
                return -1;
        }
        m_sink.status(QStringLiteral("AUTH LOGIN..."));
        if (!command("AUTH LOGIN \r\n", 334, QString()))
            return -1;
        // The last argument marks the credential lines as secret to sendCommand.
        if (!command(Base64Encode(user) + "\r\n", 334, QString(), true))
            return -1;
        const QByteArray password = win::Gbk::fromUnicode(m_snapshot.password);
        if (!command(Base64Encode(password) + "\r\n", 235, QStringLiteral("密码错误，AUTH LOGIN认证失败"), true)) {
            // A cancel during the password exchange is not reported as a wrong password.
            if (isCancelled())
                return -1;
            m_sink.status(QStringLiteral("AUTH LOGIN认证失败"));
            Quit();
            return -2;
        }
    } else {
        m_sink.status(QStringLiteral("HELO..."));
        if (!command("HELO " + user + "\r\n", 250, QStringLiteral("用户名无效")))
            return -1;
    }
    m_sink.status(QStringLiteral("SMTP认证成功"));
    return 1;
}

bool TSMTP::secure()
{
    QString text;
    bool certificate = false;
    if (MailProtocolClient::secure(m_snapshot.host, m_snapshot.connectTimeout, text, certificate))
        return true;
    if (!text.isEmpty())
        m_sink.errorLine(text);
    return false;
}

int TSMTP::Send(TPostMail &post)
{
    m_progress = 0;
    m_dataStarted = false;
    m_sink.progress(Bar::Total, 0, 10);
    m_user = m_snapshot.user;
    // Without a configured user, the part of the sender before '@' is used: "li@host" gives "li".
    // With no '@', indexOf is -1 and left(-1) keeps the whole address.
    if (m_user.isEmpty())
        m_user = post.fromAddress.left(post.fromAddress.indexOf(u'@'));
    const int login = Login();
    if (login < 0)
        return login;
    step();
    m_sink.status(QStringLiteral("RSET..."));
    // RSET starts from an empty transaction before MAIL FROM.
    if (!command("RSET\r\n", 250, QString()))
        return -1;
    step();
    const QString from = post.fromAddress.trimmed();
    if (!MailAddress::isValid(from)) {
        m_sink.errorLine(QStringLiteral("发件人地址无效: ") + from.toHtmlEscaped().simplified());
        return -1;
    }
    m_sink.status(QStringLiteral("MAIL FROM..."));
    if (!command("MAIL FROM:<" + win::Gbk::fromUnicode(from) + ">\r\n", 250, QString()))
        return -1;
    step();

    int accepted = 0;
    post.refused.clear();
    const TPostMail::Envelope envelope = post.envelope();
    for (const QStringList *list : {&envelope.to, &envelope.cc, &envelope.bcc}) {
        for (const QString &address : *list) {
            const QString errorText = QStringLiteral("不能发送到 ") + address;
            // An invalid address costs no command: it is recorded as refused and the others go on.
            if (!MailAddress::isValid(address)) {
                m_sink.errorLine(errorText);
                m_sink.stepFailed(Bar::Total);
                post.refused.append(address);
                continue;
            }
            m_sink.status(QStringLiteral("RCPT TO:<") + address + u'>');
            if (command("RCPT TO:<" + win::Gbk::fromUnicode(address) + ">\r\n", 250, errorText)) {
                ++accepted;
                continue;
            }
            // A refusal after the connection dropped, or after a cancel, ends the send; otherwise
            // the address is only recorded and the rest are tried.
            if (!m_socket.isConnected() || isCancelled())
                return -1;
            m_sink.stepFailed(Bar::Total);
            post.refused.append(address);
        }
    }
    step();
    // DATA is sent only when the server took at least one recipient.
    if (accepted == 0 || isCancelled())
        return -1;
    if (!command("DATA\r\n", 354, QString()))
        return -1;
    // Marks that the text stage was reached; Send resets it at its start.
    m_dataStarted = true;
    m_sink.status(QStringLiteral("正在发送数据..."));
    if (sendData(stuffedText(post.lines())) < 0)
        return -1;
    // The joined source already ends with CR LF, so this adds an empty line before the dot line
    // that ends the data.
    if (!command("\r\n.\r\n", 250, QString()))
        return -1;
    m_sink.progress(Bar::Total, 1, 1);
    m_sink.status(QStringLiteral("发送完毕"));
    Quit();
    m_sink.hostNotice(MailNotice::Sent(post, m_snapshot.cacheFolder));
    // 0 when every address was accepted, 1 when some were refused but the message still went out.
    return post.refused.isEmpty() ? 0 : 1;
}

// Sends the message text in chunks, cancel checked after each; a cancelled
// send closes the connection without the end line, so nothing is delivered.
int TSMTP::sendData(const QByteArray &text)
{
    const qint64 total = text.size();
    qint64 sent = 0;
    qint64 shown = 0;
    m_sink.progress(Bar::Total, 0, total);
    while (sent < total) {
        // sendSome may take fewer bytes than it is offered; sent advances by what it took.
        const qint64 n = m_socket.sendSome(QByteArrayView(text).sliced(sent, std::min<qint64>(kChunk, total - sent)),
                                           kReplyStep);
        if (n < 0) {
            m_sink.errorLine(QStringLiteral("读取数据失败,可能是网络故障"));
            return -1;
        }
        sent += n;
        // Progress is reported only after more than kChunk bytes since the last report: with full
        // 4096-byte sends, the first report comes at 8192.
        if (sent - shown > kChunk) {
            shown = sent;
            m_sink.progress(Bar::Total, sent, total);
        }
        if (isCancelled()) {
            m_socket.close();
            return -1;
        }
    }
    return 0;
}

int TSMTP::SendOutbox()
{
    const QString sentBox = m_snapshot.sentBoxPath();
    // Files are sent from the last to the first.
    for (qsizetype i = m_snapshot.outboxFiles.size() - 1; i >= 0; --i) {
        const QString &file = m_snapshot.outboxFiles[i];
        TMailMessage message;
        message.setFile(file);
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            m_sink.errorLine(QStringLiteral("找不到文件 ") + file);
            // A missing file stops the whole run; messages already sent stay sent.
            return -1;
        }
        message.setSource(in.readAll());
        message.Parse(false);
        TPostMail post;
        // Only header fields are copied, and the stored source lines go out unchanged. BCC stays
        // empty, so the envelope holds only the addresses of To and CC.
        post.fromAddress = message.fromAddress();
        post.senderName = message.fromName();
        post.to = message.to();
        post.cc = message.cc();
        post.subject = message.subject();
        post.date = message.date();
        if (!message.HtmlPart())
            post.textBody = message.text();
        post.setLines(message.source().toLines());
        message.clearSource();
        m_sink.status(QStringLiteral("发送邮件：") + message.subject());
        const int result = Send(post);
        // A failure stops the remaining messages; a result of 1 (some recipients refused) still
        // counts as sent and moves the file.
        if (result < 0)
            return result;
        if (m_snapshot.moveSendBox)
            m_sink.outboxMessageSent(m_snapshot.outboxPath, file, sentBox);
    }
    // The box views are told once, after all messages.
    if (m_snapshot.moveSendBox)
        m_sink.boxesChanged(sentBox, m_snapshot.outboxPath);
    return 1;
}

} // namespace mail
