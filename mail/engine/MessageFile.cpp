#include "mail/engine/MessageFile.h"

#include "mail/engine/FileFunctions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace mail {
namespace {

QString numbered(const QString &folder, qint64 n)
{
    return QDir(folder).filePath(QString::number(n) + QStringLiteral(".eml"));
}

// The numbers of the message files of each folder used so far, so that a new
// file in a box of 20,000 messages finds its number without testing every
// number from 1. A folder is listed again whenever its modification time is
// not the one seen after our own last change, so that files someone else
// added or removed are taken into account. File times move in coarse steps
// (a few milliseconds), so a listing of its own is only trusted when the
// folder's time lay a second before it; our own changes, noted as they are
// made, keep a listing in use, so that a run storing many messages in a row
// does not list the folder for each one. A change by someone else within the
// step of one of our own may go unseen until the folder changes again: a
// number then stays unused a while, or is found taken when its file is
// created, as a number believed free is only taken by creating its file
// exclusively.
class FolderNumbers
{
public:
    static FolderNumbers &instance()
    {
        static FolderNumbers numbers;
        return numbers;
    }

    // The lowest number whose file does not exist, from listFrom on.
    qint64 lowestFree(const QString &folder, qint64 from = 1)
    {
        QMutexLocker lock(&m_mutex);
        Entry &e = entry(folder);
        qint64 n = std::max<qint64>(from, 1);
        if (n <= e.firstFree) {
            while (e.firstFree < qint64(e.used.size()) && e.used[size_t(e.firstFree)])
                ++e.firstFree;
            n = e.firstFree;
        }
        while (n < qint64(e.used.size()) && e.used[size_t(n)])
            ++n;
        return n;
    }

    // Our own change of the folder, made when its time was before: n is
    // taken (or, with taken false, free again). When nobody else changed the
    // folder since it was last looked at, its new time is noted and the
    // listing stays in use; otherwise the next look lists it again.
    void noteChange(const QString &folder, const QDateTime &before, qint64 n, bool taken)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_folders.find(folder);
        if (it == m_folders.end() || it->modified != before)
            return;
        if (n > 0) {
            if (n >= qint64(it->used.size()))
                it->used.resize(size_t(n) + 1, false);
            it->used[size_t(n)] = taken;
            if (!taken)
                it->firstFree = std::min(it->firstFree, n);
        }
        it->modified = modifiedTime(folder);
        it->trusted = it->modified.isValid();
    }

    static QDateTime modifiedTime(const QString &folder)
    {
        return QFileInfo(folder).fileTime(QFileDevice::FileModificationTime);
    }

private:
    struct Entry
    {
        std::vector<bool> used; // index: number
        QDateTime modified;
        bool trusted = false;
        qint64 firstFree = 1; // no number below it is free
    };

    Entry &entry(const QString &folder)
    {
        Entry &e = m_folders[folder];
        const QDateTime modified = modifiedTime(folder);
        if (e.trusted && e.modified == modified)
            return e;
        e.used.assign(1, false);
        e.firstFree = 1;
        QDirIterator it(folder, {QStringLiteral("*.eml")}, QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            bool ok = false;
            const qint64 n = QStringView(name).chopped(4).toLongLong(&ok);
            // Numbers beyond the count of files can never be the lowest free.
            if (!ok || n <= 0 || n > 10'000'000)
                continue;
            if (n >= qint64(e.used.size()))
                e.used.resize(size_t(n) + 1, false);
            e.used[size_t(n)] = true;
        }
        e.modified = modified;
        e.trusted = modified.isValid() && modified.addSecs(1) < QDateTime::currentDateTimeUtc();
        return e;
    }

    QMutex m_mutex;
    QHash<QString, Entry> m_folders;
};

QString folderKey(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

const QString kJournalName = QStringLiteral("MailUid.log");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Held while a journal line is written and its file takes its name, and
// while the journal is trimmed: a trim never sees a line whose file is
// about to appear.
QMutex &journalMutex()
{
    static QMutex mutex;
    return mutex;
}

// Renames without ever replacing a file: false with errno EEXIST when to is
// taken.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system without it: a hard link is refused on a taken name too.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

QByteArray digestOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

struct JournalLine
{
    QString name;
    qint64 size = 0;
    QByteArray digest;
    QString uid;
    QByteArray raw;
};

QList<JournalLine> readJournal(const QString &folder)
{
    QList<JournalLine> lines;
    QFile file(QDir(folder).filePath(kJournalName));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QList<QByteArray> fields = raw.split('\t');
        if (fields.size() != 4) // a line cut by a kill is left out
            continue;
        bool ok = false;
        const qint64 size = fields[1].toLongLong(&ok);
        if (ok)
            lines.append(JournalLine{QString::fromUtf8(fields[0]), size, fields[2], QString::fromUtf8(fields[3]), raw});
    }
    return lines;
}

