/*
 * Runs the compose window. OpenCompose and SendMail create it, set Kind, SourceMessage,
 * TemplateName and the recipients, and show it; on the first show, FormShow fills the sender list
 * from the sections of the user ini and fills the body for the kind. The body is held either by
 * the plain text control or by an HTML editor loaded from a library into EditorHost, and
 * editorShown decides which of them BuildPostMail reads. BuildPostMail checks the header fields
 * and fills the shared TPostMail: sending hands it to TransferManager, after which AfterSent files
 * it in the sent box, and saving writes it to the outbox. Forwarded attachments point into the
 * source message, so source() checks that the message still exists before it is used.
 */
#include "mail/client/TFormSendMail.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "mail/client/ComposeBody.h"
#include "mail/client/ComposeRequest.h"
#include "mail/client/MailAccountSettings.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/MailOptions.h"
#include "mail/client/ParseRecipients.h"
#include "mail/client/TFormSelectAddress.h"
#include "mail/client/TFormSigna.h"
#include "mail/client/TemplateFiles.h"
#include "mail/client/TemplateMenu.h"
#include "mail/client/TRichEdit2.h"
#include "mail/client/TRichEditStrings.h"
#include "mail/client/TransferManager.h"
#include "mail/engine/AttachmentList.h"
#include "mail/engine/FileDialogs.h"
#include "mail/engine/FileFunctions.h"
#include "mail/engine/MailAddress.h"
#include "mail/engine/MailMessageBox.h"
#include "mail/engine/RecipientList.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TMimeMessage.h"
#include "mail/engine/TPostMail.h"
#include "mail/engine/TextFunctions.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ProgramEndQuery.h"
#include "platform/ui/ToolIcons.h"
#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"

namespace {

// An attachment item that stands for a part of the source message keeps the
// part here; a file item keeps its path under mail::kAttachmentPathRole.
constexpr int kPartRole = Qt::UserRole + 1;
// Header geometry: the From row sits at kFromTop, each visible row below it adds kRowHeight,
// labels sit at kLabelFromTop plus the same offset, and edits start at kEditLeft.
constexpr int kFromTop = 4;
constexpr int kLabelFromTop = 8;
constexpr int kEditLeft = 64;
constexpr int kRowHeight = 24;
// Appended to an account name to reach that account's outbox or sent box through GetBox.
const QString kOutbox = QStringLiteral("\\发件箱");
const QString kSentBox = QStringLiteral("\\已发邮件");

void tell(const QString &text)
{
    mail::ShowMailMessage(QStringLiteral("提示"), text);
}

// Comma-joins a list and strips a trailing comma, in the form the recipient fields use.
QString joined(const QStringList &list)
{
    return mail::StripTrailingComma(list.join(u','));
}

mail::TMimeMessage *partOf(const QListWidgetItem *item)
{
    // The part pointer is stored as an integer. A file item holds none and yields null, and a
    // pointer that is set is valid only while its source message lives.
    return reinterpret_cast<mail::TMimeMessage *>(item->data(kPartRole).value<quintptr>());
}

QComboBox *recipientBox(QWidget *parent, const char *name)
{
    // Editable, with no insert on Enter and no completer: RecipientKeyPress does the completing
    // through the event filter, and addRecipientItem keeps the item list sorted.
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    return box;
}

} // namespace

TFormSendMail::TFormSendMail(MailModuleState &state, QWidget *owner)
    : QWidget(owner, Qt::Window), m_state(state), m_postMail(std::make_shared<mail::TPostMail>())
{
    setObjectName(QStringLiteral("FormSendMail"));
    // The window frees itself on close, and the destructor then removes it from ComposeWindows.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("发送邮件"));
    resize(611, 444);
    buildControls();
    // Parallel lists: caption i belongs to edit i in LayoutHeaderRows, and the caption's
    // visibility decides whether its row is laid out.
    m_headerCaptions = {LabelReply, SpeedButtonTo, SpeedButtonCc, SpeedButtonBcc, LabelSubject};
    m_headerEdits = {EditReplyAddress, ComboBoxToAddress, ComboBoxCc, ComboBoxBcc, EditSubject};
    LayoutHeaderRows();

    if (m_state.AddressBook) {
        const mail::TAddrList &book = *m_state.AddressBook;
        // Every Email of the address book becomes a completion item in all three recipient boxes.
        for (qsizetype i = 0; i < book.count(); ++i) {
            const mail::AddrRecord *record = book.record(i);
            addRecipientItem(record->value(mail::TAddrList::Email).trimmed());
        }
    }
    const QString signatureFile = m_state.ProgramFolder + QStringLiteral("signature.txt");
    // The signature file is optional; without it m_signatures stays empty of loaded names.
    if (QFile::exists(signatureFile))
        m_signatures.load(signatureFile);
    // The separator and 编辑 stay the last two entries; BuildSignatureMenu deletes everything in
    // front of them and puts the signature names at the top.
    PopupMenuSigna->addSeparator()->setObjectName(QStringLiteral("NSigna"));
    PopupMenuSigna->addAction(QStringLiteral("编辑"), this, &TFormSendMail::ToolButtonSignaClick)
        ->setObjectName(QStringLiteral("NEditSigna"));
    BuildSignatureMenu();
    TemplateMenu::Fill(PopupMenuTemplate, m_state.ProgramFolder, 0,
                       [this](int, const QString &name, bool textTemplate) { LoadTemplateClick(name, textTemplate); });

    // Without a system ini the size option counts as 2, which gives 2*2+5 = 9 points.
    const int fontSize = m_state.SysIni ? MailOptions::FontSize(*m_state.SysIni) : 2;
    QFont bodyFont(QStringLiteral("宋体"));
    bodyFont.setPointSize(2 * fontSize + 5);
    RichEdit2Body->setFont(bodyFont);
    m_state.RegisterWindow(this);
    // The end of the program asks about a typed mail as this window's close does.
    new ui::ProgramEndQuery(this, [this] { return bodyModified(); });
}

TFormSendMail::~TFormSendMail()
{
    // The editor form is destroyed through its own library before that library is unloaded.
    if (EditorForm)
        mail::DeleteScrivane(EditorLibrary, EditorForm);
    EditorLibrary.reset();
    // The window is removed from ComposeWindows only while the module state it was built with is
    // still the current instance.
    if (MailModuleState *state = MailModuleState::instance(); state == &m_state)
        state->ComposeWindows.removeAll(QPointer<QWidget>(this));
}

