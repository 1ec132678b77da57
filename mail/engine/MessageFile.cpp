#include "mail/engine/MessageFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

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
// (a few milliseconds), so a listing is only trusted when the folder's time
// lay a second before it; until then every look lists the folder again. A
// change by someone else within the step of one of our own may go unseen
// until the next: a number then stays unused a while, or is found taken when
// its file is created, as a number believed free is only taken by creating
// its file exclusively.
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
    // folder since it was listed, its new time is noted, so that no listing
    // follows; otherwise the next look lists it again.
    void noteChange(const QString &folder, const QDateTime &before, qint64 n, bool taken)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_folders.find(folder);
        if (it == m_folders.end() || !it->trusted || it->modified != before)
            return;
        if (n > 0) {
            if (n >= qint64(it->used.size()))
                it->used.resize(size_t(n) + 1, false);
            it->used[size_t(n)] = taken;
            if (!taken)
                it->firstFree = std::min(it->firstFree, n);
        }
        it->modified = modifiedTime(folder);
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
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return numbered(folder, FolderNumbers::instance().lowestFree(folderKey(folder)));
}

QString MessageFile::create(const QString &folder, QByteArrayView bytes)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString key = folderKey(folder);
    FolderNumbers &numbers = FolderNumbers::instance();
    for (qint64 n = numbers.lowestFree(key);; n = numbers.lowestFree(key, n + 1)) {
        const QString path = numbered(folder, n);
        const QDateTime before = FolderNumbers::modifiedTime(key);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue; // taken by another writer just now
            return {};
        }
        if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
            file.close();
            file.remove();
            return {};
        }
        file.close();
        numbers.noteChange(key, before, n, true);
        return path;
    }
}

QString MessageFile::moveInto(const QString &file, const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(file).isFile() || !QDir().mkpath(folder))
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
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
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
    FolderNumbers::instance().noteChange(key, before, 0, false);
    return ok;
}

} // namespace mail
