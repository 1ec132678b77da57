#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>

namespace mail {

// The numbered message files ("N.eml", N = 1, 2, ...) of a mailbox folder.
// A new file always takes the lowest free number and is created exclusively,
// so two writers (the receive worker and the GUI thread) never share a file.
// A new file is written whole under a hidden temporary name and then renamed
// to its number, so that a message file is never seen half-written, even
// after the program was killed. Folders made here are the owner's alone
// (0700), files are 0600.
//
// A received message's server id reaches the box's index only when the
// index is saved; until then it is kept in the folder's journal
// ("MailUid.log": one line per file of name, size, SHA-1 and id, appended
// before the file takes its name), so that a run killed half-way leaves no
// message whose id is lost and which the next run would fetch again. The box
// reads the journal for files its index lacks, and forgets the lines of
// files it has indexed.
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
    // With a uid, the journal notes it for the file before the file appears.
    [[nodiscard]] static QString create(const QString &folder, QByteArrayView bytes, const QString &uid = {});
    // The ids the journal of folder holds for its files, by file name (case
    // folded), each checked against the file's size and content; files that
    // do not match (a name taken by another file since) are left out.
    [[nodiscard]] static QHash<QString, QString> journalUids(const QString &folder, const QSet<QString> &names);
    // Drops the journal lines of the files named in indexed (their ids are in
    // the index now) and those of files that no longer exist.
    static void forgetJournal(const QString &folder, const QSet<QString> &indexed);
    // Renames file to a new number of folder without replacing any file; the
    // new path, or "" when the rename fails (the file then stays where it was).
    [[nodiscard]] static QString moveInto(const QString &file, const QString &folder);
    // Deletes a message file; its number is free again.
    static bool remove(const QString &file);
    // Replaces the content of path atomically (readers see the old or the new
    // content, never a part); the file is the owner's alone.
    [[nodiscard]] static bool replace(const QString &path, QByteArrayView bytes);
};

} // namespace mail
