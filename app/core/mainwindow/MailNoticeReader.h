#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

struct MailNoticeRecord;

// Reads the record the e-mail library hands over with its notices
// WM_MAILSENT and WM_MAILRECEIVED (mail/engine/MailNoticeRecord.h). The
// record and its buffers stay the library's and are valid only while the
// handler runs: the texts are copied out, the attachment data are views that
// must not outlive the handler. Null pointers read as empty.
class MailNoticeReader
{
public:
    explicit MailNoticeReader(const MailNoticeRecord &record) : m_record(record) {}

    [[nodiscard]] QString fromAddress() const;
    [[nodiscard]] QString recipients() const;
    // The addresses of the recipients text, in order: the entries of
    // mail::SplitRecipients, each read by AddressOf; empty ones left out.
    [[nodiscard]] QStringList recipientAddresses() const;
    // The address of one entry of a recipient list: an entry in comma-text
    // quotes unquoted, the address in angle brackets taken from
    // "name <address>", trimmed.
    [[nodiscard]] static QString AddressOf(QStringView entry);
    [[nodiscard]] QString subject() const;
    // The body as the library wrote it (GBK bytes).
    [[nodiscard]] QByteArray body() const;
    // 1 HTML, 0 plain text.
    [[nodiscard]] int bodyKind() const;
    // The lines of the attachment list, each given without its CR LF, in
    // order: line i of a received notice names attachment i. Empty lines
    // keep their place.
    [[nodiscard]] QStringList attachmentLines() const;
    // The decoded attachments of a received notice (none for a sent one).
    [[nodiscard]] qsizetype attachmentCount() const;
    [[nodiscard]] QByteArrayView attachmentData(qsizetype index) const;

private:
    const MailNoticeRecord &m_record;
};
