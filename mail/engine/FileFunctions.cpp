/*
 * Wraps Qt file and folder calls for the mail engine and turns failures into plain results, some
 * also reported through ShowMailMessage under one shared caption. ReadWholeFile is ReadFilePart
 * with offset 0 and count -1. ListFiles splits its pattern with splitFolder into a folder and a
 * name filter. MakePrivateFolder calls itself on each missing parent before creating the folder.
 */
#include "mail/engine/FileFunctions.h"

#include "mail/engine/MailMessageBox.h"
#include "mail/engine/MessageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace mail {
namespace {

const QString kCaption = QStringLiteral("提示");

// Splits "folder/name" at the last "/" or "\".
std::pair<QString, QString> splitFolder(const QString &path)
{
    // The larger index is the later separator of either kind, and it is -1 when there is none. For
    // example, "a/b\c.eml" gives 3, so the folder is "a/b" and the name is "c.eml".
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (at < 0)
        return {QStringLiteral("."), path};
    // A separator at index 0 ("/x.eml") means the root folder. A pattern without any separator is
    // looked up in the current folder.
    return {at == 0 ? QStringLiteral("/") : path.left(at), path.mid(at + 1)};
}

} // namespace

QString NextMessageFileName(const QString &folder)
{
    return MessageFile::nextFree(folder);
}

QByteArray ReadWholeFile(const QString &path)
{
    // Checking here shows this function's own message, so the missing-file check inside
    // ReadFilePart is not reached for this case.
    if (!QFileInfo(path).isFile()) {
        ShowMailMessage(kCaption, QStringLiteral("找不到文件") + path);
        return {};
    }
    QByteArray buffer;
    // A count of -1 asks ReadFilePart for everything from the offset to the end.
    qint64 count = -1;
    if (!ReadFilePart(path, 0, buffer, count))
        return {};
    return buffer;
}

bool ReadFilePart(const QString &path, qint64 offset, QByteArray &buffer, qint64 &count)
{
    if (!QFileInfo(path).isFile()) {
        ShowMailMessage(kCaption, QStringLiteral("找不到文件 ") + path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMailMessage(kCaption, QStringLiteral("打开文件失败: ") + path);
        return false;
    }
    const qint64 size = file.size();
    // An empty file is reported as a failure rather than returned as an empty buffer.
    if (size == 0) {
        ShowMailMessage(kCaption, QStringLiteral("文件无内容: ") + path);
        return false;
    }
    // This check comes after the size check, so an empty file gets its message first. An offset
    // outside the file fails with no message.
    if (offset < 0 || offset >= size)
        return false;
    // For a size of 100 and an offset of 30, a count of -1 or 200 becomes 70. Any other negative
    // count becomes 0.
    count = count == -1 ? size - offset : std::clamp<qint64>(count, 0, size - offset);
    if (!file.seek(offset))
        return false;
    // The buffer is sized for the request and then shrunk to what the read actually returned, so a
    // short read still succeeds.
    buffer.resize(count);
    const qint64 got = file.read(buffer.data(), count);
    if (got < 0)
        return false;
    buffer.truncate(got);
    count = got;
    return true;
}

bool WriteBufferToFile(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write fails without trying the flush. A flush that fails also gives false.
    return file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
}

qint64 FileSizeOf(const QString &path)
{
    QFile file(path);
    // An empty file and an unopenable one both give 0 and cannot be told apart.
    return file.open(QIODevice::ReadOnly) ? file.size() : 0;
}

QStringList ListFiles(const QString &pattern)
{
    const auto [folder, name] = splitFolder(pattern);
    // QDir::Files keeps directories out of the result. Hidden and System keep hidden and system
    // entries in it.
    return QDir(folder).entryList({name}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList ListSubFolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void DeleteFolderTree(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    // A symbolic link is removed itself and never recursed through. A link to a folder therefore
    // leaves its target's contents alone.
    if (info.isSymLink())
        QFile::remove(folder);
    else if (info.isDir())
        QDir(folder).removeRecursively();
}

QString GetMimeType(const QString &extension)
{
    static const QString kDefault = QStringLiteral("application/octet-stream");
    if (extension.isEmpty() || extension == u".")
        return kDefault;
    // The "x" prefix turns ".gif" into the dummy name "x.gif". MatchExtension then decides by the
    // name alone, without reading any file.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension);
    // The database's generic default type is replaced by the fixed fallback string.
    return type.isValid() && !type.isDefault() ? type.name() : kDefault;
}

bool MakePrivateFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // Once the path is absolute and cleaned, the recursion climbs parent by parent until the root,
    // where the parent equals the path.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).path();
    if (parent != path && !MakePrivateFolder(parent))
        return false;
    // A failed mkdir still succeeds if the folder exists afterwards, for example when it was
    // created between the check above and this call.
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(path).isDir();
}

QString GetSpecialFolderPath(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::InternetCache: {
        const QString path = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // mkpath also creates missing parents and returns true for a folder that already exists.
        if (path.isEmpty() || !QDir().mkpath(path))
            return {};
        return path;
    }
    }
    // Reached only for values the switch does not handle.
    return {};
}

} // namespace mail
