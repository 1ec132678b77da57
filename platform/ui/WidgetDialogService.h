#pragma once

#include "platform/ui/DialogService.h"

namespace ui {

// The dialog service over Qt's message box, input dialog and file dialog,
// labelled as on a Chinese Windows ("确定", "取消", "是(&Y)", "否(&N)", ...).
class WidgetDialogService : public DialogService
{
public:
    Button messageBox(QWidget *parent, const QString &caption, const QString &text, Buttons buttons, Icon icon,
                      Button defaultButton) override;
    std::optional<QString> prompt(QWidget *parent, const QString &caption, const QString &label,
                                  const QString &initialText, bool password) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &initialPath) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &filter,
                              const QString &initialPath) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter, const QString &initialPath,
                         const QString &defaultSuffix, int *filterIndex) override;
    QString folderName(QWidget *parent, const QString &caption, const QString &initialDir) override;
};

} // namespace ui
