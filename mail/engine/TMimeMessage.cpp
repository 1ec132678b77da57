/*
 * Reads one leaf part's header from its message's source lines and records where its encoded body
 * lies, as an offset and a length, without keeping the body itself. Parse must run first. LoadData
 * then fetches those bytes through the owning message, from its source while that is in memory and
 * from its file otherwise, and decodes them. SaveToFile and SaveToCache write the decoded data out
 * and free it again. SafeFileName reduces every name taken from a part to a base name.
 */
#include "mail/engine/TMimeMessage.h"

#include "mail/engine/Base64.h"
#include "mail/engine/EncodedWord.h"
#include "mail/engine/FileFunctions.h"
#include "mail/engine/HeaderParams.h"
#include "mail/engine/HeaderFunctions.h"
#include "mail/engine/MailMessageBox.h"
#include "mail/engine/MailSource.h"
#include "mail/engine/QuotedPrintable.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TextFunctions.h"

#include "platform/win/Charset.h"
#include "platform/win/Gbk.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace mail {
namespace {

// Caption of every failure notice this file shows.
const QString kCaption = QStringLiteral("提示");

// Header values are kept lower case, so "Text/HTML; Charset=GBK" later matches "text/html" and
// "charset".
QByteArray lowerTrimmed(const QByteArray &value)
{
    return Trimmed(value).toByteArray().toLower();
}

// A name written as a Windows path ("C:\dir\a.txt", "\\server\share\a.txt",
// "..\a.txt"), whose last component is the file name. Elsewhere a backslash
// is a character of the name.
bool isWindowsPath(QStringView name)
{
    // A drive path, such as "C:\" followed by at least the backslash.
    if (name.size() >= 3 && name[0].isLetter() && name[1] == u':' && name[2] == u'\\')
        return true;
    return name.startsWith(u"\\\\") || name.startsWith(u"..\\") || name.contains(u"\\..\\");
}

} // namespace

TMimeMessage::TMimeMessage(TMailMessage *message) : m_message(message)
{
}

void TMimeMessage::Parse(const MailSource &source, qsizetype first, qsizetype last, bool closedByDelimiter)
{
    // Reset first, so an empty range, a multipart or a header without a body leaves the part
    // bodiless and LoadData gives false.
    m_bodyOffset = 0;
    m_encodedLength = 0;
    // Clamps a range that runs past a truncated source to its last line.
    last = std::min(last, source.lineCount() - 1);
    if (last < first)
        return;
    // The first empty or whitespace-only line ends the header; -1 means the header runs to last
    // and there is no body.
    qsizetype blank = -1;
    for (qsizetype i = first; i <= last; ++i) {
        if (Trimmed(source.line(i)).isEmpty()) {
            blank = i;
            break;
        }
    }
    const QList<QByteArray> header = source.linesView(first, blank < 0 ? last : blank);
    const qsizetype n = header.size() - 1;

    const QByteArray typeField = FindHeaderValue(header, 0, n, "Content-Type:", true);
    m_contentType = lowerTrimmed(typeField);
    // A multipart keeps only its content type; its inner parts are parsed by the caller.
    if (m_contentType.contains("multipart"))
        return;
    m_transferEncoding = lowerTrimmed(FindHeaderValue(header, 0, n, "Content-Transfer-Encoding:", true));
    const QByteArray dispositionField = FindHeaderValue(header, 0, n, "Content-Disposition:", true);
    m_disposition = lowerTrimmed(dispositionField);
    m_contentId = QString::fromLatin1(
        CleanParamValue(TextBetween(FindHeaderValue(header, 0, n, "Content-ID:", true), '<', '>')));

    // The file name of the disposition, else the name of the content type
    // (each field's RFC 2231 form first); a name in the other field serves
    // when neither is there.
    const HeaderParams type(typeField);
    const HeaderParams disposition(dispositionField);
    QString decoded = disposition.text("filename");
    // Fallbacks in order: the type's "name", the type's "filename", then the disposition's "name",
    // each tried only while the name found so far is blank.
    for (const auto &[params, name] : {std::pair{&type, "name"}, {&type, "filename"}, {&disposition, "name"}})
        if (Trimmed(decoded).isEmpty())
            decoded = params->text(name);
    m_fileName = SafeFileName(decoded);
    // A name such as ".." decodes to non-blank text but reduces to "".
    if (m_fileName.isEmpty() && !Trimmed(decoded).isEmpty())
        m_fileName = QStringLiteral("attachment"); // a name that reduced to nothing ("..")

    // A blank line that is the range's last line leaves no body lines.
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
        // An offset past the source now in memory gives nullopt rather than a short body.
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
    // Freed first, so a failed read leaves data empty and not loaded.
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
    // The result is not checked, so a part without a readable body writes an empty file.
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
    // The path is claimed once per part, and later calls write the same file. A part without a
    // message gets its own numbered "part" folder from a shared atomic counter.
    if (m_savedPath.isEmpty()) {
        static std::atomic<quint64> orphans{0};
        m_savedPath = m_message ? m_message->CachePathFor(folder, name)
                                : folder + QStringLiteral("/part") + QString::number(++orphans) + u'/' + name;
    }
    if (decodeFirst)
        LoadData();
    const QString own = QFileInfo(m_savedPath).path();
    QDir().mkpath(own);
    if (!WriteBufferToFile(m_savedPath, m_data)) {
        // The retry uses the same folder, with the message file's title put before the name. If it
        // also fails, the path is cleared and "" is returned.
        const QString title = m_message ? FileTitle(m_message->file()) : QString();
        m_savedPath = own + u'/' + title + name;
        if (!WriteBufferToFile(m_savedPath, m_data)) {
            ShowMailMessage(kCaption, QStringLiteral("写文件失败:") + m_savedPath);
            m_savedPath.clear();
        }
    }
    // Data is dropped even when decodeFirst is false, so data given by setData is written once.
    FreeData();
    return m_savedPath;
}

QByteArray TMimeMessage::charset() const
{
    return Trimmed(HeaderParams(m_contentType).bytes("charset")).toByteArray().toLower();
}

QString TMimeMessage::SafeFileName(const QString &name)
{
    constexpr qsizetype kMaxBytes = 200;
    // -1 when there is no slash, so sliced(cut + 1) keeps the whole name.
    qsizetype cut = name.lastIndexOf(u'/');
    if (isWindowsPath(name))
        cut = std::max(cut, name.lastIndexOf(u'\\'));
    QString out;
    out.reserve(name.size());
    for (QChar c : RemoveBidiControls(QStringView(name).sliced(cut + 1))) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        // A backslash stays: it separates nothing here.
        if (c != u'\\' && QStringView(kInvalidFileNameChars).contains(c))
            out += u'_';
        else
            out += c;
    }
    out = out.trimmed();
    if (out == u"." || out == u"..")
        return {};
    // The limit counts UTF-8 bytes, not characters.
    if (out.toUtf8().size() > kMaxBytes) {
        const qsizetype dot = out.lastIndexOf(u'.');
        // An extension of up to 16 characters, dot included, is kept when the dot is not the first
        // character. A 300-byte "…x.pdf" keeps ".pdf" and shortens the stem.
        const QString suffix = dot > 0 && out.size() - dot <= 16 ? out.sliced(dot) : QString();
        QString stem = out.left(out.size() - suffix.size());
        while (!stem.isEmpty() && (stem + suffix).toUtf8().size() > kMaxBytes)
            stem.chop(stem.size() > 1 && stem.back().isLowSurrogate() ? 2 : 1);
        out = stem + suffix;
    }
    return out;
}

} // namespace mail
