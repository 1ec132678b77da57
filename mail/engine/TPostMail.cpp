#include "mail/engine/TPostMail.h"

#include "mail/engine/Base64.h"
#include "mail/engine/EncodedWord.h"
#include "mail/engine/FileFunctions.h"
#include "mail/engine/HeaderParams.h"
#include "mail/engine/MailAddress.h"
#include "mail/engine/MailSource.h"
#include "mail/engine/MessageFile.h"
#include "mail/engine/TMimeMessage.h"

#include "htmleditor/ScrivaneApi.h"
#include "platform/win/Gbk.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>
#include <optional>

namespace mail {
namespace {

bool isPlainAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7E || (c.unicode() < 0x20 && c != u'\t'))
            return false;
    return !text.contains(QLatin1String("=?"));
}

// A header text as it may stand in a field: plain ASCII as it is, anything
// else (control characters included, so nothing can break the line) as
// encoded words folded onto continuation lines.
QByteArray headerText(const QString &text)
{
    return isPlainAscii(text) ? text.toLatin1() : EncodeHeaderWords(text, "\r\n ");
}

// A file name as a parameter, written after "attribute": plain ASCII quoted
// (quotes and backslashes escaped); a name that fits one encoded word as that
// word in quotes, the form older mail programs read; a longer one in the
// RFC 2231 form (UTF-8, percent-encoded, continued over folded lines), which
// current readers take whole where several encoded words in one value are
// not. fold is the line break and indent before a continuation.
QByteArray parameter(QByteArrayView attribute, const QString &name, QByteArrayView fold)
{
    if (isPlainAscii(name))
        return attribute.toByteArray() + '=' + HeaderParams::quote(name.toLatin1());
    const QByteArray word = EncodeHeaderWords(name, " ");
    if (!word.contains(' '))
        return attribute.toByteArray() + '=' + HeaderParams::quote(word);
    constexpr qsizetype kSegment = 60; // encoded characters a line
    static const QByteArray kPlain = "!#$&+-.^_`|~";
    QList<QByteArray> segments{QByteArray()};
    const QByteArray utf8 = name.toUtf8();
    for (qsizetype i = 0; i < utf8.size();) {
        // One character's bytes at a time, so that no segment splits one.
        qsizetype end = i + 1;
        while (end < utf8.size() && (uchar(utf8[end]) & 0xC0) == 0x80)
            ++end;
        QByteArray encoded;
        for (qsizetype k = i; k < end; ++k) {
            const uchar c = uchar(utf8[k]);
            const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (alphanumeric || kPlain.contains(char(c)))
                encoded += char(c);
            else
                encoded += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        }
        if (segments.last().size() + encoded.size() > kSegment)
            segments.append(QByteArray());
        segments.last() += encoded;
        i = end;
    }
    QByteArray out;
    for (qsizetype n = 0; n < segments.size(); ++n) {
        if (n > 0)
            out += ';' + fold.toByteArray();
        out += attribute.toByteArray() + '*' + QByteArray::number(n) + "*=" + (n == 0 ? "utf-8''" : "") + segments[n];
    }
    return out;
}

QByteArray joinAddresses(const QStringList &addresses)
{
    QByteArray out;
    for (const QString &a : addresses)
        out += win::Gbk::fromUnicode(MailAddress::clean(a)) + ',';
    if (out.endsWith(','))
        out.chop(1);
    return out;
}

// "======BOUNDARY", five pseudo-random numbers and "======--".
QByteArray makeBoundary()
{
    QByteArray b = "======BOUNDARY";
    for (int i = 0; i < 5; ++i)
        b += QByteArray::number(QRandomGenerator::global()->bounded(0x7FFFFFFF));
    return b + "======--";
}

