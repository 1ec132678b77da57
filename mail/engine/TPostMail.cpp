#include "mail/engine/TPostMail.h"

#include "mail/engine/Base64.h"
#include "mail/engine/FileFunctions.h"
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

// Encoded words are at most 75 characters: 45 bytes of GBK make 60 of Base64.
constexpr qsizetype kWordBytes = 45;

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7E || (c.unicode() < 0x20 && c != u'\t'))
            return false;
    return true;
}

// A header text as it may stand in a header: ASCII as it is, anything else as
// "gb2312" encoded words, folded onto continuation lines for a field; for a
// parameter, which readers take from its own line only, kept on one line.
enum class Fold { Lines, OneLine };
QByteArray headerText(const QString &text, Fold fold = Fold::Lines)
{
    if (isAscii(text) && (fold == Fold::Lines || !text.contains(u'"')))
        return text.toLatin1();
    QByteArray rest = win::Gbk::fromUnicode(text);
    QByteArray out;
    while (!rest.isEmpty()) {
        QByteArray chunk = win::Gbk::leftBytes(rest, kWordBytes);
        if (chunk.isEmpty())
            chunk = rest.left(1);
        rest.remove(0, chunk.size());
        if (!out.isEmpty())
            out += fold == Fold::Lines ? "\r\n " : " ";
        out += "=?gb2312?B?" + Base64Encode(chunk) + "?=";
    }
    return out;
}

// A display name before "<address>": quoted when it holds a special
// character, encoded words when it is not ASCII.
QByteArray displayName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (!isAscii(trimmed))
        return headerText(trimmed) + ' ';
    static const QString kSpecials = QStringLiteral("()<>[]:;@\\,.\"");
    for (QChar c : trimmed)
        if (kSpecials.contains(c)) {
            QString quoted = trimmed;
            quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            return '"' + quoted.toLatin1() + "\" ";
        }
    return trimmed.toLatin1() + ' ';
}

QByteArray joinAddresses(const QStringList &addresses)
{
    QByteArray out;
    for (const QString &a : addresses)
        out += win::Gbk::fromUnicode(a.trimmed()) + ',';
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

    out.append("From: " + displayName(senderName) + '<' + win::Gbk::fromUnicode(fromAddress) + '>');
    if (!replyAddress.isEmpty())
        out.append("Reply-To: " + win::Gbk::fromUnicode(replyAddress));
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
        out.append("Disposition-Notification-To: "
                   + win::Gbk::fromUnicode(replyAddress.isEmpty() ? fromAddress : replyAddress));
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
            out.append("Content-type: " + type.toLatin1() + ";\r\n      name=\"" + headerText(name, Fold::OneLine) + '"');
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
        const QByteArray name = headerText(QFileInfo(path).fileName(), Fold::OneLine);
        out.append("Content-Type: application/octet-stream;\r\n    name=\"" + name + '"');
        out.append("Content-Transfer-Encoding: base64");
        out.append("Content-Disposition: attachment;\r\n    filename=\"" + name + '"');
        out.append(QByteArray());
        Base64EncodeLines(*file, out);
        out.append(QByteArray());
        out.append(boundary);
    }

    for (TMimeMessage *part : forwardedParts) {
        const std::optional<QByteArray> encoded = part ? part->encodedBody() : std::nullopt;
        if (!encoded)
            return false;
        const QByteArray name = headerText(part->fileName(), Fold::OneLine);
        out.append("Content-Type: application/octet-stream;\r\n    name=\"" + name + '"');
        out.append("Content-Transfer-Encoding: " + part->transferEncoding());
        out.append("Content-Disposition: attachment;\r\n    filename=\"" + name + '"');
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
        out.append("Content-Disposition: tambrelface;\r\n    filename=\"" + headerText(name, Fold::OneLine) + '"');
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
