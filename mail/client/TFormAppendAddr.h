#pragma once

#include <QString>

#include "mail/client/TMailDialog.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

// The import preview "将导入的内容": a TAB-separated (kind 0) or
// comma-separated (kind 1) file as rows, whose columns the operator maps to
// contact fields by clicking their headings; OK adds the rows with a name to
// the address book, under a new group when one is typed.
class TFormAppendAddr : public TMailDialog
{
    Q_OBJECT

public:
    TFormAppendAddr(QWidget *owner, int kind);

    // Asks for the file and shows it; false when cancelled or unreadable.
    bool LoadImportFile();
    // The rows of a file's text: one per line with a value, split at sep.
    void LoadDelimitedText(const QString &text, QChar separator);
    // Maps a column to the field of a menu tag (field number + 1), as the
    // field menu does after a click on the heading.
    void chooseField(int column, int tag);

    QLineEdit *EditNewGroupName;
    QTreeWidget *ListView;
    QMenu *PopupMenuFields;
    QPushButton *ButtonOk;

    void ButtonOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void deleteSelectedRows();

    int m_kind;
    int m_clickedColumn = -1;
};
