#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "app/core/kit/OpenerHooks.h"

class QAction;
class QMenu;
class QPushButton;
class QTreeView;
class TreeNodeModel;
class TreeTable;

namespace db {
class DataSet;
}

// The tree editor: one window for the four tree tables (areas, trader
// types, goods types, the module list), configured by the caption it is
// opened with (SetupTree). The tree is read-only; nodes are added, changed
// and deleted through the actions, their dialogs writing into T1.
class Tfrm_AreaInfo : public QWidget, public TreeWindow
{
    Q_OBJECT
public:
    Tfrm_AreaInfo(QWidget *owner, int id);
    ~Tfrm_AreaInfo() override;

    void SetupTree(const TreeWindowConfig &config) override;

    db::DataSet *T1;
    QTreeView *cxDBTreeList1;
    TreeNodeModel *treeModel;
    QMenu *PM001;
    QPushButton *btnEdit;
    QPushButton *btnClose;
    QAction *act_add, *addSub, *act_Edit, *act_Delete, *act_ref, *act_showAll, *act_show1Level, *act_Cancel, *act_help;
    // Set by the configuration.
    QString KeyFieldName;
    QString ModuleCode;

    // The key of the selected node.
    [[nodiscard]] std::optional<int> selectedId() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildActions();
    void buildLayout();
    [[nodiscard]] bool checkTreeRights();
    void selectionMoved();
    void keepViewOverReset();
    // A log line with the caption, the action's caption and the code.
    void log(const QAction *action, const QString &code);
    void logWithSelectedNode(const QAction *action);
    void showNodeDialog(int mode);
    void deleteNode();

    const TreeTable *m_table = nullptr;
    QString m_updateTable;
    QString m_updateKey;
    QString m_listField;
    QList<int> m_expanded;
    std::optional<int> m_current;
};
