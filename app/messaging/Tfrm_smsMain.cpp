/*
 * Builds the SMS centre: a navigation tree of boxes on the left and a stack of four pages on the
 * right, each page a data set over the message table (or the send log) shown in a read-only grid
 * with its own tool bar and pop-up menu. Clicking a box calls openBox, which rewrites its page's
 * select from the box's kBoxes row, binds the logged-in operator's OPID, opens it and shows the
 * page. Because Unread and Inbox share one page, that page's title follows the box. Page commands
 * act on the current row of their page's data set, and writing, replying, forwarding and viewing
 * go through the modal compose openers, after which the page is read again. Page widgets, kPages
 * rows and stack indexes are all addressed by the Page value, so pages must be built in enum
 * order.
 */
#include "app/core/kit/OpenerHooks.h"
#include "app/messaging/Tfrm_smsMain.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <span>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/RowCountLabel.h"
#include "app/core/grid/SaveGridToFile.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/messaging/SmsBoxSql.h"
#include "app/messaging/Tfrm_personInfSet.h"
#include "app/messaging/Tfrm_sendsms.h"
#include "app/messaging/Tfrm_viewInbox.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_smsMain)

namespace {

// A box of the navigation bar: its condition, order, page and title.
struct BoxDescriptor
{
    // Caption in the navigation tree; openBox also searches the tree for it and uses it as the
    // inbox page's title.
    const char16_t *item;
    // SQL fragment ending in "and ", placed before the operator filter; null for the send log,
    // whose page keeps its own fixed select.
    const char16_t *condition;
    // Order clause appended after the operator filter; null for the send log.
    const char16_t *order;
    Tfrm_smsMain::Page page;
};
// Indexed by the Box value (Unread 0 … SendLog 4), so the rows must stay in enum order; the tree
// stores each row's index as its item data.
constexpr BoxDescriptor kBoxes[] = {
    {u"未读短信", u"(kind=7) and ", u" order by sendtime desc ", Tfrm_smsMain::InboxPage},
    {u"收信箱", u"(kind=6 or kind=7) and ", u" order by sendtime desc ", Tfrm_smsMain::InboxPage},
    {u"草稿箱", u"(kind=3 or kind=4) and ", u" order by CREATETIME desc ", Tfrm_smsMain::DraftPage},
    {u"已发短信", u"(kind=1 or kind=2) and ", u" order by sendtime desc ", Tfrm_smsMain::SentPage},
    {u"发送日誌查询", nullptr, nullptr, Tfrm_smsMain::LogPage},
};

// A grid column: field name, title, width (100 when not given) and an optional display format.
struct Column
{
    const char16_t *field;
    const char16_t *title;
    int width = 100;
    const char16_t *format = nullptr;
};
// "f_opter" is not a table column but the lookup field that buildPage adds, showing the operator
// name for OPID.
constexpr Column kInboxColumns[] = {{u"CREATETIME", u"收信时间", 150},   {u"MESSAGETEXT", u"短信内容", 260},
                                    {u"SENDTIME", u"对方发送时间", 150}, {u"SENDNO", u"接收号码"},
                                    {u"f_opter", u"收信人"},             {u"MOVENO", u"收送号码"},
                                    {u"NAME", u"发信人"}};
constexpr Column kDraftColumns[] = {{u"CREATETIME", u"建立时间", 150}, {u"MESSAGETEXT", u"短信内容", 260},
                                    {u"f_opter", u"发信人"},           {u"NAME", u"收信人"},
                                    {u"MOVENO", u"收信号码"},          {u"STATUS", u"发送状态", 120}};
constexpr Column kSentColumns[] = {{u"ID", u"序号", 60},
                                   {u"MESSAGETEXT", u"短信内容", 260},
                                   {u"SENDTIME", u"发送时间", 150, u"yyyy-mm-dd hh:mm:ss"},
                                   {u"USERCOUNT", u"用户数", 60},
                                   {u"f_opter", u"发信人"},
                                   {u"NAME", u"收信人"},
                                   {u"MOVENO", u"收信号码"},
                                   {u"STATUS", u"发送状态", 120}};
constexpr Column kLogColumns[] = {{u"SENDTIME", u"发送时间", 150}, {u"f_opter", u"发送人"},
                                  {u"MSG", u"短信内容", 260},      {u"RECNO", u"接收号"},
                                  {u"STATUS", u"发送状态", 120},   {u"MSGID", u"短信ID"},
                                  {u"STATUSID", u"状态ID", 60}};
// A page's caption and grid columns; kPages is indexed by Page, so its rows follow the enum order.
struct PageDescriptor
{
    const char16_t *caption;
    std::span<const Column> columns;
};
constexpr PageDescriptor kPages[] = {
    {u"未读短信", kInboxColumns}, {u"草稿箱", kDraftColumns}, {u"已发短信", kSentColumns}, {u"发送日誌", kLogColumns}};

// The application's data module, dereferenced without a check.
Tfrm_Base0003 &dm() { return *appContext().dataModule(); }

} // namespace

