/*
 * Keeps every mailbox in an owned vector and finds one by a linear scan of paths, making and
 * loading it on the first GetBox(). Delete and rename calls first turn the path into a folder with
 * TMailBox::FolderOf and return false when that is empty, before any box or disk change. Boxes
 * match a path exactly or as a descendant that follows a backslash. RenameFolder moves the folder
 * on disk first, then RenamePrefix re-points box paths and message files to the new folder.
 */
#include "mail/engine/TAllBoxList.h"

#include "mail/engine/FileFunctions.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"

#include <QDir>
#include <QFileInfo>

namespace mail {
namespace {

bool isBelow(const QString &path, const QString &top)
{
    // The character right after top must be a backslash: with top "acct\客户", the path
    // "acct\客户(北京)" has "(" there and is not below.
    return path.size() > top.size() && path.startsWith(top) && path[top.size()] == u'\\';
}

bool isAtOrBelow(const QString &path, const QString &top)
{
    return path == top || isBelow(path, top);
}

} // namespace

TAllBoxList::TAllBoxList(const QString &mailRoot) : m_mailRoot(mailRoot)
{
}

TAllBoxList::~TAllBoxList() = default;

TMailBox *TAllBoxList::boxAt(qsizetype index) const
{
    return index >= 0 && index < count() ? m_boxes[size_t(index)].get() : nullptr;
}

TMailBox *TAllBoxList::BoxOf(const TMailMessage *message) const
{
    if (!message)
        return nullptr;
    for (const auto &box : m_boxes) {
        // Matched by address through indexOf, so the message is never dereferenced.
        if (box->indexOf(message) >= 0)
            return box.get();
    }
    return nullptr;
}

TMailBox *TAllBoxList::GetBox(const QString &path)
{
    for (const auto &box : m_boxes)
        if (box->path() == path)
            return box.get();
    TMailBox *box = AddBox(std::make_unique<TMailBox>(m_mailRoot), path);
    box->Load(path);
    return box;
}

TMailBox *TAllBoxList::AddBox(std::unique_ptr<TMailBox> box, const QString &path)
{
    box->setPath(path);
    m_boxes.push_back(std::move(box));
    return m_boxes.back().get();
}

bool TAllBoxList::SaveAll()
{
    bool ok = true;
    for (const auto &box : m_boxes)
        ok = box->SaveIndex() && ok;
    return ok;
}

void TAllBoxList::removeBoxesUnder(const QString &path)
{
    // Walks backwards so that erasing a box does not shift the boxes not yet visited.
    for (qsizetype i = count() - 1; i >= 0; --i) {
        if (!isBelow(m_boxes[size_t(i)]->path(), path))
            continue;
        m_boxes[size_t(i)]->DeleteAll();
        m_boxes.erase(m_boxes.begin() + i);
    }
}

bool TAllBoxList::DeleteBox(const QString &path)
{
    const QString folder = TMailBox::FolderOf(m_mailRoot, path);
    if (folder.isEmpty())
        return false;
    // GetBox may make and load the box here, so that its message files are deleted too.
    TMailBox *box = GetBox(path);
    box->DeleteAll();
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i].get() == box) {
            m_boxes.erase(m_boxes.begin() + qsizetype(i));
            break;
        }
    }
    removeBoxesUnder(path);
    DeleteFolderTree(folder);
    return true;
}

bool TAllBoxList::DeleteBoxesUnder(const QString &path)
{
    const QString folder = TMailBox::FolderOf(m_mailRoot, path);
    if (folder.isEmpty())
        return false;
    removeBoxesUnder(path);
    for (const auto &box : m_boxes)
        if (box->path() == path)
            box->DeleteAll();
    DeleteFolderTree(folder);
    return true;
}

void TAllBoxList::RenamePrefix(const QString &oldPath, const QString &newPath)
{
    for (const auto &box : m_boxes) {
        if (!isAtOrBelow(box->path(), oldPath))
            continue;
        // With oldPath "a\x", newPath "b" and box "a\x\y", the tail "\y" is kept, giving "b\y".
        box->setPath(newPath + box->path().sliced(oldPath.size()));
        const QString folder = box->folder();
        for (qsizetype i = 0; i < box->count(); ++i) {
            TMailMessage *m = box->MessageAt(i);
            // Each message keeps its file name and takes the box's new folder.
            m->setFile(folder + u'/' + QFileInfo(m->file()).fileName());
        }
    }
}

bool TAllBoxList::RenameFolder(const QString &oldPath, const QString &newPath)
{
    const QString from = TMailBox::FolderOf(m_mailRoot, oldPath);
    const QString to = TMailBox::FolderOf(m_mailRoot, newPath);
    // A newPath at or below oldPath would move a folder into itself.
    if (from.isEmpty() || to.isEmpty() || isAtOrBelow(newPath, oldPath))
        return false;
    // oldPath gone and newPath a folder means the caller already moved it, so only re-pointing
    // remains.
    const bool moved = !QFileInfo::exists(from) && QFileInfo(to).isDir();
    if (!moved) {
        if (QFileInfo::exists(to) || !QDir().mkpath(QFileInfo(to).path()) || !QDir().rename(from, to))
            return false;
    }
    RenamePrefix(oldPath, newPath);
    return true;
}

void TAllBoxList::FreeAll()
{
    m_boxes.clear();
}

} // namespace mail