// The RFC 5322 form of a local time: "Wed, 01 Dec 2004 10:00:00 +0800".
QByteArray rfcDate(const QDateTime &local)
{
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(QChar(offset < 0 ? u'-' : u'+'))
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

// The whole file, or nullopt after the file functions told why not.
std::optional<QByteArray> readFile(const QString &path)
{
    QByteArray bytes;
    qint64 count = -1;
    if (!ReadFilePart(path, 0, bytes, count))
        return std::nullopt;
    return bytes;
}

bool containsNoCase(const QStringList &list, const QString &address)
{
    return list.contains(address.trimmed(), Qt::CaseInsensitive);
}

void removeContained(QStringList &from, const QStringList &in)
{
    QStringList trimmedIn;
    for (const QString &a : in)
        trimmedIn.append(a.trimmed());
    from.removeIf([&](const QString &a) { return containsNoCase(trimmedIn, a); });
}

bool anyAddress(const QStringList &list)
{
    return std::any_of(list.begin(), list.end(), [](const QString &a) { return !a.trimmed().isEmpty(); });
}

} // namespace

bool TPostMail::PrepareRecipients()
{
    // No recipient may carry a line break or other control character into
    // the header or the SMTP dialogue; what is left of one is kept cleaned.
    for (QStringList *list : {&to, &cc, &bcc}) {
        for (QString &a : *list)
            a = MailAddress::clean(a);
        list->removeIf([](const QString &a) { return a.isEmpty(); });
    }
    removeContained(cc, to);
    removeContained(bcc, to);
    removeContained(bcc, cc);
    return anyAddress(to) || anyAddress(cc) || anyAddress(bcc);
}