// Heap-allocated per page and held by raw pointer in m_pageWidgets; the destructor frees the model
// and the struct, the data set goes with its unique_ptr, and the widgets are children of the page
// widget.
struct Tfrm_smsMain::PageWidgets
{
    std::unique_ptr<db::DataSet> dataSet;
    db::DataSetModel *model = nullptr;
    grid::DataGrid *grid = nullptr;
    QLabel *title = nullptr;
    QToolBar *tools = nullptr;
    QMenu *popup = nullptr;
};

Tfrm_smsMain::Tfrm_smsMain(QWidget *, int)
    : m_navigation(new QTreeWidget(this)), m_pages(new QStackedWidget(this)),
      m_status(new RowCountLabel(QStringLiteral("共%1条"), this)), m_opters(std::make_unique<db::DataSet>(dm().dbDemo()))
{
    setObjectName(QStringLiteral("frm_smsMain"));
    setWindowTitle(QStringLiteral("短信管理收发"));

    // Operator names are read once on the read transaction and serve as the lookup table for all
    // four pages.
    m_opters->setTransaction(&dm().trRead());
    m_opters->setSelectSql(QStringLiteral("select OPID, OPNAME from BAS_OPTER"));
    m_opters->open();

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // ShowSendSms is modal, so the refresh runs only after the compose window closes and shows any
    // draft or sent message it filed.
    CommandBoundary::connect(tools->addAction(QStringLiteral("发短信")), &QAction::triggered, this, [this] {
        ShowSendSms(nullptr, 1);
        refresh(currentPage());
    });
    CommandBoundary::connect(tools->addAction(QStringLiteral("个人信息设置")), &QAction::triggered, this,
                             [this] { showSettings(); });
    connect(tools->addAction(QStringLiteral("退出")), &QAction::triggered, this, [this] { CloseChildWindow(this); });

    buildNavigation();
    // buildPage appends to m_pageWidgets and m_pages, so this order makes each list index equal
    // the Page value.
    for (Page page : {InboxPage, DraftPage, SentPage, LogPage})
        buildPage(page);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_navigation);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({160, 700});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);
    resize(900, 560);

    // The window starts on the unread box, which also selects it in the tree.
    openBox(Unread);
}

Tfrm_smsMain::~Tfrm_smsMain()
{
    // The grid is detached from its model before the model is deleted, and the model is deleted
    // before the struct whose data set it wraps.
    for (PageWidgets *page : std::as_const(m_pageWidgets)) {
        page->grid->setSourceModel(nullptr);
        delete page->model;
        delete page;
    }
}

