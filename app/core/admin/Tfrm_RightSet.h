#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// Holder kinds of BAS_RIGHT.RIGHTID. Only operator rows take effect; group
// rows are kept and edited but grant nothing by themselves.
enum class RightsHolder { Operator = 1, Group = 2 };

// "权限设置": the holders of rights (groups, then operators) and the module
// tree on the left, the rights of the selected holder on the visible modules
// in the list's grid, the eleven flags as check boxes. Every tree node
// carries the id of its holder or module, so two operators of one name keep
// their own rights.
//
// "编辑" makes the grid editable, "保存" posts and commits; the grid's pop-up
// menu grants or takes away every flag of the current row or of every row
// shown.
class Tfrm_RightSet : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    static constexpr int ModuleCode = 6003;

    explicit Tfrm_RightSet(QWidget *owner = nullptr, int id = 0);
    ~Tfrm_RightSet() override;

    struct Holder
    {
        RightsHolder kind;
        int id;
    };
    [[nodiscard]] std::optional<Holder> selectedHolder() const { return m_holder; }

    QTreeWidget *tvOperator; // the holders
    QTreeWidget *tvModule;
    QLabel *lblHolder;
    QAction *act_grantCurrent;   // "当前功能全部授权"
    QAction *act_revokeCurrent;  // "当前功能全部取消授权"
    QAction *act_grantAll;       // "全部授权"
    QAction *act_revokeAll;      // "全部取消授权"

    // The tree node of a holder or module (nullptr when there is none).
    [[nodiscard]] QTreeWidgetItem *holderNode(RightsHolder kind, int id) const;
    [[nodiscard]] QTreeWidgetItem *moduleNode(int moduleId) const;

    // The bulk commands write rights as "编辑" and "保存" do: they need both.
    void CheckRights() override;
    void act_EditExecute() override;
    void act_SaveExecute();

    // An edit of the grid is saved as "保存" saves it; a new operator finds
    // the grid read-only.
    bool saveEdit() override;
    void dropEdit() override;
    void operatorChanged() override;

private:
    void buildHolderTree();
    void buildModuleTree();
    void holderSelected(QTreeWidgetItem *node);
    void moduleSelected(QTreeWidgetItem *node);
    // The bulk commands; every row shown or the current row only.
    void setAllFlags(bool granted, bool shownRows);
    bool requireHolder();
    void setEditing(bool on);

    std::optional<Holder> m_holder;
};
