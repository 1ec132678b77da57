#include "mail/engine/MessageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mail {
namespace {

QString numbered(const QDir &dir, qint64 n)
{
    return dir.filePath(QString::number(n) + QStringLiteral(".eml"));
}

} // namespace

QString MessageFile::create(const QString &folder, QByteArrayView bytes)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QDir dir(folder);
    for (qint64 n = 1;; ++n) {
        const QString path = numbered(dir, n);
        if (QFileInfo::exists(path))
            continue;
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
        return path;
    }
}

QString MessageFile::moveInto(const QString &file, const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(file).isFile() || !QDir().mkpath(folder))
        return {};
    const QDir dir(folder);
    for (qint64 n = 1;; ++n) {
        const QString path = numbered(dir, n);
        if (QFileInfo::exists(path))
            continue;
        // QFile::rename never replaces an existing file.
        if (QFile::rename(file, path))
            return path;
        if (!QFileInfo::exists(path) || !QFileInfo(file).isFile())
            return {};
    }
}

bool MessageFile::replace(const QString &path, QByteArrayView bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    return file.commit();
}

} // namespace mail
