#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "mail/client/ComposeHook.h"

class MailListModel;
class QListWidgetItem;
class QMenu;
class QTimer;
class QTreeView;
class QTreeWidgetItem;
class TFormMain;
class TFormTemplate;
struct MailModuleState;

namespace mail {
class TMailBox;
class TMailMessage;
}

// The mail centre's list of the current box, its preview and the commands on
// messages: filling and sorting the list, the preview of the selected row,
// marking it read after it was shown for seven seconds, the read receipt,
// and compose, open, delete, mark, file by dragging onto the tree, the junk
// filter and ".eml" export and import. Lives as long as its mail centre.
class MailCentreList : public QObject
{
    Q_OBJECT

public:
    MailCentreList(TFormMain &centre, MailModuleState &state);

    // The box shown: the list filled in box order and sorted by the sort
    // column descending, the status line, the first row selected.
    void FillMailList(mail::TMailBox *box);
    // The shown box's totals in the status line (and its unread count, for
    // an inbox); TFormMain::UpdateBoxCount keeps it current.
    void showBoxStatus(mail::TMailBox *box);
    void ColumnClick(int column);
    void ShowPreview();
    // Sends the receipt of message from the current account and marks the
    // message replied.
    void SendReadReceipt(mail::TMailMessage &message);
    // TimerRead's tick: the message still selected is marked read.
    void TimerReadTimer();

    // Commands.
    void SendClick();
    // A compose command; fromToolButton takes the account's default template
    // when templateName is empty.
    void Compose(ComposeKind kind, const QString &templateName, bool fromToolButton = false);
    void OpenSelected();
    void ShowMailText();
    void MarkRead(bool read);
    void MarkImportant(bool important);
    void DeleteSelected();
    void AddToJunkFilter();
    // The sender as a new contact of the personal group, on the contact
    // card first.
    void AddToAddressBook();
    void ExportMail();
    void ImportMail();
    void OpenFrequentContact(const QListWidgetItem *item);
    void ShowSettings();
    void ShowSignatures();
    void ShowTemplates();
    // The template menus under "发邮件" and "回复", filled again.
    void FillTemplateMenus();

    // Dragging rows onto the tree: whether node takes them, and the move.
    [[nodiscard]] bool CanDropOn(const QTreeWidgetItem *node) const;
    void DropOn(QTreeWidgetItem *node);

    // The rows selected, ascending; the message of the current row.
    [[nodiscard]] QList<int> selectedRows() const;
    [[nodiscard]] mail::TMailMessage *selectedMessage() const;
    void selectRow(int row);

    MailListModel *Model;
    QTimer *TimerRead;
    QMenu *PopupMenuMail;
    QMenu *PopupMenuTemplateSend;
    QMenu *PopupMenuTemplateReply;
    bool PreviewSuppressed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createPopupMenu();
    void connectCommands();
    void currentRowChanged(int row);
    void tell(const QString &text);
    [[nodiscard]] QString currentPath() const;
    [[nodiscard]] QString accountValue(const char16_t *key) const;

    TFormMain &m_centre;
    MailModuleState &m_state;
    QTreeView *m_view;
    // The viewports the filter watches, only compared: events still come
    // while the mail centre's widgets are being destroyed.
    const QObject *m_listViewport = nullptr;
    const QObject *m_treeViewport = nullptr;
    // The message the preview shows, which TimerRead marks read; null while
    // the selected row is not shown. Compared, never followed.
    mail::TMailMessage *m_readMessage = nullptr;
    QPointer<TFormTemplate> m_templates;
};
