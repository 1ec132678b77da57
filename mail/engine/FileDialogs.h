#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace mail {

// The open and save dialogs of the mail windows, through the dialog service.
// Filters are given in the Windows form "Description|pattern|...".

// The open dialog titled "打开" (files must exist). With list: several files
// may be chosen, list receives their full paths. Without: path receives the
// one file. false when cancelled.
bool ChooseOpenFiles(QWidget *owner, const QString &filter, QString &path, QStringList *list = nullptr);

// The save dialog titled "保存", path proposed, asking before an existing file
// is replaced. OK: path is the chosen name, true; cancel: path empty, false.
bool ChooseSaveFile(QWidget *owner, const QString &filter, QString &path);

} // namespace mail
