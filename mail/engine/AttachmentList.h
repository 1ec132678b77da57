#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

class QListWidget;

namespace mail {

// The role under which an attachment item of a list keeps the file's full
// path (its text is the file name).
inline constexpr int kAttachmentPathRole = 0x0100; // Qt::UserRole

// The icon of a file's type, from the desktop's icon theme by MIME type, else
// a plain file icon. Only the name is looked at; the file is never opened.
[[nodiscard]] QIcon GetFileTypeIcon(const QString &fileName);

// Shows the list and adds one item per path, in order: the file's type icon,
// the file name as text (without bidirectional controls) and the full path under kAttachmentPathRole. A name the
// list already holds is told ("已存在同名附件" + name, captioned "提示") and
// skipped.
void ShowAttachmentList(QListWidget *list, const QStringList &paths);

} // namespace mail