void Tfrm_smsMain::buildNavigation()
{
    m_navigation->setHeaderHidden(true);
    // Only the box items carry Qt::UserRole data; the three top-level nodes have none, so clicking
    // them opens nothing.
    auto *boxes = new QTreeWidgetItem(m_navigation, {QStringLiteral("短信箱")});
    auto *queries = new QTreeWidgetItem(m_navigation, {QStringLiteral("信息查询")});
    new QTreeWidgetItem(m_navigation, {QStringLiteral("通迅录")});
    // The send-log box is filed under "信息查询", every other box under "短信箱".
    for (int i = 0; i < int(std::size(kBoxes)); ++i) {
        auto *item = new QTreeWidgetItem(kBoxes[i].page == LogPage ? queries : boxes,
                                         {QString::fromUtf16(kBoxes[i].item)});
        item->setData(0, Qt::UserRole, i);
    }
    m_navigation->expandAll();
    // Reads the tree's current item rather than the clicked one; a null or data-less item is
    // ignored.
    CommandBoundary::connect(m_navigation, &QTreeWidget::itemClicked, this, [this] {
        const QVariant box = m_navigation->currentItem() ? m_navigation->currentItem()->data(0, Qt::UserRole)
                                                         : QVariant();
        if (box.isValid())
            openBox(Box(box.toInt()));
    });
}

// Every page except the log starts with the unread select; openBox replaces it before showing the
// page. The log page keeps its own select and may only delete rows.
void Tfrm_smsMain::buildPage(Page page)
{
    auto *w = new PageWidgets;
    m_pageWidgets.append(w);
    auto *widget = new QWidget(m_pages);
    w->title = new QLabel(QString::fromUtf16(kPages[page].caption), widget);
    QFont bold = w->title->font();
    bold.setBold(true);
    w->title->setFont(bold);
    w->tools = new QToolBar(widget);
    w->tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    w->popup = new QMenu(widget);

    w->dataSet = std::make_unique<db::DataSet>(dm().dbDemo());
    db::DataSet &ds = *w->dataSet;
    // Pages use the write transaction because their commands update or delete rows.
    ds.setTransaction(&dm().trWrite());
    if (page == LogPage) {
        ds.setSelectSql(QStringLiteral("SELECT LOGIID,OPID,SENDTIME,MSG,RECNO,SENDNO,STATUS,MSGID,STATUSId FROM "
                                       "SMS_SENDLOG where opid=:OPID order by SENDTIME desc"));
        ds.setDeleteSql(QStringLiteral("delete from SMS_SENDLOG where LOGIID=:OLD_LOGIID"));
    } else {
        ds.setSelectSql(kSmsBoxSelect + QStringLiteral("(kind=7) and opid=:OPID order by sendtime desc "));
        ds.setUpdateSql(kSmsBoxUpdate);
        ds.setDeleteSql(kSmsBoxDelete);
    }
    ds.addLookupField(QStringLiteral("f_opter"), QStringLiteral("OPID"), m_opters.get(), QStringLiteral("OPID"),
                      QStringLiteral("OPNAME"));

    w->model = new db::DataSetModel(&ds);
    w->grid = new grid::DataGrid(widget);
    w->grid->setReadOnly(true);
    w->grid->setSourceModel(w->model);
    QList<grid::GridColumn> columns;
    for (const Column &c : kPages[page].columns) {
        grid::GridColumn column;
        column.fieldName = QString::fromUtf16(c.field);
        column.title = QString::fromUtf16(c.title);
        column.width = c.width;
        if (c.format)
            column.displayFormat = QString::fromUtf16(c.format);
        columns << column;
    }
    w->grid->setColumns(columns);
    w->grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w->grid, &QWidget::customContextMenuRequested, this,
            [w](const QPoint &pos) { w->popup->exec(w->grid->viewport()->mapToGlobal(pos)); });

    // Inbox export appears only in the pop-up menu (toolBar false). Draft and sent pages share one
    // command set whose numbers are ShowSendSms modes, plus an export sub-menu for Excel or text.
    switch (page) {
    case InboxPage:
        addCommand(page, QStringLiteral("阅读"), [this] { readMessage(); });
        addCommand(page, QStringLiteral("删除"), [this] { deleteRow(InboxPage); });
        addCommand(page, QStringLiteral("转发"), [this] { forwardReceived(); });
        addCommand(page, QStringLiteral("回复"), [this] { replyReceived(); });
        addCommand(page, QStringLiteral("刷新"), [this] { refresh(InboxPage); });
        addCommand(page, QStringLiteral("导出Excel"), [this] { exportPage(InboxPage, true); }, false);
        CommandBoundary::connect(w->grid, &QAbstractItemView::doubleClicked, this, [this] { readMessage(); });
        break;
    case DraftPage:
    case SentPage: {
        addCommand(page, QStringLiteral("查看"), [this, page] { compose(page, 4); });
        addCommand(page, QStringLiteral("写短信"), [this, page] { compose(page, 1); });
        addCommand(page, QStringLiteral("转发"), [this, page] { compose(page, 3); });
        addCommand(page, QStringLiteral("回复"), [this, page] { compose(page, 2); });
        addCommand(page, QStringLiteral("删除"), [this, page] { deleteRow(page); });
        addCommand(page, QStringLiteral("刷新"), [this, page] { refresh(page); });
        auto *exportMenu = new QMenu(QStringLiteral("导出"), widget);
        CommandBoundary::connect(exportMenu->addAction(QStringLiteral("excel文件")), &QAction::triggered, this,
                                 [this, page] { exportPage(page, true); });
        CommandBoundary::connect(exportMenu->addAction(QStringLiteral("文本文件")), &QAction::triggered, this,
                                 [this, page] { exportPage(page, false); });
        w->tools->addAction(exportMenu->menuAction());
        // InstantPopup opens the export menu on a single click of its tool button.
        if (auto *button = qobject_cast<QToolButton *>(w->tools->widgetForAction(exportMenu->menuAction())))
            button->setPopupMode(QToolButton::InstantPopup);
        w->popup->addMenu(exportMenu);
        CommandBoundary::connect(w->grid, &QAbstractItemView::doubleClicked, this, [this, page] { compose(page, 4); });
        break;
    }
    case LogPage:
        addCommand(page, QStringLiteral("删除"), [this] { deleteRow(LogPage); });
        addCommand(page, QStringLiteral("导出Excel"), [this] { exportPage(LogPage, true); });
        addCommand(page, QStringLiteral("清空日誌"), [this] { clearLog(); });
        break;
    }

    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(w->title);
    layout->addWidget(w->tools);
    layout->addWidget(w->grid, 1);
    m_pages->addWidget(widget);
}

