#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "platform/win/WindowHandle.h"
#include "platform/win/WindowRegistration.h"

class AttachmentListView;
class MailCentreList;
class MailViewer;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTimer;
class BackgroundReceive;
class MailTrayIcon;
class MailSearch;
class QPrinter;
class TFormSearch;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
struct MailModuleState;

namespace mail {
class TMailBox;
class TMailMessage;
}
namespace win {
class SingleInstance;
}

// The mail centre "Corvane软件收发邮件": the library's main window, a
// top-level window of its own (not owned by the host window). On the left
// the tree of accounts and their mailboxes, each node carrying its box path
// ("account\收件箱\…"; an account node carries the account), with the unread
// counts in the captions of the standard boxes and their sub-boxes; the
// account and box commands, the account lock and the close rule live here.
// The mail list, its preview and the commands on messages are MailCentreList's.
//
// One instance at a time (MailModuleState::MailCentre); closing frees it,
// refused while receive runs go on.
class TFormMain : public QMainWindow, public win::MessageTarget
{
    Q_OBJECT

public:
    // The node role holding a node's box path.
    static constexpr int PathRole = Qt::UserRole + 1;
    // The four standard boxes, always the first four children of an account.
    static const QStringList &StandardBoxes();

    explicit TFormMain(MailModuleState &state);
    ~TFormMain() override;

    [[nodiscard]] win::WindowHandle handle() const { return m_handle.handle(); }

    // Runs the build step again shortly (every LoadVelloq).
    void ScheduleBuild();
    // The build step: the tree, the first-run dialogs, the first account.
    void FormShowBuild();
    void BuildAccountTree();

    // Shows the box of path in the mail list; an empty path clears the list
    // and the preview.
    void ShowBox(const QString &path);
    // Empties the preview's header and hides its HTML button and attachments.
    void ClearPreviewHeader();

    // The unread count of box written into its node and, when box is the
    // box listed, into the status line; the count, 0 when the box has no
    // node. Every change of read state or of a box's messages ends here.
    int UpdateBoxCount(mail::TMailBox *box);
    // The captions of node and all its descendants with their counts.
    void RefreshNodeCounts(QTreeWidgetItem *node);
    [[nodiscard]] QTreeWidgetItem *FindAccountNode(const QString &path) const;
    [[nodiscard]] static QTreeWidgetItem *FindBoxNode(QTreeWidgetItem *node, const QString &path);
    [[nodiscard]] static QString NodeBoxPath(const QTreeWidgetItem *node);
    [[nodiscard]] static bool IsStandardBoxNode(const QTreeWidgetItem *node);

    // Commands.
    void ReceiveClick();
    void ReceiveAccount(const QString &account);
    // "选择收取": the select-receive window of the current account, modal;
    // the shown inbox is listed again when it received mail.
    void SelectReceiveClick();
    // "收取所有": a receive run of every account, interactive.
    void ReceiveAllClick();
    // The minute tick: background receive and the periodic save.
    void TimerPopBBSTimer();
    // "查找": the search dialog over the boxes of the current account.
    void SearchClick();
    // WM_SEARCHMAIL: the list shows the messages that match, found in
    // batches while the windows stay live.
    void OnSearchMail();
    // Stops a running search between two messages.
    void StopSearch();
    // Before a command frees boxes or messages: a running search stops and a
    // list of matches, which holds messages of any box, is emptied.
    void EndSearchBeforeRemoving();
    [[nodiscard]] bool isSearching() const { return m_search != nullptr; }
    // The message's page (with the print head when "PrintHead" is on) on
    // printer, or in the print preview.
    void PrintMessage(mail::TMailMessage *message, bool preview, QPrinter *printer = nullptr);
    // "打印机设置".
    void PrinterSetupClick();
    void NewAccount();
    void EditAccount(const QString &account);
    void DeleteAccount();
    void RenameAccountClick();
    void AccountPasswordClick();
    void NewBox();
    void DeleteBox();
    void RenameBoxClick();
    void EmptyRecycleBin();
    // The box picker of the account dialog (TFormSelBox over this tree).
    std::optional<QString> PickBox(QWidget *owner);
    // The tree's pop-up for node (null: empty space): which items are usable.
    void PreparePopup(QTreeWidgetItem *node);
    // A caption edit ended with text: the rename rules. false when refused
    // (the caption stays).
    bool TreeViewEdited(QTreeWidgetItem *node, const QString &text);
    // Whether an account node may open (its lock password).
    bool TreeViewExpanding(QTreeWidgetItem *node);

    // Messages from the workers and other windows, queued with their values.
    Q_INVOKABLE void OnNewMail(const QString &boxPath, int count);
    Q_INVOKABLE void OnBoxesChanged(const QString &first, const QString &second);
    Q_INVOKABLE void OnReceiveError(int code, const QString &text);
    // WM_SENDDONE of a read receipt sent from here: nothing to do.
    Q_INVOKABLE void OnSendDone() {}

    QStringList AccountNames;
    QString CurrentBoxPath;
    mail::TMailBox *CurrentBox = nullptr;

    QTreeWidget *TreeViewUser;
    QListWidget *ListBoxFrequAddr;
    QTreeView *ListViewMail;
    QLineEdit *EditFromAddress;
    QLineEdit *EditSubject;
    QToolButton *SpeedButtonHtml;
    AttachmentListView *ListViewAttach;
    MailViewer *CppWebBrowser;
    QLabel *StatusPanel0;
    QLabel *StatusPanel1;
    QMenu *PopupMenuAccount;
    QMenu *PopupMenuUsers;
    QTimer *TimerFormShow;
    QTimer *TimerPopBBS;
    MailTrayIcon *TrayIcon;
    std::unique_ptr<BackgroundReceive> BackgroundTicks; // TimerPopBBS's tick count and rules
    // The list, the preview and the commands on messages.
    MailCentreList *Mails = nullptr;
    QPointer<TFormSearch> SearchForm;
    // Accounts with a lock password opened since the mail centre was made.
    QSet<QString> UnlockedAccounts;

    // The menu item, tool button or pop-up item of a component name.
    [[nodiscard]] QAction *action(const char *name) const;

protected:
    qintptr windowMessage(quint32 msg, quintptr wParam, qintptr lParam) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBar();
    QWidget *createLeftPanel();
    QWidget *createRightPanel();
    void addBoxNode(QTreeWidgetItem *parent, const QString &parentFolder, bool showCount, int image,
                    const QString &name);
    void treeViewChange(QTreeWidgetItem *node);
    void treeViewCollapsed(QTreeWidgetItem *node);
    void fillUsersMenu();
    [[nodiscard]] QTreeWidgetItem *selectedNode() const;
    [[nodiscard]] static QTreeWidgetItem *accountOf(QTreeWidgetItem *node);
    void setNodePaths(QTreeWidgetItem *node, const QString &path);
    bool renameBox(QTreeWidgetItem *node, const QString &name);
    bool renameAccount(QTreeWidgetItem *node, const QString &name);
    void showNotice(const QString &text);
    void tell(const QString &text);

    MailModuleState &m_state;
    win::WindowRegistration m_handle{this, this, QStringLiteral("VelloqMailCentre")};
    std::unique_ptr<win::SingleInstance> m_composeChannel;
    bool m_building = false;
    MailSearch *m_search = nullptr;
    bool m_showingSearch = false; // the list holds search results
};
