#include "mail/engine/TMailBox.h"

#include "mail/engine/FileFunctions.h"
#include "mail/engine/MessageFile.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"
#include "mail/engine/TextFunctions.h"

#include "platform/win/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace mail {
namespace {

const QString kIndexName = QStringLiteral("Mail.ini");

// The number of an "N.eml" name, -1 for any other name.
qint64 messageNumber(const QString &name)
{
    bool ok = false;
    const qint64 n = QStringView(name).chopped(4).toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

// Message files in the order they were numbered; other names after them.
void sortByNumber(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const qint64 na = messageNumber(a);
        const qint64 nb = messageNumber(b);
        if ((na < 0) != (nb < 0))
            return nb < 0;
        return na >= 0 ? na < nb : a < b;
    });
}

} // namespace

TMailBox::TMailBox(const QString &mailRoot) : m_mailRoot(mailRoot)
{
}

TMailBox::~TMailBox() = default;

QString TMailBox::FolderOf(const QString &mailRoot, const QString &boxPath)
{
    if (mailRoot.isEmpty())
        return {};
    const QStringList names = boxPath.split(u'\\');
    for (const QString &name : names)
        if (!IsValidFileName(name))
            return {};
    return QDir::cleanPath(mailRoot) + u'/' + names.join(u'/');
}

bool TMailBox::isSentOrOutbox() const
{
    return m_path.contains(QStringLiteral("\\已发邮件")) || m_path.contains(QStringLiteral("\\发件箱"));
}

void TMailBox::Load(const QString &path)
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_path = path;
    const QString dir = folder();
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return;
    QStringList names = ListFiles(dir + QStringLiteral("/*.eml"));
    sortByNumber(names);
    const win::IniFile index(dir + u'/' + kIndexName);
    const bool sent = isSentOrOutbox();
    bool allIndexed = true;
    m_messages.reserve(size_t(names.size()));
    for (const QString &name : names) {
        auto message = std::make_unique<TMailMessage>();
        message->setFile(dir + u'/' + name);
        if (index.sectionExists(name)) {
            message->setUid(index.readString(name, u"ID").trimmed());
            message->SetFlags(index.readInteger(name, u"Read", 0) != 0, index.readInteger(name, u"Replied", 0) != 0,
                              index.readInteger(name, u"Importance", 0) != 0);
            message->setHasAttachment(index.readInteger(name, u"HasAttach", 0) != 0);
            message->setFromName(index.readString(name, u"FromName"));
            if (sent) {
                const QString to = index.readString(name, u"ToAddress");
                if (!to.isEmpty())
                    message->setTo({to});
            }
            message->setSubject(index.readString(name, u"Subject"));
            message->setDate(index.readString(name, u"Date"));
            message->setSize(index.readInteger(name, u"Size", 0));
        } else {
            message->LoadHeader();
            message->setSize(FileSizeOf(message->file()));
            allIndexed = false;
        }
        AddMessage(std::move(message));
    }
    m_dirty = !allIndexed;
}

bool TMailBox::SaveIndex()
{
    if (!m_dirty)
        return true;
    m_dirty = false;
    if (m_messages.empty())
        return true;
    const QString dir = folder();
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        m_dirty = true;
        return false;
    }
    // Rewritten whole from the messages: start from an empty store rather than
    // reading the old file only to clear it.
    win::IniFile index{QString()};
    const bool sent = isSentOrOutbox();
    const QString one = QStringLiteral("1");
    for (const auto &m : m_messages) {
        const QString section = QFileInfo(m->file()).fileName();
        index.writeString(section, u"ID", m->uid().trimmed());
        if (m->GetRead())
            index.writeString(section, u"Read", one);
        if (m->GetReplied())
            index.writeString(section, u"Replied", one);
        if (m->GetImportance())
            index.writeString(section, u"Importance", one);
        if (m->priority() == 1)
            index.writeString(section, u"Priority", one);
        if (m->hasAttachment())
            index.writeString(section, u"HasAttach", one);
        index.writeString(section, u"FromName", m->fromName());
        if (sent && !m->to().isEmpty())
            index.writeString(section, u"ToAddress", m->to().first());
        index.writeString(section, u"Subject", m->subject());
        index.writeString(section, u"Date", m->date());
        index.writeString(section, u"Size", QString::number(m->size()));
    }
    if (!index.saveAs(dir + u'/' + kIndexName)) {
        m_dirty = true;
        return false;
    }
    return true;
}

