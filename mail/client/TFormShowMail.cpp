/*
 * Shows one stored message in a window of its own and lets the user step through the mail centre's
 * list, reply, forward, view the HTML part, print and delete it. The constructor builds the tool
 * bar, the header fields, the viewer and the attachment pane, then starts a single-shot 200 ms
 * timer whose tick calls FillWindow, so the owner can set ShownMessage and SourceIndex after
 * construction. Every action first asks shown(), which checks that a box in the shared
 * MailModuleState still holds the message pointer before anything dereferences it. Previous, next
 * and delete go through showRow, which takes a row of the source list's model, selects it there
 * and refills the window.
 */
#include "mail/client/TFormShowMail.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "mail/client/AttachmentListView.h"
#include "mail/client/MailCentreList.h"
#include "mail/client/MailListModel.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/MailViewer.h"
#include "mail/client/ReceiveMode.h"
#include "mail/client/TFormMain.h"
#include "mail/client/TemplateMenu.h"
#include "mail/client/TransferManager.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TextFunctions.h"
#include "platform/ui/DialogService.h"

TFormShowMail::TFormShowMail(QWidget *owner, MailModuleState &state, MailCentreList *sourceList)
    : QWidget(owner, Qt::Window), SourceList(sourceList), EditFromAddress(new QLineEdit(this)),
      EditReceive(new QLineEdit(this)), EditDate(new QLineEdit(this)), EditSubject(new QLineEdit(this)),
      LabelPriority(new QLabel(this)), CppWebBrowser(new MailViewer(this)), ListViewAttach(new AttachmentListView(this)),
      PopupMenuReply(new QMenu(this)), PopupMenuReplyAll(new QMenu(this)), TimerFormShow(new QTimer(this)),
      m_state(state)
{
    setObjectName(QStringLiteral("FormShowMail"));
    // Closing frees the window, so Esc and the close() at the end of DeleteClick both destroy it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 560);
    CppWebBrowser->setObjectName(QStringLiteral("CppWebBrowser"));
    CppWebBrowser->setCacheFolder(state.CacheFolder);
    CppWebBrowser->setFontSizeStep(2);
    ListViewAttach->setCacheFolder(state.CacheFolder);
    // The attachment pane gets this callback to test whether the message still exists; calling it
    // runs shown(), which may also show a message box.
    ListViewAttach->setMessageCheck([this] { return shown() != nullptr; });
    ListViewAttach->setFixedWidth(120);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);
    // Each caption is paired with an object name, and the findChild lookups below fetch the
    // buttons back by these names, so a name changed here must change there too.
    const std::pair<const char16_t *, const char *> buttons[] = {
        {u"回复", "ToolButtonReply"},       {u"回复全部", "ToolButtonReplyAll"}, {u"转发", "ToolButtonForward"},
        {u"前一封", "ToolButtonPrevious"}, {u"后一封", "ToolButtonNext"},      {u"HTML", "ToolButtonHTML"},
        {u"打印", "ToolButtonPrint"},       {u"删除", "ToolButtonDel"}};
    for (const auto &[caption, name] : buttons) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QLatin1String(name));
        button->setText(QString::fromUtf16(caption));
        bar->addWidget(button);
    }
    // findChild searches this window's children by object name; every name passed to it must be
    // one from the buttons table.
    const auto button = [this](const char *name) { return findChild<QToolButton *>(QLatin1String(name)); };
    ToolButtonHTML = button("ToolButtonHTML");
    PopupMenuReply->setObjectName(QStringLiteral("PopupMenuReply"));
    PopupMenuReplyAll->setObjectName(QStringLiteral("PopupMenuReplyAll"));
    // MenuButtonPopup keeps a click on the button for a plain reply and puts the template menu on
    // its arrow.
    for (const auto &[name, menu] : {std::pair{"ToolButtonReply", PopupMenuReply},
                                     std::pair{"ToolButtonReplyAll", PopupMenuReplyAll}}) {
        button(name)->setMenu(menu);
        button(name)->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The template menu passes the compose kind as an int tag, turned back into ComposeKind here;
    // its third argument is ignored.
    const auto compose = [this](int tag, const QString &name, bool) { Compose(ComposeKind(tag), name); };
    TemplateMenu::Fill(PopupMenuReply, state.ProgramFolder, ComposeReply, compose);
    TemplateMenu::Fill(PopupMenuReplyAll, state.ProgramFolder, ComposeReplyAll, compose);
    // A plain click composes with an empty template name.
    connect(button("ToolButtonReply"), &QToolButton::clicked, this, [this] { Compose(ComposeReply, {}); });
    connect(button("ToolButtonReplyAll"), &QToolButton::clicked, this, [this] { Compose(ComposeReplyAll, {}); });
    connect(button("ToolButtonForward"), &QToolButton::clicked, this, [this] { Compose(ComposeForward, {}); });
    connect(button("ToolButtonPrevious"), &QToolButton::clicked, this, &TFormShowMail::PreviousClick);
    connect(button("ToolButtonNext"), &QToolButton::clicked, this, &TFormShowMail::NextClick);
    connect(ToolButtonHTML, &QToolButton::clicked, this, &TFormShowMail::HtmlClick);
    connect(button("ToolButtonPrint"), &QToolButton::clicked, this, &TFormShowMail::PrintClick);
    connect(button("ToolButtonDel"), &QToolButton::clicked, this, &TFormShowMail::DeleteClick);

    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("PanelHead"));
    auto *headLayout = new QHBoxLayout(head);
    auto *fields = new QFormLayout;
    const std::pair<const char16_t *, QLineEdit *> edits[] = {{u"发件人：", EditFromAddress},
                                                              {u"收件人：", EditReceive},
                                                              {u"日期：", EditDate},
                                                              {u"主题：", EditSubject}};
    // Parallel to edits by index: n walks both arrays together.
    const char *names[] = {"EditFromAddress", "EditReceive", "EditDate", "EditSubject"};
    int n = 0;
    for (const auto &[caption, edit] : edits) {
        edit->setObjectName(QLatin1String(names[n++]));
        // Read-only and frameless, so the header reads as text but can still be selected.
        edit->setReadOnly(true);
        edit->setFrame(false);
        fields->addRow(QString::fromUtf16(caption), edit);
    }
    headLayout->addLayout(fields, 1);
    LabelPriority->setObjectName(QStringLiteral("LabelPriority"));
    LabelPriority->setToolTip(QStringLiteral("优先级"));
    LabelPriority->setMinimumWidth(72);
    headLayout->addWidget(LabelPriority, 0, Qt::AlignTop);
    layout->addWidget(head);

    auto *content = new QHBoxLayout;
    content->addWidget(CppWebBrowser, 1);
    content->addWidget(ListViewAttach);
    layout->addLayout(content, 1);
    layout->addWidget(new QStatusBar(this));

    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    // A blank page until FillWindow renders the message.
    CppWebBrowser->Navigate(QStringLiteral("about:blank"));
    TimerFormShow->setObjectName(QStringLiteral("TimerFormShow"));
    // Single-shot: the window fills once after showing; later fills come from showRow.
    TimerFormShow->setInterval(200);
    TimerFormShow->setSingleShot(true);
    connect(TimerFormShow, &QTimer::timeout, this, &TFormShowMail::FillWindow);
    TimerFormShow->start();
}

