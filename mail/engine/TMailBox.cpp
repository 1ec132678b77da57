#include "mail/engine/TMailBox.h"

#include "mail/engine/FileFunctions.h"
#include "mail/engine/MessageFile.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"
#include "mail/engine/TextFunctions.h"

#include "platform/win/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <limits>

#include <dirent.h>
#include <sys/stat.h>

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

// The names of a folder's "*.eml" entries (any case; everything but folders,
// hidden ones too), as ListFiles finds them but read straight from the folder:
// a box of 100,000 messages lists without a file-info object per entry.
QStringList messageFileNames(const QString &folder)
{
    QStringList names;
    const QByteArray encoded = QFile::encodeName(folder);
    DIR *dir = opendir(encoded.constData());
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() < 4 || name.last(4).compare(".eml", Qt::CaseInsensitive) != 0)
            continue;
        bool folderEntry = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            const QByteArray path = encoded + '/' + name;
            folderEntry = stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (!folderEntry)
            names.append(QFile::decodeName(entry->d_name));
    }
    closedir(dir);
    return names;
}

// Message files in the order they were numbered, then by name; other names
// after them.
QStringList sortedByNumber(const QStringList &names)
{
    std::vector<std::pair<qint64, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString &name : names) {
        const qint64 n = messageNumber(name);
        keyed.emplace_back(n < 0 ? std::numeric_limits<qint64>::max() : n, name);
    }
    std::stable_sort(keyed.begin(), keyed.end());
    QStringList out;
    out.reserve(names.size());
    for (auto &k : keyed)
        out.append(std::move(k.second));
    return out;
}

// One section of the index, as far as the box reads it.
struct IndexEntry
{
    QByteArrayView name; // as written, trimmed; points into the index's bytes
    QString id, fromName, toAddress, subject, date;
    int read = 0, replied = 0, importance = 0, hasAttach = 0, size = 0;
    quint32 seen = 0; // keys already taken: the first of a name wins

    // The keys of later that this entry lacks (a section repeated in the file).
    void takeMissing(IndexEntry &later)
    {
        const quint32 missing = later.seen & ~seen;
        auto take = [&](int key, auto &field, auto &from) {
            if (missing & (1u << key))
                field = std::move(from);
        };
        take(0, id, later.id);
        take(1, read, later.read);
        take(2, replied, later.replied);
        take(3, importance, later.importance);
        take(4, hasAttach, later.hasAttach);
        take(5, fromName, later.fromName);
        take(6, toAddress, later.toAddress);
        take(7, subject, later.subject);
        take(8, date, later.date);
        take(9, size, later.size);
        seen |= missing;
    }
};

// The index file's sections in the file's order, one entry per section (a
// repeated name once per time it appears).
struct Index
{
    QByteArray bytes; // what the entries' names point into
    bool utf8 = false;
    std::vector<IndexEntry> entries;

    [[nodiscard]] QString text(QByteArrayView value) const
    {
        return utf8 ? QString::fromUtf8(value) : win::Gbk::toUnicode(value);
    }
    // Whether the section names the file, without case, as the INI store
    // compares section names.
    [[nodiscard]] bool isSectionOf(const IndexEntry &entry, const QString &fileName) const
    {
        const bool ascii = std::all_of(entry.name.begin(), entry.name.end(), [](char c) { return uchar(c) < 0x80; });
        if (ascii)
            return fileName.compare(QLatin1StringView(entry.name), Qt::CaseInsensitive) == 0;
        return text(entry.name).compare(fileName, Qt::CaseInsensitive) == 0;
    }
};