TMailMessage *TMailBox::MessageAt(qsizetype index) const
{
    return index >= 0 && index < count() ? m_messages[size_t(index)].get() : nullptr;
}

qsizetype TMailBox::indexOf(const TMailMessage *message) const
{
    for (size_t i = 0; i < m_messages.size(); ++i)
        if (m_messages[i].get() == message)
            return qsizetype(i);
    return -1;
}

TMailMessage *TMailBox::AddMessage(std::unique_ptr<TMailMessage> message)
{
    if (!message)
        return nullptr;
    message->setBox(this);
    m_messages.push_back(std::move(message));
    m_dirty = true;
    return m_messages.back().get();
}

std::unique_ptr<TMailMessage> TMailBox::take(TMailMessage *message)
{
    const qsizetype i = indexOf(message);
    if (i < 0)
        return nullptr;
    std::unique_ptr<TMailMessage> owned = std::move(m_messages[size_t(i)]);
    m_messages.erase(m_messages.begin() + i);
    owned->setBox(nullptr);
    m_dirty = true;
    return owned;
}

bool TMailBox::DeleteMessage(TMailMessage *message)
{
    std::unique_ptr<TMailMessage> owned = take(message);
    if (!owned)
        return false;
    if (!owned->file().isEmpty())
        QFile::remove(owned->file());
    return true;
}

void TMailBox::DeleteMessageAt(qsizetype index)
{
    DeleteMessage(MessageAt(index));
}

void TMailBox::DeleteAll()
{
    for (qsizetype i = count() - 1; i >= 0; --i)
        DeleteMessageAt(i);
}

bool TMailBox::MoveMessage(TMailBox *source, TMailMessage *message, TMailBox *target, const QString &newPath)
{
    if (!source || !target || !message || source->indexOf(message) < 0)
        return false;
    QString moved;
    if (newPath.isEmpty()) {
        moved = MessageFile::moveInto(message->file(), target->folder());
    } else if (!QFileInfo::exists(newPath) && QDir().mkpath(QFileInfo(newPath).absolutePath())
               && QFile::rename(message->file(), newPath)) {
        moved = newPath;
    }
    if (moved.isEmpty())
        return false;
    std::unique_ptr<TMailMessage> owned = source->take(message);
    owned->setFile(moved);
    owned->setSaved(true);
    target->AddMessage(std::move(owned));
    return true;
}

TMailMessage *TMailBox::ImportFile(const QString &path)
{
    const QByteArray bytes = ReadWholeFile(path);
    if (bytes.isEmpty())
        return nullptr;
    auto message = std::make_unique<TMailMessage>();
    message->setRawLines(MailSource(bytes).toLines());
    const QString file = MessageFile::create(folder(), message->source().bytes());
    if (file.isEmpty())
        return nullptr;
    message->setFile(file);
    message->setSize(message->source().bytes().size());
    message->ParseHeader();
    message->clearSource();
    return AddMessage(std::move(message));
}

TMailMessage *TMailBox::AddPostMail(TPostMail &post)
{
    if (post.lines().isEmpty())
        return nullptr;
    auto message = std::make_unique<TMailMessage>();
    message->setFromAddress(post.fromAddress);
    QString name = post.senderName.trimmed();
    if (name.isEmpty())
        name = TMailMessage::NameOfAddress(post.fromAddress);
    message->setFromName(name.isEmpty() ? post.fromAddress : name);
    message->setTo(post.to);
    message->setSubject(post.subject);
    message->setDate(post.date);
    message->setHasAttachment(!post.attachments.isEmpty() || !post.forwardedParts.isEmpty());
    const QByteArray source = post.source();
    message->setSize(source.size());
    if (!post.SaveToBox(folder()))
        return nullptr;
    message->setFile(post.savedPath);
    TMailMessage *added = AddMessage(std::move(message));
    added->SetRead(true);
    return added;
}

int TMailBox::UnreadCount() const
{
    return int(std::count_if(m_messages.begin(), m_messages.end(), [](const auto &m) { return !m->GetRead(); }));
}

qint64 TMailBox::TotalSize() const
{
    qint64 total = 0;
    for (const auto &m : m_messages)
        total += m->size();
    return total;
}

TMailMessage *TMailBox::MessageByUid(const QString &uid) const
{
    for (const auto &m : m_messages)
        if (m->uid() == uid)
            return m.get();
    return nullptr;
}

} // namespace mail