void TFormSendMail::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    const auto button = [this](const char *name, const QString &caption, const QString &hint, ui::ToolIcon icon) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(ui::toolIcon(icon));
        b->setIconSize(ToolBar1->iconSize());
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        ToolBar1->addWidget(b);
        return b;
    };
    using ui::ToolIcon;
    ToolButtonSendmail = button("ToolButtonSendmail", QStringLiteral("发送"), QStringLiteral("发送邮件并保存到已发邮件"),
                                ToolIcon::Send);
    ToolButton4 = button("ToolButton4", QStringLiteral("附件"), QStringLiteral("添加附件"), ToolIcon::Attach);
    ToolButtonSave = button("ToolButtonSave", QStringLiteral("保存"), QStringLiteral("保存到发件箱"), ToolIcon::Save);
    ToolButton5 = button("ToolButton5", QStringLiteral(" 邮件头 "), {}, ToolIcon::Header);
    ToolButtonSigna = button("ToolButtonSigna", QStringLiteral("签名"), QStringLiteral("单击两下修改签名"),
                             ToolIcon::Signature);
    ToolButtonHTML = button("ToolButtonHTML", QStringLiteral("HTML"), QStringLiteral("HTML与文本格式切换"), ToolIcon::Html);
    ToolButtonHTML->setCheckable(true);
    ToolButton1 = button("ToolButton1", QStringLiteral("模板"), {}, ToolIcon::Template);
    layout->addWidget(ToolBar1);

    PopupMenuHead = new QMenu(this);
    PopupMenuHead->setObjectName(QStringLiteral("PopupMenuHead"));
    NReplyTo = PopupMenuHead->addAction(QStringLiteral("回复"));
    NReplyTo->setObjectName(QStringLiteral("NReplyTo"));
    NReplyTo->setCheckable(true);
    NBcc = PopupMenuHead->addAction(QStringLiteral("暗送"));
    NBcc->setObjectName(QStringLiteral("NBcc"));
    NBcc->setCheckable(true);
    ToolButton5->setMenu(PopupMenuHead);
    ToolButton5->setPopupMode(QToolButton::InstantPopup);
    PopupMenuSigna = new QMenu(this);
    PopupMenuSigna->setObjectName(QStringLiteral("PopupMenuSigna"));
    ToolButtonSigna->setMenu(PopupMenuSigna);
    // In this mode a click on the button runs ToolButtonSignaClick (editing), and its arrow opens
    // the list of signatures.
    ToolButtonSigna->setPopupMode(QToolButton::MenuButtonPopup);
    PopupMenuTemplate = new QMenu(this);
    PopupMenuTemplate->setObjectName(QStringLiteral("PopupMenuTemplate"));
    ToolButton1->setMenu(PopupMenuTemplate);
    ToolButton1->setPopupMode(QToolButton::InstantPopup);

    PanelHead = new QWidget(this);
    PanelHead->setObjectName(QStringLiteral("PanelHead"));
    LabelFrom = new QLabel(QStringLiteral("发件人："), PanelHead);
    LabelFrom->setObjectName(QStringLiteral("LabelFrom"));
    LabelFrom->move(8, kLabelFromTop);
    ComboBoxFromAddress = new QComboBox(PanelHead);
    ComboBoxFromAddress->setObjectName(QStringLiteral("ComboBoxFromAddress"));
    ComboBoxFromAddress->setGeometry(kEditLeft, kFromTop, 400, 22);
    LabelReply = new QLabel(QStringLiteral("回复："), PanelHead);
    LabelReply->setObjectName(QStringLiteral("LabelReply"));
    EditReplyAddress = new QLineEdit(PanelHead);
    EditReplyAddress->setObjectName(QStringLiteral("EditReplyAddress"));
    // Each of the To, Cc and Bcc caption buttons opens the same address picker, which edits all
    // three fields at once.
    const auto rowButton = [this](const char *name, const QString &caption) {
        auto *b = new QToolButton(PanelHead);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, &TFormSendMail::ButtonSelectAddressClick);
        return b;
    };
    SpeedButtonTo = rowButton("SpeedButtonTo", QStringLiteral("收件人："));
    ComboBoxToAddress = recipientBox(PanelHead, "ComboBoxToAddress");
    SpeedButtonCc = rowButton("SpeedButtonCc", QStringLiteral("  抄送："));
    ComboBoxCc = recipientBox(PanelHead, "ComboBoxCc");
    SpeedButtonBcc = rowButton("SpeedButtonBcc", QStringLiteral("  暗送："));
    ComboBoxBcc = recipientBox(PanelHead, "ComboBoxBcc");
    LabelSubject = new QLabel(QStringLiteral("主题："), PanelHead);
    LabelSubject->setObjectName(QStringLiteral("LabelSubject"));
    EditSubject = new QLineEdit(PanelHead);
    EditSubject->setObjectName(QStringLiteral("EditSubject"));
    // The reply and Bcc rows start hidden; LayoutHeaderRows hides their edits because it goes by
    // the caption's visibility.
    LabelReply->hide();
    SpeedButtonBcc->hide();
    // The line edits are filtered for typing and Enter, and the To combo box itself for FocusOut
    // (see eventFilter).
    for (QComboBox *box : {ComboBoxToAddress, ComboBoxCc, ComboBoxBcc})
        box->lineEdit()->installEventFilter(this);
    ComboBoxToAddress->installEventFilter(this);

    PanelHeadRight = new QWidget(PanelHead);
    PanelHeadRight->setObjectName(QStringLiteral("PanelHeadRight"));
    PanelHeadRight->setFixedWidth(100);
    auto *right = new QVBoxLayout(PanelHeadRight);
    right->setContentsMargins(4, 4, 4, 4);
    CheckBoxReply = new QCheckBox(QStringLiteral("要求回复"), PanelHeadRight);
    CheckBoxReply->setObjectName(QStringLiteral("CheckBoxReply"));
    ComboBoxPriority = new QComboBox(PanelHeadRight);
    ComboBoxPriority->setObjectName(QStringLiteral("ComboBoxPriority"));
    ComboBoxPriority->addItems({QStringLiteral("紧急"), QStringLiteral("一般"), QStringLiteral("暂缓")});
    ComboBoxPriority->setCurrentIndex(1);
    right->addWidget(CheckBoxReply);
    right->addWidget(ComboBoxPriority);
    right->addStretch();
    layout->addWidget(PanelHead);

    PanelContent = new QWidget(this);
    PanelContent->setObjectName(QStringLiteral("PanelContent"));
    auto *content = new QHBoxLayout(PanelContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    RichEdit2Body = new TRichEdit2(PanelContent);
    RichEdit2Body->setObjectName(QStringLiteral("RichEdit2Body"));
    RichEdit2Body->SetPlainText(true);
    RichEdit2Body->setAcceptRichText(false);
    RichEdit2Body->SetAutoURLDetect(false);
    RichEdit2Body->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit2Body->installEventFilter(this);
    RichEdit2Body->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenuBody = new QMenu(this);
    PopupMenuBody->setObjectName(QStringLiteral("PopupMenuBody"));
    PopupMenuBody->addAction(QStringLiteral("剪切(Ctrl+X)"), RichEdit2Body, &QTextEdit::cut)->setObjectName(QStringLiteral("NBodyCut"));
    PopupMenuBody->addAction(QStringLiteral("复制(Ctrl+C)"), RichEdit2Body, &QTextEdit::copy)->setObjectName(QStringLiteral("NBodyCopy"));
    PopupMenuBody->addAction(QStringLiteral("粘贴(Ctrl+V)"), RichEdit2Body, &QTextEdit::paste)->setObjectName(QStringLiteral("NBodyPaste"));
    PopupMenuBody->addAction(QStringLiteral("全选(Ctrl+A)"), RichEdit2Body, &QTextEdit::selectAll)->setObjectName(QStringLiteral("NBodySelectAll"));
    PopupMenuBody->addAction(QStringLiteral("删除(Delete)"), this, [this] { RichEdit2Body->textCursor().removeSelectedText(); })
        ->setObjectName(QStringLiteral("NPasteDelete"));
    connect(RichEdit2Body, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuBody->popup(RichEdit2Body->mapToGlobal(at)); });
    ListViewAttach = new QListWidget(PanelContent);
    ListViewAttach->setObjectName(QStringLiteral("ListViewAttach"));
    ListViewAttach->setViewMode(QListView::IconMode);
    ListViewAttach->setFixedWidth(96);
    ListViewAttach->setSortingEnabled(true);
    ListViewAttach->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewAttach->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewAttach->setContextMenuPolicy(Qt::CustomContextMenu);
    ListViewAttach->installEventFilter(this);
    // The attachment list stays hidden until it has items, so the body uses the full width.
    ListViewAttach->hide();
    PopupMenuAttach = new QMenu(this);
    PopupMenuAttach->setObjectName(QStringLiteral("PopupMenuAttach"));
    PopupMenuAttach->addAction(QStringLiteral("添加"), this, &TFormSendMail::SpeedButtonAttachClick)->setObjectName(QStringLiteral("NAttachAdd"));
    PopupMenuAttach->addAction(QStringLiteral("删除"), this, &TFormSendMail::NAttachDelClick)->setObjectName(QStringLiteral("NAttachDel"));
    PopupMenuAttach->addAction(QStringLiteral("打开"), this, &TFormSendMail::NOpenClick)->setObjectName(QStringLiteral("NOpen"));
    connect(ListViewAttach, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuAttach->popup(ListViewAttach->viewport()->mapToGlobal(at)); });
    connect(ListViewAttach, &QListWidget::itemDoubleClicked, this, &TFormSendMail::NOpenClick);
    // The HTML editor is made into this container and shown and hidden
    // with it.
    EditorHost = new QWidget(PanelContent);
    EditorHost->setObjectName(QStringLiteral("EditorHost"));
    EditorHost->hide();
    content->addWidget(RichEdit2Body, 1);
    content->addWidget(EditorHost, 1);
    content->addWidget(ListViewAttach);
    layout->addWidget(PanelContent, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addWidget(new QLabel(QStringLiteral("发送: Ctrl+Enter")), 1);
    StatusBar1->addWidget(new QLabel(QStringLiteral("保存: Ctrl+S")), 1);
    layout->addWidget(StatusBar1);

    connect(ToolButtonSendmail, &QToolButton::clicked, this, &TFormSendMail::SpeedButtonSendmailClick);
    connect(ToolButton4, &QToolButton::clicked, this, &TFormSendMail::SpeedButtonAttachClick);
    connect(ToolButtonSave, &QToolButton::clicked, this, &TFormSendMail::ToolButtonSaveClick);
    connect(ToolButtonHTML, &QToolButton::clicked, this, &TFormSendMail::ToolButtonHTMLClick);
    connect(ToolButtonSigna, &QToolButton::clicked, this, &TFormSendMail::ToolButtonSignaClick);
    connect(NReplyTo, &QAction::triggered, this, [this](bool on) { ShowReplyRow(on); });
    connect(NBcc, &QAction::triggered, this, [this](bool on) { ShowBccRow(on); });
}