void TFormShowMail::tell(const QString &text)
{
    ui::dialogs().messageBox(this, QApplication::applicationDisplayName(), text);
}

mail::TMailMessage *TFormShowMail::shown()
{
    // Asked by address only: a message deleted elsewhere (the mail centre,
    // another window) since it was shown is freed already.
    if (ShownMessage && m_state.Boxes && m_state.Boxes->BoxOf(ShownMessage))
        return ShownMessage;
    // ShownMessage is left set, so every later action repeats this notice; a window whose
    // ShownMessage was never set returns null without a word.
    if (ShownMessage)
        tell(QStringLiteral("原邮件已经被删除或移动"));
    return nullptr;
}

void TFormShowMail::FillWindow()
{
    // Stopped here because showRow can call FillWindow before the tick; the pending tick would
    // otherwise refill the window a second time.
    TimerFormShow->stop();
    if (!shown())
        return;
    mail::TMailMessage &m = *ShownMessage;
    m.Parse(true);
    setWindowTitle(m.subject() + QStringLiteral("  (") + m.date() + u')');
    EditFromAddress->setText(m.fromAddress());
    QString receivers;
    // Every address of To and Cc gets a comma after it; for To {a} and Cc {b} this builds "a,b,"
    // before StripTrailingComma.
    for (const QString &address : m.to() + m.cc())
        receivers += address + u',';
    EditReceive->setText(mail::StripTrailingComma(receivers));
    EditDate->setText(m.date());
    EditSubject->setText(m.subject());
    // Priority 1 shows red "紧急", 5 shows green "暂缓"; any other value, such as 3, clears both text
    // and colour left over from the previous message.
    if (m.priority() == 1) {
        LabelPriority->setText(QStringLiteral("紧急"));
        LabelPriority->setStyleSheet(QStringLiteral("color: red"));
    } else if (m.priority() == 5) {
        LabelPriority->setText(QStringLiteral("暂缓"));
        LabelPriority->setStyleSheet(QStringLiteral("color: green"));
    } else {
        LabelPriority->clear();
        LabelPriority->setStyleSheet({});
    }
    CppWebBrowser->RenderMessage(m, false);
    ListViewAttach->FillAttachmentList(m);
    // The HTML button works only when the message has an HTML part.
    ToolButtonHTML->setEnabled(m.HtmlPart() != nullptr);
}

