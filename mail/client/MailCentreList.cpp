/*
 * Drives the mail centre's message list. It binds a MailListModel to the main form's list view,
 * previews the selected message and marks it read, and runs the list's commands, its context menu
 * and drag moves onto the box tree. The model holds the box shown: FillMailList swaps a box in and
 * selects the first row, and the commands read the selection through selectedRows or
 * selectedMessage. selectedMessage only returns a current row that is also selected. The
 * single-shot TimerRead marks a message read only if, when it fires, that message is still the
 * selected one recorded in m_readMessage. Deletions and moves walk the rows from the bottom up
 * with selection signals blocked, then save both boxes' indexes, update the tree's counts and
 * select a row again.
 */
#include "mail/client/MailCentreList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDragMoveEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSet>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "mail/client/AttachmentListView.h"
#include "mail/client/MailAccountSettings.h"
#include "mail/client/MailListModel.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/MailOptions.h"
#include "mail/client/MailViewer.h"
#include "mail/client/ReceiveMode.h"
#include "mail/client/SignatureList.h"
#include "mail/client/TFormAddr.h"
#include "mail/client/TFormAskReply.h"
#include "mail/client/TFormMailText.h"
#include "mail/client/TFormMain.h"
#include "mail/client/TFormProgress.h"
#include "mail/client/TFormSetting.h"
#include "mail/client/TFormShowMail.h"
#include "mail/client/TFormSigna.h"
#include "mail/client/TFormTemplate.h"
#include "mail/client/TemplateMenu.h"
#include "mail/client/TransferManager.h"
#include "mail/engine/FileDialogs.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"
#include "mail/engine/TextFunctions.h"
#include "platform/ui/DialogService.h"
#include "platform/win/IniFile.h"

namespace {

// Box suffixes with a leading backslash, matched against box paths of the form account + suffix,
// through contains or startsWith.
const QString kInbox = QStringLiteral("\\收件箱");
const QString kRecycle = QStringLiteral("\\垃圾箱");
const QString kOutbox = QStringLiteral("\\发件箱");
const QString kSent = QStringLiteral("\\已发邮件");

// One popup menu entry. A null caption stands for a separator. The name becomes the action's
// object name, and these are the names connectCommands looks up.
struct PopupEntry
{
    const char16_t *caption;
    const char *name;
};

// The entries appear in the menu in this order, and the two null entries become separators.
const PopupEntry kMailPopup[] = {
    {u"回复", "N8"},          {u"回复全部", "NReplyAll"}, {u"转发", "N11"},         {u"再次发送", "NReSend"},
    {nullptr, nullptr},       {u"原始信息", "NMailText"},  {u"标记为已读", "NSetRead"}, {u"标记为未读", "NSetUnread"},
    {u"标记为重要", "NSetImportance"}, {u"标记为一般", "NSetGeneral"}, {nullptr, nullptr},
    {u"删除", "NDelMail"},    {u"加到地址薄", "NAddToAddress"}, {u"加到垃圾过滤器", "NAddToRecycle"},
};

// The proposed file name of an exported message: the subject with the
// characters file names may not hold turned into blanks.
QString exportName(const QString &subject)
{
    QString name = subject;
    // Each character of kInvalidFileNameChars is replaced by a blank. An empty subject yields just
    // ".eml".
    for (const char16_t c : std::u16string_view(mail::kInvalidFileNameChars))
        name.replace(QChar(c), u' ');
    return name + QStringLiteral(".eml");
}

} // namespace