void TFormSendMail::addRecipientItem(const QString &address)
{
    // Duplicates are looked up in the To box only, without regard to case; empty addresses are
    // skipped.
    if (address.isEmpty() || ComboBoxToAddress->findText(address, Qt::MatchFixedString) >= 0)
        return;
    // Each box gets the address at its sorted place: the scan stops at the first item not less
    // than the address, e.g. "b@x" goes in at index 1 between "a@x" and "c@x". The typed text is
    // put back because inserting into an empty box makes the new item current and replaces the
    // edit text.
    for (QComboBox *box : {ComboBoxToAddress, ComboBoxCc, ComboBoxBcc}) {
        const QString text = box->currentText();
        int at = 0;
        while (at < box->count() && box->itemText(at) < address)
            ++at;
        box->insertItem(at, address);
        box->setEditText(text);
    }
}

TFormSendMail *TFormSendMail::OpenCompose(MailModuleState &state, ComposeKind kind, mail::TMailMessage *source,
                                         const QString &templateName, const QString &recipients,
                                         const QString &request)
{
    ComposeRequest lines;
    // A trailing comma is added to recipients that are given, so further typing starts a new
    // entry.
    lines.to = recipients.trimmed();
    if (!lines.to.isEmpty())
        lines.to += u',';
    lines.readLines(request);
    return OpenCompose(state, kind, source, templateName, lines);
}

TFormSendMail *TFormSendMail::OpenCompose(MailModuleState &state, ComposeKind kind, mail::TMailMessage *source,
                                         const QString &templateName, const ComposeRequest &request)
{
    auto *window = new TFormSendMail(state);
    window->Kind = kind;
    window->TemplateName = templateName;
    window->SourceMessage = source;
    // FormShow reads the fields set before showCentred, such as Kind, SourceMessage, TemplateName
    // and RequestFiles, on the first show.
    window->ComboBoxToAddress->setEditText(request.to);
    window->RequestFiles = request.files;
    window->showCentred();
    return window;
}

TFormSendMail *TFormSendMail::SendMail(MailModuleState &state, const QString &to, const QString &bcc,
                                      const QString &subject, const QString &mode)
{
    auto *window = new TFormSendMail(state);
    window->Kind = ComposeNew;
    window->EditSubject->setText(subject);
    window->ComboBoxToAddress->setEditText(to);
    // Bcc is stored trimmed, and its row is shown only when it is not blank.
    window->ComboBoxBcc->setEditText(bcc.trimmed());
    window->TemplateName = mode;
    if (!bcc.trimmed().isEmpty())
        window->ShowBccRow(true);
    window->showCentred();
    // Windows opened this way are listed in ComposeWindows; the destructor removes them again.
    state.ComposeWindows.append(window);
    return window;
}

void TFormSendMail::showCentred()
{
    // Over the window it was opened from: the active one, else the mail
    // centre, else the middle of the screen.
    QWidget *owner = QApplication::activeWindow();
    // The window itself may be the active one; it then centres over the mail centre's window.
    if (!owner || owner == this)
        owner = m_state.MailCentre ? m_state.MailCentre->window() : nullptr;
    QRect area = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
    const QScreen *screen = owner && owner->isVisible() ? owner->screen() : QGuiApplication::primaryScreen();
    // With no visible owner the area is the screen's available area, so the window centres on the
    // screen.
    if (area.isEmpty() && screen)
        area = screen->availableGeometry();
    QRect frame = rect();
    frame.moveCenter(area.center());
    if (screen) {
        const QRect available = screen->availableGeometry();
        // The clamp keeps the frame on the screen. std::max covers a frame wider or taller than
        // the screen, whose left or top edge is then pinned to the screen's; e.g. an available
        // width of 1920 and a frame width of 611 allow a left edge up to 1308.
        const int right = std::max(available.left(), available.right() - frame.width());
        const int bottom = std::max(available.top(), available.bottom() - frame.height());
        frame.moveLeft(std::clamp(frame.left(), available.left(), right));
        frame.moveTop(std::clamp(frame.top(), available.top(), bottom));
    }
    move(frame.topLeft());
    // Opened from a modal dialog (a trader's card), the window stacks on it:
    // otherwise the dialog's modality would leave it unusable.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this && !isVisible())
        setWindowModality(Qt::ApplicationModal);
    show();
}

