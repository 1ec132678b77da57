#include "mail/engine/TMailMessage.h"

#include "mail/engine/EncodedWord.h"
#include "mail/engine/FileFunctions.h"
#include "mail/engine/HeaderFunctions.h"
#include "mail/engine/MailMessageBox.h"
#include "mail/engine/MessageFile.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMimeMessage.h"
#include "mail/engine/TextFunctions.h"

#include "platform/win/Charset.h"
#include "platform/win/Gbk.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStorageInfo>

#include <optional>

namespace mail {
namespace {

const QString kCaption = QStringLiteral("提示");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

TMailMessage::NameLookup &addressBookLookup()
{
    static TMailMessage::NameLookup lookup;
    return lookup;
}

// Dates are kept as wall-clock texts of UTC+8; arithmetic on them is done in
// UTC so that no local daylight-saving rule interferes.
std::optional<QDateTime> toDateTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?(?:\.\d+)?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QDateTime nowUtc8()
{
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(8 * 3600);
    return QDateTime(now.date(), now.time(), Qt::UTC);
}

int monthOf(const QString &lower)
{
    static const char *const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int i = 0; i < 12; ++i)
        if (lower.contains(QLatin1String(kMonths[i])))
            return i + 1;
    return 0;
}

bool isNumber(const QString &text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// The zone of a date in minutes east of UTC; nullopt when the item is none.
std::optional<int> zoneMinutes(const QString &item)
{
    if (item.startsWith(u'+') || item.startsWith(u'-')) {
        const int hours = item.mid(1, 2).toInt();
        const int minutes = item.mid(3, 2).toInt();
        return (item.startsWith(u'-') ? -1 : 1) * (hours * 60 + minutes);
    }
    const QString upper = item.toUpper();
    if (upper == u"GMT" || upper == u"UT" || upper == u"UTC" || upper == u"Z")
        return 0;
    return std::nullopt;
}

// Address lists: split at commas that stand outside quotes and "<...>", each
// item reduced to the address between "<" and ">".
QStringList addressList(const QByteArray &value)
{
    QStringList out;
    QByteArray item;
    bool quoted = false;
    bool angle = false;
    auto flush = [&] {
        const QByteArray address = TextBetween(DecodeHeaderWords(item), '<', '>');
        if (!address.isEmpty())
            out.append(win::Gbk::toUnicode(address));
        item.clear();
    };
    for (char c : value) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '<' && !quoted)
            angle = true;
        else if (c == '>' && !quoted)
            angle = false;
        if (c == ',' && !quoted && !angle)
            flush();
        else
            item += c;
    }
    flush();
    return out;
}

QString decodeText(const QByteArray &bytes, const QByteArray &charset)
{
    if (!charset.isEmpty())
        if (const std::optional<QString> text = win::Charset::decode(bytes, charset))
            return *text;
    return win::Gbk::toUnicode(bytes);
}

// The charset an HTML page names in its meta element, looked for near the top.
QByteArray metaCharset(const QByteArray &html)
{
    const QByteArray head = html.left(4096).toLower();
    const qsizetype at = head.indexOf("charset=");
    if (at < 0)
        return {};
    qsizetype p = at + 8;
    while (p < head.size() && (head[p] == '"' || head[p] == '\''))
        ++p;
    qsizetype e = p;
    while (e < head.size() && (std::isalnum(uchar(head[e])) || head[e] == '-' || head[e] == '_'))
        ++e;
    return head.mid(p, e - p);
}

bool isExecutableName(const QString &name)
{
    static const char *const kExtensions[] = {".exe", ".com", ".bat", ".pif", ".dll", ".ocx", ".scr"};
    const QString lower = name.toLower();
    for (const char *ext : kExtensions)
        if (lower.endsWith(QLatin1String(ext)))
            return true;
    return false;
}