// The form is the QObject parent and owns the three menus, so all of them live exactly as long as
// the form. m_view is the form's ListViewMail.
MailCentreList::MailCentreList(TFormMain &centre, MailModuleState &state)
    : QObject(&centre), Model(new MailListModel(this)), TimerRead(new QTimer(this)), PopupMenuMail(new QMenu(&centre)),
      PopupMenuTemplateSend(new QMenu(&centre)), PopupMenuTemplateReply(new QMenu(&centre)), m_centre(centre),
      m_state(state), m_view(centre.ListViewMail)
{
    m_view->setModel(Model);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setDragEnabled(true);
    m_view->setDragDropMode(QAbstractItemView::DragOnly);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->header()->setSectionsClickable(true);
    m_view->header()->setSortIndicatorShown(false);
    // The date column fits a whole date with its arrow in the list's font.
    const int dateWidth = m_view->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-31 23:59:59 ▼")) + 16;
    const int widths[] = {40, 120, 260, std::max(110, dateWidth)};
    for (int c = 0; c < 4; ++c)
        m_view->setColumnWidth(c, widths[c]);
    // The two viewports are kept so that eventFilter can tell which widget an event came from.
    // Mouse presses arrive on the list's viewport, and drag events on the tree's viewport.
    m_listViewport = m_view->viewport();
    m_treeViewport = m_centre.TreeViewUser->viewport();
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    // The tree accepts drops, but eventFilter handles every drag over its viewport and consumes
    // it.
    m_centre.TreeViewUser->setAcceptDrops(true);
    m_centre.TreeViewUser->viewport()->installEventFilter(this);

    TimerRead->setObjectName(QStringLiteral("TimerRead"));
    // Single-shot, 7 seconds: each newly previewed message restarts it from currentRowChanged.
    TimerRead->setSingleShot(true);
    TimerRead->setInterval(7000);
    connect(TimerRead, &QTimer::timeout, this, &MailCentreList::TimerReadTimer);
    // A click on a header sorts through ColumnClick. The view's own sort indicator was switched
    // off above.
    connect(m_view->header(), &QHeaderView::sectionClicked, this, &MailCentreList::ColumnClick);
    // A key moves the current row and selects it in one step; a mouse click
    // makes the row current first and selects it after: the preview follows
    // whichever of the two completes the change.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The current row counts only once it is also selected; a mouse click selects it
                // later, and the selectionChanged handler below catches that.
                if (current.isValid() && m_view->selectionModel()->isRowSelected(current.row(), {}))
                    currentRowChanged(current.row());
            });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                const QModelIndex current = m_view->currentIndex();
                // Reacts only when the current row is among the newly selected rows. Extending a
                // selection with Shift therefore still previews the row that becomes current.
                if (current.isValid() && selected.contains(current))
                    currentRowChanged(current.row());
            });
    // A click on a row already selected while the preview was held shows it.
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // Suppose Shift-arrow moved the selection with the preview held, so m_readMessage is null.
        // A later click on that same current row differs from m_readMessage and is previewed. The
        // mouse press has already cleared PreviewSuppressed in eventFilter.
        const mail::TMailMessage *m = selectedMessage();
        if (m && m != m_readMessage && index.row() == m_view->currentIndex().row())
            currentRowChanged(index.row());
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, &MailCentreList::OpenSelected);

    // The browser and the attachment list share the module's cache folder.
    m_centre.CppWebBrowser->setCacheFolder(m_state.CacheFolder);
    m_centre.ListViewAttach->setCacheFolder(m_state.CacheFolder);
    // The toggle state decides whether RenderMessage shows the HTML form: down is true when the
    // button is pressed.
    connect(m_centre.SpeedButtonHtml, &QToolButton::clicked, this, [this](bool down) {
        if (mail::TMailMessage *m = selectedMessage())
            m_centre.CppWebBrowser->RenderMessage(*m, down);
    });
    // createPopupMenu gives the popup's actions the names that connectCommands then looks up.
    // FillTemplateMenus fills the two template menus created in the initializer list.
    createPopupMenu();
    connectCommands();
    FillTemplateMenus();
}

void MailCentreList::createPopupMenu()
{
    PopupMenuMail->setObjectName(QStringLiteral("PopupMenuMail"));
    for (const PopupEntry &e : kMailPopup) {
        // Null caption: a separator, not an action.
        if (!e.caption) {
            PopupMenuMail->addSeparator();
            continue;
        }
        PopupMenuMail->addAction(QString::fromUtf16(e.caption))->setObjectName(QLatin1String(e.name));
    }
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Worked out anew each time the menu opens. Resending is offered unless the shown box's
        // path contains kInbox, and with no box the path is empty, so it stays enabled.
        m_centre.action("NReSend")->setEnabled(!currentPath().contains(kInbox));
        PopupMenuMail->popup(m_view->viewport()->mapToGlobal(at));
    });
    PopupMenuTemplateSend->setObjectName(QStringLiteral("PopupMenuTemplateSend"));
    PopupMenuTemplateReply->setObjectName(QStringLiteral("PopupMenuTemplateReply"));
}

