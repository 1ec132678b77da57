/*
 * Runs the mail windows' open and save dialogs through the shared dialog service and copies the
 * chosen names into the caller's path or list, with false meaning the dialog was cancelled.
 */
#include "mail/engine/FileDialogs.h"

#include "platform/ui/DialogService.h"

namespace mail {

bool ChooseOpenFiles(QWidget *owner, const QString &filter, QString &path, QStringList *list)
{
    const QString title = QStringLiteral("打开");
    // A non-null list selects the multi-file dialog, and path is then left untouched.
    if (list) {
        const QStringList chosen = ui::dialogs().openFileNames(owner, title, filter);
        if (chosen.isEmpty())
            return false;
        *list = chosen;
        return true;
    }
    const QString chosen = ui::dialogs().openFileName(owner, title, filter);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool ChooseSaveFile(QWidget *owner, const QString &filter, QString &path)
{
    // The incoming path is the proposed name and is always overwritten, so a cancel leaves it
    // empty.
    path = ui::dialogs().saveFileName(owner, QStringLiteral("保存"), filter, path);
    return !path.isEmpty();
}

} // namespace mail
