#pragma once

#include <QSet>
#include <QString>

#include "mail/client/TMailDialog.h"
#include "mail/engine/TAddrList.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QGroupBox;

// The group dialog: a new group's name, or an existing group's members.
// Contacts move between the member list and the non-member list ("添加 <",
// "删除 >", double-click); OK writes the group field of the contacts that
// were moved: one moved in gets the group's path, one moved out an empty
// field. Contacts nobody moved keep their fields, so the members of
// sub-groups and other memberships stay as they were.
class TFormGroup : public TMailDialog
{
    Q_OBJECT

public:
    enum Mode { NewGroup, NewChildGroup, Edit };

    // node: the tree node the command was given on (the sibling or parent of
    // a new group, the group itself for Edit); caption: the path of the
    // group's parent; name: the group's name for Edit.
    TFormGroup(QWidget *owner, Mode mode, QTreeWidgetItem *node, const QString &caption, const QString &name = {});

    QLineEdit *EditGroupName;
    QTreeWidget *ListViewMember, *ListViewNotMember;
    QGroupBox *GroupBoxNotMember;
    QPushButton *ButtonAdd, *ButtonDelete, *ButtonNew, *ButtonProperty, *ButtonOk;

    // The group's path from the caption and the trimmed name.
    [[nodiscard]] QString groupPath() const;

    void ButtonAddClick();
    void ButtonDeleteClick();
    void ButtonNewClick();
    void ButtonPropertyClick();
    void ButtonOkClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveSelected(QTreeWidget *from, QTreeWidget *to, const QString &noneSelected);
    [[nodiscard]] mail::TAddrList *book() const;

    Mode m_mode;
    QTreeWidgetItem *m_node;
    QString m_caption;
    QSet<const mail::AddrRecord *> m_membersAtStart;
    QTreeWidget *m_lastFocused;
    bool m_shown = false;
};