void MailCentreList::connectCommands()
{
    // Hooks a slot to a named action of the form. A name the form does not have is skipped without
    // a connection.
    const auto on = [this](const char *name, auto slot) {
        if (QAction *a = m_centre.action(name))
            connect(a, &QAction::triggered, this, slot);
    };
    // Maps each reply-like action to its compose kind. None of these passes a template or a
    // toolbar flag.
    const std::pair<const char *, ComposeKind> composers[] = {
        {"N8", ComposeReply}, {"NReplyAll", ComposeReplyAll}, {"N11", ComposeForward}, {"NReSend", ComposeSendAgain}};
    for (const auto &[name, kind] : composers)
        on(name, [this, kind = kind] { Compose(kind, {}); });
    // Each list links several action names to a single command.
    for (const char *name : {"N20", "N23"})
        on(name, [this] { OpenSelected(); });
    for (const char *name : {"N24", "NMailText"})
        on(name, [this] { ShowMailText(); });
    on("NSetRead", [this] { MarkRead(true); });
    on("NSetUnread", [this] { MarkRead(false); });
    on("NSetImportance", [this] { MarkImportant(true); });
    on("NSetGeneral", [this] { MarkImportant(false); });
    for (const char *name : {"N29", "NDelMail"})
        on(name, [this] { DeleteSelected(); });
    for (const char *name : {"N27", "NAddToAddress"})
        on(name, [this] { AddToAddressBook(); });
    for (const char *name : {"N28", "NAddToRecycle"})
        on(name, [this] { AddToJunkFilter(); });
    for (const char *name : {"NExportMail", "NSaveAs"})
        on(name, [this] { ExportMail(); });
    on("NImportMail", [this] { ImportMail(); });
    on("N4", [this] { ShowSettings(); });
    on("NSigna", [this] { ShowSignatures(); });

    // Finds a tool button of the form by its object name.
    const auto button = [this](const char *name) { return m_centre.findChild<QToolButton *>(QLatin1String(name)); };
    connect(button("ToolButtonSendmail"), &QToolButton::clicked, this, &MailCentreList::SendClick);
    // These toolbar buttons pass true, so Compose falls back to the account's DefaultTemplate when
    // no template is named.
    connect(button("ToolButtonReply"), &QToolButton::clicked, this, [this] { Compose(ComposeReply, {}, true); });
    connect(button("ToolButtonFW"), &QToolButton::clicked, this, [this] { Compose(ComposeForward, {}, true); });
    connect(button("ToolButton3"), &QToolButton::clicked, this, &MailCentreList::DeleteSelected);
    connect(button("ToolButtonTemplate"), &QToolButton::clicked, this, &MailCentreList::ShowTemplates);
    // With MenuButtonPopup the button face runs its clicked slot, and the arrow opens the template
    // menu set here.
    for (const auto &[name, menu] : {std::pair{"ToolButtonSendmail", PopupMenuTemplateSend},
                                     std::pair{"ToolButtonReply", PopupMenuTemplateReply}}) {
        button(name)->setMenu(menu);
        button(name)->setPopupMode(QToolButton::MenuButtonPopup);
    }
    m_centre.ListBoxFrequAddr->setToolTip(QStringLiteral("请双击"));
    // itemActivated fires on a double-click, which is why the tooltip asks for one.
    connect(m_centre.ListBoxFrequAddr, &QListWidget::itemActivated, this, &MailCentreList::OpenFrequentContact);
}

void MailCentreList::FillTemplateMenus()
{
    // The tag stored by TemplateMenu is used directly as a ComposeKind. The third argument is
    // ignored.
    const auto compose = [this](int tag, const QString &name, bool) { Compose(ComposeKind(tag), name); };
    // The send menu composes new messages and the reply menu composes replies, each with the
    // chosen template name.
    TemplateMenu::Fill(PopupMenuTemplateSend, m_state.ProgramFolder, ComposeNew, compose);
    TemplateMenu::Fill(PopupMenuTemplateReply, m_state.ProgramFolder, ComposeReply, compose);
}

QString MailCentreList::currentPath() const
{
    // Empty when no box is shown, so every contains test against it fails.
    return Model->box() ? Model->box()->path() : QString();
}

QString MailCentreList::accountValue(const char16_t *key) const
{
    // Reads from the current account's section, falling back to the table default.
    return MailAccountSettings::Read(*m_state.UserIni, m_state.CurrentAccount, QStringView(key));
}

void MailCentreList::tell(const QString &text)
{
    ui::dialogs().messageBox(&m_centre, QApplication::applicationDisplayName(), text);
}

