#pragma once

#include <QByteArrayView>
#include <QString>

namespace mail {

// The numbered message files ("N.eml", N = 1, 2, ...) of a mailbox folder.
// A new file always takes the lowest free number and is created exclusively,
// so two writers (the receive worker and the GUI thread) never share a file.
//
// The numbers in use are kept per folder after its first listing and listed
// again only when the folder changed other than through these functions, so
// that a new file in a box of many thousand messages costs no look at every
// number below it.
struct MessageFile
{
    // The path of the lowest free number of folder (created with its parents
    // when missing); "" when the folder cannot be made. Nothing is created.
    [[nodiscard]] static QString nextFree(const QString &folder);
    // Writes bytes into a new file of folder (created with its parents when
    // missing); its path, or "" when it cannot be written (nothing is left).
    [[nodiscard]] static QString create(const QString &folder, QByteArrayView bytes);
    // Renames file to a new number of folder without replacing any file; the
    // new path, or "" when the rename fails (the file then stays where it was).
    [[nodiscard]] static QString moveInto(const QString &file, const QString &folder);
    // Deletes a message file; its number is free again.
    static bool remove(const QString &file);
    // Replaces the content of path atomically (readers see the old or the new
    // content, never a part).
    [[nodiscard]] static bool replace(const QString &path, QByteArrayView bytes);
};

} // namespace mail
