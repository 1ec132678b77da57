#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mail {

class TMimeMessage;

// A message being composed, and the MIME source built from it.
//
// The compose window fills the fields (either the text body or the HTML
// body), Build() turns them into the source: bodies in GBK labelled "GBK",
// or in UTF-8 labelled so when GBK lacks one of their characters, base64
// bodies, header texts outside ASCII as encoded words ("utf-8" ones where GBK
// lacks a character), display names quoted or encoded as RFC 5322 wants them, file
// names as quoted parameters, addresses without any control character (no
// recipient can add a header line), inline pictures as a
// multipart/related part whose content ids "<n@scrivane.local>" match the
// HTML editor's "cid:" references, files and forwarded parts as attachments
// of a multipart/mixed envelope. Build() again regenerates everything, with
// new boundaries and a new date.
class TPostMail
{
public:
    QString fromAddress;
    QString senderName;
    QStringList to;  // one recipient per entry: an address or "name <address>"
    QStringList cc;
    QStringList bcc; // never written into the source
    QStringList attachments;             // full paths of files
    QList<TMimeMessage *> forwardedParts; // parts of received messages, not owned
    QStringList inlineImages;            // full paths, in content-id order
    QString subject;
    QString replyAddress; // "Reply-To:" when not empty: an address or "name <address>"
    QString textBody;
    QString htmlBody;
    int priority = 0;         // "X-Priority:" when not 0 (1 high, 5 low)
    int receiptRequested = 0; // asks for a read receipt when not 0
    QString faceFile;         // the sender's picture, "" for none

    // Set by Build(): the local time "YYYY-MM-DD HH:NN:SS" of the Date
    // header, and the envelope's delimiter line ("" for a single part).
    QString date;
    QByteArray boundary;
    // The file the source was saved to, "" until SaveToBox().
    QString savedPath;
    // Set by the SMTP client's send: the addresses the server refused while
    // it took the others.
    QStringList refused;

    // Rewrites every recipient as MailAddress::typed() reads it (no control
    // character left) and drops the blank ones (one that gives no address
    // stays, cleaned, for Build to refuse), then drops from CC
    // and BCC the addresses that are in To, and from BCC those in CC (without
    // case); true when any address is left.
    bool PrepareRecipients();
    // The recipients as the SMTP envelope takes them: the addresses of To,
    // CC and BCC, each once across the three (compared without case), in
    // list order, empty ones left out.
    struct Envelope
    {
        QStringList to, cc, bcc;
    };
    [[nodiscard]] Envelope envelope() const;
    // Builds the source with the given transfer encoding for the texts
    // ("base64"). false without a recipient, with an address (sender, reply,
    // recipient) that is not valid (MailAddress::isValid; the compose window
    // names it first), or when a picture, attachment, forwarded part or face
    // file cannot be read (told to the operator); the source is then
    // incomplete and must not be sent. Every header line is 7-bit ASCII.
    bool Build(const QByteArray &transferEncoding = QByteArrayLiteral("base64"));
    // Writes the source to savedPath, or, when that is "", to a new numbered
    // file of folder that becomes savedPath. false when it cannot be written.
    bool SaveToBox(const QString &folder);

    // The source as entries; an entry may hold CR LF inside.
    [[nodiscard]] const QList<QByteArray> &lines() const { return m_lines; }
    // A stored source to send again (the outbox).
    void setLines(QList<QByteArray> lines) { m_lines = std::move(lines); }
    // The entries each followed by CR LF: the bytes of the message file.
    [[nodiscard]] QByteArray source() const;

private:
    QList<QByteArray> m_lines;
};

} // namespace mail
