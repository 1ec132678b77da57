#pragma once

#include "app/masterdata/TreeNodeDialog.h"

namespace ui {
class LookupComboBox;
}

// The node dialog of areas, trader types and goods types: name, mnemonic
// code (unique also in its lower-case form) and the parent picked from a
// list. "保存新增&N" gives the next node the parent saved last.
class Tfrm_Areaaddtion : public TreeNodeDialog
{
    Q_OBJECT
public:
    Tfrm_Areaaddtion(QWidget *owner, int id);

    ui::LookupComboBox *cbParent;

protected:
    bool validateNode() override;
    void afterSaveNew(const db::Value &savedParent) override;
    QWidget *parentEditor() const override;

private:
    int m_rememberedParent = 0;
};