// A name for a part that is plainly an attachment but carries none: a
// forwarded message after its subject, anything else after its type.
QString generatedName(const TMimeMessage &part, const MailSource &source, qsizetype count)
{
    if (part.contentType().contains("message/rfc822")) {
        QString subject;
        if (part.encodedLength() > 0) {
            const MailSource inner(source.bytes().mid(part.bodyOffset(), std::min<qint64>(part.encodedLength(), 8192)));
            qsizetype end = 0;
            while (end < inner.lineCount() && !inner.line(end).isEmpty())
                ++end;
            const QList<QByteArray> header = inner.linesView(0, end);
            subject = DecodeHeaderText(Trimmed(FindHeaderValue(header, 0, header.size() - 1, "Subject:", true)));
        }
        subject = TMimeMessage::SafeFileName(subject.trimmed());
        return (subject.isEmpty() ? QStringLiteral("message") : subject) + QStringLiteral(".eml");
    }
    QString suffix;
    const QByteArray type = CleanParamValue(part.contentType());
    const QMimeType mime = QMimeDatabase().mimeTypeForName(QString::fromLatin1(type));
    if (mime.isValid() && !mime.preferredSuffix().isEmpty())
        suffix = u'.' + mime.preferredSuffix();
    return QStringLiteral("attachment") + QString::number(count + 1) + suffix;
}

// "--boundary" starts a delimiter line when nothing but blanks or "--"
// follows it.
enum class Delimiter { None, Part, Close };
Delimiter delimiterKind(QByteArrayView line, QByteArrayView delimiter)
{
    if (!line.startsWith(delimiter))
        return Delimiter::None;
    const QByteArrayView rest = line.sliced(delimiter.size());
    if (rest.startsWith("--"))
        return Delimiter::Close;
    return Trimmed(rest).isEmpty() ? Delimiter::Part : Delimiter::None;
}

} // namespace

