#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace mail {

// File and folder functions of the mail engine. Failures come back as results
// (false, empty, 0); the ones that say so also tell the operator in a box
// captioned "提示" (MailMessageBox.h: from a worker thread the box is queued).

// The first folder/N.eml that does not exist, N = 1, 2, ... (no leading
// zeros); creates the folder tree when missing. Empty when it cannot be made.
[[nodiscard]] QString NextMessageFileName(const QString &folder);

// The whole file. A missing file says "找不到文件" + path, an empty one
// "文件无内容: " + path; both, and any other failure, give empty.
[[nodiscard]] QByteArray ReadWholeFile(const QString &path);

// Reads count bytes at offset into buffer (count -1: the whole file), shrunk
// to what was read, count then the number of bytes read. false for a missing
// file ("找不到文件 " + path), one that cannot be opened ("打开文件失败: " +
// path), an empty one ("文件无内容: " + path), or an offset at or beyond the
// end (no message).
bool ReadFilePart(const QString &path, qint64 offset, QByteArray &buffer, qint64 &count);

// Creates or truncates the file and writes bytes; false when that fails.
bool WriteBufferToFile(const QString &path, QByteArrayView bytes);

// Size in bytes, 0 when the file cannot be opened.
[[nodiscard]] qint64 FileSizeOf(const QString &path);

// The names (without folder) of the files matching pattern, a folder followed
// by a wildcard name ("…/Mail/box/*.eml", "\" also separates), matched
// without case; hidden files count, folders do not. Sorted by name.
[[nodiscard]] QStringList ListFiles(const QString &pattern);
// The names of the sub-folders of folder, without "." and "..". Sorted.
[[nodiscard]] QStringList ListSubFolders(const QString &folder);

// Creates folder with its missing parents, each new one the owner's alone
// (0700); false when it cannot be made. Folders that exist keep their mode.
bool MakePrivateFolder(const QString &folder);

// Deletes the folder with everything below it (symbolic links are removed,
// never followed); failures are ignored. An empty path does nothing.
void DeleteFolderTree(const QString &folder);

// The MIME type of a file extension given with its dot (".gif"), from the
// system's MIME database; "application/octet-stream" when unknown.
[[nodiscard]] QString GetMimeType(const QString &extension);

enum class SpecialFolder {
    InternetCache, // where decoded parts are written for display
};
// The folder's path (created when missing), empty when there is none.
[[nodiscard]] QString GetSpecialFolderPath(SpecialFolder folder);

} // namespace mail
