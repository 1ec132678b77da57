#pragma once

#include <QByteArray>
#include <QList>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "mail/engine/MailSource.h"

namespace mail {

class TMailBox;
class TMimeMessage;

// A mail date (RFC 5322 "Wed, 01 Dec 2004 10:00:00 +0000" with a numeric or
// named zone, asctime "Wed Dec  1 10:00:00 2004", or "YYYY-MM-DD HH:NN:SS")
// as the same instant in the machine's local time, "YYYY-MM-DD HH:NN:SS", the
// time sent mail is dated in. A date without a zone is taken as local time; a
// text that does not convert comes back as it is.
[[nodiscard]] QString NormalizeMailDate(const QString &text);

// html with extra inserted before its closing body tag (found without case),
// or appended when there is none.
[[nodiscard]] QString InsertBeforeBodyEnd(const QString &html, const QString &extra);

// One stored or received message.
//
// The source (the bytes of the message file) and the parsed fields are kept
// apart: Parse() reads the source into header fields, the text body and the
// parts, once; nothing writes the source back. Parsing is lenient: a broken or
// truncated message yields what can be read, never fails. Part bodies stay in
// the source or the file until a part is loaded (TMimeMessage::LoadData).
//
// Texts are Unicode, decoded by the charsets the message declares (GBK where
// it declares none). Used by one thread at a time; the setters that change the
// indexed flags mark the message's box dirty, so the box's index is rewritten
// at its next save.
class TMailMessage
{
public:
    using PartList = std::vector<std::unique_ptr<TMimeMessage>>;
    // The address book's name for an address, "" when unknown.
    using NameLookup = std::function<QString(const QString &address)>;

    TMailMessage();
    ~TMailMessage();
    TMailMessage(const TMailMessage &) = delete;
    TMailMessage &operator=(const TMailMessage &) = delete;

    // The address book consulted for a sender without a display name; set
    // once at start-up, before any worker runs.
    static void SetAddressBookLookup(NameLookup lookup);
    [[nodiscard]] static QString NameOfAddress(const QString &address);

    // The source in memory: the bytes as received or read, or lines (without
    // line ends) that are joined with CR LF, as the file will hold them.
    void setSource(QByteArray bytes);
    void setRawLines(const QList<QByteArray> &lines);
    [[nodiscard]] const MailSource &source() const { return m_source; }
    void clearSource() { m_source.clear(); }

    // Full parse, once (see isParsed()). loadFromFile reads the source from
    // file() first and drops it afterwards; otherwise the source in memory is
    // parsed and kept.
    void Parse(bool loadFromFile);
    // Header fields only, from the source.
    void ParseHeader();
    // The MIME structure of source lines first..last. Nesting deeper than
    // kMaxNesting levels is not followed.
    void ParseParts(qsizetype first, qsizetype last);
    static constexpr int kMaxNesting = 32;
    // For a message not parsed yet: path (when not empty) becomes its file; the
    // header is read from the file's first 8192 bytes. The size stays.
    void LoadHeader(const QString &path = {});
    // For a message not saved yet: writes the source to a new numbered file of
    // folder (created exclusively) and marks it saved. A failure tells the
    // operator that the disk may be full and gives false.
    bool SaveToBox(const QString &folder);

    // The first related part when it is HTML, else null.
    [[nodiscard]] TMimeMessage *HtmlPart() const;
    // The text body as an HTML page, its characters escaped, line breaks kept.
    [[nodiscard]] QString TextAsHtml() const;
    // Prepares the HTML part for display: its inline parts are written into
    // cacheFolder and its "cid:" references pointed at them (a page with an
    // executable inline part is replaced by a warning), extra is inserted
    // before the body's end, and the page is written there too (UTF-8). Gives
    // the page's path, "" without an HTML part. html() then holds the page.
    QString HtmlForDisplay(const QString &extra, const QString &cacheFolder);

    // Where a part file of this message is written for display: a folder of
    // the message's own below cacheFolder, so that parts of two messages
    // never share a file; a name two parts of the message share gets a
    // number ("logo(2).png"). Each call claims a new path.
    [[nodiscard]] QString CachePathFor(const QString &cacheFolder, const QString &name);

