#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace mail {

class TMailMessage;
class TPostMail;

// One mailbox: a folder below the mail root holding one numbered ".eml" file
// per message and the index "Mail.ini" (GBK, one section per file: ID, Read,
// Replied, Importance, Priority, HasAttach, FromName, ToAddress, Subject,
// Date, Size), so that the list shows without opening each message.
//
// The index is written as UTF-8 with a byte-order mark when one of its texts
// holds a character GBK lacks; both forms are read.
//
// A box path is relative to the mail root, its names joined by "\" as the
// settings store them: "account\收件箱", "account\收件箱\客户". A path with an
// empty name, ".", "..", a separator or a control character names no folder:
// such a box loads empty and writes nothing.
//
// The box owns its messages. It takes no lock: the threads that use a box
// (the GUI thread, a receive worker) must take turns.
class TMailBox
{
public:
    explicit TMailBox(const QString &mailRoot);
    ~TMailBox();
    TMailBox(const TMailBox &) = delete;
    TMailBox &operator=(const TMailBox &) = delete;

    // The folder of a box path below mailRoot; "" when the path names none.
    [[nodiscard]] static QString FolderOf(const QString &mailRoot, const QString &boxPath);

    // Once: takes the path and lists the folder's message files, with their
    // fields from the index; a file the index lacks is read for its header and
    // leaves the box dirty, so that the next save adds its section.
    void Load(const QString &path);
    // When dirty: rewrites the index (atomically); an empty box removes it.
    // false when the index could not be written (the box stays dirty).
    bool SaveIndex();

    [[nodiscard]] qsizetype count() const { return qsizetype(m_messages.size()); }
    // Null outside the list.
    [[nodiscard]] TMailMessage *MessageAt(qsizetype index) const;
    [[nodiscard]] qsizetype indexOf(const TMailMessage *message) const;
    // Takes the message, appends it and marks the box dirty.
    TMailMessage *AddMessage(std::unique_ptr<TMailMessage> message);
    // Deletes the message's file and the message. false when it is not here.
    bool DeleteMessage(TMailMessage *message);
    void DeleteMessageAt(qsizetype index);
    void DeleteAll();
    // Moves message from source to target: its file is renamed into target's
    // folder (newPath, or the next free number when empty; an existing file is
    // never replaced), then the message changes box. When the rename fails the
    // message stays in source with its file, and the result is false.
    static bool MoveMessage(TMailBox *source, TMailMessage *message, TMailBox *target, const QString &newPath = {});
    // Copies an .eml file (line ends made CR LF) into a new file of this box
    // and adds its message with the header read; null when it cannot be read
    // or written.
    TMailMessage *ImportFile(const QString &path);
    // Stores a built outgoing message in this box (a new file, unless it was
    // saved before) as a read message; null when it has no source or the file
    // cannot be written.
    TMailMessage *AddPostMail(TPostMail &post);

    [[nodiscard]] int UnreadCount() const;
    [[nodiscard]] qint64 TotalSize() const;
    // The first message whose server id equals uid (case-sensitive).
    [[nodiscard]] TMailMessage *MessageByUid(const QString &uid) const;

    [[nodiscard]] const QString &path() const { return m_path; }
    // The account the box belongs to: its path up to the first "\".
    [[nodiscard]] QString account() const { return m_path.section(u'\\', 0, 0); }
    void setPath(const QString &path) { m_path = path; }
    [[nodiscard]] const QString &mailRoot() const { return m_mailRoot; }
    // The box's folder, "" when its path names none.
    [[nodiscard]] QString folder() const { return FolderOf(m_mailRoot, m_path); }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    void setDirty() { m_dirty = true; }
    // The outbox and the sent box keep the first recipient in the index.
    [[nodiscard]] bool isSentOrOutbox() const;

private:
    std::unique_ptr<TMailMessage> take(TMailMessage *message);
    void forgetJournal() const;

    QString m_mailRoot;
    std::vector<std::unique_ptr<TMailMessage>> m_messages;
    QString m_path;
    bool m_loaded = false;
    bool m_dirty = false;
};

} // namespace mail