void MailCentreList::FillMailList(mail::TMailBox *box)
{
    // Stopped and forgotten before the model changes, so a pending mark-read cannot apply to a
    // message of the previous list.
    TimerRead->stop();
    m_readMessage = nullptr;
    m_centre.ClearPreviewHeader();
    Model->setBox(box);
    // A null box empties the list, the status text and the preview.
    if (!box) {
        m_centre.StatusPanel1->clear();
        m_centre.CppWebBrowser->Navigate(QStringLiteral("about:blank"));
        return;
    }
    showBoxStatus(box);
    // Only inbox paths refresh their count in the tree.
    if (box->path().contains(kInbox))
        m_centre.UpdateBoxCount(box);
    // Sets the direction to 1 first, then gives the model's current sort column back to
    // ColumnClick, so the new box is sorted before a row is picked.
    Model->setSortDirection(1);
    ColumnClick(Model->sortColumn());
    if (Model->rowCount() == 0)
        m_centre.CppWebBrowser->Navigate(QStringLiteral("about:blank"));
    else
        selectRow(0);
}

void MailCentreList::showBoxStatus(mail::TMailBox *box)
{
    // TotalSize is divided by 1048576 to give megabytes: 3145728 bytes gives 3 before
    // SizeNumberText formats it.
    QString status = box->path() + QStringLiteral(" 中共有 ") + QString::number(box->count()) + QStringLiteral(" 封信 ")
                     + mail::SizeNumberText(double(box->TotalSize()) / 1048576.0, false) + u'M';
    // The unread count is added only for inbox paths.
    if (box->path().contains(kInbox))
        status += QStringLiteral("，其中 ") + QString::number(box->UnreadCount()) + QStringLiteral(" 封未读");
    m_centre.StatusPanel1->setText(status);
}

void MailCentreList::ColumnClick(int column)
{
    Model->ColumnClick(column);
    // After re-sorting, keeps the current row in view.
    if (const QModelIndex current = m_view->currentIndex(); current.isValid())
        m_view->scrollTo(current);
}

void MailCentreList::selectRow(int row)
{
    // Out-of-range rows, including row 0 of an empty list, are ignored.
    if (row < 0 || row >= Model->rowCount())
        return;
    // Sets the current row and selects it in one call. Both selection signals fire, and the
    // connected lambdas start the preview.
    m_view->selectionModel()->setCurrentIndex(Model->index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(Model->index(row, 0));
}

QList<int> MailCentreList::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        rows.append(i.row());
    // Ascending order. The deleting and moving loops walk it from the end, so removing a row never
    // shifts a row still to be visited.
    std::sort(rows.begin(), rows.end());
    return rows;
}

mail::TMailMessage *MailCentreList::selectedMessage() const
{
    const QModelIndex current = m_view->currentIndex();
    // Returns null when the current row has been deselected, as a Ctrl-click can do, even though
    // it is still current.
    if (!current.isValid() || !m_view->selectionModel()->isRowSelected(current.row(), {}))
        return nullptr;
    return Model->messageAt(current.row());
}

void MailCentreList::currentRowChanged(int row)
{
    mail::TMailMessage *message = Model->messageAt(row);
    // Rows without a message are ignored and leave the timer running.
    if (!message)
        return;
    // Only a message that is shown is marked read after a while.
    TimerRead->stop();
    m_readMessage = nullptr;
    if (PreviewSuppressed)
        return;
    ShowPreview();
    // Records the message now shown; TimerReadTimer marks it read only if it is still the one
    // selected.
    m_readMessage = message;
    TimerRead->start();
}

void MailCentreList::TimerReadTimer()
{
    TimerRead->stop();
    mail::TMailMessage *message = selectedMessage();
    // Nothing happens when the selection moved on or was held without a preview.
    if (!message || message != m_readMessage)
        return;
    message->SetRead(true);
    Model->refreshRow(Model->rowOf(message));
    // The message's own box: a list of search matches has none.
    m_centre.UpdateBoxCount(message->box());
}

