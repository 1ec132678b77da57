#pragma once

#include <QWidget>

#include <optional>

#include "app/core/admin/RightsGridModel.h"

class QAction;
class QLabel;
class QMenu;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// "权限设置": the holders of rights (groups, then operators) and the module
// tree on the left, the rights of the selected holder on the visible modules
// on the right. Every tree node carries the id of its holder or module, so
// two operators of one name keep their own rights.
//
// Opening refuses an operator without rights on the window's module
// (AppError from the constructor).
class Tfrm_RightSet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ModuleCode = 6003;

    explicit Tfrm_RightSet(QWidget *owner = nullptr, int id = 0);
    ~Tfrm_RightSet() override;

    // The selected holder, if any.
    struct Holder
    {
        RightsHolder kind;
        int id;
    };
    [[nodiscard]] std::optional<Holder> selectedHolder() const { return m_holder; }

    [[nodiscard]] QTreeWidget *holderTree() const { return m_holders; }
    [[nodiscard]] QTreeWidget *moduleTree() const { return m_modules; }
    [[nodiscard]] QTableView *grid() const { return m_grid; }
    [[nodiscard]] RightsGridModel *rights() const { return m_model; }
    [[nodiscard]] QLabel *holderLabel() const { return m_label; }
    // The tree node of a holder (nullptr when there is none).
    [[nodiscard]] QTreeWidgetItem *holderNode(RightsHolder kind, int id) const;
    [[nodiscard]] QTreeWidgetItem *moduleNode(int moduleId) const;
    // The actions by caption: "编辑", "保存", "关闭", and the pop-up menu's
    // "当前功能全部授权", "当前功能全部取消授权", "全部授权", "全部取消授权".
    [[nodiscard]] QAction *action(const QString &caption) const;

    // "编辑" and "保存".
    void edit();
    void save();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildHolderTree();
    void buildModuleTree();
    void holderSelected(QTreeWidgetItem *node);
    void moduleSelected(QTreeWidgetItem *node);
    // The bulk commands; all rows shown or the current row only.
    void grantAll(bool granted, bool shownRows);
    bool requireHolder();
    [[nodiscard]] int currentRow() const;
    void logCurrent(const QString &operation);

    QTreeWidget *m_holders;
    QTreeWidget *m_modules;
    QLabel *m_label;
    QTableView *m_grid;
    RightsGridModel *m_model;
    QMenu *m_popup;
    QList<QAction *> m_actions;
    std::optional<Holder> m_holder;
    QString m_caption;
    Q_DISABLE_COPY(Tfrm_RightSet)
};
