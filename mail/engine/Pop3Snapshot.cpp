/*
 * Gathers the server ids held by one account's boxes. collectFolders walks the box folders on disk
 * under the account's path, depth first. AccountUids adds every listed box that the walk missed,
 * drops paths outside the account and those under the outbox or the sent box, asks boxes.GetBox
 * for each remaining path, and puts every trimmed, non-empty uid into one set.
 */
#include "mail/engine/Pop3Snapshot.h"

#include "mail/engine/FileFunctions.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"

namespace mail {
namespace {

// Box paths below path whose folders exist on disk.
void collectFolders(const QString &mailRoot, const QString &path, QStringList &out)
{
    const QString folder = TMailBox::FolderOf(mailRoot, path);
    // An empty folder ends the walk for this path and its children.
    if (folder.isEmpty())
        return;
    for (const QString &name : ListSubFolders(folder)) {
        const QString child = path + u'\\' + name;
        out.append(child);
        collectFolders(mailRoot, child, out);
    }
}

bool isOwnSearchedBox(const QString &path, const QString &account)
{
    const QString prefix = account + u'\\';
    if (!path.startsWith(prefix))
        return false;
    // Only the first level below the account decides, so "acct\发件箱\old" is skipped along with
    // "acct\发件箱"; the account path itself fails the prefix test.
    const QStringView first = QStringView(path).sliced(prefix.size()).split(u'\\').first();
    return first != u"发件箱" && first != u"已发邮件";
}

} // namespace

QSet<QString> Pop3Snapshot::AccountUids(TAllBoxList &boxes, const QString &account)
{
    QStringList paths;
    collectFolders(boxes.mailRoot(), account, paths);
    // A listed box whose folder is missing on disk still counts, and a path found both ways is
    // looked at once.
    for (qsizetype i = 0; i < boxes.count(); ++i)
        if (!paths.contains(boxes.boxAt(i)->path()))
            paths.append(boxes.boxAt(i)->path());
    QSet<QString> uids;
    for (const QString &path : std::as_const(paths)) {
        if (!isOwnSearchedBox(path, account))
            continue;
        const TMailBox *box = boxes.GetBox(path);
        for (qsizetype m = 0; m < box->count(); ++m) {
            const QString uid = box->MessageAt(m)->uid().trimmed();
            if (!uid.isEmpty())
                uids.insert(uid);
        }
    }
    return uids;
}

} // namespace mail
