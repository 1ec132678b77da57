#pragma once

#include <QStringList>

#include "mail/client/ReceiveMode.h"
#include "mail/client/TMailDialog.h"
#include "mail/engine/MailTransferSink.h"

class QActionGroup;
class QLabel;
class QMenu;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TransferManager;

// The select-receive window "选择收取": the headers of an account's messages
// on the server, new ones or all, listed by a receive worker; the user marks
// rows to receive (the state image, shown as the row's tick) and to delete on
// the server (the row's image, the bin), and "执行" does both in one run. New
// mail goes to the inbox. Closing cancels the account's listing and execute
// runs and waits for them to end.
class TFormSelectPop : public TMailDialog, public mail::MailTransferSink
{
    Q_OBJECT

public:
    // Row marks: the state image 0 receives, -1 leaves; the image 1 deletes,
    // -1 leaves.
    static constexpr int Receive = 0;
    static constexpr int Delete = 1;
    static constexpr int None = -1;
    // Columns: marks, sender, subject, date, size, UID.
    static constexpr int UidColumn = 5;

    TFormSelectPop(QWidget *owner, TransferManager &transfers, const QStringList &accounts,
                   const QString &currentAccount);

    // The list of the ticked account: mode 3 new messages, 4 all.
    void ListClick(ReceiveMode mode);
    // Sets the receive mark (Receive or None) of the selected rows.
    void SetReceiveClick(int state);
    // Sets the delete mark (Delete or None) of the selected rows.
    void SetDeleteClick(int image);
    // "收取删除".
    void ReceiveDeleteClick();
    // "执行": receives and deletes the marked rows on the server.
    void ExecuteClick();
    // A header column clicked: sorts by it, flipping the direction on the
    // column already sorted by.
    void ColumnClick(int column);

    // WM_NEWMAIL of this window's runs: mode, and the run's result.
    Q_INVOKABLE void OnNewMail(int mode, int result);

    [[nodiscard]] static int rowState(const QTreeWidgetItem *row);
    [[nodiscard]] static int rowImage(const QTreeWidgetItem *row);
    // Messages received by the execute runs of this window.
    [[nodiscard]] int receivedTotal() const { return m_received; }
    [[nodiscard]] ReceiveMode listMode() const { return m_listMode; }
    [[nodiscard]] const QString &account() const { return m_account; }

    QTreeWidget *ListViewMailHead;
    QMenu *PopupMenu;
    QLabel *StatusPanel0;
    QLabel *StatusPanel1;
    QTimer *TimerClose;

    void clearHeaderRows() override;
    void headerRow(const mail::MailHeaderRow &row) override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createToolBar(QLayout *layout, const QStringList &accounts, const QString &currentAccount);
    void startListing(const QString &account, ReceiveMode mode);
    void sortRows();
    [[nodiscard]] int compareRows(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const;
    static void setRowState(QTreeWidgetItem *row, int state);
    static void setRowImage(QTreeWidgetItem *row, int image);

    TransferManager &m_transfers;
    QActionGroup *m_accounts;
    QString m_account;
    ReceiveMode m_listMode = ReceiveMode::ListNew;
    int m_received = 0;
    int m_sortColumn = 3;
    int m_sortDirection = -1;
    bool m_started = false;
};