void TFormSendMail::ShowReplyRow(bool show)
{
    // The menu tick, the caption's visibility and the layout stay in step whether the row is
    // toggled from the menu or from code.
    NReplyTo->setChecked(show);
    LabelReply->setVisible(show);
    LayoutHeaderRows();
}

void TFormSendMail::ShowBccRow(bool show)
{
    NBcc->setChecked(show);
    SpeedButtonBcc->setVisible(show);
    LayoutHeaderRows();
}

void TFormSendMail::LayoutHeaderRows()
{
    // n counts the visible rows below From, and row n's edit sits at y = 4 + 24n. E.g. with the
    // reply and Bcc rows hidden, To, Cc and Subject get y 28, 52 and 76, and the panel height is 4
    // + 72 + 29 = 105.
    int n = 0;
    for (qsizetype i = 0; i < m_headerCaptions.size(); ++i) {
        QWidget *caption = m_headerCaptions.at(i);
        QWidget *edit = m_headerEdits.at(i);
        if (caption->isVisibleTo(this)) {
            ++n;
            // An edit not yet sized has width 0, and 400 is used for it then.
            edit->setGeometry(kEditLeft, kFromTop + kRowHeight * n, edit->width() > 0 ? edit->width() : 400, 22);
            edit->show();
            const bool isButton = qobject_cast<QToolButton *>(caption) != nullptr;
            // Caption buttons sit further left and 4 px higher than labels so that their text
            // lines up with the labels.
            caption->move(isButton ? 2 : 8, kLabelFromTop + kRowHeight * n - (isButton ? 4 : 0));
        } else {
            edit->hide();
        }
    }
    PanelHead->setFixedHeight(kFromTop + kRowHeight * n + 29);
    PanelHeadRight->setGeometry(width() - PanelHeadRight->width(), 0, PanelHeadRight->width(), PanelHead->height());
}

void TFormSendMail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PanelHeadRight->move(width() - PanelHeadRight->width(), 0);
    // Edits stretch from kEditLeft to one pixel left of the right-hand panel.
    const int editWidth = PanelHeadRight->x() - kEditLeft - 1;
    ComboBoxFromAddress->resize(editWidth, ComboBoxFromAddress->height());
    for (QWidget *edit : m_headerEdits)
        edit->resize(editWidth, edit->height());
}

void TFormSendMail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // std::exchange returns the old flag, so FormShow runs on the first show only.
    if (!std::exchange(m_shown, true))
        FormShow();
}

