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
#include <QRegularExpression>
#include <QSet>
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

// A mailbox as a header field holds it: "name <address>" with the name
// quoted or in encoded words as MailAddress::format writes it, a bare address
// without a name. The address is a valid one, so plain ASCII.
QByteArray mailbox(const MailAddress &a)
{
    return a.name.isEmpty() ? a.address.toLatin1() : MailAddress::format(a.name, a.address);
}

// An address field: the field name, the mailboxes joined by ",", folded
// after a comma where the line would grow past 76 characters.
QByteArray addressField(QByteArrayView field, const QStringList &entries)
{
    QByteArray out = field.toByteArray();
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray one = mailbox(MailAddress::typed(entries[i]));
        if (i > 0) {
            out += ',';
            if (out.size() - lineStart + one.size() > 76) {
                out += "\r\n ";
                lineStart = out.size() - 1;
            }
        }
        out += one;
    }
    return out;
}

// A body as it is sent: GBK bytes labelled "GBK" while GBK holds every
// character, otherwise UTF-8 labelled so; no character is lost either way.
struct BodyText
{
    QByteArray charset;
    QByteArray bytes;
};

BodyText bodyText(const QString &text)
{
    if (win::Gbk::canEncode(text))
        return {QByteArrayLiteral("GBK"), win::Gbk::fromUnicode(text)};
    return {QByteArrayLiteral("utf-8"), text.toUtf8()};
}

// An HTML body whose page names the charset it goes out in, so that a reader
// that follows the page's meta element reads what the part's label says.
BodyText htmlText(const QString &html)
{
    BodyText out = bodyText(html);
    static const QRegularExpression meta(QStringLiteral("(<meta\\b[^>]*\\bcharset\\s*=\\s*)gb2312\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!meta.match(html).hasMatch())
        return out;
    QString named = html;
    named.replace(meta, QStringLiteral("\\1") + QString::fromLatin1(out.charset));
    return bodyText(named);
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

QString addressOf(const QString &entry)
{
    return MailAddress::typed(entry).address;
}

// Drops from `from` every entry whose address is also one of `in`'s.
void removeContained(QStringList &from, const QStringList &in)
{
    QStringList addresses;
    for (const QString &a : in)
        addresses.append(addressOf(a));
    from.removeIf([&](const QString &a) { return addresses.contains(addressOf(a), Qt::CaseInsensitive); });
}

bool anyAddress(const QStringList &list)
{
    return std::any_of(list.begin(), list.end(), [](const QString &a) { return !a.trimmed().isEmpty(); });
}

bool allValid(const QStringList &entries)
{
    return std::all_of(entries.begin(), entries.end(),
                       [](const QString &entry) { return MailAddress::isValid(addressOf(entry)); });
}

} // namespace

bool TPostMail::PrepareRecipients()
{
    // No recipient may carry a line break or other control character into
    // the header or the SMTP dialogue; what is left of one is kept cleaned.
    // An entry that reads as no address at all stays as it is, so that Build
    // refuses it instead of dropping it; only a blank one goes.
    for (QStringList *list : {&to, &cc, &bcc}) {
        for (QString &a : *list) {
            const MailAddress typed = MailAddress::typed(a);
            a = typed.address.isEmpty() ? MailAddress::clean(a) : typed.entry();
        }
        list->removeIf([](const QString &a) { return a.isEmpty(); });
    }
    removeContained(cc, to);
    removeContained(bcc, to);
    removeContained(bcc, cc);
    return anyAddress(to) || anyAddress(cc) || anyAddress(bcc);
}

TPostMail::Envelope TPostMail::envelope() const
{
    Envelope out;
    QSet<QString> seen;
    const std::pair<const QStringList *, QStringList *> lists[] = {{&to, &out.to}, {&cc, &out.cc}, {&bcc, &out.bcc}};
    for (const auto &[from, into] : lists) {
        for (const QString &entry : *from) {
            const QString address = addressOf(entry);
            if (!address.isEmpty() && !seen.contains(address.toCaseFolded())) {
                seen.insert(address.toCaseFolded());
                into->append(address);
            }
        }
    }
    return out;
}

bool TPostMail::Build(const QByteArray &transferEncoding)
{
    if (!PrepareRecipients())
        return false;
    // An address outside the addr-spec form could neither be encoded nor
    // agree with the envelope: nothing is built from it.
    const QString from = MailAddress::clean(fromAddress);
    const MailAddress reply = MailAddress::typed(replyAddress);
    const auto validOrEmpty = [](const QString &typed, const QString &address) {
        return MailAddress::clean(typed).isEmpty() || MailAddress::isValid(address);
    };
    if (!validOrEmpty(from, from) || !validOrEmpty(replyAddress, reply.address) || !allValid(to) || !allValid(cc)
        || !allValid(bcc))
        return false;
    m_lines.clear();
    QList<QByteArray> &out = m_lines;
    const bool base64 = transferEncoding.toLower().contains("base64");
    auto body = [&](const BodyText &text) {
        if (base64)
            Base64EncodeLines(text.bytes, out);
        else
            out.append(text.bytes);
    };

    out.append("From: " + MailAddress::format(senderName, from));
    if (!reply.address.isEmpty())
        out.append("Reply-To: " + mailbox(reply));
    if (!to.isEmpty())
        out.append(addressField("To: ", to));
    if (!cc.isEmpty())
        out.append(addressField("CC: ", cc));
    out.append("Subject: " + headerText(subject));
    const QDateTime now = QDateTime::currentDateTime();
    date = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    out.append("Date: " + rfcDate(now));
    out.append("X-mailer: Velloq 2.0");
    if (receiptRequested)
        out.append("Disposition-Notification-To: " + (reply.address.isEmpty() ? from.toLatin1() : mailbox(reply)));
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
        const BodyText text = bodyText(textBody);
        out.append("Content-type: text/plain;\r\n     charset=\"" + text.charset + '"');
        out.append("Content-Transfer-Encoding: " + transferEncoding);
        out.append(QByteArray());
        body(text);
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
        const BodyText html = htmlText(htmlBody);
        out.append("Content-type: text/html;\r\n     charset=\"" + html.charset + '"');
        out.append("Content-Transfer-Encoding: " + transferEncoding);
        out.append(QByteArray());
        body(html);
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
        if (!related.isEmpty())
            out.last() += "--"; // the closing delimiter
        // The envelope's delimiter follows the HTML part whatever it holds:
        // the attachments after it are parts of their own.
        out.append(boundary);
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