void TFormShowMail::Compose(ComposeKind kind, const QString &templateName)
{
    if (mail::TMailMessage *m = shown())
        OpenCompose(kind, m, templateName, {}, {});
}

bool TFormShowMail::showRow(int index)
{
    if (!SourceList)
        return false;
    // A row the model holds no message for leaves the window unchanged and returns false.
    mail::TMailMessage *m = SourceList->Model->messageAt(index);
    if (!m)
        return false;
    // Index and message are set before FillWindow so that shown() inside it sees the new message.
    SourceIndex = index;
    ShownMessage = m;
    SourceList->selectRow(index);
    FillWindow();
    return true;
}

void TFormShowMail::PreviousClick()
{
    if (SourceIndex > 0)
        showRow(SourceIndex - 1);
    else
        tell(QStringLiteral("已是第一封"));
}

void TFormShowMail::NextClick()
{
    // The last row is rowCount() - 1: with 5 rows, index 4 is the last. Without a list the window
    // always reports it is on the last message.
    if (SourceList && SourceIndex < SourceList->Model->rowCount() - 1)
        showRow(SourceIndex + 1);
    else
        tell(QStringLiteral("已是最后一封"));
}

void TFormShowMail::HtmlClick()
{
    if (mail::TMailMessage *m = shown())
        CppWebBrowser->ShowHtml(*m, {});
}

void TFormShowMail::PrintClick()
{
    if (!shown())
        return;
    // The dialog configures the printer; the viewer prints its current page onto it.
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        CppWebBrowser->printPage(&printer);
}

void TFormShowMail::DeleteClick()
{
    mail::TMailMessage *m = shown();
    if (!m)
        return;
    // The recycle bin of the message's own account: a search match may
    // belong to another account than the one chosen in the tree.
    mail::TMailBox *box = m->box();
    // A message with no box falls back to the account chosen in the mail centre.
    const QString account = box ? box->account() : m_state.CurrentAccount;
    mail::TMailBox *recycle = m_state.Boxes->GetBox(account + QStringLiteral("\\垃圾箱"));
    // The row is looked up before the message moves or is deleted, while the model can still find
    // it by its pointer.
    const int row = SourceList ? SourceList->Model->rowOf(m) : -1;
    bool gone = false;
    // Deleting inside the recycle bin removes the message for good; the server copy is deleted
    // only after a Yes and when the message has a uid.
    if (box == recycle) {
        if (ui::dialogs().messageBox(this, QStringLiteral("提示"),
                                     QStringLiteral("是否同时删除邮件服务器上的备份邮件？\r\n如果不删除，下次会作为新邮件收取。"),
                                     ui::DialogService::YesNo)
                == ui::DialogService::Yes
            && !m->uid().isEmpty())
            m_state.Transfers->StartReceive(this, account, ReceiveMode::DeleteListed, nullptr, {}, m->uid(), true);
        // gone records whether the message object itself was deleted, which decides below whether
        // the window can stay open.
        gone = recycle->DeleteMessage(m);
    } else if (!m->MoveTo(recycle)) {
        return; // the file could not move: nothing changed
    }
    // Both indexes are written, the recycle bin's and the source box's when known.
    recycle->SaveIndex();
    if (box)
        box->SaveIndex();
    // Only this message's row leaves the list; the row that moves into its
    // place is shown next.
    if (SourceList && row >= 0) {
        // After removal the next message sits at the same row: deleting row 3 of 10 shows what was
        // row 4.
        SourceList->Model->removeMessageAt(row);
        // When the owner is the main form, both boxes' counts are refreshed there.
        if (auto *centre = qobject_cast<TFormMain *>(parentWidget())) {
            centre->UpdateBoxCount(box);
            centre->UpdateBoxCount(recycle);
        }
        if (showRow(row))
            return;
    }
    // A moved message still exists in the recycle bin, so the window keeps showing it; only a
    // deleted one with no successor closes the window.
    if (gone) {
        // The message no longer exists and nothing follows it.
        ShownMessage = nullptr;
        close();
    }
}