void MailCentreList::ShowPreview()
{
    mail::TMailMessage *m = selectedMessage();
    if (!m)
        return;
    // The message is parsed before any of its headers or parts are read.
    m->Parse(true);
    QString to;
    // The To and Cc addresses are joined, each followed by a comma, and StripTrailingComma is
    // applied to the result.
    for (const QString &address : m->to() + m->cc())
        to += address + u',';
    m_centre.EditFromAddress->setText(QStringLiteral("发件人：") + m->fromAddress() + QStringLiteral("   收件人：")
                                      + mail::StripTrailingComma(to));
    // Priority 1 adds the urgent prefix before the subject label.
    m_centre.EditSubject->setText((m->priority() == 1 ? QStringLiteral("*紧急* 主题：") : QStringLiteral("主题："))
                                  + m->subject());
    m_centre.CppWebBrowser->RenderMessage(*m, false);
    // The HTML toggle is shown only when an HTML part exists. It starts pressed when the plain
    // text is empty, matching the render done just above.
    m_centre.SpeedButtonHtml->setVisible(m->HtmlPart() != nullptr);
    m_centre.SpeedButtonHtml->setChecked(m->text().isEmpty());
    m_centre.ListViewAttach->FillAttachmentList(*m);

    // A read receipt is considered only for a box path containing the inbox name, a message asking
    // for one, and a message not yet replied to.
    if (!currentPath().contains(QStringLiteral("收件箱")) || !m->receiptRequested() || m->GetReplied())
        return;
    const auto flag = [this](const char16_t *key) {
        // Reads a flag from the general section of the system INI. A missing or non-numeric value
        // gives 0.
        return m_state.SysIni->readString(QStringView(MailOptions::GeneralSection), QStringView(key)).trimmed().toInt();
    };
    // AutoReply sends without asking. Otherwise ReplyPrompt asks, and the dialog's check box is
    // saved as AutoReply only when the user accepts.
    if (flag(u"AutoReply") != 0) {
        SendReadReceipt(*m);
    } else if (flag(u"ReplyPrompt") != 0) {
        TFormAskReply ask(&m_centre);
        if (ask.exec() == QDialog::Accepted) {
            SendReadReceipt(*m);
            m_state.SysIni->writeString(QStringView(MailOptions::GeneralSection), u"AutoReply",
                                        ask.CheckBoxAutoReply->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
}

void MailCentreList::SendReadReceipt(mail::TMailMessage &message)
{
    const QString name = accountValue(u"Name");
    // The receipt goes out as the current account: its address, name and FaceFile.
    auto post = std::make_shared<mail::TPostMail>();
    post->fromAddress = accountValue(u"EmailAddress");
    post->senderName = name;
    post->faceFile = accountValue(u"FaceFile").trimmed();
    // Addressed to the message's reply address.
    post->to = QStringList{message.replyAddress()};
    post->subject = QStringLiteral("已读你的邮件：") + message.subject();
    // 25 blanks indent the signer's name and the date under the text.
    const QString indent(25, u' ');
    post->textBody = message.fromName() + QStringLiteral("， 您好。\r\n\r\n    我已阅读你发来的邮件:") + message.subject()
                     + QStringLiteral("\r\n\r\n") + indent + name + QStringLiteral("\r\n") + indent
                     + QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    // A receipt that could not even start (no server set) leaves the
    // message unanswered, so that it is offered again.
    if (!m_state.Transfers->StartSend(m_state.CurrentAccount, post, post->subject, &m_centre))
        return;
    message.MarkReplied();
    Model->refreshRow(Model->rowOf(&message));
}

void MailCentreList::SendClick()
{
    // Without an account there is nothing to send from.
    if (m_state.CurrentAccount.isEmpty()) {
        tell(QStringLiteral("请先设置好帐户"));
        return;
    }
    const QTreeWidgetItem *node = m_centre.TreeViewUser->currentItem();
    // A node with a parent is a box under an account. When its text before any parenthesis names
    // the outbox and the shown box holds messages, the click offers to send the whole outbox.
    if (node && node->parent() && mail::TextBeforeParen(node->text(0)) == QStringLiteral("发件箱") && Model->box()
        && Model->box()->count() > 0) {
        if (ui::dialogs().messageBox(&m_centre, QStringLiteral("提示"), QStringLiteral("你要发送发件箱里的所有邮件吗?"),
                                     ui::DialogService::OkCancel)
            == ui::DialogService::Ok)
            // The outbox run outlives the mail centre.
            m_state.Transfers->StartSend(m_state.CurrentAccount, nullptr, QStringLiteral("发送发件箱里的所有邮件"),
                                         nullptr);
        return;
    }
    // Anywhere else the button composes a new message.
    Compose(ComposeNew, {}, true);
}

void MailCentreList::Compose(ComposeKind kind, const QString &templateName, bool fromToolButton)
{
    if (m_state.CurrentAccount.isEmpty()) {
        tell(QStringLiteral("请先设置好帐户"));
        return;
    }
    mail::TMailMessage *source = nullptr;
    // Every kind except ComposeNew works on the selected message, parsed first; with nothing
    // selected it does nothing.
    if (kind != ComposeNew) {
        source = selectedMessage();
        if (!source)
            return;
        source->Parse(true);
    }
    // The toolbar buttons pass no name, so they take the account's DefaultTemplate. The popup
    // menus pass an empty name, and it stays empty.
    const QString name = fromToolButton && templateName.isEmpty() ? accountValue(u"DefaultTemplate") : templateName;
    OpenCompose(kind, source, name, {}, {});
}

void MailCentreList::OpenSelected()
{
    mail::TMailMessage *m = selectedMessage();
    if (!m)
        return;
    // Messages in an outbox reopen in the compose editor, so they can be changed before sending.
    if (currentPath().contains(kOutbox)) {
        m->Parse(true);
        OpenCompose(ComposeEditStored, m, {}, {}, {});
        return;
    }
    // Other messages open in a reading window owned by the form. That window keeps the message and
    // its row in this list.
    auto *window = new TFormShowMail(&m_centre, m_state, this);
    window->ShownMessage = m;
    window->SourceIndex = Model->rowOf(m);
    window->show();
}

void MailCentreList::ShowMailText()
{
    if (mail::TMailMessage *m = selectedMessage()) {
        // Modal, showing the raw message file under its subject.
        TFormMailText text(&m_centre, m->subject(), m->file());
        text.exec();
    }
}

void MailCentreList::MarkRead(bool read)
{
    const QList<int> rows = selectedRows();
    // The set lets each box's count be updated once, even when the rows come from several boxes.
    QSet<mail::TMailBox *> boxes; // search matches come from several
    // Walks from the bottom up, as the rows come back in ascending order.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        mail::TMailMessage *message = Model->messageAt(*it);
        message->SetRead(read);
        boxes.insert(message->box());
        Model->refreshRow(*it);
    }
    for (mail::TMailBox *box : std::as_const(boxes))
        m_centre.UpdateBoxCount(box);
}

void MailCentreList::MarkImportant(bool important)
{
    // Ascending order is fine here, because no row is removed.
    for (int row : selectedRows()) {
        Model->messageAt(row)->SetImportance(important);
        Model->refreshRow(row);
    }
}

void MailCentreList::DeleteSelected()
{
    mail::TMailBox *box = Model->box();
    const QList<int> rows = selectedRows();
    // Nothing is done without a box or a selection.
    if (!box || rows.isEmpty())
        return;
    // The recycle box of the current account.
    mail::TMailBox *recycle = m_state.Boxes->GetBox(m_state.CurrentAccount + kRecycle);
    // The row to select again afterwards: the current row, or the first selected one when nothing
    // is current.
    const int remembered = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : rows.first();
    // In the recycle box, deleting removes messages for good. Anywhere else it moves them into the
    // recycle box.
    const bool inRecycle = box == recycle;
    QString uids;
    {
        // Blocks selection signals while rows are removed, so that no preview starts for each row
        // that disappears.
        const QSignalBlocker quiet(m_view->selectionModel());
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            mail::TMailMessage *m = Model->messageAt(*it);
            if (inRecycle) {
                // Server UIDs of the messages deleted for good are collected, one per line, to
                // offer their removal from the server.
                if (!m->uid().isEmpty())
                    uids += m->uid() + u'\n';
                box->DeleteMessage(m);
            } else if (!m->MoveTo(recycle)) {
                continue; // the file stayed: so does its row
            }
            // Reached only after a deletion, or after a move that succeeded.
            Model->removeMessageAt(*it);
        }
    }
    // Declining leaves the server copies in place, and they will be received again as new mail.
    if (inRecycle && !uids.isEmpty()) {
        if (ui::dialogs().messageBox(&m_centre, QStringLiteral("提示"),
                                     QStringLiteral("是否同时删除邮件服务器上的备份邮件？\r\n如果不删除，下次会作为新邮件收取。"),
                                     ui::DialogService::YesNo)
            == ui::DialogService::Yes)
            m_state.Transfers->StartReceive(&m_centre, m_state.CurrentAccount, ReceiveMode::DeleteListed, nullptr, {},
                                            uids, true);
    } else if (!inRecycle) {
        // After a move, the recycle box's count changed too.
        m_centre.UpdateBoxCount(recycle);
    }
    m_centre.UpdateBoxCount(box);
    recycle->SaveIndex();
    box->SaveIndex();
    // Clears and selects again with the row clamped. With 10 rows, rows 8 and 9 selected and row 9
    // current, 8 rows remain and row 7 is selected.
    m_view->selectionModel()->clear();
    if (Model->rowCount() > 0) {
        selectRow(std::min(remembered, Model->rowCount() - 1));
    } else {
        // An emptied list clears the preview.
        m_centre.ClearPreviewHeader();
        m_centre.CppWebBrowser->Navigate(QStringLiteral("about:blank"));
    }
}

void MailCentreList::AddToAddressBook()
{
    mail::TMailMessage *m = selectedMessage();
    if (!m) {
        tell(QStringLiteral("请选择一个邮件"));
        return;
    }
    mail::AddrRecord record;
    // The card fills record only when it is accepted. The group, name and address are filled in
    // from the sender's defaults.
    TFormAddr card(&m_centre, QStringLiteral("NEW"), &record);
    card.EditGroup->setText(mail::TAddrList::DefaultGroup);
    card.ButtonGroup->setEnabled(true);
    card.EditName->setText(m->fromName());
    card.EditEmail->setText(m->fromAddress());
    if (card.exec() != QDialog::Accepted)
        return;
    m_state.AddressBook->AddRecord(std::move(record));
    // Reports the new record count in the status bar.
    m_centre.StatusPanel0->setText(QStringLiteral("地址薄中共有 ") + QString::number(m_state.AddressBook->count())
                                   + QStringLiteral(" 条记录"));
}

void MailCentreList::AddToJunkFilter()
{
    mail::TMailMessage *m = selectedMessage();
    if (!m) {
        tell(QStringLiteral("请选择一个邮件"));
        return;
    }
    const QString address = m->fromAddress();
    // The rule text is the SenderIs prefix, a colon and the sender's address.
    const QString entry = QString::fromUtf16(MailOptions::SenderIs) + u':' + address;
    QStringList rules = MailOptions::JunkRules(*m_state.SysIni);
    // A rule with the same text, ignoring case, counts as present, and nothing is added.
    for (const QString &rule : std::as_const(rules)) {
        if (rule.compare(entry, Qt::CaseInsensitive) == 0) {
            tell(QStringLiteral("垃圾过滤器中已存在") + address);
            return;
        }
    }
    rules.append(entry);
    MailOptions::SetJunkRules(*m_state.SysIni, rules);
    tell(QStringLiteral("已将") + address + QStringLiteral("添加到垃圾过滤器"));
}

void MailCentreList::ExportMail()
{
    mail::TMailMessage *m = selectedMessage();
    if (!m)
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Proposes a file in the Documents folder, named from the subject.
    QString path = QDir(documents).filePath(exportName(m->subject()));
    if (!mail::ChooseSaveFile(&m_centre, QStringLiteral("*.eml|*.eml|*.*|*.*"), path))
        return;
    // QFile::copy will not overwrite an existing file, so the chosen target is removed first.
    QFile::remove(path);
    QFile::copy(m->file(), path);
}

void MailCentreList::ImportMail()
{
    const QTreeWidgetItem *node = m_centre.TreeViewUser->currentItem();
    // The target must be a box node, which has a parent, with its box shown.
    if (!node || !node->parent() || !Model->box()) {
        tell(QStringLiteral("请选中导入的目的邮箱"));
        return;
    }
    const QStringList files = ui::dialogs().openFileNames(
        &m_centre, QStringLiteral("打开"), QStringLiteral("*.eml|*.eml|*.txt|*.txt|*.*|*.*"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (files.isEmpty())
        return;
    mail::TMailBox *box = Model->box();
    for (const QString &file : std::as_const(files))
        box->ImportFile(file);
    box->SaveIndex();
    FillMailList(box);
}

void MailCentreList::OpenFrequentContact(const QListWidgetItem *item)
{
    if (item)
        OpenCompose(ComposeNew, nullptr, {}, item->data(Qt::UserRole).toString(), {});
}

void MailCentreList::ShowSettings()
{
    TFormSetting settings(&m_centre, *m_state.SysIni);
    // On acceptance the preview's font size is taken again from the saved options.
    if (settings.exec() == QDialog::Accepted)
        m_centre.CppWebBrowser->setFontSizeStep(MailOptions::FontSize(*m_state.SysIni));
}

void MailCentreList::ShowSignatures()
{
    SignatureList signatures;
    // The file name is appended to ProgramFolder without adding a separator.
    signatures.load(m_state.ProgramFolder + QStringLiteral("signature.txt"));
    TFormSigna dialog(&m_centre, signatures, m_state.ProgramFolder);
    dialog.exec();
}

void MailCentreList::ShowTemplates()
{
    // The template window is created on first use and then reused. It deletes itself when closed,
    // is registered with the module state, and refills both template menus when the templates
    // change.
    if (!m_templates) {
        m_templates = new TFormTemplate(m_state.ProgramFolder);
        m_templates->setAttribute(Qt::WA_DeleteOnClose);
        m_templates->TemplatesChanged = [this] { FillTemplateMenus(); };
        m_state.RegisterWindow(m_templates);
    }
    // Shown and raised whether it was just created or already open.
    m_templates->show();
    m_templates->raise();
}

bool MailCentreList::CanDropOn(const QTreeWidgetItem *node) const
{
    // The node must be a box node other than the current one, with a box shown in the list.
    if (!node || !node->parent() || node == m_centre.TreeViewUser->currentItem() || !Model->box())
        return false;
    const QString account = m_state.CurrentAccount;
    const QString from = currentPath();
    const QString target = TFormMain::NodeBoxPath(node);
    // Allowed when the messages leave this account's outbox or sent box, or when the target is a
    // recycle box, an outbox or a sent box. Inbox to outbox passes; inbox to a box of any other
    // name is refused.
    return from.startsWith(account + kOutbox) || from.startsWith(account + kSent) || target.contains(kRecycle)
           || target.contains(kOutbox) || target.contains(kSent);
}

void MailCentreList::DropOn(QTreeWidgetItem *node)
{
    if (!CanDropOn(node))
        return;
    mail::TMailBox *source = Model->box();
    mail::TMailBox *target = m_state.Boxes->GetBox(TFormMain::NodeBoxPath(node));
    // The target's folder is created if it does not exist.
    QDir().mkpath(target->folder());
    const QList<int> rows = selectedRows();
    TFormProgress progress(&m_centre);
    progress.ProgressBar->setMaximum(int(rows.size()));
    progress.show();
    {
        const QSignalBlocker quiet(m_view->selectionModel());
        // Stopping the progress window ends the loop, and the rows not yet moved stay where they
        // are.
        for (auto it = rows.rbegin(); it != rows.rend() && !progress.stopped(); ++it) {
            // A failed move keeps its row, but still advances the progress bar.
            if (Model->messageAt(*it)->MoveTo(target))
                Model->removeMessageAt(*it);
            progress.ProgressBar->setValue(progress.ProgressBar->value() + 1);
            // Processing events keeps the progress window and its stop control responsive during
            // the loop.
            QCoreApplication::processEvents();
        }
    }
    progress.close();
    // Both indexes are saved and both counts updated, whether or not every move succeeded.
    source->SaveIndex();
    target->SaveIndex();
    m_centre.UpdateBoxCount(source);
    m_centre.UpdateBoxCount(target);
    m_view->selectionModel()->clear();
    selectRow(0);
}

bool MailCentreList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Holding Shift on any key press holds the preview, which suits extending a selection. A
        // mouse press in the list clears the hold.
        PreviewSuppressed = key->modifiers().testFlag(Qt::ShiftModifier);
        // Delete acts only when selectedMessage finds a current, selected row, and the key is then
        // consumed.
        if (key->key() == Qt::Key_Delete && selectedMessage()) {
            DeleteSelected();
            return true;
        }
        // Ctrl+A selects every row and is consumed here.
        if (key->key() == Qt::Key_A && key->modifiers().testFlag(Qt::ControlModifier)) {
            m_view->selectAll();
            return true;
        }
    } else if (watched == m_listViewport && event->type() == QEvent::MouseButtonPress) {
        PreviewSuppressed = false;
    } else if (watched == m_treeViewport
               && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove
                   || event->type() == QEvent::Drop)) {
        auto *drag = static_cast<QDropEvent *>(event);
        QTreeWidgetItem *node = m_centre.TreeViewUser->itemAt(drag->position().toPoint());
        // Only drags of rows started from this list count.
        const bool fromList = drag->source() == m_view && drag->mimeData()->hasFormat(MailListModel::kRowsMimeType);
        if (event->type() == QEvent::DragEnter) {
            // DragEnter is accepted for list rows over any spot, so that later DragMove events
            // arrive and can check the node under the cursor.
            fromList ? drag->acceptProposedAction() : drag->ignore();
            return true;
        }
        // Over a node that CanDropOn refuses, the drag is shown as not allowed.
        if (!fromList || !CanDropOn(node)) {
            drag->ignore();
            return true;
        }
        // Copy as the drag's action: the rows are taken out here, not by the
        // list after the drag.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (event->type() == QEvent::Drop) {
            const QString path = TFormMain::NodeBoxPath(node);
            // Only the box path is captured. After the drag has ended, the node is found again by
            // that path and the rows are moved, so no tree item pointer is held across the event
            // loop.
            QTimer::singleShot(0, this, [this, path] {
                if (QTreeWidgetItem *target = TFormMain::FindBoxNode(m_centre.FindAccountNode(path), path))
                    DropOn(target);
            });
        }
        // Every drag event over the tree is consumed here, so the tree never handles drops itself.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
