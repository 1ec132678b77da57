#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace mail {

class TMailBox;
class TMailMessage;

// Every mailbox of every account, below one mail root ("<program>/Mail"),
// each made and loaded on its first GetBox() and owned by the list.
//
// Folder operations match a box by its exact path or as a box below it (the
// path followed by "\"), never by a part of a name: deleting or renaming
// "account\客户" leaves "account\客户(北京)" alone. Paths naming no valid
// folder (TMailBox::FolderOf) are refused before anything on disk is touched.
// Like the boxes, the list takes no lock.
class TAllBoxList
{
public:
    explicit TAllBoxList(const QString &mailRoot);
    ~TAllBoxList();
    TAllBoxList(const TAllBoxList &) = delete;
    TAllBoxList &operator=(const TAllBoxList &) = delete;

    [[nodiscard]] const QString &mailRoot() const { return m_mailRoot; }
    [[nodiscard]] qsizetype count() const { return qsizetype(m_boxes.size()); }
    [[nodiscard]] TMailBox *boxAt(qsizetype index) const;
    // The loaded box that holds message, compared by address only (never
    // read: a window may ask about a message freed since), null when none.
    [[nodiscard]] TMailBox *BoxOf(const TMailMessage *message) const;

    // The loaded box of a path (compared exactly, letter case included), made
    // and appended when there is none.
    TMailBox *GetBox(const QString &path);
    // Appends a box under path.
    TMailBox *AddBox(std::unique_ptr<TMailBox> box, const QString &path);
    // SaveIndex() of every box; false when any index could not be written.
    bool SaveAll();
    // Deletes the box of path with its messages and its folder tree, and the
    // boxes below it. false for a path naming no folder (nothing is touched).
    bool DeleteBox(const QString &path);
    // Deletes every box below path with its messages, and the folder of path
    // with everything in it (an account's folder); the box of path itself
    // loses its messages but stays listed. false for a path naming no folder.
    bool DeleteBoxesUnder(const QString &path);
    // Gives the box of oldPath and the boxes below it the path newPath in its
    // place, and their messages the matching files. Nothing on disk changes:
    // for a caller that has moved the folder itself.
    void RenamePrefix(const QString &oldPath, const QString &newPath);
    // Renames the folder of oldPath to newPath on disk (an account or a box),
    // then re-points the boxes as RenamePrefix() does. A folder the caller
    // has already moved (oldPath gone, newPath there) is only re-pointed. When
    // the folder cannot be renamed (newPath exists, a path names no folder,
    // the disk refuses) the result is false and nothing has changed: the
    // messages stay where they were.
    bool RenameFolder(const QString &oldPath, const QString &newPath);
    // Frees every box.
    void FreeAll();

private:
    void removeBoxesUnder(const QString &path);

    QString m_mailRoot;
    std::vector<std::unique_ptr<TMailBox>> m_boxes;
};

} // namespace mail
