/*
 * Runs the select-receive window. On the first show it asks the TransferManager for a header
 * listing of an account; the worker feeds rows back through clearHeaderRows and headerRow, and
 * OnNewMail reports the end of each run. Each row carries two marks in column 0: the check state
 * for receiving, and an integer under ImageRole for deleting. Only the mark commands set them, and
 * ExecuteClick turns them into UID lists for one ReceiveListed run. Rows are sorted by hand in
 * sortRows after every run and header click, and done() holds off closing through TimerClose until
 * no run is left to cancel.
 */
#include "mail/client/TFormSelectPop.h"

#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "mail/client/TransferManager.h"

namespace {

// Column 0 keeps the delete mark under ImageRole. The size column keeps the byte count under
// SizeRole so that sorting compares numbers, not the displayed text.
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int SizeRole = Qt::UserRole;
constexpr int DateColumn = 3;
constexpr int SizeColumn = 4;

const QString kHint = QStringLiteral("先设置好邮件的收取和删除状态，按“执行”按钮将一次执行,新邮件将保存到收件箱");
// The arrow added to the sorted column's caption; both arrows have the same length, which
// withoutArrow relies on when it chops one off.
const QString kUp = QStringLiteral(" ▲");
const QString kDown = QStringLiteral(" ▼");

// What a mark command does to the selected rows: the receive mark, the
// delete mark, or both.
struct MarkCommand
{
    const char16_t *caption;
    int receive; // the state image to set, or NoChange
    int remove;  // the image to set, or NoChange
};
// A value outside Receive 0, Delete 1 and None -1; a command holding it leaves that mark alone.
constexpr int NoChange = -2;

// Used by both the popup menu and the toolbar, in this order; createToolBar pairs these entries
// with markNames by index, so both arrays must keep the same length and order.
constexpr MarkCommand kMarks[] = {
    {u"不收取", TFormSelectPop::None, NoChange},
    {u"收取", TFormSelectPop::Receive, NoChange},
    {u"收取删除", TFormSelectPop::Receive, TFormSelectPop::Delete},
    {u"删除", NoChange, TFormSelectPop::Delete},
    {u"不删除", NoChange, TFormSelectPop::None},
};

// A command that sets both marks, such as 收取删除, sets the receive mark first and then the delete
// mark, each on the rows selected at that moment.
void applyMark(TFormSelectPop *window, const MarkCommand &mark)
{
    if (mark.receive != NoChange)
        window->SetReceiveClick(mark.receive);
    if (mark.remove != NoChange)
        window->SetDeleteClick(mark.remove);
}

QString withoutArrow(const QString &caption)
{
    // Removes one arrow of either kind, e.g. "日期 ▼" gives "日期"; a caption without an arrow is
    // returned unchanged.
    return caption.endsWith(kUp) || caption.endsWith(kDown) ? caption.chopped(kUp.size()) : caption;
}

} // namespace

