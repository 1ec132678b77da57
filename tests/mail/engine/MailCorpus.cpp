#include "MailCorpus.h"

#include "platform/win/Charset.h"

#include <QProcess>
#include <QStandardPaths>

namespace mailcorpus {

QByteArray crlf(QByteArray text)
{
    return text.replace("\r\n", "\n").replace("\n", "\r\n");
}

QByteArray bytes(const char *utf8, const char *charset)
{
    return win::Charset::encode(QString::fromUtf8(utf8), charset).value_or(QByteArray());
}

QByteArray word(const char *utf8, const char *charset)
{
    return "=?" + QByteArray(charset) + "?B?" + bytes(utf8, charset).toBase64() + "?=";
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray nestedMessage(int depth)
{
    QByteArray head = "From: deep@example.com\r\nSubject: deep\r\nMIME-Version: 1.0\r\n";
    QByteArray tail;
    for (int level = 0; level < depth; ++level) {
        const QByteArray b = "b" + QByteArray::number(level);
        head += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n--" + b + "\r\n";
        tail.prepend("\r\n--" + b + "--\r\n");
    }
    return head + "Content-Type: text/plain\r\n\r\ninnermost" + tail;
}

QString pythonParts(const QString &emlPath, bool *available)
{
    static const char *const kScript = R"(
import sys, hashlib, email
from email import policy
with open(sys.argv[1], 'rb') as f:
    msg = email.message_from_binary_file(f, policy=policy.default)
for part in msg.walk():
    if part.is_multipart():
        continue
    payload = part.get_payload(decode=True) or b''
    cid = (part.get('Content-ID') or '').strip().strip('<>')
    print('\t'.join([part.get_content_type(), part.get_filename() or '', cid,
                     hashlib.sha256(payload).hexdigest()]))
)";
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    *available = !python.isEmpty();
    if (python.isEmpty())
        return {};
    QProcess process;
    process.start(python, {QStringLiteral("-c"), QString::fromUtf8(kScript), emlPath});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("python failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace mailcorpus
