/*
 * Turns the mail library's notice record into Qt values. GBK texts and the body are copied out,
 * while attachment contents are handed out as views into the record's own buffers. Recipient lists
 * are split, and each entry is reduced to its bare address.
 */
#include "app/core/mainwindow/MailNoticeReader.h"

#include "mail/engine/MailNoticeRecord.h"
#include "mail/engine/RecipientList.h"
#include "platform/win/GbkPlus.h"

namespace {

QString text(const char *gbk)
{
    // A null pointer reads as empty; otherwise the bytes up to the first zero are decoded.
    return gbk ? win::GbkPlus::toUnicode(QByteArrayView(gbk)) : QString();
}

} // namespace

QString MailNoticeReader::fromAddress() const
{
    return text(m_record.fromAddress);
}

QString MailNoticeReader::recipients() const
{
    return text(m_record.recipients);
}

QString MailNoticeReader::AddressOf(QStringView entry)
{
    QString item = entry.trimmed().toString();
    if (item.size() >= 2 && item.startsWith(u'"') && item.endsWith(u'"'))
        item = item.sliced(1, item.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\"")).trimmed();
    if (item.endsWith(u'>')) {
        const qsizetype open = item.lastIndexOf(u'<');
        if (open >= 0)
            item = item.sliced(open + 1, item.size() - open - 2).trimmed();
    }
    return item;
}

QStringList MailNoticeReader::recipientAddresses() const
{
    QStringList out;
    for (const QString &entry : mail::SplitRecipients(recipients()))
        if (const QString address = AddressOf(entry); !address.isEmpty())
            out.append(address);
    return out;
}

QString MailNoticeReader::subject() const
{
    return text(m_record.subject);
}

QByteArray MailNoticeReader::body() const
{
    if (!m_record.body)
        return {};
    // A negative length marks a zero-terminated body; otherwise exactly bodyLength bytes are
    // copied, zero bytes included.
    if (m_record.bodyLength < 0)
        return QByteArray(m_record.body);
    return QByteArray(m_record.body, qsizetype(m_record.bodyLength));
}

int MailNoticeReader::bodyKind() const
{
    return m_record.bodyKind == 1 ? 1 : 0;
}

QStringList MailNoticeReader::attachmentLines() const
{
    QString all = text(m_record.attachments);
    if (all.isEmpty())
        return {};
    // Each line ends with CR LF, the last one too.
    if (all.endsWith(QLatin1Char('\n')))
        all.chop(1);
    if (all.endsWith(QLatin1Char('\r')))
        all.chop(1);
    QStringList lines = all.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

qsizetype MailNoticeReader::attachmentCount() const
{
    const MailNoticeList *list = m_record.attachmentData;
    // A missing list, a missing item array or a count of zero or less all read as no attachments.
    return list && list->items && list->count > 0 ? qsizetype(list->count) : 0;
}

QByteArrayView MailNoticeReader::attachmentData(qsizetype index) const
{
    if (index < 0 || index >= attachmentCount())
        return {};
    const MailNoticeItem *item = m_record.attachmentData->items[index];
    if (!item || !item->data || item->length <= 0)
        return {};
    return QByteArrayView(item->data, qsizetype(item->length));
}