bool TPostMail::Build(const QByteArray &transferEncoding)
{
    if (!PrepareRecipients())
        return false;
    m_lines.clear();
    QList<QByteArray> &out = m_lines;
    const bool base64 = transferEncoding.toLower().contains("base64");
    auto body = [&](const QString &text) {
        const QByteArray bytes = win::Gbk::fromUnicode(text);
        if (base64)
            Base64EncodeLines(bytes, out);
        else
            out.append(bytes);
    };

    const QString from = MailAddress::clean(fromAddress);
    const QString reply = MailAddress::clean(replyAddress);
    out.append("From: " + MailAddress::format(senderName, from));
    if (!reply.isEmpty())
        out.append("Reply-To: " + win::Gbk::fromUnicode(reply));
    if (!to.isEmpty())
        out.append("To: " + joinAddresses(to));
    if (!cc.isEmpty())
        out.append("CC: " + joinAddresses(cc));
    out.append("Subject: " + headerText(subject));
    const QDateTime now = QDateTime::currentDateTime();
    date = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    out.append("Date: " + rfcDate(now));
    out.append("X-mailer: Velloq 2.0");
    if (receiptRequested)
        out.append("Disposition-Notification-To: " + win::Gbk::fromUnicode(reply.isEmpty() ? from : reply));
    if (priority != 0)
        out.append("X-Priority: " + QByteArray::number(priority));
    out.append("Mime-Version: 1.0");

    const QString face = faceFile.trimmed();
    boundary.clear();
    if (!attachments.isEmpty() || !forwardedParts.isEmpty() || (!face.isEmpty() && QFileInfo::exists(face))) {
        const QByteArray envelope = makeBoundary();
        out.append("Content-Type: multipart/mixed;\r\n    boundary=\"" + envelope + '"');
        out.append(QByteArray());
        out.append("This is a multi-part message in MIME format.");
        out.append(QByteArray());
        boundary = "--" + envelope;
        out.append(boundary);
    }

    if (!textBody.isEmpty()) {
        out.append("Content-type: text/plain;\r\n     charset=\"gb2312\"");
        out.append("Content-Transfer-Encoding: " + transferEncoding);
        out.append(QByteArray());
        body(textBody);
        out.append(QByteArray());
        out.append(boundary);
    }

    if (!htmlBody.isEmpty()) {
        QByteArray related;
        if (!inlineImages.isEmpty()) {
            const QByteArray relatedText = makeBoundary();
            out.append("Content-Type: multipart/related;\r\n    boundary=\"" + relatedText
                       + "\";\r\n    type=\"multipart/alternative\"");
            out.append(QByteArray());
            if (boundary.isEmpty())
                out.append("This is a multi-part message in MIME format.\r\n");
            related = "--" + relatedText;
            out.append(related);
        }
        out.append("Content-type: text/html;\r\n     charset=\"gb2312\"");
        out.append("Content-Transfer-Encoding: " + transferEncoding);
        out.append(QByteArray());
        body(htmlBody);
        out.append(QByteArray());
        if (!related.isEmpty())
            out.append(related);
        for (qsizetype i = 0; i < inlineImages.size(); ++i) {
            const QString name = QFileInfo(inlineImages[i]).fileName();
            const std::optional<QByteArray> picture = readFile(inlineImages[i]);
            if (!picture)
                return false;
            const QString suffix = QFileInfo(name).suffix();
            const QString type = GetMimeType(suffix.isEmpty() ? QString() : u'.' + suffix);
            out.append("Content-type: " + type.toLatin1() + ";\r\n      " + parameter("name", name, "\r\n      "));
            out.append("Content-Transfer-Encoding: base64");
            out.append("Content-ID: <" + QByteArray::number(i) + '@' + SCRIVANE_CID_DOMAIN + '>');
            out.append(QByteArray());
            Base64EncodeLines(*picture, out);
            out.append(QByteArray());
            out.append(related);
        }
        if (!related.isEmpty()) {
            out.last() += "--"; // the closing delimiter
            out.append(boundary);
        }
    }

    for (const QString &path : attachments) {
        const std::optional<QByteArray> file = readFile(path);
        if (!file)
            return false;
        const QString name = QFileInfo(path).fileName();
        out.append("Content-Type: application/octet-stream;\r\n    " + parameter("name", name, "\r\n    "));
        out.append("Content-Transfer-Encoding: base64");
        out.append("Content-Disposition: attachment;\r\n    " + parameter("filename", name, "\r\n    "));
        out.append(QByteArray());
        Base64EncodeLines(*file, out);
        out.append(QByteArray());
        out.append(boundary);
    }

    for (TMimeMessage *part : forwardedParts) {
        const std::optional<QByteArray> encoded = part ? part->encodedBody() : std::nullopt;
        if (!encoded)
            return false;
        const QString &name = part->fileName();
        out.append("Content-Type: application/octet-stream;\r\n    " + parameter("name", name, "\r\n    "));
        out.append("Content-Transfer-Encoding: " + part->transferEncoding());
        out.append("Content-Disposition: attachment;\r\n    " + parameter("filename", name, "\r\n    "));
        out.append(QByteArray());
        out.append(*encoded);
        out.append(boundary);
    }

    if (!face.isEmpty()) {
        const std::optional<QByteArray> picture = readFile(face);
        if (!picture)
            return false;
        const QString name = QFileInfo(face).fileName();
        const qsizetype dot = name.indexOf(u'.');
        const QByteArray type = dot < 0 ? QByteArray() : name.sliced(dot + 1).toLatin1();
        out.append("Content-Type: image/" + type);
        out.append("Content-Transfer-Encoding: base64");
        out.append("Content-Disposition: tambrelface;\r\n    " + parameter("filename", name, "\r\n    "));
        out.append(QByteArray());
        Base64EncodeLines(*picture, out);
        out.append(QByteArray());
        out.append(boundary);
    }
    if (!boundary.isEmpty())
        out.last() += "--";
    return true;
}

QByteArray TPostMail::source() const
{
    return MailSource::joinLines(m_lines);
}

bool TPostMail::SaveToBox(const QString &folder)
{
    const QByteArray bytes = source();
    if (savedPath.isEmpty()) {
        savedPath = MessageFile::create(folder, bytes);
        return !savedPath.isEmpty();
    }
    return MessageFile::replace(savedPath, bytes);
}

} // namespace mail
