/*
 * Gives attachment list items their type icons and fills a list with one item per file path,
 * showing the name and keeping the path under kAttachmentPathRole.
 */
#include "mail/engine/AttachmentList.h"

#include "mail/engine/MailMessageBox.h"
#include "mail/engine/TextFunctions.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeDatabase>

namespace mail {

// The header gives the role as a plain number, and this check keeps it equal to Qt::UserRole.
static_assert(kAttachmentPathRole == Qt::UserRole);

QIcon GetFileTypeIcon(const QString &fileName)
{
    // MatchExtension judges by the name alone.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
    return icon;
}

void ShowAttachmentList(QListWidget *list, const QStringList &paths)
{
    if (!list)
        return;
    list->setVisible(true);
    for (const QString &path : paths) {
        const QString name = RemoveBidiControls(QFileInfo(path).fileName());
        bool taken = false;
        // Names are compared as displayed. This catches files of the same name from different
        // folders, and a name repeated within paths, since items are added as the loop goes.
        for (int i = 0; i < list->count() && !taken; ++i)
            taken = list->item(i)->text() == name;
        if (taken) {
            ShowMailMessage(QStringLiteral("提示"), QStringLiteral("已存在同名附件") + name);
            continue;
        }
        auto *item = new QListWidgetItem(GetFileTypeIcon(name), name, list);
        item->setData(kAttachmentPathRole, path);
        item->setToolTip(path);
    }
}

} // namespace mail
