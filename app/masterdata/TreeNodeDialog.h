#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

class TreeTable;

// The dialog of one node of a tree table (areas, trader types, goods types,
// the module list), opened by ShowTreeAddDialog with the table and its key
// (TableName, KeyFieldName). It reads the parent list qryAreaList ("select *
// from" the table) when shown and again after each "保存新增&N"; before a
// save it checks the required fields, refuses a parent that is the node
// itself or one of its descendants ("上级名称不能是本节点或其下级！", nothing
// is posted) and draws a missing key; on closing, Tag is the current node's
// key. The parent list lives as long as the dialog.
class TreeNodeDialog : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    TreeNodeDialog(QWidget *owner, const Descriptor &descriptor);

    db::DataSet *qryAreaList;

    bool ValidateRecord() override;
    void CloseDialog() override;
    void saveNewClick() override;

protected:
    void showEvent(QShowEvent *event) override;
    // The tree table named by TableName; AppError for any other name.
    [[nodiscard]] const TreeTable &treeTable() const;
    // Reads the parent list again.
    void openParentList();
    // Checks of a dialog of its own, after the required fields and the
    // parent; false stops the save.
    virtual bool validateNode() { return true; }
    // After "保存新增&N" saved the node (with this parent) and started a new
    // one.
    virtual void afterSaveNew(const db::Value &savedParent);
    // The editor of the parent field (placed by the derived dialog).
    virtual QWidget *parentEditor() const = 0;
};