// The action is owned by the window and always added to the page's pop-up menu; toolBar also puts
// it on the page's tool bar. Triggers pass through CommandBoundary.
QAction *Tfrm_smsMain::addCommand(Page page, const QString &caption, const std::function<void()> &work,
                                  bool toolBar)
{
    PageWidgets *w = m_pageWidgets.at(page);
    auto *action = new QAction(caption, this);
    CommandBoundary::connect(action, &QAction::triggered, this, [work] { work(); });
    if (toolBar)
        w->tools->addAction(action);
    w->popup->addAction(action);
    return action;
}

db::DataSet &Tfrm_smsMain::dataSet(Page page) const { return *m_pageWidgets.at(page)->dataSet; }
grid::DataGrid *Tfrm_smsMain::grid(Page page) const { return m_pageWidgets.at(page)->grid; }
// Valid because stack indexes equal Page values.
Tfrm_smsMain::Page Tfrm_smsMain::currentPage() const { return Page(m_pages->currentIndex()); }
QString Tfrm_smsMain::pageTitle() const { return m_pageWidgets.at(currentPage())->title->text(); }

// The data set is closed before its select changes. For Drafts the select becomes kSmsBoxSelect +
// "(kind=3 or kind=4) and " + "opid=:OPID" + " order by CREATETIME desc ".
void Tfrm_smsMain::openBox(Box box)
{
    const BoxDescriptor &d = kBoxes[box];
    db::DataSet &ds = dataSet(d.page);
    ds.close();
    if (d.page != LogPage)
        ds.setSelectSql(kSmsBoxSelect + QString::fromUtf16(d.condition) + QStringLiteral("opid=:OPID") +
                        QString::fromUtf16(d.order));
    ds.setParam(QStringLiteral("OPID"), appContext().logInfo().OpId);
    ds.open();
    m_box = box;
    // The navigation bar shows the box, also when opened from elsewhere.
    const QList<QTreeWidgetItem *> items =
        m_navigation->findItems(QString::fromUtf16(d.item), Qt::MatchExactly | Qt::MatchRecursive);
    if (!items.isEmpty()) {
        // The tree's signals are blocked while its selection is set here, so nothing connected to
        // the tree reacts to this selection.
        const QSignalBlocker block(m_navigation);
        m_navigation->setCurrentItem(items.first());
    }
    // Unread and Inbox share InboxPage, so its title is set to the box's caption, "未读短信" or "收信箱".
    if (d.page == InboxPage)
        m_pageWidgets.at(InboxPage)->title->setText(QString::fromUtf16(d.item));
    m_pages->setCurrentIndex(d.page);
    updateCount();
}

