/*
 * Builds the notices for the host window. Received and Sent fill the word texts as GBK bytes
 * through setText and gather any attachment data. Each then calls point(), which stores into the
 * record the addresses of the notice's own buffers. point() must come last: a buffer changed after
 * it could move its bytes and leave the record pointing at freed memory. Handing the notice out as
 * const keeps the buffers unchanged from then on.
 */
#include "mail/engine/MailNotice.h"

#include "mail/engine/TMailMessage.h"
#include "mail/engine/TMimeMessage.h"
#include "mail/engine/TPostMail.h"
#include "platform/win/GbkPlus.h"
#include "platform/win/WindowMessages.h"

namespace mail {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The lists joined by "," each, the joined lists by "," again, one trailing
// "," removed: empty lists leave empty items (To only: "x@example.com,," less
// one comma when sent, "x@example.com" when received).
QString joinLists(std::initializer_list<QStringList> lists)
{
    QStringList joined;
    for (const QStringList &list : lists)
        joined.append(list.join(u','));
    QString out = joined.join(u',');
    if (out.endsWith(u','))
        out.chop(1);
    return out;
}

// Every item gets its own CR LF, the last one included; an empty list gives "".
QString eachWithCrLf(const QStringList &items)
{
    QString out;
    for (const QString &item : items)
        out += item + kCrLf;
    return out;
}

} // namespace

MailNotice::MailNotice() = default;

void MailNotice::setText(Word word, const QString &text)
{
    // A QByteArray keeps a terminating zero after its bytes, so its constData serves as the C
    // string the record needs.
    m_texts[word] = win::GbkPlus::fromUnicode(text);
}

void MailNotice::setBytes(Word word, QByteArray bytes)
{
    m_texts[word] = std::move(bytes);
}

// Fills the record with the addresses of the notice's own buffers (the
// buffers are not touched after this).
void MailNotice::point()
{
    m_record.fromAddress = m_texts[FromAddress].constData();
    m_record.fromName = m_texts[FromName].constData();
    m_record.recipients = m_texts[Recipients].constData();
    // Word 3 is null unless m_hasNames is set, which only Sent does.
    m_record.recipientNames = m_hasNames ? m_texts[RecipientNames].constData() : nullptr;
    m_record.subject = m_texts[Subject].constData();
    m_record.date = m_texts[Date].constData();
    m_record.attachments = m_texts[Attachments].constData();
    m_record.body = m_texts[Body].constData();
    m_record.bodyLength = m_texts[Body].size();
    m_record.bodyKind = m_html ? 1 : 0;
    m_record.picturePaths = m_texts[Pictures].constData();
    // The pointers refer to m_items' elements, so m_items must not grow after this or they would
    // dangle.
    m_itemPointers.clear();
    for (const MailNoticeItem &item : m_items)
        m_itemPointers.push_back(&item);
    m_list = MailNoticeList{nullptr, m_itemPointers.data(), std::intptr_t(m_itemPointers.size())};
    m_record.attachmentData = m_hasList ? &m_list : nullptr;
}

std::shared_ptr<const MailNotice> MailNotice::Received(TMailMessage &message, const QString &cacheFolder)
{
    auto notice = std::make_shared<MailNotice>();
    notice->m_message = win::WM_MAILRECEIVED;
    notice->setText(FromAddress, message.fromAddress());
    notice->setText(FromName, message.fromName());
    notice->setText(Recipients, joinLists({message.to(), message.cc()}));
    notice->setText(Subject, message.subject());
    notice->setText(Date, message.date());

    // HtmlForDisplay runs before html() and the saved paths are read, so that the page and its
    // pictures are ready by then.
    if (message.HtmlPart()) {
        message.HtmlForDisplay(QString(), cacheFolder);
        notice->m_html = true;
        notice->setText(Body, message.html());
        QStringList pictures;
        const auto &related = message.relatedParts();
        // Index 0 is skipped; a later part counts as a picture only with both a file name and a
        // saved path.
        for (size_t i = 1; i < related.size(); ++i)
            if (!related[i]->fileName().isEmpty() && !related[i]->savedPath().isEmpty())
                pictures.append(related[i]->savedPath());
        notice->setText(Pictures, eachWithCrLf(pictures));
    } else {
        notice->setText(Body, message.text());
    }

    QStringList names;
    // Set only here, so word 11 is non-null for received notices alone.
    notice->m_hasList = true;
    notice->m_data.reserve(message.attachments().size());
    for (const auto &part : message.attachments()) {
        names.append(part->fileName());
        // Each part's data is loaded only while it is appended to m_data, then freed on the part.
        part->LoadData();
        notice->m_data.push_back(part->data());
        part->FreeData();
    }
    // Items point into m_data's buffers, so they are made only once m_data is complete.
    for (const QByteArray &data : notice->m_data)
        notice->m_items.push_back(MailNoticeItem{data.constData(), std::intptr_t(data.size())});
    notice->setText(Attachments, eachWithCrLf(names));
    notice->point();
    return notice;
}

std::shared_ptr<const MailNotice> MailNotice::Sent(const TPostMail &post, const QString &cacheFolder)
{
    auto notice = std::make_shared<MailNotice>();
    notice->m_message = win::WM_MAILSENT;
    notice->setText(FromAddress, post.fromAddress);
    notice->setText(FromName, post.senderName);
    // The host files a contact record for each address of word 2: the
    // addresses the envelope held, less those the server refused.
    TPostMail::Envelope sent = post.envelope();
    for (QStringList *list : {&sent.to, &sent.cc, &sent.bcc})
        list->removeIf([&](const QString &a) { return post.refused.contains(a, Qt::CaseInsensitive); });
    const QStringList &to = sent.to, &cc = sent.cc, &bcc = sent.bcc;
    notice->setText(Recipients, joinLists({to, cc, bcc}));
    QString names;
    // Names skip empty lists, while word 2 keeps an empty item for them: To {a}, no CC, BCC {b}
    // gives "a,,b" but names "Na,Nb".
    for (const QStringList *list : {&to, &cc, &bcc})
        for (const QString &address : *list)
            names += TMailMessage::NameOfAddress(address) + u',';
    if (names.endsWith(u','))
        names.chop(1);
    notice->m_hasNames = true;
    notice->setText(RecipientNames, names);
    notice->setText(Subject, post.subject);
    notice->setText(Date, post.date);

    QStringList files = post.attachments;
    for (TMimeMessage *part : post.forwardedParts) {
        // A forwarded part without a saved copy is saved into the cache; an empty path from that
        // save leaves the part out.
        const QString copy = part->savedPath().isEmpty() ? part->SaveToCache(true, cacheFolder) : part->savedPath();
        if (!copy.isEmpty())
            files.append(copy);
    }
    notice->setText(Attachments, eachWithCrLf(files));
    // HTML is chosen whenever htmlBody is non-empty; a plain-text body gets "" as word 10, never
    // null.
    notice->m_html = !post.htmlBody.isEmpty();
    notice->setText(Body, notice->m_html ? post.htmlBody : post.textBody);
    notice->setText(Pictures, notice->m_html ? eachWithCrLf(post.inlineImages) : QString());
    notice->point();
    return notice;
}

} // namespace mail