    void SetFlags(bool read, bool replied, bool importance); // the box is not marked
    bool SetRead(bool read);             // true when it changed (the box is marked)
    bool SetImportance(bool importance); // the same
    void MarkReplied();
    void SetHasAttachment();
    [[nodiscard]] bool GetRead() const { return m_read; }
    [[nodiscard]] bool GetReplied() const { return m_replied; }
    [[nodiscard]] bool GetImportance() const { return m_importance; }
    // TMailBox::MoveMessage from this message's box to target.
    bool MoveTo(TMailBox *target);
    // Drops every part (face, attachments, related parts).
    void ClearParts();

    [[nodiscard]] TMailBox *box() const { return m_box; }
    void setBox(TMailBox *box) { m_box = box; }
    [[nodiscard]] const QString &fromAddress() const { return m_fromAddress; }
    void setFromAddress(const QString &address) { m_fromAddress = address; }
    [[nodiscard]] const QString &fromName() const { return m_fromName; }
    void setFromName(const QString &name) { m_fromName = name; }
    [[nodiscard]] const QStringList &to() const { return m_to; }
    void setTo(const QStringList &to) { m_to = to; }
    [[nodiscard]] const QStringList &cc() const { return m_cc; }
    void setCc(const QStringList &cc) { m_cc = cc; }
    [[nodiscard]] const QString &subject() const { return m_subject; }
    void setSubject(const QString &subject) { m_subject = subject; }
    // "YYYY-MM-DD HH:NN:SS", local time.
    [[nodiscard]] const QString &date() const { return m_date; }
    void setDate(const QString &date) { m_date = date; }
    [[nodiscard]] const QString &replyAddress() const { return m_replyAddress; }
    [[nodiscard]] const QString &uid() const { return m_uid; }
    void setUid(const QString &uid) { m_uid = uid; }
    [[nodiscard]] const QString &text() const { return m_text; }
    // Lower case, of the last text part.
    [[nodiscard]] const QByteArray &charset() const { return m_charset; }
    [[nodiscard]] const QString &html() const { return m_html; }
    [[nodiscard]] const PartList &relatedParts() const { return m_related; }
    [[nodiscard]] const PartList &attachments() const { return m_attachments; }
    [[nodiscard]] TMimeMessage *facePart() const { return m_face.get(); }
    [[nodiscard]] int receiptRequested() const { return m_receiptRequested; }
    [[nodiscard]] int priority() const { return m_priority; }
    [[nodiscard]] qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    [[nodiscard]] bool isParsed() const { return m_parsed; }
    // false lets Parse() run again (a stored message rewritten in place).
    void setParsed(bool parsed) { m_parsed = parsed; }
    [[nodiscard]] bool isSaved() const { return m_saved; }
    void setSaved(bool saved) { m_saved = saved; }
    [[nodiscard]] bool hasAttachment() const { return m_hasAttachment; }
    void setHasAttachment(bool has) { m_hasAttachment = has; }
    [[nodiscard]] const QString &file() const { return m_file; }
    void setFile(const QString &file) { m_file = file; }
    [[nodiscard]] qsizetype headerEnd() const { return m_headerEnd; }

private:
    void parseParts(qsizetype first, qsizetype last, int depth);
    void takePart(qsizetype first, qsizetype last, bool closedByDelimiter, int depth);
    [[nodiscard]] QByteArray boundaryOf(qsizetype first, qsizetype last) const;
    void appendText(const TMimeMessage &part);
    void markBoxDirty();

    TMailBox *m_box = nullptr;
    QString m_fromAddress;
    QString m_fromName;
    QStringList m_to;
    QStringList m_cc;
    QString m_subject;
    QString m_date;
    QString m_replyAddress;
    QString m_uid;
    QString m_text;
    QByteArray m_charset;
    QString m_html;
    MailSource m_source;
    PartList m_related;
    PartList m_attachments;
    std::unique_ptr<TMimeMessage> m_face;
    int m_receiptRequested = 0;
    int m_priority = 0;
    qint64 m_size = 0;
    bool m_parsed = false;
    bool m_saved = true;
    bool m_hasAttachment = false;
    bool m_toldBroken = false;
    QString m_file;
    bool m_read = false;
    bool m_replied = false;
    bool m_importance = false;
    qsizetype m_headerEnd = 0;
    quint64 m_cacheKey = 0;       // names the message's cache folder; 0 until needed
    QHash<QString, int> m_cacheNames; // folded names taken in it
};

} // namespace mail