TFormSelectPop::TFormSelectPop(QWidget *owner, TransferManager &transfers, const QStringList &accounts,
                               const QString &currentAccount)
    : TMailDialog(owner, "FormSelectPop", QStringLiteral("选择收取")), ListViewMailHead(new QTreeWidget(this)),
      PopupMenu(new QMenu(this)), StatusPanel0(new QLabel(kHint, this)), StatusPanel1(new QLabel(this)),
      TimerClose(new QTimer(this)), m_transfers(transfers), m_accounts(new QActionGroup(this)),
      m_account(currentAccount)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    createToolBar(layout, accounts, currentAccount);

    ListViewMailHead->setObjectName(QStringLiteral("ListViewMailHead"));
    ListViewMailHead->setToolTip(kHint);
    ListViewMailHead->setRootIsDecorated(false);
    ListViewMailHead->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The date caption starts with the down arrow to match the initial sort state: m_sortColumn 3,
    // m_sortDirection -1.
    ListViewMailHead->setHeaderLabels({QString(), QStringLiteral("发件人"), QStringLiteral("主题"),
                                       QStringLiteral("日期") + kDown, QStringLiteral("大小"), QStringLiteral("UID")});
    const int widths[] = {40, 150, 250, 110, 70};
    // Only the first five columns get a width. The UID column is hidden, but its text is what
    // ExecuteClick sends.
    for (int c = 0; c < 5; ++c)
        ListViewMailHead->setColumnWidth(c, widths[c]);
    ListViewMailHead->setColumnHidden(UidColumn, true);
    ListViewMailHead->header()->setSectionsClickable(true);
    connect(ListViewMailHead->header(), &QHeaderView::sectionClicked, this, &TFormSelectPop::ColumnClick);
    ListViewMailHead->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListViewMailHead, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(ListViewMailHead->viewport()->mapToGlobal(at)); });
    layout->addWidget(ListViewMailHead, 1);

    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    for (const MarkCommand &mark : kMarks) {
        connect(PopupMenu->addAction(QString::fromUtf16(mark.caption)), &QAction::triggered, this,
                [this, mark] { applyMark(this, mark); });
    }
    connect(PopupMenu->addAction(QStringLiteral("全选")), &QAction::triggered, ListViewMailHead,
            &QAbstractItemView::selectAll);

    auto *status = new QStatusBar(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    status->addWidget(StatusPanel0, 1);
    status->addWidget(StatusPanel1);
    layout->addWidget(status);

    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setInterval(100);
    // Each tick calls done() again with the result stored earlier, until no run is left.
    connect(TimerClose, &QTimer::timeout, this, [this] { done(result()); });
    resize(700, 420);
}

void TFormSelectPop::createToolBar(QLayout *layout, const QStringList &accounts, const QString &currentAccount)
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    auto *accountButton = new QToolButton(bar);
    accountButton->setObjectName(QStringLiteral("ToolButtonAccount"));
    accountButton->setText(QStringLiteral("帐户"));
    accountButton->setPopupMode(QToolButton::InstantPopup);
    auto *accountMenu = new QMenu(accountButton);
    accountMenu->setObjectName(QStringLiteral("PopupMenuAccount"));
    // Each account becomes a checkable action in m_accounts, a QActionGroup that is exclusive by
    // default, so ListClick reads the ticked one. Choosing an account starts a new-mail listing
    // for it.
    for (const QString &account : accounts) {
        QAction *item = accountMenu->addAction(account);
        item->setCheckable(true);
        // If the current account is not in the list, no action is ticked, and ListClick then does
        // nothing until one is chosen.
        item->setChecked(account == currentAccount);
        m_accounts->addAction(item);
        connect(item, &QAction::triggered, this, [this] { ListClick(ReceiveMode::ListNew); });
    }
    accountButton->setMenu(accountMenu);
    bar->addWidget(accountButton);

    const auto add = [&](const char *name, const QString &caption, auto handler) {
        QAction *a = bar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
    };
    add("ToolButtonNew", QStringLiteral("新邮件"), [this] { ListClick(ReceiveMode::ListNew); });
    add("ToolButtonAll", QStringLiteral("所有邮件"), [this] { ListClick(ReceiveMode::ListAll); });
    bar->addSeparator();
    const char *markNames[] = {"ToolButtonNoReceive", "ToolButtonReceive", "ToolButtonReceiveDelete",
                               "ToolButtonDelete", "ToolButtonNoDelete"};
    for (size_t i = 0; i < std::size(kMarks); ++i) {
        const MarkCommand mark = kMarks[i];
        add(markNames[i], QString::fromUtf16(mark.caption), [this, mark] { applyMark(this, mark); });
    }
    bar->addSeparator();
    add("ToolButtonExecute", QStringLiteral("执行"), [this] { ExecuteClick(); });
}

void TFormSelectPop::showEvent(QShowEvent *event)
{
    TMailDialog::showEvent(event);
    // The listing starts on the first show only.
    if (m_started)
        return;
    m_started = true;
    // A timer defers the start until the window is on screen. It lists m_account as passed to the
    // constructor, not the ticked action.
    QTimer::singleShot(1, this, [this] {
        setWindowTitle(QStringLiteral("选择收取  ") + m_account);
        m_listMode = ReceiveMode::ListNew;
        startListing(m_account, m_listMode);
    });
}

