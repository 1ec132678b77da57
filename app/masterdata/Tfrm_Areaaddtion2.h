#pragma once

#include "app/masterdata/TreeNodeDialog.h"

class TreeComboBox;
class TreeNodeModel;

// The node dialog of the module list: name, the parent chosen in a
// drop-down tree (read again before each drop-down) and the two flags. It
// edits neither a code nor the module code.
class Tfrm_Areaaddtion2 : public TreeNodeDialog
{
    Q_OBJECT
public:
    Tfrm_Areaaddtion2(QWidget *owner, int id);

    TreeComboBox *cbParent;

protected:
    QWidget *parentEditor() const override;

private:
    TreeNodeModel *m_tree;
};