// Reads the index the way the INI store would (sections and keys without
// case, values trimmed, the first value of a key wins), but only the keys the
// box uses, in one pass: a box of 100,000 messages opens without a hundred
// thousand keyed look-ups.
Index readIndex(const QString &path)
{
    Index index;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return index;
    index.bytes = file.readAll();
    QByteArrayView rest(index.bytes);
    index.utf8 = StartsWithUtf8Mark(rest, &rest);
    auto number = [](QByteArrayView value) {
        bool ok = false;
        const int n = value.toInt(&ok);
        return ok ? n : 0;
    };
    // The keys by length: a line's key is compared with those of its length only.
    static const QByteArrayView kKeys[] = {"id", "read", "replied", "importance", "hasattach",
                                           "fromname", "toaddress", "subject", "date", "size"};
    index.entries.reserve(size_t(rest.count('[')));
    IndexEntry *current = nullptr;
    while (!rest.isEmpty()) {
        const qsizetype nl = rest.indexOf('\n');
        const QByteArrayView line = Trimmed(nl < 0 ? rest : rest.first(nl));
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close > 0) {
                current = &index.entries.emplace_back();
                current->name = Trimmed(line.sliced(1, close - 1));
                continue;
            }
        }
        const qsizetype eq = line.indexOf('=');
        if (!current || eq < 0 || line.startsWith(';'))
            continue;
        const QByteArrayView key = Trimmed(line.first(eq));
        const QByteArrayView value = Trimmed(line.sliced(eq + 1));
        for (quint32 k = 0; k < std::size(kKeys); ++k) {
            if (key.size() != kKeys[k].size() || key.compare(kKeys[k], Qt::CaseInsensitive) != 0
                || (current->seen & (1u << k)))
                continue;
            current->seen |= 1u << k;
            switch (k) {
            case 0: current->id = index.text(value); break;
            case 1: current->read = number(value); break;
            case 2: current->replied = number(value); break;
            case 3: current->importance = number(value); break;
            case 4: current->hasAttach = number(value); break;
            case 5: current->fromName = index.text(value); break;
            case 6: current->toAddress = index.text(value); break;
            case 7: current->subject = index.text(value); break;
            case 8: current->date = index.text(value); break;
            case 9: current->size = number(value); break;
            }
            break;
        }
    }
    return index;
}

// The section of each file (sorted by number), null where the index has none.
// The index the box writes lists its files in this order, one section each:
// then sections and files are paired in order. Any other index is looked up
// by name, a repeated section adding the keys the first one lacks.
std::vector<IndexEntry *> sectionsOf(const QStringList &names, Index &index)
{
    std::vector<IndexEntry *> sections(size_t(names.size()), nullptr);
    // Paired in order only when no two names can be one section: distinct
    // numbers give names that differ without case too.
    bool inOrder = qsizetype(index.entries.size()) == names.size();
    qint64 previous = -1;
    for (qsizetype i = 0; inOrder && i < names.size(); ++i) {
        const qint64 n = messageNumber(names.at(i));
        inOrder = n >= 0 && n != previous && index.isSectionOf(index.entries[size_t(i)], names.at(i));
        previous = n;
        sections[size_t(i)] = &index.entries[size_t(i)];
    }
    if (inOrder)
        return sections;
    QHash<QString, IndexEntry *> byName;
    byName.reserve(qsizetype(index.entries.size()));
    for (IndexEntry &entry : index.entries) {
        IndexEntry *&first = byName[index.text(entry.name).toCaseFolded()];
        if (first)
            first->takeMissing(entry);
        else
            first = &entry;
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        sections[size_t(i)] = byName.value(names.at(i).toCaseFolded());
    return sections;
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
    const QStringList names = sortedByNumber(messageFileNames(dir));
    Index index = readIndex(dir + u'/' + kIndexName);
    const std::vector<IndexEntry *> sections = sectionsOf(names, index);
    const bool sent = isSentOrOutbox();
    // Files the index lacks take their server id from the journal (a run
    // that ended before the index was saved).
    QSet<QString> unindexed;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!sections[size_t(i)])
            unindexed.insert(names.at(i).toCaseFolded());
    const QHash<QString, QString> journalled = MessageFile::journalUids(dir, unindexed);
    m_messages.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto message = std::make_unique<TMailMessage>();
        message->setFile(dir + u'/' + names.at(i));
        if (const IndexEntry *entry = sections[size_t(i)]) {
            message->setUid(entry->id);
            message->SetFlags(entry->read != 0, entry->replied != 0, entry->importance != 0);
            message->setHasAttachment(entry->hasAttach != 0);
            message->setFromName(entry->fromName);
            if (sent && !entry->toAddress.isEmpty())
                message->setTo({entry->toAddress});
            message->setSubject(entry->subject);
            message->setDate(entry->date);
            message->setSize(entry->size);
        } else {
            message->LoadHeader();
            message->setSize(FileSizeOf(message->file()));
            message->setUid(journalled.value(names.at(i).toCaseFolded()));
        }
        AddMessage(std::move(message));
    }
    m_dirty = !unindexed.isEmpty();
}