void TFormSelectPop::startListing(const QString &account, ReceiveMode mode)
{
    // Rows of an earlier listing (perhaps of another account) never stay
    // under this one: a listing without new messages adds none.
    ListViewMailHead->clear();
    m_account = account;
    // In a listing run this window is also passed as the row sink, and the two strings that
    // ExecuteClick fills with its UID lists stay empty.
    m_transfers.StartReceive(this, account, mode, this, {}, {}, true);
}

void TFormSelectPop::ListClick(ReceiveMode mode)
{
    // The mode is stored even when no account is ticked, so OnNewMail prunes rows by the last
    // requested mode.
    m_listMode = mode;
    const QAction *ticked = m_accounts->checkedAction();
    if (!ticked)
        return;
    const QString account = ticked->text();
    setWindowTitle((mode == ReceiveMode::ListNew ? QStringLiteral("选择收取新邮件  ")
                                                 : QStringLiteral("选择收取所有邮件  "))
                   + account);
    startListing(account, mode);
}

int TFormSelectPop::rowState(const QTreeWidgetItem *row)
{
    // The receive mark is read from the check state: checked means Receive, anything else means
    // None.
    return row->checkState(0) == Qt::Checked ? TFormSelectPop::Receive : TFormSelectPop::None;
}

int TFormSelectPop::rowImage(const QTreeWidgetItem *row)
{
    return row->data(0, ImageRole).toInt();
}

void TFormSelectPop::setRowState(QTreeWidgetItem *row, int state)
{
    row->setCheckState(0, state == Receive ? Qt::Checked : Qt::Unchecked);
}

void TFormSelectPop::setRowImage(QTreeWidgetItem *row, int image)
{
    row->setData(0, ImageRole, image);
    // Only Delete shows the bin icon. Any other value clears the icon but is still stored as
    // given.
    row->setIcon(0, image == Delete ? QApplication::style()->standardIcon(QStyle::SP_TrashIcon) : QIcon());
}

void TFormSelectPop::SetReceiveClick(int state)
{
    // Marks change on the selected rows only; if nothing is selected, nothing changes.
    for (QTreeWidgetItem *row : ListViewMailHead->selectedItems())
        setRowState(row, state);
}

void TFormSelectPop::SetDeleteClick(int image)
{
    for (QTreeWidgetItem *row : ListViewMailHead->selectedItems())
        setRowImage(row, image);
}

void TFormSelectPop::ReceiveDeleteClick()
{
    SetReceiveClick(Receive);
    SetDeleteClick(Delete);
}

void TFormSelectPop::ExecuteClick()
{
    QStringList receive, remove;
    // Every row counts, selected or not; the UIDs come from the hidden column and are later joined
    // one per line.
    for (int i = 0; i < ListViewMailHead->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ListViewMailHead->topLevelItem(i);
        if (rowState(row) == Receive)
            receive.append(row->text(UidColumn));
        if (rowImage(row) == Delete)
            remove.append(row->text(UidColumn));
    }
    if (receive.isEmpty() && remove.isEmpty()) {
        ShowMessage(QStringLiteral("请先设置收取或删除邮件"));
        return;
    }
    // The execute run gets no row sink, so the listed rows stay until OnNewMail removes the ones
    // handled.
    m_transfers.StartReceive(this, m_account, ReceiveMode::ReceiveListed, nullptr, receive.join(u'\n'),
                             remove.join(u'\n'), true);
}

void TFormSelectPop::clearHeaderRows()
{
    ListViewMailHead->clear();
}

void TFormSelectPop::headerRow(const mail::MailHeaderRow &row)
{
    // Column 0 has no text; the marks live in its check state and under ImageRole.
    auto *item = new QTreeWidgetItem(ListViewMailHead, {QString(), row.from, row.subject, row.date, row.sizeText,
                                                        row.uid});
    // The tick shows the state image; the commands set it, a click does not.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    item->setData(SizeColumn, SizeRole, row.size);
    // Rows the worker flags as junk start marked for deletion, and rows flagged as new start
    // marked for receiving.
    setRowImage(item, row.junk ? Delete : None);
    setRowState(item, row.markedNew ? Receive : None);
}

