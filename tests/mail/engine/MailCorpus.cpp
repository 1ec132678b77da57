/*
 * Helpers shared by the mail comparison tests: a scoped TZ override, builders for CRLF text,
 * charset bytes, encoded words, base64 bodies and deeply nested multipart messages. Two readers
 * run Python's email package on message files, so the engine's reading can be compared with it.
 * Each reader sets *available to say whether python3 was found, and returns nothing when it was
 * not.
 */
#include "MailCorpus.h"

#include "platform/win/Charset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <ctime>

namespace mailcorpus {

// Saves both the old value and whether TZ was set at all, since unset and empty differ. tzset
// makes the C library pick up the new zone.
ScopedTimeZone::ScopedTimeZone(const char *zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // Restores the exact earlier state, unsetting TZ if it was absent.
    if (m_had)
        qputenv("TZ", m_old);
    else
        qunsetenv("TZ");
    tzset();
}

QByteArray crlf(QByteArray text)
{
    // CRLF is first folded to LF so existing pairs are not doubled, then every LF becomes CRLF;
    // for example "a\r\nb\nc" gives "a\r\nb\r\nc".
    return text.replace("\r\n", "\n").replace("\n", "\r\n");
}

QByteArray bytes(const char *utf8, const char *charset)
{
    // Text the charset cannot encode gives empty bytes.
    return win::Charset::encode(QString::fromUtf8(utf8), charset).value_or(QByteArray());
}

QByteArray word(const char *utf8, const char *charset)
{
    // Always a base64 ("B") word, holding the text's bytes in the named charset.
    return "=?" + QByteArray(charset) + "?B?" + bytes(utf8, charset).toBase64() + "?=";
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // Base64 is cut into 76-character lines, each ending in CRLF, the line limit MIME sets.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// Nests depth multipart/mixed levels with boundaries b0, b1 and so on. Closing delimiters are
// prepended, so the innermost closes first: depth 2 gives b0 around b1 around the text part.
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

// The script prints one tab-separated line per leaf part: content type, filename, Content-ID
// without angle brackets, and the SHA-256 of the decoded payload.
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
    // A timeout or non-zero exit returns the error text, prefixed "python failed: ", in place of
    // the listing.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("python failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One Python run reads every file and prints one JSON line per file in argument order, so line i
// belongs to emlPaths[i].
QList<Reading> pythonReadings(const QStringList &emlPaths, bool *available)
{
    static const char *const kScript = R"(
import sys, json, email
from email import policy, utils
for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        msg = email.message_from_binary_file(f, policy=policy.default)
    def first(field):
        try:
            h = msg[field]
            a = h.addresses if h is not None else ()
            return [a[0].display_name, a[0].addr_spec] if a else ['', '']
        except Exception:
            # Python refuses some hostile fields; read the raw value then.
            raw = [v for k, v in msg.raw_items() if k.lower() == field.lower()]
            pairs = utils.getaddresses(raw)
            return [pairs[0][0], pairs[0][1]] if pairs else ['', '']
    def content(kind):
        try:
            part = msg.get_body(preferencelist=(kind,))
            return part.get_content() if part is not None else ''
        except Exception as e:
            return '!' + str(e)
    try:
        to = [a.display_name + ' <' + a.addr_spec + '>' for a in msg['To'].addresses] if msg['To'] else []
    except Exception as e:
        to = ['!' + str(e)]
    files = [p.get_filename() for p in msg.walk() if not p.is_multipart() and p.get_filename()]
    print(json.dumps({'from': first('From'), 'reply': first('Reply-To')[1], 'subject': str(msg['Subject'] or ''),
                      'body': content('plain'), 'html': content('html'), 'to': to, 'files': files}))
)";
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    *available = !python.isEmpty();
    QList<Reading> out;
    if (python.isEmpty())
        return out;
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), QString::fromUtf8(kScript)} + emlPaths);
    // The run's error text is built in every case but is used only for files whose reading failed.
    const bool ran = process.waitForFinished(60000) && process.exitCode() == 0;
    const QString error = QStringLiteral("python failed: ") + QString::fromUtf8(process.readAllStandardError());
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (qsizetype i = 0; i < emlPaths.size(); ++i) {
        Reading r;
        // lines.value(i) is empty when output runs short, so a missing line, like a failed run,
        // gives that file's Reading only the error.
        const QJsonObject o = QJsonDocument::fromJson(lines.value(i)).object();
        if (!ran || o.isEmpty()) {
            r.error = error;
        } else {
            // "from" is a [name, address] pair; "to" holds "name <address>" strings.
            r.fromName = o[QLatin1String("from")].toArray().at(0).toString();
            r.fromAddress = o[QLatin1String("from")].toArray().at(1).toString();
            r.replyTo = o[QLatin1String("reply")].toString();
            r.subject = o[QLatin1String("subject")].toString();
            r.body = o[QLatin1String("body")].toString();
            r.html = o[QLatin1String("html")].toString();
            for (const QJsonValue &t : o[QLatin1String("to")].toArray())
                r.to.append(t.toString());
            for (const QJsonValue &f : o[QLatin1String("files")].toArray())
                r.attachments.append(f.toString());
        }
        out.append(r);
    }
    return out;
}

} // namespace mailcorpus
