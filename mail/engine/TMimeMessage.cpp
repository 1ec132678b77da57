#include "mail/engine/TMimeMessage.h"

#include "mail/engine/Base64.h"
#include "mail/engine/EncodedWord.h"
#include "mail/engine/FileFunctions.h"
#include "mail/engine/HeaderFunctions.h"
#include "mail/engine/MailMessageBox.h"
#include "mail/engine/MailSource.h"
#include "mail/engine/QuotedPrintable.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TextFunctions.h"

#include "platform/win/Charset.h"
#include "platform/win/Gbk.h"

namespace mail {
namespace {

const QString kCaption = QStringLiteral("提示");

QByteArray lowerTrimmed(const QByteArray &value)
{
    return Trimmed(value).toByteArray().toLower();
}

// The value of an RFC 2231 parameter (name*=charset'lang'%XX.. or continued
// as name*0*=, name*1=, ...) in the header text; empty when there is none.
QString rfc2231Param(const QByteArray &header, QByteArrayView name)
{
    const QByteArray lower = header.toLower();
    const QByteArray key = name.toByteArray().toLower() + '*';
    QList<std::pair<int, QByteArray>> pieces; // index, raw value ("*" first when encoded)
    for (qsizetype at = lower.indexOf(key); at >= 0; at = lower.indexOf(key, at + 1)) {
        if (at > 0 && lower[at - 1] != ';' && lower[at - 1] != ' ' && lower[at - 1] != '\t')
            continue;
        qsizetype p = at + key.size();
        int index = 0;
        bool encoded = true;
        if (p < lower.size() && lower[p] != '=') {
            const qsizetype digits = p;
            while (p < lower.size() && lower[p] >= '0' && lower[p] <= '9')
                ++p;
            if (p == digits || p - digits > 3)
                continue;
            index = lower.mid(digits, p - digits).toInt();
            encoded = p < lower.size() && lower[p] == '*';
            if (encoded)
                ++p;
        }
        if (p >= lower.size() || lower[p] != '=')
            continue;
        ++p;
        QByteArray value;
        if (p < header.size() && header[p] == '"') {
            const qsizetype close = header.indexOf('"', p + 1);
            value = header.mid(p + 1, close < 0 ? -1 : close - p - 1);
        } else {
            qsizetype e = p;
            while (e < header.size() && header[e] != ';' && header[e] != ' ' && header[e] != '\t')
                ++e;
            value = header.mid(p, e - p);
        }
        pieces.append({index, (encoded ? QByteArray("*") : QByteArray()) + value});
    }
    if (pieces.isEmpty())
        return {};
    std::stable_sort(pieces.begin(), pieces.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray charset;
    QByteArray bytes;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QByteArray v = pieces[i].second;
        if (!v.startsWith('*')) {
            bytes += v;
            continue;
        }
        v.remove(0, 1);
        if (i == 0) {
            const qsizetype q1 = v.indexOf('\'');
            const qsizetype q2 = q1 < 0 ? -1 : v.indexOf('\'', q1 + 1);
            if (q2 >= 0) {
                charset = v.left(q1);
                v.remove(0, q2 + 1);
            }
        }
        for (qsizetype k = 0; k < v.size(); ++k) {
            if (v[k] == '%' && k + 2 < v.size() && HexDigitValue(v[k + 1]) >= 0 && HexDigitValue(v[k + 2]) >= 0) {
                bytes += char(HexDigitValue(v[k + 1]) * 16 + HexDigitValue(v[k + 2]));
                k += 2;
            } else {
                bytes += v[k];
            }
        }
    }
    if (!charset.isEmpty())
        if (const std::optional<QString> text = win::Charset::decode(bytes, charset))
            return *text;
    return win::Gbk::toUnicode(bytes);
}

} // namespace

TMimeMessage::TMimeMessage(TMailMessage *message) : m_message(message)
{
}

void TMimeMessage::Parse(const MailSource &source, qsizetype first, qsizetype last, bool closedByDelimiter)
{
    m_bodyOffset = 0;
    m_encodedLength = 0;
    last = std::min(last, source.lineCount() - 1);
    if (last < first)
        return;
    qsizetype blank = -1;
    for (qsizetype i = first; i <= last; ++i) {
        if (Trimmed(source.line(i)).isEmpty()) {
            blank = i;
            break;
        }
    }
    const QList<QByteArray> header = source.linesView(first, blank < 0 ? last : blank);
    const qsizetype n = header.size() - 1;

    m_contentType = lowerTrimmed(FindHeaderValue(header, 0, n, "Content-Type:", true));
    if (m_contentType.contains("multipart"))
        return;
    m_transferEncoding = lowerTrimmed(FindHeaderValue(header, 0, n, "Content-Transfer-Encoding:", true));
    m_disposition = lowerTrimmed(FindHeaderValue(header, 0, n, "Content-Disposition:", true));
    m_contentId = QString::fromLatin1(
        CleanParamValue(TextBetween(FindHeaderValue(header, 0, n, "Content-ID:", true), '<', '>')));

    QByteArray name = CleanParamValue(FindHeaderValue(header, 0, n, "filename=", false));
    if (name.isEmpty())
        name = CleanParamValue(FindHeaderValue(header, 0, n, "name=", false));
    QString decoded = DecodeHeaderText(name);
    if (name.isEmpty()) {
        QByteArray joined;
        for (const QByteArray &l : header)
            joined.append(l).append(' ');
        decoded = rfc2231Param(joined, "filename");
        if (decoded.isEmpty())
            decoded = rfc2231Param(joined, "name");
    }
    m_fileName = SafeFileName(decoded);
    if (m_fileName.isEmpty() && !Trimmed(decoded).isEmpty())
        m_fileName = QStringLiteral("attachment"); // a name that reduced to nothing ("..")

    if (blank < 0 || blank >= last)
        return;
    m_bodyOffset = source.lineStart(blank + 1);
    const qint64 end = closedByDelimiter ? source.lineEnd(last) : source.lineEndWithBreak(last);
    m_encodedLength = std::max<qint64>(0, end - m_bodyOffset);
}

std::optional<QByteArray> TMimeMessage::encodedBody() const
{
    if (m_encodedLength <= 0 || !m_message)
        return std::nullopt;
    const MailSource &source = m_message->source();
    if (!source.isEmpty()) {
        if (m_bodyOffset + m_encodedLength > source.bytes().size())
            return std::nullopt;
        return source.bytes().mid(m_bodyOffset, m_encodedLength);
    }
    QByteArray buffer;
    qint64 count = m_encodedLength;
    if (!ReadFilePart(m_message->file(), m_bodyOffset, buffer, count))
        return std::nullopt;
    return buffer;
}

bool TMimeMessage::LoadData()
{
    if (m_encodedLength <= 0)
        return false;
    FreeData();
    std::optional<QByteArray> body = encodedBody();
    if (!body)
        return false;
    m_data = std::move(*body);
    m_loaded = true;
    Decode();
    return true;
}

void TMimeMessage::Decode()
{
    DecodeTransfer(m_transferEncoding, m_data);
}

void TMimeMessage::DecodeTransfer(const QByteArray &transferEncoding, QByteArray &bytes)
{
    if (transferEncoding.contains("base64"))
        Base64DecodeBuffer(bytes);
    else if (transferEncoding.contains("quoted-printable"))
        QuotedPrintableDecodeBuffer(bytes);
}

void TMimeMessage::FreeData()
{
    m_data = QByteArray();
    m_loaded = false;
}

void TMimeMessage::setData(QByteArray data)
{
    m_data = std::move(data);
    m_loaded = true;
}

bool TMimeMessage::SaveToFile(const QString &path)
{
    LoadData();
    const bool ok = WriteBufferToFile(path, m_data);
    FreeData();
    if (!ok)
        ShowMailMessage(kCaption, QStringLiteral("保存文件失败:") + path);
    return ok;
}

QString TMimeMessage::SaveToCache(bool decodeFirst, const QString &cacheFolder)
{
    const QString folder = cacheFolder.trimmed();
    QString name = m_fileName;
    if (name.isEmpty()) {
        if (!m_contentType.contains("text/html"))
            return {};
        name = QStringLiteral("EmailTmp.htm");
    }
    if (folder.isEmpty())
        return {};
    if (m_savedPath.isEmpty())
        m_savedPath = folder + u'/' + name;
    if (decodeFirst)
        LoadData();
    if (!WriteBufferToFile(m_savedPath, m_data)) {
        const QString title = m_message ? FileTitle(m_message->file()) : QString();
        m_savedPath = folder + u'/' + title + name;
        if (!WriteBufferToFile(m_savedPath, m_data)) {
            ShowMailMessage(kCaption, QStringLiteral("写文件失败:") + m_savedPath);
            m_savedPath.clear();
        }
    }
    FreeData();
    return m_savedPath;
}

QByteArray TMimeMessage::charset() const
{
    const qsizetype at = m_contentType.indexOf("charset=");
    if (at < 0)
        return {};
    return CleanParamValue(QByteArrayView(m_contentType).sliced(at + 8)).toLower();
}

QString TMimeMessage::SafeFileName(const QString &name)
{
    constexpr qsizetype kMaxBytes = 200;
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString out;
    out.reserve(name.size());
    for (QChar c : QStringView(name).sliced(slash + 1)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        if (QStringView(kInvalidFileNameChars).contains(c))
            out += u'_';
        else
            out += c;
    }
    out = out.trimmed();
    if (out == u"." || out == u"..")
        return {};
    if (out.toUtf8().size() > kMaxBytes) {
        const qsizetype dot = out.lastIndexOf(u'.');
        const QString suffix = dot > 0 && out.size() - dot <= 16 ? out.sliced(dot) : QString();
        QString stem = out.left(out.size() - suffix.size());
        while (!stem.isEmpty() && (stem + suffix).toUtf8().size() > kMaxBytes)
            stem.chop(stem.size() > 1 && stem.back().isLowSurrogate() ? 2 : 1);
        out = stem + suffix;
    }
    return out;
}

} // namespace mail