// Every page is closed with the new OPID bound, but only the current box is opened again; refresh
// opens a closed page, and openBox reopens one when its box is chosen.
void Tfrm_smsMain::operatorChanged()
{
    for (Page page : {InboxPage, DraftPage, SentPage, LogPage}) {
        db::DataSet &ds = dataSet(page);
        ds.close();
        ds.setParam(QStringLiteral("OPID"), appContext().logInfo().OpId);
    }
    openBox(m_box);
}

// Rebinds the row-count label to the grid now shown.
void Tfrm_smsMain::updateCount() { m_status->setGrid(grid(currentPage())); }

void Tfrm_smsMain::refresh(Page page)
{
    db::DataSet &ds = dataSet(page);
    // A page closed by operatorChanged is opened instead of reopened.
    if (ds.isActive())
        ds.reopen();
    else
        ds.open();
    updateCount();
}

// The current row is set to KIND 6 and committed before the viewer opens, so the message counts as
// read even if the viewer is closed at once.
void Tfrm_smsMain::readMessage()
{
    db::DataSet &ds = dataSet(InboxPage);
    if (!ds.isActive() || ds.isEmpty())
        return;
    ds.edit();
    ds.setValue(u"KIND", 6);
    dm().PostAndCommit(ds);
    Tfrm_viewInbox viewer(this);
    viewer.showRow(ds);
    viewer.exec();
}

// Does nothing on a closed or empty page; afterwards the count label is bound to the shown grid
// again.
void Tfrm_smsMain::deleteRow(Page page)
{
    db::DataSet &ds = dataSet(page);
    if (!ds.isActive() || ds.isEmpty())
        return;
    // Reads the list again: the other recipients of a deleted message are
    // gone with it.
    DeleteWithConfirm(ds);
    updateCount();
}

// An empty inbox passes an empty text, which opens a new message without text.
void Tfrm_smsMain::forwardReceived()
{
    const db::DataSet &ds = dataSet(InboxPage);
    ShowSendSmsText(ds.isEmpty() ? QString() : ds.value(u"MESSAGETEXT").toString(), 5);
}

// Mode 6 makes the sender's number the recipient of a new message.
void Tfrm_smsMain::replyReceived()
{
    const db::DataSet &ds = dataSet(InboxPage);
    ShowSendSmsText(ds.isEmpty() ? QString() : ds.value(u"MOVENO").toString(), 6);
}

// Reply (2), forward (3) and view (4) need a current row; a new message (1) opens even on an empty
// page.
void Tfrm_smsMain::compose(Page page, int mode)
{
    db::DataSet &ds = dataSet(page);
    if ((mode == 2 || mode == 3 || mode == 4) && (!ds.isActive() || ds.isEmpty()))
        return;
    ShowSendSms(&ds, mode);
    refresh(page);
}

// Deletes every row of SMS_SENDLOG with no condition and no confirmation, then reads the log page
// again.
void Tfrm_smsMain::clearLog()
{
    dm().RunSQL(QStringLiteral(" DELETE FROM SMS_SENDLOG "));
    refresh(LogPage);
}

// The file is named after the window title, whichever page is exported.
void Tfrm_smsMain::exportPage(Page page, bool excel)
{
    if (excel)
        SaveGridAsExcel(grid(page), windowTitle());
    else
        SaveGridAsText(grid(page), windowTitle());
}

void Tfrm_smsMain::showSettings()
{
    Tfrm_personInfSet settings(this);
    settings.exec();
}