void TFormSelectPop::OnNewMail(int mode, int result)
{
    // A negative result leaves the rows and the total alone; otherwise the run's count is added to
    // m_received.
    if (ReceiveMode(mode) == ReceiveMode::ReceiveListed && result >= 0) {
        m_received += result;
        // What the run did leaves the list: the deleted rows, and in a list
        // of new mail the received ones.
        for (int i = ListViewMailHead->topLevelItemCount() - 1; i >= 0; --i) {
            const QTreeWidgetItem *row = ListViewMailHead->topLevelItem(i);
            if (rowImage(row) == Delete || (m_listMode == ReceiveMode::ListNew && rowState(row) == Receive))
                delete row;
        }
    }
    // The count and the sort run after every run, listings included, so new rows take the current
    // sort order.
    StatusPanel1->setText(QStringLiteral("共 ") + QString::number(ListViewMailHead->topLevelItemCount())
                          + QStringLiteral(" 件"));
    sortRows();
}

void TFormSelectPop::ColumnClick(int column)
{
    QTreeWidgetItem *header = ListViewMailHead->headerItem();
    // The arrow is removed from the old column before one is added to the new one, so a caption
    // never ends up with two arrows.
    header->setText(m_sortColumn, withoutArrow(header->text(m_sortColumn)));
    // A new column starts descending, and the same column flips between 1 and -1. E.g. clicking 大小
    // while sorted by 日期 gives column 4 with -1; a second click on it gives 1.
    if (column != m_sortColumn)
        m_sortDirection = -1;
    else
        m_sortDirection = m_sortDirection == 1 ? -1 : 1;
    m_sortColumn = column;
    header->setText(column, header->text(column) + (m_sortDirection == 1 ? kUp : kDown));
    sortRows();
}

// Negative means a comes first. Size compares the stored numbers; sender, subject and date compare
// text without regard to case. Ties, and any other column such as the marks column, fall back to
// the date text in the same direction.
int TFormSelectPop::compareRows(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const
{
    int order = 0;
    if (m_sortColumn == SizeColumn) {
        const qint64 sa = a->data(SizeColumn, SizeRole).toLongLong();
        const qint64 sb = b->data(SizeColumn, SizeRole).toLongLong();
        // With direction -1, a smaller size yields +1, so larger messages come first.
        order = sa == sb ? 0 : (sa < sb ? -m_sortDirection : m_sortDirection);
    } else if (m_sortColumn >= 1 && m_sortColumn <= DateColumn) {
        order = a->text(m_sortColumn).compare(b->text(m_sortColumn), Qt::CaseInsensitive) * m_sortDirection;
    }
    if (order == 0 && m_sortColumn != DateColumn)
        order = a->text(DateColumn).compare(b->text(DateColumn), Qt::CaseInsensitive) * m_sortDirection;
    return order;
}

void TFormSelectPop::sortRows()
{
    // All rows are taken out, sorted and put back. The stable sort keeps rows that compare equal
    // in their previous order.
    QList<QTreeWidgetItem *> rows = ListViewMailHead->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const QTreeWidgetItem *a, const QTreeWidgetItem *b) { return compareRows(a, b) < 0; });
    ListViewMailHead->addTopLevelItems(rows);
}

void TFormSelectPop::keyPressEvent(QKeyEvent *event)
{
    // A Ctrl+A that reaches the dialog selects every row.
    if (event->modifiers().testFlag(Qt::ControlModifier) && event->key() == Qt::Key_A) {
        ListViewMailHead->selectAll();
        return;
    }
    TMailDialog::keyPressEvent(event);
}

void TFormSelectPop::done(int result)
{
    // The window's runs report into its list: it goes only when they have
    // ended.
    if (m_transfers.CancelModes({ReceiveMode::ReceiveListed, ReceiveMode::ListNew, ReceiveMode::ListAll}) > 0) {
        setResult(result);
        TimerClose->start();
        return;
    }
    // Once nothing is running, the timer is stopped, so the dialog closes through the base class
    // only once.
    TimerClose->stop();
    TMailDialog::done(result);
}
