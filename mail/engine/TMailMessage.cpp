/*
 * Reads a stored mail and splits it into what the viewer shows. It loads the whole source (Parse)
 * or only its first 8192 bytes (LoadHeader), takes the sender, recipients, subject and date from
 * the header, then walks the MIME body by its boundaries into body text, an HTML page with its
 * related parts, attachments and a face part. HtmlForDisplay decodes that page, writes the parts
 * it references to a cache folder of this message, points its "cid:" references at those copies
 * and writes the page there too. The flag setters mark the owning box dirty only when a flag
 * changes, so that the box rewrites its index. Parse runs once per message, and LoadHeader does
 * nothing after it.
 */
#include "mail/engine/TMailMessage.h"

#include "mail/engine/EncodedWord.h"
#include "mail/engine/FileFunctions.h"
#include "mail/engine/HeaderFunctions.h"
#include "mail/engine/HeaderParams.h"
#include "mail/engine/MailAddress.h"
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
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <atomic>
#include <optional>

namespace mail {
namespace {

// The caption of every message box this file shows.
const QString kCaption = QStringLiteral("提示");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A function-local static shared by all messages and set through SetAddressBookLookup; while it is
// empty, NameOfAddress gives "".
TMailMessage::NameLookup &addressBookLookup()
{
    static TMailMessage::NameLookup lookup;
    return lookup;
}

// A "YYYY-MM-DD[ HH:NN[:SS]]" text as a local time.
std::optional<QDateTime> toDateTime(const QString &text)
{
    // Date parts may be split by "-", "/" or "."; fractions of a second are dropped, and a missing
    // time gives midnight because an empty capture converts to 0. "2004/2/30" matches but makes an
    // invalid QDate, so the result is nullopt.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?(?:\.\d+)?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::LocalTime);
}

// Matches only the first three letters, ignoring case: "December" gives 12, "Wed," gives 0.
int monthOf(QStringView item)
{
    static const char *const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString lower = item.left(3).toString().toLower();
    for (int i = 0; i < 12; ++i)
        if (lower == QLatin1String(kMonths[i]))
            return i + 1;
    return 0;
}

// Signed texts such as "+0800" and "-0500" count as numbers here, which is why mailDateTime checks
// for a sign before taking a number as day or year.
bool isNumber(QStringView text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// The zone of a date in minutes east of UTC: "+hhmm", "-hhmm" or one of the
// named zones of RFC 5322; nullopt for anything else.
std::optional<int> zoneMinutes(QStringView item)
{
    // "+0830" gives 8*60+30 = 510 and "-0500" gives -300. "+08" has no minutes; the empty slice
    // converts to 0, so it gives 480.
    if ((item.startsWith(u'+') || item.startsWith(u'-')) && item.size() >= 3 && isNumber(item.sliced(1))) {
        const int hours = item.mid(1, 2).toInt();
        const int minutes = item.mid(3, 2).toInt();
        return (item.startsWith(u'-') ? -1 : 1) * (hours * 60 + minutes);
    }
    // The table holds hours, so the result is multiplied by 60: "est" is upper-cased and gives
    // -300.
    static const std::pair<const char *, int> kNamed[] = {
        {"UT", 0}, {"UTC", 0}, {"GMT", 0}, {"Z", 0}, {"EST", -5}, {"EDT", -4}, {"CST", -6},
        {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};
    const QString upper = item.toString().toUpper();
    for (const auto &[name, hours] : kNamed)
        if (upper == QLatin1String(name))
            return hours * 60;
    return std::nullopt;
}

// The instant a mail date names: RFC 5322 ("Wed, 01 Dec 2004 10:00:00 +0000",
// with or without the weekday and its comma, named zones, two-digit years),
// asctime ("Wed Dec  1 10:00:00 2004"), or "YYYY-MM-DD HH:NN:SS". A date
// without a zone is taken as local time.
std::optional<QDateTime> mailDateTime(const QString &text)
{
    // Trace: "Wed, 01 Dec 2004 10:00:00 +0000 (UTC)" loses its comment and splits into "Wed,",
    // "01", "Dec", "2004", "10:00:00", "+0000". The first loop finds "Dec" at index 2 (month 12).
    // The second loop keeps 1 and 2004 as numbers and "10:00:00" as the time, then reads "+0000"
    // as zone 0. The result is 10:00 UTC, turned into local time.
    QString flat = text;
    flat.replace(u'\t', u' ');
    static const QRegularExpression comment(QStringLiteral(R"(\([^()]*\))"));
    flat.remove(comment);
    const QStringList items = SplitToList(QStringView(flat).trimmed(), u" ");
    int month = 0;
    qsizetype monthAt = -1;
    for (qsizetype i = 0; i < items.size() && !month; ++i) {
        // Weekday names ("Mon", "Sat,") never start with a month's letters.
        if (!isNumber(items[i]) && (month = monthOf(items[i])))
            monthAt = i;
    }
    // Without a month name, only the numeric "YYYY-MM-DD" form can still match.
    if (!month)
        return toDateTime(flat);

    QString time;
    std::optional<int> zone;
    QList<int> numbers; // day and year, in the order they stand
    // A zone is taken only after the time. This way "Wed" before the date is never tried as a
    // zone. Empty items from runs of blanks, as in asctime's "Dec  1", are skipped.
    for (qsizetype i = 0; i < items.size(); ++i) {
        QStringView item(items[i]);
        if (item.endsWith(u','))
            item.chop(1);
        if (i == monthAt || item.isEmpty())
            continue;
        const bool signedItem = item.startsWith(u'+') || item.startsWith(u'-');
        if (item.contains(u':') && time.isEmpty())
            time = item.toString();
        else if (!signedItem && isNumber(item) && numbers.size() < 2)
            numbers.append(item.toInt());
        else if (!time.isEmpty() && !zone)
            zone = zoneMinutes(item);
    }
    // "Dec 2004" names no day.
    if (numbers.size() < 2)
        return std::nullopt;
    // A year written first, as in "2004 Dec 01", gives numbers [2004, 1], and the swap turns them
    // into day 1 of 2004.
    int day = numbers[0];
    int year = numbers[1];
    if (day > 31)
        std::swap(day, year);
    // Two-digit years: 04 becomes 2004, 99 becomes 1999.
    if (year < 100)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, day);
    QTime clock(0, 0);
    if (!time.isEmpty()) {
        const QStringList hms = time.split(u':');
        // The seconds are cut to two characters, so "10:00:00.5" keeps seconds 00.
        clock = QTime(hms.value(0).toInt(), hms.value(1).toInt(), hms.value(2).left(2).toInt());
    }
    if (!date.isValid() || !clock.isValid())
        return std::nullopt;
    if (zone)
        return QDateTime(date, clock, Qt::OffsetFromUTC, *zone * 60).toLocalTime();
    return QDateTime(date, clock, Qt::LocalTime);
}

// Falls back to GBK when no charset is named or when win::Charset::decode gives nullopt for it.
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
    // Only the first 4096 bytes are searched, lower-cased, so the result is lower case. For
    // `content="text/html; charset=UTF-8"` it gives "utf-8". For `<meta charset="gb2312">` the
    // opening quote is skipped and it gives "gb2312".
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
    // Only the name's ending is compared, ignoring case: "A.EXE" matches, "a.exe.txt" does not.
    static const char *const kExtensions[] = {".exe", ".com", ".bat", ".pif", ".dll", ".ocx", ".scr"};
    const QString lower = name.toLower();
    for (const char *ext : kExtensions)
        if (lower.endsWith(QLatin1String(ext)))
            return true;
    return false;
}

// Where a "cid:" reference of a page starts its content id, and where that
// ends: at a quote, a blank, "<", ">" or ")", as a reference stands in an
// attribute or a style.
bool endsContentId(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u')' || c.isSpace();
}

// Calls visit with the offset of each "cid:" and the end of its id. The search goes on from that
// end, so references never overlap. An id can be empty when a quote directly follows "cid:".
template<class Visit>
void forEachContentId(const QString &html, Visit visit)
{
    for (qsizetype at = html.indexOf(QLatin1String("cid:"), 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(QLatin1String("cid:"), at, Qt::CaseInsensitive)) {
        qsizetype end = at + 4;
        while (end < html.size() && !endsContentId(html.at(end)))
            ++end;
        visit(at, end);
        at = end;
    }
}

// The ids are kept without their "cid:" prefix and case-folded, matching the keys HtmlForDisplay
// stores.
QSet<QString> contentIdsIn(const QString &html)
{
    QSet<QString> ids;
    forEachContentId(html, [&](qsizetype at, qsizetype end) {
        ids.insert(html.sliced(at + 4, end - at - 4).toCaseFolded());
    });
    return ids;
}

// Every "cid:" reference whose content id has a cached copy points at it.
QString pointContentIds(const QString &html, const QHash<QString, QString> &paths)
{
    // The text between replaced references is copied in pieces. An unmatched reference stays
    // inside the next copied piece, unchanged. With {"a@b" -> "C:/c/mail1/x.png"}, `src="cid:a@b"`
    // becomes `src="C:/c/mail1/x.png"`, because the whole "cid:" reference is replaced.
    if (paths.isEmpty())
        return html;
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    forEachContentId(html, [&](qsizetype at, qsizetype end) {
        const auto path = paths.constFind(html.sliced(at + 4, end - at - 4).toCaseFolded());
        if (path == paths.constEnd())
            return;
        out += QStringView(html).sliced(copied, at - copied);
        out += *path;
        copied = end;
    });
    out += QStringView(html).sliced(copied);
    return out;
}

// A name for a part that is plainly an attachment but carries none: a
// forwarded message after its subject, anything else after its type.
QString generatedName(const TMimeMessage &part, const MailSource &source, qsizetype count)
{
    // The subject is read from the header of at most 8192 bytes of the part's encoded body, up to
    // its first empty line. It is then made usable as a file name, with "message.eml" when nothing
    // is left.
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
    // For other parts the MIME database supplies the suffix: an "image/png" part that arrives
    // after two earlier attachments (count 2) becomes "attachment3.png"; an unknown type gets no
    // suffix.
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
// With delimiter "--abc": "--abc" and "--abc  " give Part, "--abc--" gives Close, and "--abcd"
// gives None, because "d" is not blank.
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

// Empty text, or text no mail date form matches, comes back unchanged; any other date comes back
// as local time in kDateFormat.
QString NormalizeMailDate(const QString &text)
{
    if (text.isEmpty())
        return text;
    const std::optional<QDateTime> dt = mailDateTime(text);
    return dt ? dt->toString(kDateFormat) : text;
}

QString InsertBeforeBodyEnd(const QString &html, const QString &extra)
{
    // The last "</body" in any case is used; a page without one gets extra appended at its end.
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

// Each call starts from empty parts and texts. Resetting m_toldBroken lets the broken-multipart
// warning appear again for this parse.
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
    // m_size is the byte count of the whole source, so it needs the full read and not the
    // header-only one.
    m_size = m_source.bytes().size();
    ParseHeader();

    const QList<QByteArray> header = m_source.linesView(0, m_headerEnd);
    const qsizetype last = header.size() - 1;
    m_cc = MailAddress::addressesOf(FindHeaderValue(header, 0, last, "Cc:", true));
    // A Disposition-Notification-To address both requests a receipt and becomes the reply address;
    // Reply-To is used only when that field is missing.
    m_replyAddress = MailAddress::parse(FindHeaderValue(header, 0, last, "Disposition-Notification-To:", true)).address;
    m_receiptRequested = m_replyAddress.isEmpty() ? 0 : 1;
    if (m_replyAddress.isEmpty())
        m_replyAddress = MailAddress::parse(FindHeaderValue(header, 0, last, "Reply-To:", true)).address;
    m_priority = TextBetween(FindHeaderValue(header, 0, last, "X-Priority:", false), ':', '(').toInt();

    ParseParts(0, m_source.lineCount() - 1);
    // HtmlPart expects the page at the front of m_related. When no HTML part came, the related
    // parts are shown as attachments.
    if (!m_related.empty() && !m_related.front()->contentType().contains("text/html")) {
        for (auto &part : m_related)
            m_attachments.push_back(std::move(part));
        m_related.clear();
    }
    if (!m_attachments.empty())
        SetHasAttachment();
    // The source read here is dropped once parsing ends; a source set by the caller is kept.
    if (loadFromFile)
        m_source.clear();
}

void TMailMessage::ParseHeader()
{
    const qsizetype lines = m_source.lineCount();
    // Without an empty line, the header runs to the last line, or to 0 for an empty source.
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

    const MailAddress from = MailAddress::parse(FindHeaderValue(header, 0, last, "From:", true));
    m_fromAddress = from.address;
    m_fromName = from.name;
    // The display name falls back from the header's name to the address book, then to the bare
    // address.
    if (m_fromName.isEmpty())
        m_fromName = NameOfAddress(m_fromAddress);
    if (m_fromName.isEmpty())
        m_fromName = m_fromAddress;

    m_to = MailAddress::addressesOf(FindHeaderValue(header, 0, last, "To:", true));

    // The first Received field is the receiving server's own: its date wins
    // over the sender's Date, unless it lies in the future.
    std::optional<QDateTime> date;
    // Only the first 21 header lines (0 to 20) are searched for a line that starts with
    // "received:", ignoring case. The date is the text after the last ";" of that field.
    for (qsizetype i = 0; i <= std::min<qsizetype>(20, last); ++i) {
        if (QByteArrayView(header[i]).first(std::min<qsizetype>(9, header[i].size())).compare("received:",
                                                                                             Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray received = Trimmed(FindHeaderValue(header, i, last, "Received:", true)).toByteArray();
        const qsizetype semicolon = received.lastIndexOf(';');
        if (semicolon >= 0)
            date = mailDateTime(QString::fromLatin1(received.sliced(semicolon + 1)).trimmed());
        break;
    }
    // A Received date more than 12 hours ahead of now is ignored in favour of Date. When neither
    // parses, the current time is stored.
    if (!date || *date > QDateTime::currentDateTimeUtc().addSecs(12 * 3600))
        date = mailDateTime(
            QString::fromLatin1(Trimmed(FindHeaderValue(header, 0, last, "Date:", true)).toByteArray()));
    m_date = (date ? date->toLocalTime() : QDateTime::currentDateTime()).toString(kDateFormat);
}

void TMailMessage::ParseParts(qsizetype first, qsizetype last)
{
    parseParts(first, last, 0);
}

// The range's own header ends at its first empty line. The result is "" when the Content-Type
// names no boundary, and takePart and parseParts use that to tell a leaf part.
QByteArray TMailMessage::boundaryOf(qsizetype first, qsizetype last) const
{
    qsizetype end = last;
    for (qsizetype i = first; i <= last; ++i) {
        if (m_source.line(i).isEmpty()) {
            end = i;
            break;
        }
    }
    // Only the content type names the boundary: "boundary=" in a subject or
    // another field says nothing about the body.
    const QList<QByteArray> header = m_source.linesView(first, end);
    return Trimmed(HeaderParams(FindHeaderValue(header, 0, header.size() - 1, "Content-Type:", true)).bytes("boundary"))
        .toByteArray();
}

// Trace with boundary "b": lines "--b", "Content-Type: text/plain", "", "hi", "--b--". The first
// delimiter sets start to the next line. The closing one takes that line through "hi" as a part
// closed by its delimiter, then stops. Lines before the first delimiter and after the closing one
// are never taken.
void TMailMessage::parseParts(qsizetype first, qsizetype last, int depth)
{
    last = std::min(last, m_source.lineCount() - 1);
    // kMaxNesting bounds the recursion for multiparts nested inside multiparts.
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
        // The taken range starts at the blank line itself and runs to last; a body of nothing
        // after that line is not taken.
        if (blank < last)
            takePart(blank, last, false, depth);
    }
}

// Leaf parts are sorted by the first rule that fits. A named part that is forwarded, or marked
// attachment or inline, goes to attachments. Then come face marks, plain or untyped text, HTML
// pages, and other named parts as related parts. Anything else, or a part with no encoded bytes,
// is dropped.
void TMailMessage::takePart(qsizetype first, qsizetype last, bool closedByDelimiter, int depth)
{
    auto part = std::make_unique<TMimeMessage>(this);
    part->Parse(m_source, first, last, closedByDelimiter);
    const QByteArray &type = part->contentType();
    // A multipart range is parsed again one level deeper. Without a boundary it is dropped, and
    // the warning shows once per Parse.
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
        // Inserting at the front makes the HTML part HtmlPart's page; when several HTML parts
        // come, the last one wins.
        m_related.insert(m_related.begin(), std::move(part));
    } else if (!part->fileName().isEmpty()) {
        m_related.push_back(std::move(part));
    }
}

// The body is decoded from its transfer encoding and then its charset. m_charset keeps the charset
// of the last text part. Texts that are blank after trimming add nothing. Further texts are joined
// by a line of 53 dashes between CR LF pairs.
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

// Does not set m_parsed, so a later Parse still reads the whole message. An empty path keeps
// m_file. When the read fails, the header is parsed from whatever source is already set, and that
// source is cleared afterwards.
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

// Once saved, the message is not written again. On failure the folder's path is walked up to the
// nearest existing folder, or to the root path, so that the message can name the volume to check
// for space.
bool TMailMessage::SaveToBox(const QString &folder)
{
    if (m_saved)
        return true;
    const QString path = MessageFile::create(folder, m_source.bytes(), m_uid);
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

// "&" is escaped first; otherwise the "&lt;" made next would become "&amp;lt;". "a<b\r\nc" becomes
// "a&lt;b\r\n<BR>c". The meta element names gb2312 when no text part named a charset.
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

// Returns "" when there is no HTML page; otherwise it returns the path SaveToCache gives for the
// rewritten page. The page's charset falls back to the one its meta element names, and the part
// data is loaded only while it is decoded.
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

    // Each part is written once and the page is rewritten in one pass, so a
    // page with thousands of pictures shows in time linear in its size.
    QHash<QString, QString> cached; // folded content id -> path in the cache
    auto keep = [&](TMimeMessage &part) {
        if (part.fileName().isEmpty() || part.contentId().isEmpty())
            return;
        const QString path = part.SaveToCache(true, cacheFolder);
        if (!path.isEmpty())
            cached.insert(part.contentId().toCaseFolded(), path);
    };
    bool warned = false;
    // Index 0 is the page itself. A related part with an executable name gets its length set to 0,
    // and the whole page is replaced by a notice; the parts after it are not cached.
    for (size_t i = 1; i < m_related.size(); ++i) {
        TMimeMessage &part = *m_related[i];
        if (isExecutableName(part.fileName())) {
            part.setEncodedLength(0);
            m_html = QStringLiteral("<HTML>这个邮件可能带有病毒,本程序已将所有嵌在HTML邮件中的可执行代码过滤掉。<BR>"
                                    "如果要自动删除此类邮件，到设置中去选中\"自动删除病毒邮件\"选项。</HTML>");
            warned = true;
            break;
        }
        // Parts without a content id are still written to the cache, but no reference is rewritten
        // for them.
        if (part.contentId().isEmpty())
            part.SaveToCache(true, cacheFolder);
        else
            keep(part);
    }
    if (!warned) {
        // Pictures sent as inline attachments are referenced by content id
        // too; only those the page names are written.
        const QSet<QString> named = contentIdsIn(m_html);
        for (auto &part : m_attachments)
            if (!part->contentId().isEmpty() && !isExecutableName(part->fileName())
                && named.contains(part->contentId().toCaseFolded()) && !cached.contains(part->contentId().toCaseFolded()))
                keep(*part);
        m_html = pointContentIds(m_html, cached);
    }
    if (!extra.isEmpty())
        m_html = InsertBeforeBodyEnd(m_html, extra);
    // Written as UTF-8 with a byte-order mark, which the display honours
    // before any charset the page names.
    page->setData("\xEF\xBB\xBF" + m_html.toUtf8());
    return page->SaveToCache(false, cacheFolder);
}

// Each message gets a folder "mail<N>" under the cache folder. N comes from a process-wide counter
// when the message first asks, so no two messages share a folder.
QString TMailMessage::CachePathFor(const QString &cacheFolder, const QString &name)
{
    static std::atomic<quint64> lastKey{0};
    if (m_cacheKey == 0)
        m_cacheKey = ++lastKey;
    const QString folder = cacheFolder + QStringLiteral("/mail") + QString::number(m_cacheKey) + u'/';
    // m_cacheNames: folded name -> the next number to try for it.
    QString taken = name;
    // Names compare case-folded. The first "a.png" stays "a.png", the next becomes "a(2).png",
    // then "a(3).png"; a candidate already taken is skipped. A name whose only dot is its first
    // character, such as ".x", has no suffix and becomes ".x(2)".
    if (m_cacheNames.contains(name.toCaseFolded())) {
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString suffix = dot > 0 ? name.sliced(dot) : QString();
        int &next = m_cacheNames[name.toCaseFolded()];
        do
            taken = stem + u'(' + QString::number(next++) + u')' + suffix;
        while (m_cacheNames.contains(taken.toCaseFolded()));
    }
    m_cacheNames.insert(taken.toCaseFolded(), 2);
    return folder + taken;
}

// Sets all three flags without marking the box dirty, unlike the single setters below.
void TMailMessage::SetFlags(bool read, bool replied, bool importance)
{
    m_read = read;
    m_replied = replied;
    m_importance = importance;
}

// A message outside any box marks nothing.
void TMailMessage::markBoxDirty()
{
    if (m_box)
        m_box->setDirty();
}

// Reports whether the flag changed; only a change marks the box dirty, and the same holds for
// SetImportance.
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

// The result and the failure case are those of TMailBox::MoveMessage, with this message's current
// box as the source.
bool TMailMessage::MoveTo(TMailBox *target)
{
    return TMailBox::MoveMessage(m_box, this, target);
}

// Text and HTML kept from an earlier parse are not touched here; Parse clears those itself.
void TMailMessage::ClearParts()
{
    m_face.reset();
    m_attachments.clear();
    m_related.clear();
}

} // namespace mail