bool TMailBox::SaveIndex()
{
    if (!m_dirty)
        return true;
    m_dirty = false;
    const QString dir = folder();
    if (m_messages.empty()) {
        // An emptied box drops its index, so that a later "1.eml" never takes
        // over the section of the message that had the name before.
        const QString index = dir.isEmpty() ? QString() : dir + u'/' + kIndexName;
        if (!index.isEmpty() && QFileInfo::exists(index) && !QFile::remove(index)) {
            m_dirty = true;
            return false;
        }
        forgetJournal();
        return true;
    }
    if (dir.isEmpty() || !MakePrivateFolder(dir)) {
        m_dirty = true;
        return false;
    }
    // Written whole from the messages, in the INI store's own layout (GBK,
    // sections apart by a blank line, line breaks in values as blanks), in one
    // pass and replaced atomically. An index holding a character GBK lacks
    // (an emoji, "ë" in a subject) is written as UTF-8 with a byte-order
    // mark instead, which the readers take, so that nothing is lost.
    const bool sent = isSentOrOutbox();
    QString out;
    out.reserve(qsizetype(m_messages.size()) * 160);
    auto line = [&out](QLatin1String key, const QString &value) {
        QString v = value;
        v.replace(u'\r', u' ').replace(u'\n', u' ');
        out.append(key).append(u'=').append(Trimmed(v)).append(QLatin1String("\r\n"));
    };
    const QString one = QStringLiteral("1");
    for (const auto &m : m_messages) {
        if (!out.isEmpty())
            out.append(QLatin1String("\r\n"));
        out.append(u'[').append(QStringView(m->file()).sliced(m->file().lastIndexOf(u'/') + 1)).append(QLatin1String("]\r\n"));
        line(QLatin1String("ID"), m->uid());
        if (m->GetRead())
            line(QLatin1String("Read"), one);
        if (m->GetReplied())
            line(QLatin1String("Replied"), one);
        if (m->GetImportance())
            line(QLatin1String("Importance"), one);
        if (m->priority() == 1)
            line(QLatin1String("Priority"), one);
        if (m->hasAttachment())
            line(QLatin1String("HasAttach"), one);
        line(QLatin1String("FromName"), m->fromName());
        if (sent && !m->to().isEmpty())
            line(QLatin1String("ToAddress"), m->to().first());
        line(QLatin1String("Subject"), m->subject());
        line(QLatin1String("Date"), m->date());
        line(QLatin1String("Size"), QString::number(m->size()));
    }
    const QByteArray bytes = GbkOrUtf8(out);
    if (!MessageFile::replace(dir + u'/' + kIndexName, bytes)) {
        m_dirty = true;
        return false;
    }
    forgetJournal();
    return true;
}

// The journal keeps the ids of files the index did not hold yet; those the
// index holds with their id now are dropped from it.
void TMailBox::forgetJournal() const
{
    const QString dir = folder();
    if (dir.isEmpty())
        return;
    QSet<QString> indexed;
    for (const auto &m : m_messages)
        if (!m->uid().isEmpty())
            indexed.insert(QStringView(m->file()).sliced(m->file().lastIndexOf(u'/') + 1).toString().toCaseFolded());
    MessageFile::forgetJournal(dir, indexed);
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
        MessageFile::remove(owned->file());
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