qint64 numberOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (!name.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const qint64 n = QStringView(name).chopped(4).toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

QString MessageFile::nextFree(const QString &folder)
{
    if (folder.isEmpty() || !MakePrivateFolder(folder))
        return {};
    return numbered(folder, FolderNumbers::instance().lowestFree(folderKey(folder)));
}

QString MessageFile::create(const QString &folder, QByteArrayView bytes, const QString &uid)
{
    if (folder.isEmpty() || !MakePrivateFolder(folder))
        return {};
    const QString key = folderKey(folder);
    FolderNumbers &numbers = FolderNumbers::instance();
    QDateTime before = FolderNumbers::modifiedTime(key);
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".new-XXXXXX.tmp")));
    if (!temp.open() || temp.write(bytes.data(), bytes.size()) != bytes.size() || !temp.flush())
        return {};
    temp.close();
    numbers.noteChange(key, before, 0, false);
    QByteArray journalTail;
    if (!uid.isEmpty()) {
        QString id = uid;
        id.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        journalTail = '\t' + QByteArray::number(bytes.size()) + '\t' + digestOf(bytes) + '\t' + id.toUtf8() + '\n';
    }
    for (qint64 n = numbers.lowestFree(key);; n = numbers.lowestFree(key, n + 1)) {
        const QString path = numbered(folder, n);
        QMutexLocker lock(&journalMutex());
        before = FolderNumbers::modifiedTime(key);
        if (!journalTail.isEmpty()) {
            QFile journal(QDir(folder).filePath(kJournalName));
            const QByteArray line = QFileInfo(path).fileName().toUtf8() + journalTail;
            if (!journal.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly) || journal.write(line) != line.size()
                || !journal.flush())
                return {};
        }
        if (renameNoReplace(temp.fileName(), path)) {
            temp.setAutoRemove(false);
            numbers.noteChange(key, before, n, true);
            return path;
        }
        if (errno != EEXIST)
            return {}; // the temporary file goes with temp
    }
}

QHash<QString, QString> MessageFile::journalUids(const QString &folder, const QSet<QString> &names)
{
    QHash<QString, QString> uids;
    if (names.isEmpty())
        return uids;
    QMutexLocker lock(&journalMutex());
    const QList<JournalLine> lines = readJournal(folder);
    // The last line of a name that matches its file wins: a number can be
    // tried more than once.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString name = it->name.toCaseFolded();
        if (!names.contains(name) || uids.contains(name))
            continue;
        const QString path = QDir(folder).filePath(it->name);
        if (QFileInfo(path).size() != it->size)
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && digestOf(file.readAll()) == it->digest)
            uids.insert(name, it->uid);
    }
    return uids;
}

void MessageFile::forgetJournal(const QString &folder, const QSet<QString> &indexed)
{
    const QString path = QDir(folder).filePath(kJournalName);
    QMutexLocker lock(&journalMutex());
    if (!QFileInfo::exists(path))
        return;
    QByteArray kept;
    for (const JournalLine &line : readJournal(folder))
        if (!indexed.contains(line.name.toCaseFolded()) && QFileInfo::exists(QDir(folder).filePath(line.name)))
            kept += line.raw + '\n';
    if (kept.isEmpty())
        QFile::remove(path);
    else
        (void)replace(path, kept);
}

QString MessageFile::moveInto(const QString &file, const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(file).isFile() || !MakePrivateFolder(folder))
        return {};
    const QString key = folderKey(folder);
    const QString sourceKey = folderKey(QFileInfo(file).path());
    FolderNumbers &numbers = FolderNumbers::instance();
    for (qint64 n = numbers.lowestFree(key);; n = numbers.lowestFree(key, n + 1)) {
        const QString path = numbered(folder, n);
        if (QFileInfo::exists(path))
            continue;
        const QDateTime before = FolderNumbers::modifiedTime(key);
        const QDateTime sourceBefore = FolderNumbers::modifiedTime(sourceKey);
        // QFile::rename never replaces an existing file.
        if (QFile::rename(file, path)) {
            numbers.noteChange(key, before, n, true);
            numbers.noteChange(sourceKey, sourceBefore, numberOf(file), false);
            return path;
        }
        if (!QFileInfo::exists(path) || !QFileInfo(file).isFile())
            return {};
    }
}

bool MessageFile::remove(const QString &file)
{
    const QString key = folderKey(QFileInfo(file).path());
    const QDateTime before = FolderNumbers::modifiedTime(key);
    if (!QFile::remove(file))
        return false;
    FolderNumbers::instance().noteChange(key, before, numberOf(file), false);
    return true;
}

bool MessageFile::replace(const QString &path, QByteArrayView bytes)
{
    if (!MakePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    // The index lies beside the message files: the folder's time changes,
    // its numbers do not.
    const QString key = folderKey(QFileInfo(path).path());
    const QDateTime before = FolderNumbers::modifiedTime(key);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    const bool ok = file.commit();
    if (ok)
        QFile::setPermissions(path, kOwnerOnly);
    FolderNumbers::instance().noteChange(key, before, 0, false);
    return ok;
}

} // namespace mail
