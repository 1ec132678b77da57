#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "platform/db/Value.h"

class QAction;
class QMenu;

namespace db {
class DataSet;
}
namespace grid {
class DataGrid;
}

// The attachments of a contact record (BAS_FJDTL) below its content: a
// grid of their names ("附件文件名") with the menu "打开附件", "附件另存"
// and "删除附件". The names come from received mail, so a file is written
// only under the base name of FJPATH, owner-only, into a folder private to
// this run of the program, and opened with the desktop's handler only when
// it is neither a program, a script nor a desktop entry: such a file is
// refused and can still be saved with "附件另存". No file is made runnable.
class ContactAttachments : public QWidget
{
    Q_OBJECT
public:
    explicit ContactAttachments(QWidget *parent = nullptr);

    // Follows the LINKRECID of the current record of `records` (not owned).
    void setRecords(db::DataSet *records);
    // A double click on an attachment opens it (the dialog's rule).
    void setOpenOnDoubleClick(bool on) { m_openOnDoubleClick = on; }

    void openAttachment();
    void saveAttachment();
    void deleteAttachment();
    // Applies and commits the pending changes of the grid; false when the
    // database refused them (it has said why).
    bool applyPending();
    void cancelPending();
    // Reads the attachments of the current record again.
    void reload();

    // The base name an attachment is written under: the part after the last
    // "/" or "\"; empty for a name that is empty, "." or "..".
    [[nodiscard]] static QString baseName(const QString &storedName);
    // Why the written file may not be opened directly (a program, a script,
    // a desktop entry); empty when it may.
    [[nodiscard]] static QString runnableReason(const QString &path);
    // The folder of this run where attachments are written to be opened.
    [[nodiscard]] static QString privateFolder();

    // How a written file is opened; tests put a recorder in its place.
    using Opener = std::function<void(const QString &path)>;
    static void setOpener(Opener opener);

    db::DataSet *qryDetail;
    grid::DataGrid *gridDetail;
    QMenu *menu;
    QAction *act_open, *act_saveAs, *act_delete;

private:
    [[nodiscard]] bool hasAttachment() const;
    void followRecord();
    void reload(const db::Value &record);

    db::DataSet *m_records = nullptr;
    bool m_openOnDoubleClick = false;
};
