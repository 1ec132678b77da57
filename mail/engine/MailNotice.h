#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "mail/engine/MailNoticeRecord.h"

namespace mail {

class TMailMessage;
class TPostMail;

// A mail notice for the host window: a MailNoticeRecord together with every
// text and buffer it points to, owned here. A worker makes it and hands it
// over; the GUI thread sends the record to the host window and frees the
// notice after the handler has returned, so the record is valid for the whole
// handler and no worker waits for the GUI thread.
class MailNotice
{
public:
    MailNotice();
    MailNotice(const MailNotice &) = delete;
    MailNotice &operator=(const MailNotice &) = delete;

    // A stored message: its HTML is prepared for display (its pictures saved
    // into cacheFolder) and every attachment is decoded into the notice.
    [[nodiscard]] static std::shared_ptr<const MailNotice> Received(TMailMessage &message, const QString &cacheFolder);
    // A sent message (built, or loaded from the outbox); forwarded parts
    // without a copy in cacheFolder are saved there first. Its recipients
    // are the envelope's addresses (TPostMail::envelope) less post.refused:
    // those the mail went to.
    [[nodiscard]] static std::shared_ptr<const MailNotice> Sent(const TPostMail &post, const QString &cacheFolder);

    // WM_MAILRECEIVED or WM_MAILSENT.
    [[nodiscard]] quint32 message() const { return m_message; }
    [[nodiscard]] const MailNoticeRecord *record() const { return &m_record; }

private:
    enum Word { FromAddress, FromName, Recipients, RecipientNames, Subject, Date, Attachments, Body, Pictures, WordCount };
    void setText(Word word, const QString &text);
    void setBytes(Word word, QByteArray bytes);
    void point();

    quint32 m_message = 0;
    std::array<QByteArray, WordCount> m_texts;
    bool m_hasNames = false;
    bool m_html = false;
    std::vector<QByteArray> m_data;
    std::vector<MailNoticeItem> m_items;
    std::vector<const MailNoticeItem *> m_itemPointers;
    MailNoticeList m_list{};
    bool m_hasList = false;
    MailNoticeRecord m_record{};
};

} // namespace mail
