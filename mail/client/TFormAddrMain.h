#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace mail {
class TAddrList;
}

// The address book window "地址薄": the contact groups as a tree, the shown
// group's sub-groups and contacts as a list, and the commands to add, edit,
// rename, move (drag and drop onto the tree), delete, search, import, export
// and mail them. It keeps no contact data: every change goes straight into
// the module's one address book, which is saved when the window closes.
class TFormAddrMain : public QMainWindow
{
    Q_OBJECT

public:
    // Shows the one address book window, making it on first use; the mail
    // centre's status panel receives the count as it changes here.
    static TFormAddrMain *Open(QWidget *mainForm, QLabel *statusPanel);
    [[nodiscard]] static TFormAddrMain *instance();

    ~TFormAddrMain() override;

    // Where group mail and mail to the selection go; unset: a new compose
    // window for the recipient text.
    std::function<void(const QString &recipients)> ComposeHook;

    QTreeWidget *TreeView;
    QTreeWidget *ListView;
    QLabel *StatusPanel[3];
    QMenu *PopupMenuGroup, *PopupMenuAddr;

    // Builds the tree from the contacts, selects the first group.
    void FormShow();

    void NewAddress();
    void NewGroup(bool child);
    void GroupProperty();
    void ItemProperty();
    void DeleteGroup();
    void DeleteItems();
    void GroupSendMail();
    void ItemsSendMail();
    void Search();
    void ImportDelimited(int kind);
    void ImportFoxmail();
    void ImportOutlook();
    void Export(bool csv);
    // In-place renames, as the editors end them.
    void RenameGroupNode(QTreeWidgetItem *node, const QString &typed);
    void RenameListItem(QTreeWidgetItem *item, const QString &typed);
    // Whether a drag from the list or the tree may drop on target, and the
    // drop itself.
    [[nodiscard]] bool AcceptsDrop(QTreeWidgetItem *target, QObject *source) const;
    void DropOn(QTreeWidgetItem *target, QObject *source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit TFormAddrMain(QLabel *statusPanel);

    void groupChanged();
    // Writes the counts into the window's status panels and the mail
    // centre's.
    void updateStatus();
    // The personal group at the top keeps its name.
    void lockPersonalGroup();
    [[nodiscard]] QTreeWidgetItem *shownGroup() const;
    [[nodiscard]] QString shownPath() const;
    [[nodiscard]] QString parentPath() const;
    [[nodiscard]] mail::TAddrList &book() const;
    // The refusal of a group name typed for node (empty when it is fine).
    [[nodiscard]] static QString groupNameRefusal(const QTreeWidgetItem *node, const QString &name);
    void compose(const QString &recipients);
    // Moves node to the end of target's children.
    static void reparent(QTreeWidgetItem *node, QTreeWidgetItem *target);
    void buildActions();

    QPointer<QLabel> m_statusPanel;
    bool m_renaming = false;
};