void TFormSendMail::FormShow()
{
    // A reply or forward goes out from the account that holds its source (a
    // search match may belong to another account than the one chosen).
    if (Account.isEmpty() && SourceMessage && SourceMessage->box())
        Account = SourceMessage->box()->account();
    // The fallback order is the source's account, then the current account, then the first ini
    // section.
    if (Account.isEmpty())
        Account = m_state.CurrentAccount;
    const win::IniFile *userIni = m_state.UserIni.get();
    m_accountNames = userIni ? userIni->sections() : QStringList();
    if (Account.isEmpty() && !m_accountNames.isEmpty())
        Account = m_accountNames.front();
    // Entry i of the sender list is the address of section i of m_accountNames; fromAccount relies
    // on this order.
    for (const QString &section : std::as_const(m_accountNames)) {
        const QString address = MailAccountSettings::Read(*userIni, section, u"EmailAddress");
        ComboBoxFromAddress->addItem(address);
        addRecipientItem(address.trimmed());
    }
    const QString ownAddress = userIni ? MailAccountSettings::Read(*userIni, Account, u"EmailAddress") : QString();
    // An exact, case-sensitive match; if there is none, the first address is selected.
    const int own = ComboBoxFromAddress->findText(ownAddress, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ComboBoxFromAddress->setCurrentIndex(own >= 0 ? own : 0);

    const QString defaultSignature =
        userIni ? MailAccountSettings::Read(*userIni, Account, u"DefaultSigna").trimmed() : QString();
    // The default signature is kept with two leading line breaks; new mail ends with it and reply
    // greetings use it.
    m_signatureBlock = QStringLiteral("\r\n\r\n") + SignatureList::fromStored(m_signatures.content(defaultSignature));

    // Noted once: whether the source belonged to a box. source() checks the box list only for such
    // messages.
    m_sourceInBox = SourceMessage && SourceMessage->box();

    const mail::TAddrList *book = m_state.AddressBook.get();
    switch (Kind) {
    case ComposeEditStored:
    case ComposeSendAgain: LoadSourceMessage(); break;
    case ComposeNew: {
        // A template takes the place of the greeting, the requested files and the signature.
        if (!TemplateName.isEmpty()) {
            ApplyTemplate(TemplateName, {}, {}, {});
            break;
        }
        // The greeting names the first recipient the address book knows.
        const QString to = FirstToAddress();
        const QString name = !to.isEmpty() && book ? book->NameOfAddress(to) : QString();
        if (!name.isEmpty())
            RichEdit2Body->Lines().Add(name + QStringLiteral(" ："));
        // Files passed in the request are listed as attachments.
        if (!RequestFiles.isEmpty())
            mail::ShowAttachmentList(ListViewAttach, RequestFiles);
        RichEdit2Body->Lines().Add(m_signatureBlock);
        break;
    }
    case ComposeReply:
    case ComposeReplyAll: {
        // Without a source, the reply and forward cases leave the window empty.
        if (!SourceMessage)
            break;
        const QString reply = SourceMessage->replyAddress().trimmed();
        // The reply-to address wins over the sender's address.
        QString to = reply.isEmpty() ? SourceMessage->fromAddress().trimmed() : reply;
        // Reply-all adds each To and Cc address after the first one, skipping any already in the
        // list without regard to case; e.g. reply address a@x with To "A@x" and "b@y" gives
        // "a@x,b@y".
        if (Kind == ComposeReplyAll) {
            QStringList list{to};
            for (const QString &address : SourceMessage->to() + SourceMessage->cc()) {
                const QString trimmed = address.trimmed();
                if (!trimmed.isEmpty() && !list.contains(trimmed, Qt::CaseInsensitive))
                    list.append(trimmed);
            }
            to = joined(list);
        }
        ComboBoxToAddress->setEditText(to);
        EditSubject->setText(QStringLiteral("RE：") + SourceMessage->subject());
        QuoteSource();
        break;
    }
    case ComposeForward:
        if (!SourceMessage)
            break;
        ComboBoxToAddress->setEditText({});
        ComboBoxCc->setEditText({});
        EditSubject->setText(QStringLiteral("FW：") + SourceMessage->subject());
        ListSourceAttachments();
        QuoteSource();
        break;
    }
    // Whatever FormShow put into the body counts as unchanged, so closing at once asks nothing.
    clearModified();
}

void TFormSendMail::LoadSourceMessage()
{
    if (!SourceMessage)
        return;
    // The source's sender is selected only when it is one of the account addresses.
    const int from = ComboBoxFromAddress->findText(SourceMessage->fromAddress(), Qt::MatchFixedString);
    if (from >= 0)
        ComboBoxFromAddress->setCurrentIndex(from);
    if (!SourceMessage->replyAddress().isEmpty()) {
        EditReplyAddress->setText(SourceMessage->replyAddress());
        ShowReplyRow(true);
    }
    EditSubject->setText(SourceMessage->subject());
    ComboBoxToAddress->setEditText(joined(SourceMessage->to()));
    ComboBoxCc->setEditText(joined(SourceMessage->cc()));
    CheckBoxReply->setChecked(SourceMessage->receiptRequested() != 0);
    ShowSourceBody();
    ListSourceAttachments();
}

void TFormSendMail::ListSourceAttachments()
{
    // Each attachment is listed by file name and holds a pointer to its part instead of a file
    // path; BuildPostMail and NOpenClick tell the two kinds apart by the path role.
    for (const auto &part : SourceMessage->attachments()) {
        auto *item = new QListWidgetItem(mail::GetFileTypeIcon(part->fileName()), part->fileName());
        item->setData(kPartRole, QVariant::fromValue(quintptr(part.get())));
        ListViewAttach->addItem(item);
    }
    ListViewAttach->setVisible(ListViewAttach->count() > 0);
}

bool TFormSendMail::BuildPostMail()
{
    mail::TPostMail &post = *m_postMail;
    // The chosen sender address decides the account that sends; an address that belongs to no
    // section leaves Account as it was.
    if (const QString account = fromAccount(); !account.isEmpty())
        Account = account;
    post.fromAddress = ComboBoxFromAddress->currentText();
    // The reply address counts only while its row is shown.
    post.replyAddress = LabelReply->isVisibleTo(this) ? EditReplyAddress->text().trimmed() : QString();
    post.senderName = m_state.UserIni ? MailAccountSettings::Read(*m_state.UserIni, Account, u"Name") : QString();
    // Addresses go into the header and the envelope as they are: one that
    // is not a valid address is named before anything is sent or saved.
    if (const QString from = mail::MailAddress::clean(post.fromAddress);
        !from.isEmpty() && !mail::MailAddress::isValid(from)) {
        tell(QStringLiteral("发件人地址不正确：") + post.fromAddress);
        return false;
    }
    // The reply field must hold exactly one entry with a valid address, which is then stored in
    // the form entry() returns.
    if (!post.replyAddress.isEmpty()) {
        const QStringList entries = mail::SplitRecipients(post.replyAddress);
        const mail::MailAddress reply = mail::MailAddress::typed(entries.value(0));
        if (entries.size() != 1 || !mail::MailAddress::isValid(reply.address)) {
            tell(QStringLiteral("回复地址不正确：") + post.replyAddress);
            return false;
        }
        post.replyAddress = reply.entry();
    }

    // Without an address book, recipients are parsed against an empty book.
    const mail::TAddrList emptyBook;
    const mail::TAddrList &book = m_state.AddressBook ? *m_state.AddressBook : emptyBook;
    // Bcc is parsed only while its row is shown, but its list is cleared in either case.
    const struct
    {
        QComboBox *box;
        QStringList *list;
        const char16_t *error;
        bool parsed;
    } rows[] = {
        {ComboBoxToAddress, &post.to, u"收件人地址不正确", true},
        {ComboBoxCc, &post.cc, u"抄送地址不正确", true},
        {ComboBoxBcc, &post.bcc, u"暗送地址不正确", SpeedButtonBcc->isVisibleTo(this)},
    };
    for (const auto &row : rows) {
        row.list->clear();
        if (!row.parsed)
            continue;
        // ParseRecipients fills the list and returns the entries it could not use; the first field
        // that has any is reported, and the build stops there.
        const QStringList invalid = ParseRecipients(row.box->currentText(), *row.list, book);
        if (!invalid.isEmpty()) {
            tell(QString::fromUtf16(row.error) + QStringLiteral("：") + invalid.join(QStringLiteral("，")));
            return false;
        }
        // A field that has text but yields no recipients is refused as well.
        if (!row.box->currentText().trimmed().isEmpty() && row.list->isEmpty()) {
            tell(QString::fromUtf16(row.error));
            return false;
        }
    }
    // At least one recipient is needed across the three fields.
    if (post.to.isEmpty() && post.cc.isEmpty() && post.bcc.isEmpty()) {
        tell(QStringLiteral("请输入收件人地址"));
        return false;
    }
    post.subject = EditSubject->text().trimmed();
    if (post.subject.isEmpty()) {
        tell(QStringLiteral("请输入主题"));
        return false;
    }
    post.receiptRequested = CheckBoxReply->isChecked() ? 1 : 0;
    const QString priority = ComboBoxPriority->currentText();
    post.priority = priority == QLatin1String("紧急") ? 1 : priority == QLatin1String("暂缓") ? 5 : 0;
    post.textBody.clear();
    post.htmlBody.clear();
    post.inlineImages.clear();
    // The text and HTML bodies are cleared first, so only one of them is filled: the editor's
    // document, with its inline images, while the editor is shown, and the text control's text
    // otherwise.
    if (editorShown())
        post.htmlBody = mail::DHTMLGetDocument(EditorLibrary, EditorForm, post.inlineImages);
    else // also in HTML mode when the editor could not be loaded: the text is never dropped
        post.textBody = textBody();

    post.attachments.clear();
    post.forwardedParts.clear();
    // A file item must still exist on disk, and a part item needs its source message to be alive
    // in a box.
    for (int i = 0; i < ListViewAttach->count(); ++i) {
        const QListWidgetItem *item = ListViewAttach->item(i);
        const QString path = item->data(mail::kAttachmentPathRole).toString();
        if (!path.isEmpty()) {
            post.attachments.append(path);
            if (!QFile::exists(path)) {
                tell(QStringLiteral("找不到附件") + path);
                return false;
            }
        } else if (mail::TMimeMessage *part = partOf(item)) {
            if (!m_sourceInBox || !source()) {
                tell(QStringLiteral("原邮件已经被删除或移动,无法提取附件"));
                return false;
            }
            post.forwardedParts.append(part);
        }
    }
    return true;
}

void TFormSendMail::SpeedButtonSendmailClick()
{
    // Nothing starts without a built mail and a transfer manager; StartSend gets the account, the
    // shared mail and a caption that lists the To recipients.
    if (!BuildPostMail() || !m_state.Transfers)
        return;
    m_state.Transfers->StartSend(Account, m_postMail, QStringLiteral("发邮件到：") + joined(m_postMail->to), this);
}

void TFormSendMail::OnSendDone()
{
    AfterSent();
}

void TFormSendMail::AfterSent()
{
    // The sent copy is a new file of the sent box, whatever outbox file
    // this window saved before.
    m_postMail->savedPath.clear();
    // Without a sent box nothing is filed, and the mail centre is not told.
    mail::TMailBox *sent = m_state.Boxes ? m_state.Boxes->GetBox(Account + kSentBox) : nullptr;
    if (sent)
        sent->AddPostMail(*m_postMail);
    if (m_state.AddressBook) {
        // Use counts go to the bare addresses in To and Cc; Bcc is not counted.
        for (const QString &entry : m_postMail->to + m_postMail->cc)
            m_state.AddressBook->CountUse(mail::MailAddress::typed(entry).address);
    }
    QString second;
    // Only a reply whose source is still in a box is marked replied, and that box's path is passed
    // as the second box to refresh.
    if ((Kind == ComposeReply || Kind == ComposeReplyAll) && m_sourceInBox && source()) {
        SourceMessage->MarkReplied();
        second = SourceMessage->box()->path();
    }
    // A direct call: the mail centre refreshes before this method goes on to close the window.
    if (m_state.MailCentre && sent)
        QMetaObject::invokeMethod(m_state.MailCentre, "OnBoxesChanged", Qt::DirectConnection, Q_ARG(QString, sent->path()),
                                  Q_ARG(QString, second));
    clearModified();
    // The others have the mail: it is kept as sent, and the refused ones are
    // named so that they can be written to again.
    if (!m_postMail->refused.isEmpty())
        tell(QStringLiteral("邮件已发出，但服务器拒收了以下收件人：\r\n")
             + m_postMail->refused.join(QStringLiteral("\r\n")));
    // The modified flags were cleared above, so this close asks nothing.
    close();
}

bool TFormSendMail::SaveToOutbox()
{
    // The mail is built and encoded with base64 before anything is written; without the box list
    // nothing is saved.
    if (!BuildPostMail() || !m_postMail->Build("base64") || !m_state.Boxes)
        return false;
    // A stored outbox message being edited is rewritten in place, not saved as a new file; later
    // saves from this window reuse m_outboxMessage too.
    if (Kind == ComposeEditStored && SourceMessage)
        m_outboxMessage = SourceMessage;
    mail::TMailBox *outbox = m_state.Boxes->GetBox(Account + kOutbox);
    if (m_outboxMessage) {
        m_postMail->savedPath = m_outboxMessage->file();
        if (!m_postMail->SaveToBox(mail::TMailBox::FolderOf(m_state.MailRoot, Account + kOutbox)))
            return false;
        // The message is marked unparsed and parsed again so that it reflects the rewritten file.
        m_outboxMessage->setParsed(false);
        m_outboxMessage->Parse(true);
    } else {
        m_postMail->savedPath.clear();
        m_outboxMessage = outbox->AddPostMail(*m_postMail);
        if (!m_outboxMessage)
            return false;
    }
    // Queued, unlike in AfterSent: the refresh runs after this call has returned.
    if (m_state.MailCentre)
        QMetaObject::invokeMethod(m_state.MailCentre, "OnBoxesChanged", Qt::QueuedConnection,
                                  Q_ARG(QString, outbox->path()), Q_ARG(QString, QString()));
    clearModified();
    return true;
}

void TFormSendMail::ToolButtonSaveClick()
{
    if (!SaveToOutbox())
        return;
    tell(QStringLiteral("已保存到发件箱"));
    close();
}

bool TFormSendMail::bodyModified() const
{
    // The text control's flag survives a switch to HTML, so text typed before
    // the switch is never closed away unasked.
    return RichEdit2Body->Modified() || (editorShown() && mail::DHTMLGetModified(EditorLibrary, EditorForm));
}

void TFormSendMail::clearModified()
{
    RichEdit2Body->SetModified(false);
    if (EditorForm)
        mail::DHTMLSetModified(EditorLibrary, EditorForm, false);
}

void TFormSendMail::closeEvent(QCloseEvent *event)
{
    // Yes saves to the outbox and closes only if the save worked. Cancel, any other answer, or a
    // failed save keep the window open; No closes without saving.
    if (bodyModified()) {
        switch (ui::dialogs().messageBox(this, QStringLiteral("Tambrel"), QStringLiteral("邮件内容已被修改,要保存吗?"),
                                         ui::DialogService::YesNoCancel, ui::DialogService::Icon::Question)) {
        case ui::DialogService::No: break;
        case ui::DialogService::Yes:
            if (!SaveToOutbox()) {
                event->ignore();
                return;
            }
            break;
        default: event->ignore(); return;
        }
    }
    event->accept();
}

void TFormSendMail::SpeedButtonAttachClick()
{
    QString path;
    QStringList files;
    if (mail::ChooseOpenFiles(this, QStringLiteral("*.*|*.*"), path, &files))
        mail::ShowAttachmentList(ListViewAttach, files);
}

void TFormSendMail::NAttachDelClick()
{
    qDeleteAll(ListViewAttach->selectedItems());
    // Once empty, the list is hidden so that the body takes the full width again.
    if (ListViewAttach->count() == 0)
        ListViewAttach->hide();
}

void TFormSendMail::NOpenClick()
{
    QListWidgetItem *item = ListViewAttach->currentItem();
    if (!item)
        return;
    // A file item opens directly; a part item is saved into the cache folder first.
    QString path = item->data(mail::kAttachmentPathRole).toString();
    if (path.isEmpty()) {
        // A part of the source message lives as long as the message.
        mail::TMimeMessage *part = source() ? partOf(item) : nullptr;
        // Nothing opens when the source message is gone, the item holds no part, or no cache
        // folder is set.
        if (!part || m_state.CacheFolder.isEmpty())
            return;
        path = part->SaveToCache(true, m_state.CacheFolder);
        if (path.isEmpty())
            return;
        // From now on the saved file is sent in place of the part.
        item->setData(mail::kAttachmentPathRole, path);
        item->setData(kPartRole, QVariant());
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TFormSendMail::ButtonSelectAddressClick()
{
    // The modal picker carries the three fields in and out through its To, Cc and Bcc strings;
    // Cancel leaves the fields as they were.
    TFormSelectAddress picker(this);
    picker.To = ComboBoxToAddress->currentText();
    picker.Cc = ComboBoxCc->currentText();
    picker.Bcc = ComboBoxBcc->currentText();
    if (picker.exec() != QDialog::Accepted)
        return;
    ComboBoxToAddress->setEditText(picker.To);
    ComboBoxCc->setEditText(picker.Cc);
    ComboBoxBcc->setEditText(picker.Bcc);
    // A Bcc filled in by the picker shows the Bcc row.
    if (!picker.Bcc.isEmpty())
        ShowBccRow(true);
}

QString TFormSendMail::FirstToAddress() const
{
    // The first entry of the To text, reduced to its bare address.
    return mail::MailAddress::typed(mail::SplitRecipients(ComboBoxToAddress->currentText()).value(0)).address;
}

void TFormSendMail::ComboBoxToAddressExit()
{
    const QString first = FirstToAddress();
    const QString name = m_state.AddressBook && !first.isEmpty() ? m_state.AddressBook->NameOfAddress(first) : QString();
    // No greeting is written while the text control is hidden, as it is in HTML mode.
    if (name.isEmpty() || !RichEdit2Body->isVisibleTo(this))
        return;
    const QString greeting = name + QStringLiteral(" ：");
    TRichEditStrings &lines = RichEdit2Body->Lines();
    const QString firstLine = lines.Count() > 0 ? lines.Get(0) : QString();
    // A first line with a full-width or ASCII colon is taken as the greeting and replaced;
    // otherwise the greeting is inserted above. E.g. changing To from the address of name A to
    // that of name B turns "A ：" into "B ：".
    if (lines.Count() > 0 && (firstLine.contains(u'：') || firstLine.contains(u':')))
        lines.Put(0, greeting);
    else
        lines.Insert(0, greeting);
    // The greeting does not count as an edit, so it alone never brings up the save question.
    RichEdit2Body->SetModified(false);
}

// The prefix is the text from the previous separator to the caret, plus the typed character. The
// first box item that starts with it replaces the entry up to the next separator after the
// selection, and the completed tail stays selected so that further typing overwrites it. E.g. with
// the comma as separator, text "a@x,bo", caret at the end, typed "b" and item "bob@y": start is 4,
// the prefix is "bob", and the text becomes "a@x,bob@y" with "@y" selected. True consumes the key.
bool TFormSendMail::RecipientKeyPress(QComboBox *box, const QString &typed)
{
    QLineEdit *edit = box->lineEdit();
    const QString text = edit->text();
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int selectionEnd = edit->hasSelectedText() ? edit->selectionStart() + int(edit->selectedText().size()) : caret;
    // The address being typed lies between the separators around the caret.
    int start = caret;
    while (start > 0 && !mail::IsRecipientSeparator(text[start - 1]))
        --start;
    int end = selectionEnd;
    while (end < text.size() && !mail::IsRecipientSeparator(text[end]))
        ++end;
    const QString prefix = text.mid(start, caret - start) + typed;
    // A blank prefix, such as a space typed after a separator, completes nothing, and the key is
    // typed normally.
    if (prefix.trimmed().isEmpty())
        return false;
    for (int i = 0; i < box->count(); ++i) {
        const QString item = box->itemText(i);
        if (!item.startsWith(prefix, Qt::CaseSensitive))
            continue;
        edit->setText(text.left(start) + item + text.mid(end));
        edit->setSelection(caret + 1, start + int(item.size()) - caret - 1);
        return true;
    }
    return false;
}

void TFormSendMail::RecipientKeyDown(QComboBox *box)
{
    QLineEdit *edit = box->lineEdit();
    const QString text = edit->text();
    // Enter ends the entry with a comma and moves the caret to the end, unless the text is empty
    // or already ends with a comma.
    if (!text.isEmpty() && !text.endsWith(u',')) {
        edit->setText(text + u',');
        edit->setCursorPosition(int(edit->text().size()));
    }
}

bool TFormSendMail::eventFilter(QObject *watched, QEvent *event)
{
    // Only the three line edits take this branch, and any event not handled in it returns false so
    // that the line edit gets it.
    for (QComboBox *box : {ComboBoxToAddress, ComboBoxCc, ComboBoxBcc}) {
        if (watched != box->lineEdit())
            continue;
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Ctrl+Enter is left to the normal handling instead of being turned into a comma.
                if (key->modifiers() & Qt::ControlModifier)
                    return false;
                RecipientKeyDown(box);
                return true;
            }
            const QString typed = key->text();
            // Only printable keys without Ctrl try completion; if nothing matches, false lets the
            // character be typed.
            if (!typed.isEmpty() && typed.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier))
                return RecipientKeyPress(box, typed);
        }
        return false;
    }
    // The combo box gets the focus events and hands them to its line edit
    // directly, past any event filter: leaving the To box shows here.
    if (watched == ComboBoxToAddress && event->type() == QEvent::FocusOut)
        ComboBoxToAddressExit();
    // In the text body, Ctrl+A, Ctrl+Enter and Ctrl+S are taken here before the text control can
    // use them.
    if (watched == RichEdit2Body && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        if (control && key->key() == Qt::Key_A) {
            RichEdit2Body->selectAll();
            return true;
        }
        if (control && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            SpeedButtonSendmailClick();
            return true;
        }
        if (control && key->key() == Qt::Key_S) {
            ToolButtonSaveClick();
            return true;
        }
    }
    if (watched == ListViewAttach && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        NAttachDelClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormSendMail::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Escape closes through closeEvent, so a changed body still brings up the save question.
    if (event->key() == Qt::Key_Escape) {
        close();
    } else if (control && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        SpeedButtonSendmailClick();
    } else if (control && event->key() == Qt::Key_S) {
        ToolButtonSaveClick();
    } else {
        QWidget::keyPressEvent(event);
    }
}

QString TFormSendMail::fromAccount() const
{
    // The current sender text is looked up in the list, and its index is a section index as set up
    // in FormShow; e.g. the second address maps to the second section. Typed text that matches no
    // entry gives an empty account.
    const int from = ComboBoxFromAddress->findText(ComboBoxFromAddress->currentText(),
                                                   Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return from >= 0 && from < m_accountNames.size() ? m_accountNames.at(from) : QString();
}

bool TFormSendMail::editorShown() const
{
    // True only when an editor was created and its host is visible; HTML mode without a loaded
    // editor counts as text.
    return EditorForm && EditorHost->isVisibleTo(this);
}

mail::TMailMessage *TFormSendMail::source() const
{
    // The boxes are asked by address only: a message deleted since (or in a
    // deleted box) is freed already.
    if (!SourceMessage || !m_sourceInBox)
        return SourceMessage;
    // Null when the box list no longer holds the message; a source that was never in a box is
    // returned as it is.
    return m_state.Boxes && m_state.Boxes->BoxOf(SourceMessage) ? SourceMessage : nullptr;
}

QString TFormSendMail::textBody() const
{
    // Line breaks become CR LF for the mail body, e.g. "a\nb" becomes "a\r\nb".
    return RichEdit2Body->toPlainText().replace(u'\n', QLatin1String("\r\n"));
}

void TFormSendMail::ShowHtmlBody()
{
    // The text control is hidden even when the editor then fails to load, and the HTML button
    // stays down.
    RichEdit2Body->hide();
    ToolButtonHTML->setChecked(true);
    // The library is loaded and the editor created only on first use; when creation fails, the
    // library is unloaded so that the next switch tries again.
    if (!EditorForm) {
        EditorLibrary = mail::LoadLibraryChecked(QString::fromLatin1(mail::kScrivaneLibraryFile));
        if (EditorLibrary.isLoaded()) {
            mail::CreateScrivane(EditorLibrary, EditorForm, this, EditorHost);
            if (!EditorForm)
                EditorLibrary.reset();
        }
    }
    if (EditorForm)
        EditorHost->show();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormSendMail::ShowTextBody()
{
    RichEdit2Body->show();
    ToolButtonHTML->setChecked(false);
    EditorHost->hide();
}

void TFormSendMail::ToolButtonHTMLClick(bool down)
{
    // Switching back to text copies the editor's inner text into the text control and carries over
    // the editor's modified flag.
    if (!down) {
        ShowTextBody();
        if (EditorForm) {
            // What was typed in the editor keeps the body marked as changed,
            // so switching back converts it instead of quoting afresh.
            const bool typed = mail::DHTMLGetModified(EditorLibrary, EditorForm);
            RichEdit2Body->Lines().SetText(mail::DHTMLGetInnerText(EditorLibrary, EditorForm));
            RichEdit2Body->SetModified(typed);
        }
        return;
    }
    ShowHtmlBody();
    if (!EditorForm)
        return;
    mail::TMailMessage *message = source();
    // An unchanged body with an HTML source is quoted afresh as HTML; otherwise the body text is
    // converted to HTML.
    if (!RichEdit2Body->Modified() && message && message->HtmlPart())
        QuoteSource();
    else
        mail::DHTMLSetDocument(EditorLibrary, EditorForm, composebody::TextAsHtml(textBody()), {});
}

void TFormSendMail::QuoteSource()
{
    mail::TMailMessage *message = source();
    if (!message)
        return;
    const composebody::QuotationHeaders headers = composebody::QuoteHeaders(*message);
    // HtmlForDisplay is called, with the cache folder, before the message's html() and text() are
    // read.
    message->HtmlForDisplay({}, m_state.CacheFolder);
    // A template wraps the quotation; without one, an HTML source is quoted as HTML and any other
    // source as text.
    if (!TemplateName.isEmpty())
        ApplyTemplate(TemplateName, headers.html, message->html(), headers.text + message->text());
    else if (message->HtmlPart())
        QuoteAsHtml(headers.html);
    else
        QuoteAsText(headers.text);
}

bool TFormSendMail::QuoteAsHtml(QString header)
{
    ShowHtmlBody();
    if (!EditorForm)
        return false;
    // Only a plain reply gets the greeting and the signature in front; reply-all and forward get
    // the header alone.
    if (Kind == ComposeReply)
        header.prepend(composebody::ReplyGreetingHtml(SourceMessage->fromName(), m_signatureBlock));
    // The cache folder as base lets the editor send the quoted pictures
    // saved there as inline parts.
    mail::DHTMLSetDocument(EditorLibrary, EditorForm, composebody::QuotedHtmlDocument(SourceMessage->html(), header),
                           m_state.CacheFolder);
    return true;
}

void TFormSendMail::QuoteAsText(const QString &header)
{
    TRichEditStrings &lines = RichEdit2Body->Lines();
    lines.Add(header);
    lines.Add(SourceMessage->text());
    // For a reply, the sender's name with a colon, followed by the signature block, goes above the
    // header.
    if (Kind == ComposeReply)
        lines.Insert(0, SourceMessage->fromName() + QStringLiteral(" ：\r\n") + m_signatureBlock);
}

void TFormSendMail::ShowSourceBody()
{
    // The text control gets the text body in either case: without the editor
    // library the message is sent from it.
    RichEdit2Body->Lines().SetText(SourceMessage->text());
    // A source without an HTML part stays in the text control; otherwise its HTML goes into the
    // editor when the editor is available.
    if (!SourceMessage->HtmlPart()) {
        ShowTextBody();
        return;
    }
    ShowHtmlBody();
    SourceMessage->HtmlForDisplay({}, m_state.CacheFolder);
    if (EditorForm)
        mail::DHTMLSetDocument(EditorLibrary, EditorForm, SourceMessage->html(), m_state.CacheFolder);
}

void TFormSendMail::ApplyTemplate(const QString &name, const QString &htmlHeader, const QString &currentHtml,
                                  const QString &currentText)
{
    const QString folder = TemplateFiles::Folder(m_state.ProgramFolder);
    const QString path = composebody::TemplatePath(folder, name);
    QString text = win::Gbk::toUnicode(mail::ReadWholeFile(path));
    // A missing or empty template file changes nothing.
    if (text.isEmpty())
        return;
    // The extension decides the kind: a .txt template replaces the text body with the current text
    // followed by the template, and anything else goes to the HTML editor.
    const bool textTemplate = path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
    composebody::TemplateMacros macros;
    if (mail::TMailMessage *message = source(); message && Kind == ComposeReply)
        macros.recipientName = message->fromName();
    if (m_state.UserIni) {
        macros.senderName = MailAccountSettings::Read(*m_state.UserIni, Account, u"Name");
        macros.senderAddress = MailAccountSettings::Read(*m_state.UserIni, Account, u"EmailAddress");
    }
    macros.now = QDateTime::currentDateTime();
    // The last argument tells ReplaceTemplateMacros whether the template is HTML.
    text = composebody::ReplaceTemplateMacros(text, macros, !textTemplate);
    if (textTemplate) {
        RichEdit2Body->Lines().SetText(currentText + text);
        ShowTextBody();
        return;
    }
    ShowHtmlBody();
    // Pictures named relative to the template folder resolve there.
    mail::DHTMLSetDocument(EditorLibrary, EditorForm,
                           composebody::TemplateHtmlDocument(text, htmlHeader, currentHtml, currentText), folder);
}

void TFormSendMail::LoadTemplateClick(const QString &name, bool textTemplate)
{
    QString currentHtml, currentText;
    // The current body is taken from where it is shown: from the editor as text or as a document,
    // or from the text control.
    if (editorShown()) {
        if (textTemplate) {
            currentText = mail::DHTMLGetInnerText(EditorLibrary, EditorForm);
            ShowTextBody();
        } else {
            QStringList scratch;
            currentHtml = mail::DHTMLGetDocument(EditorLibrary, EditorForm, scratch);
        }
    } else if (textTemplate) {
        // Without a shown editor the text control holds the body (also when
        // the editor library could not be loaded).
        currentText = textBody();
    } else {
        // Typed text goes into the HTML as written, "<" and "&" included.
        currentHtml = composebody::TextAsHtml(textBody());
    }
    ApplyTemplate(name, composebody::TemplateSeparator.toString(), currentHtml, currentText);
}

void TFormSendMail::BuildSignatureMenu()
{
    const QList<QAction *> items = PopupMenuSigna->actions();
    // Deletes every action except the last two (the separator and 编辑), so a rebuild never repeats
    // names.
    for (qsizetype i = 0; i + 2 < items.size(); ++i)
        delete items.at(i);
    for (const QString &name : m_signatures.names()) {
        auto *item = new QAction(name, PopupMenuSigna);
        connect(item, &QAction::triggered, this, [this, name] { NSignaClick(name); });
        // Each name is inserted in front of the current first action, so the menu lists the names
        // in the reverse order of names().
        PopupMenuSigna->insertAction(PopupMenuSigna->actions().value(0), item);
    }
}

void TFormSendMail::NSignaClick(const QString &name)
{
    const QString content = m_signatures.content(name);
    if (editorShown()) {
        QString html = content;
        // CR LF line breaks become <BR> tags for the editor.
        html.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
        mail::DHTMLInsertHtmlStr(EditorLibrary, EditorForm, QStringLiteral("<BR>") + html + QStringLiteral("<BR>"));
        return;
    }
    // Above the quotation when there is one, else at the end.
    TRichEditStrings &lines = RichEdit2Body->Lines();
    // A line that starts with OriginalMessageLine marks the quotation; the signature goes just
    // above it, or at the end when there is none.
    int at = lines.Count();
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines.Get(i).startsWith(composebody::OriginalMessageLine)) {
            at = i;
            break;
        }
    }
    lines.Insert(at, content);
}

void TFormSendMail::ToolButtonSignaClick()
{
    // Editing signatures needs the chosen sender address to belong to an account.
    if (fromAccount().isEmpty()) {
        tell(QStringLiteral("请先设置好邮件帐户"));
        return;
    }
    TFormSigna dialog(this, m_signatures, m_state.ProgramFolder, ComboBoxFromAddress->currentText());
    // After OK the signature menu is rebuilt so that it shows the edited names.
    if (dialog.exec() == QDialog::Accepted)
        BuildSignatureMenu();
}