QString NormalizeMailDate(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString flat = text;
    flat.replace(u'\t', u' ');
    const qsizetype comma = flat.indexOf(u',');
    QStringList items = SplitToList(comma < 0 ? QStringView(flat) : QStringView(flat).sliced(comma + 1), u" ");
    // "Wed 01 Dec 2004 ..." without the comma after the weekday.
    if (items.size() >= 4 && !isNumber(items[0]) && isNumber(items[1]) && monthOf(items[2].toLower()))
        items.removeFirst();
    int month = items.size() >= 2 ? monthOf(items[1].toLower()) : 0;
    if (!month)
        month = monthOf(flat.toLower());
    if (!month || items.size() < 3) {
        const std::optional<QDateTime> dt = toDateTime(flat);
        return dt ? dt->toString(kDateFormat) : text;
    }
    QString year = items[2];
    if (year.size() == 2)
        year.prepend(QStringLiteral("20"));
    const int day = isNumber(items[0]) ? items[0].toInt() : 1;
    QString dateText = QStringLiteral("%1-%2-%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
    if (items.size() >= 4)
        dateText += u' ' + items[3];
    std::optional<QDateTime> dt = toDateTime(dateText);
    if (!dt)
        return text;
    if (items.size() >= 5)
        if (const std::optional<int> zone = zoneMinutes(items[4]))
            *dt = dt->addSecs(qint64(8 * 60 - *zone) * 60);
    return dt->toString(kDateFormat);
}

QString InsertBeforeBodyEnd(const QString &html, const QString &extra)
{
    const qsizetype at = html.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    if (at < 0)
        return html + extra;
    QString out = html;
    out.insert(at, extra);
    return out;
}

TMailMessage::TMailMessage() = default;
TMailMessage::~TMailMessage() = default;

void TMailMessage::SetAddressBookLookup(NameLookup lookup)
{
    addressBookLookup() = std::move(lookup);
}

QString TMailMessage::NameOfAddress(const QString &address)
{
    const NameLookup &lookup = addressBookLookup();
    return lookup && !address.isEmpty() ? lookup(address) : QString();
}

void TMailMessage::setSource(QByteArray bytes)
{
    m_source = MailSource(std::move(bytes));
}

void TMailMessage::setRawLines(const QList<QByteArray> &lines)
{
    m_source = MailSource::fromLines(lines);
}

void TMailMessage::Parse(bool loadFromFile)
{
    if (m_parsed)
        return;
    m_parsed = true;
    ClearParts();
    m_text.clear();
    m_charset.clear();
    m_html.clear();
    m_toldBroken = false;
    if (loadFromFile)
        setSource(ReadWholeFile(m_file));
    m_size = m_source.bytes().size();
    ParseHeader();

    const QList<QByteArray> header = m_source.linesView(0, m_headerEnd);
    const qsizetype last = header.size() - 1;
    m_cc = addressList(FindHeaderValue(header, 0, last, "Cc:", true));
    m_replyAddress = win::Gbk::toUnicode(
        TextBetween(DecodeHeaderWords(FindHeaderValue(header, 0, last, "Disposition-Notification-To:", true)), '<', '>'));
    m_receiptRequested = m_replyAddress.isEmpty() ? 0 : 1;
    if (m_replyAddress.isEmpty())
        m_replyAddress = win::Gbk::toUnicode(
            TextBetween(DecodeHeaderWords(FindHeaderValue(header, 0, last, "Reply-To:", true)), '<', '>'));
    m_priority = TextBetween(FindHeaderValue(header, 0, last, "X-Priority:", false), ':', '(').toInt();

    ParseParts(0, m_source.lineCount() - 1);
    if (!m_related.empty() && !m_related.front()->contentType().contains("text/html")) {
        for (auto &part : m_related)
            m_attachments.push_back(std::move(part));
        m_related.clear();
    }
    if (!m_attachments.empty())
        SetHasAttachment();
    if (loadFromFile)
        m_source.clear();
}

void TMailMessage::ParseHeader()
{
    const qsizetype lines = m_source.lineCount();
    m_headerEnd = std::max<qsizetype>(lines - 1, 0);
    for (qsizetype i = 0; i < lines; ++i) {
        if (m_source.line(i).isEmpty()) {
            m_headerEnd = i;
            break;
        }
    }
    const QList<QByteArray> header = m_source.linesView(0, m_headerEnd);
    const qsizetype last = header.size() - 1;

    m_subject = DecodeHeaderText(Trimmed(FindHeaderValue(header, 0, last, "Subject:", true))).trimmed();

    const QByteArray from = Trimmed(FindHeaderValue(header, 0, last, "From:", true)).toByteArray();
    m_fromAddress = win::Gbk::toUnicode(TextBetween(DecodeHeaderWords(from), '<', '>'));
    m_fromName.clear();
    const qsizetype lt = from.indexOf('<');
    if (lt >= 0)
        m_fromName = DecodeHeaderText(CleanParamValue(from.left(lt))).trimmed();
    if (m_fromName.isEmpty())
        m_fromName = NameOfAddress(m_fromAddress);
    if (m_fromName.isEmpty())
        m_fromName = m_fromAddress;

    m_to = addressList(FindHeaderValue(header, 0, last, "To:", true));

    QString date;
    for (qsizetype i = 0; i <= std::min<qsizetype>(20, last); ++i) {
        if (!QByteArrayView(header[i]).toByteArray().toLower().contains("received:"))
            continue;
        const QByteArray received = Trimmed(FindHeaderValue(header, i, last, "Received:", false)).toByteArray();
        const qsizetype semicolon = received.indexOf(';');
        if (semicolon >= 0)
            date = NormalizeMailDate(QString::fromLatin1(received.sliced(semicolon + 1)).trimmed());
        break;
    }
    const std::optional<QDateTime> received = toDateTime(date);
    if (!received || *received > nowUtc8().addSecs(12 * 3600))
        date = NormalizeMailDate(
            QString::fromLatin1(Trimmed(FindHeaderValue(header, 0, last, "Date:", true)).toByteArray()));
    const std::optional<QDateTime> dt = toDateTime(date);
    m_date = (dt ? *dt : nowUtc8()).toString(kDateFormat);
}

void TMailMessage::ParseParts(qsizetype first, qsizetype last)
{
    parseParts(first, last, 0);
}

QByteArray TMailMessage::boundaryOf(qsizetype first, qsizetype last) const
{
    qsizetype end = last;
    for (qsizetype i = first; i <= last; ++i) {
        if (m_source.line(i).isEmpty()) {
            end = i;
            break;
        }
    }
    const QList<QByteArray> header = m_source.linesView(first, end);
    return CleanParamValue(FindHeaderValue(header, 0, header.size() - 1, "boundary=", false));
}

void TMailMessage::parseParts(qsizetype first, qsizetype last, int depth)
{
    last = std::min(last, m_source.lineCount() - 1);
    if (last < first || depth > kMaxNesting)
        return;
    const QByteArray boundary = boundaryOf(first, last);
    if (boundary.isEmpty()) {
        takePart(first, last, false, depth);
        return;
    }
    const QByteArray delimiter = "--" + boundary;
    qsizetype start = -1;
    bool found = false;
    for (qsizetype i = first; i <= last; ++i) {
        const Delimiter kind = delimiterKind(m_source.line(i), delimiter);
        if (kind == Delimiter::None)
            continue;
        found = true;
        if (start >= 0 && start <= i - 1)
            takePart(start, i - 1, true, depth);
        start = kind == Delimiter::Close ? -1 : i + 1;
        if (kind == Delimiter::Close)
            break;
    }
    if (start >= 0 && start <= last) {
        takePart(start, last, false, depth); // cut off before its closing delimiter
    } else if (!found) {
        // The declared boundary never comes: show the body as text.
        qsizetype blank = first;
        while (blank <= last && !m_source.line(blank).isEmpty())
            ++blank;
        if (blank < last)
            takePart(blank, last, false, depth);
    }
}

void TMailMessage::takePart(qsizetype first, qsizetype last, bool closedByDelimiter, int depth)
{
    auto part = std::make_unique<TMimeMessage>(this);
    part->Parse(m_source, first, last, closedByDelimiter);
    const QByteArray &type = part->contentType();
    if (type.contains("multipart")) {
        if (!boundaryOf(first, last).isEmpty()) {
            parseParts(first, last, depth + 1);
        } else if (!m_toldBroken) {
            m_toldBroken = true;
            ShowMailMessage(kCaption, QStringLiteral("此邮件有错误，不能解析，请在原始信息中查看下列标识\r\n"
                                                     "Content-type: multipart/mixed; boundary="));
        }
        return;
    }
    if (part->encodedLength() <= 0)
        return;
    const QByteArray &disposition = part->disposition();
    const bool forwarded = type.contains("message/rfc822");
    if (part->fileName().isEmpty() && (forwarded || disposition.contains("attachment")))
        part->setFileName(generatedName(*part, m_source, qsizetype(m_attachments.size())));

    if (!part->fileName().isEmpty()
        && (forwarded || disposition.contains("attachment") || disposition.contains("inline"))) {
        m_attachments.push_back(std::move(part)); // Parse() sets has-attachment, marking the box
    } else if (disposition.contains("tambrelface") || disposition.contains("foxmailicon")) {
        m_face = std::move(part);
    } else if (type.isEmpty() || type.contains("text/plain")) {
        appendText(*part);
    } else if (type.contains("text/html")) {
        m_related.insert(m_related.begin(), std::move(part));
    } else if (!part->fileName().isEmpty()) {
        m_related.push_back(std::move(part));
    }
}

void TMailMessage::appendText(const TMimeMessage &part)
{
    QByteArray bytes = m_source.bytes().mid(part.bodyOffset(), part.encodedLength());
    TMimeMessage::DecodeTransfer(part.transferEncoding(), bytes);
    m_charset = part.charset();
    const QString text = decodeText(bytes, m_charset).trimmed();
    if (text.isEmpty())
        return;
    if (!m_text.isEmpty())
        m_text += QStringLiteral("\r\n") + QString(53, u'-') + QStringLiteral("\r\n");
    m_text += text;
}

void TMailMessage::LoadHeader(const QString &path)
{
    if (m_parsed)
        return;
    if (!path.isEmpty())
        m_file = path;
    QByteArray head;
    qint64 count = 8192;
    if (ReadFilePart(m_file, 0, head, count))
        setSource(std::move(head));
    ParseHeader();
    m_source.clear();
}

bool TMailMessage::SaveToBox(const QString &folder)
{
    if (m_saved)
        return true;
    const QString path = MessageFile::create(folder, m_source.bytes());
    if (path.isEmpty()) {
        QString probe = folder;
        while (!probe.isEmpty() && !QFileInfo::exists(probe))
            probe = QFileInfo(probe).path() == probe ? QString() : QFileInfo(probe).path();
        const QString drive = QStorageInfo(probe.isEmpty() ? QDir::rootPath() : probe).rootPath();
        ShowMailMessage(kCaption, QStringLiteral("保存邮件") + m_subject + QStringLiteral("失败,请检查磁盘") + drive
                                      + QStringLiteral("上是否有空间。\r\n如果是空间不够,请用磁盘清理工具清理。"));
        return false;
    }
    m_saved = true;
    m_file = path;
    return true;
}

TMimeMessage *TMailMessage::HtmlPart() const
{
    if (!m_related.empty() && m_related.front()->contentType().contains("text/html"))
        return m_related.front().get();
    return nullptr;
}

QString TMailMessage::TextAsHtml() const
{
    const QString charset = m_charset.isEmpty() ? QStringLiteral("gb2312") : QString::fromLatin1(m_charset);
    QString body = m_text;
    body.replace(u'&', QStringLiteral("&amp;"));
    body.replace(u'<', QStringLiteral("&lt;"));
    body.replace(u'>', QStringLiteral("&gt;"));
    body.replace(u'\n', QStringLiteral("\n<BR>"));
    return QStringLiteral("<HTML><BODY><meta http-equiv=\"Content-Type\" content=\"text/html; charset=") + charset
           + QStringLiteral("\"><FONT size=2>") + body + QStringLiteral("</FONT></BODY></HTML>");
}

QString TMailMessage::HtmlForDisplay(const QString &extra, const QString &cacheFolder)
{
    TMimeMessage *page = HtmlPart();
    if (!page)
        return {};
    page->LoadData();
    QByteArray charset = page->charset();
    if (charset.isEmpty())
        charset = metaCharset(page->data());
    m_html = decodeText(page->data(), charset);
    page->FreeData();

    // Points the page's "cid:" references to the part at its copy in the cache.
    auto pointAt = [&](TMimeMessage &part, const QString &path) {
        if (path.isEmpty() || part.fileName().isEmpty() || part.contentId().isEmpty())
            return;
        m_html.replace(QStringLiteral("cid:") + part.contentId(), path, Qt::CaseInsensitive);
    };
    bool warned = false;
    for (size_t i = 1; i < m_related.size(); ++i) {
        TMimeMessage &part = *m_related[i];
        if (isExecutableName(part.fileName())) {
            part.setEncodedLength(0);
            m_html = QStringLiteral("<HTML>这个邮件可能带有病毒,本程序已将所有嵌在HTML邮件中的可执行代码过滤掉。<BR>"
                                    "如果要自动删除此类邮件，到设置中去选中\"自动删除病毒邮件\"选项。</HTML>");
            warned = true;
            break;
        }
        pointAt(part, part.SaveToCache(true, cacheFolder));
    }
    // Pictures sent as inline attachments are referenced by content id too.
    for (auto &part : m_attachments) {
        if (warned || part->contentId().isEmpty() || isExecutableName(part->fileName())
            || !m_html.contains(QStringLiteral("cid:") + part->contentId(), Qt::CaseInsensitive))
            continue;
        pointAt(*part, part->SaveToCache(true, cacheFolder));
    }
    if (!extra.isEmpty())
        m_html = InsertBeforeBodyEnd(m_html, extra);
    // Written as UTF-8 with a byte-order mark, which the display honours
    // before any charset the page names.
    page->setData("\xEF\xBB\xBF" + m_html.toUtf8());
    return page->SaveToCache(false, cacheFolder);
}

void TMailMessage::SetFlags(bool read, bool replied, bool importance)
{
    m_read = read;
    m_replied = replied;
    m_importance = importance;
}

void TMailMessage::markBoxDirty()
{
    if (m_box)
        m_box->setDirty();
}

bool TMailMessage::SetRead(bool read)
{
    if (m_read == read)
        return false;
    m_read = read;
    markBoxDirty();
    return true;
}

bool TMailMessage::SetImportance(bool importance)
{
    if (m_importance == importance)
        return false;
    m_importance = importance;
    markBoxDirty();
    return true;
}

void TMailMessage::MarkReplied()
{
    if (m_replied)
        return;
    m_replied = true;
    markBoxDirty();
}

void TMailMessage::SetHasAttachment()
{
    if (m_hasAttachment)
        return;
    m_hasAttachment = true;
    markBoxDirty();
}

bool TMailMessage::MoveTo(TMailBox *target)
{
    return TMailBox::MoveMessage(m_box, this, target);
}

void TMailMessage::ClearParts()
{
    m_face.reset();
    m_attachments.clear();
    m_related.clear();
}

} // namespace mail
