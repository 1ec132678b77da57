#pragma once

#include <QString>

#include "mail/client/TMailDialog.h"

class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The recipient picker "选择收件地址": the address book's group tree and the
// chosen group's contents; sub-groups and contacts are added to the To, Cc
// and Bcc boxes. In the group mode ("SelectGroup", the contact card's "...")
// it shows the tree alone and a double-click picks a group.
class TFormSelectAddress : public TMailDialog
{
    Q_OBJECT

public:
    enum Mode { RecipientsMode, SelectGroupMode };

    TFormSelectAddress(QWidget *owner, Mode mode = RecipientsMode);

    // The recipient texts, comma-separated: set before showing, read after OK.
    QString To, Cc, Bcc;
    // The path of the selected group.
    [[nodiscard]] const QString &SelectedGroup() const { return m_groupPath; }

    QTreeWidget *TreeView;
    QTreeWidget *ListView;
    QListWidget *ListBoxTo, *ListBoxCc, *ListBoxBcc;
    QPushButton *BitBtn_OK;

    // Adds the selection of the tree or the list (whichever had the focus
    // last) to the box of tag: 1 To, 2 Cc, 3 Bcc.
    void MenuItemToClick(int tag);
    void BitBtn_OKClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void treeChanged(QTreeWidgetItem *node);
    void listDoubleClicked(QTreeWidgetItem *item);
    [[nodiscard]] QListWidget *box(int tag) const;

    Mode m_mode;
    QString m_groupPath;
    bool m_listHadFocus = false;
    bool m_shown = false;
    QMenu *m_menu;
    QList<QWidget *> m_recipientSide; // the add buttons and the three boxes
};
