#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Builders for the test messages of the mail engine: sources are written with
// "\n" and turned into CR LF, texts in a named charset are encoded here.
namespace mailcorpus {

// The machine's time zone (TZ) for the life of the object: mail dates are
// shown in local time.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

// "\n" line ends made CR LF.
[[nodiscard]] QByteArray crlf(QByteArray text);
// The UTF-8 text in the charset (gb2312, gbk, big5, utf-8, ...).
[[nodiscard]] QByteArray bytes(const char *utf8, const char *charset = "gbk");
// An encoded word "=?charset?B?...?=" of the text.
[[nodiscard]] QByteArray word(const char *utf8, const char *charset);
// Base64 of the bytes in lines of 76 characters, each followed by CR LF.
[[nodiscard]] QByteArray base64Lines(const QByteArray &data);
// A message made of nested multipart/mixed parts, depth levels deep, with a
// plain text part "innermost" at the bottom.
[[nodiscard]] QByteArray nestedMessage(int depth);

// Python's email package (python3), for checking that other readers see the
// parts we write; empty when python3 is missing. The script prints one line
// per leaf part: type, file name, content id, and the SHA-256 of the decoded
// payload, separated by TABs.
[[nodiscard]] QString pythonParts(const QString &emlPath, bool *available);

// What a reader makes of a message: the first From and Reply-To mailbox, the
// subject, the text of the plain and of the HTML body, the To mailboxes as
// "name <address>" (Python only) and the file names of the leaf parts that
// have one, in the order the message holds them.
struct Reading
{
    QString fromName;
    QString fromAddress;
    QString replyTo;
    QString subject;
    QString body;
    QString html;
    QStringList to;
    QStringList attachments;
    QString error; // what went wrong, when the reader failed
};

// Python's email package (policy.default, which current programs use) on
// each file, in one run; available is false when python3 is missing.
[[nodiscard]] QList<Reading> pythonReadings(const QStringList &emlPaths, bool *available);
// GMime 3 on the file; available is false when the tests were built without
// it (libgmime-3.0-dev).
[[nodiscard]] Reading gmimeReading(const QString &emlPath, bool *available);

} // namespace mailcorpus
