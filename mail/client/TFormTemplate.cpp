/*
 * Window for editing the template files of one folder: each tree node's caption is the file title
 * and its item data holds the extension, and folder + caption + extension gives the file.
 * Plain-text templates are read and written as GBK with CRLF line ends in a memo; HTML templates
 * go to an editor created from a library loaded at run time, and stay uneditable when it cannot
 * load. m_shown names the node whose content is loaded, and saveShown writes it back when the
 * current node changes, on Save, and in the destructor before TemplatesChanged runs. Renaming a
 * node renames its file and deleting a node removes its file.
 */
#include "mail/client/TFormTemplate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mail/client/CaptionEditDelegate.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/TemplateFiles.h"
#include "mail/engine/MailMessageBox.h"
#include "mail/engine/TextFunctions.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TextEdit.h"
#include "platform/win/Gbk.h"

namespace {

// Item data role holding a node's file extension, dot included, such as ".txt".
constexpr int kExtensionRole = Qt::UserRole;

void tell(const QString &text)
{
    mail::ShowMailMessage(QApplication::applicationDisplayName(), text);
}

QIcon nodeIcon(bool text)
{
    // Uses the desktop theme's icon when it has one, otherwise a standard style icon.
    const QIcon themed = QIcon::fromTheme(QLatin1String(text ? "text-x-generic" : "text-html"));
    return themed.isNull() ? QApplication::style()->standardIcon(text ? QStyle::SP_FileIcon : QStyle::SP_FileLinkIcon)
                           : themed;
}

} // namespace

TFormTemplate::TFormTemplate(const QString &programFolder)
    : TreeView(new QTreeWidget(this)), Memo(new ui::PlainTextEdit(this)), EditorHost(new QWidget(this)),
      m_folder(TemplateFiles::Folder(programFolder))
{
    setObjectName(QStringLiteral("FormTemplate"));
    setWindowTitle(QStringLiteral("模板"));
    // A top-level window even though it is a plain QWidget.
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);

    auto *toolBar = new QToolBar(this);
    QToolButton *create = toolButton(QStringLiteral("  新建  "), "ToolButtonNew");
    auto *newMenu = new QMenu(create);
    newMenu->setObjectName(QStringLiteral("PopupMenuNew"));
    // The menu chooses the kind; a plain click on the button makes an HTML template.
    QAction *newText = newMenu->addAction(QStringLiteral("纯文本"), this, [this] { NewTemplate(true); });
    newText->setObjectName(QStringLiteral("NNewText"));
    QAction *newHtml = newMenu->addAction(QStringLiteral("HTML"), this, [this] { NewTemplate(false); });
    newHtml->setObjectName(QStringLiteral("NNewHTML"));
    create->setMenu(newMenu);
    create->setPopupMode(QToolButton::MenuButtonPopup);
    connect(create, &QToolButton::clicked, this, [this] { NewTemplate(false); });
    QToolButton *save = toolButton(QStringLiteral("保存"), "ToolButtonSave");
    connect(save, &QToolButton::clicked, this, &TFormTemplate::ToolButtonSaveClick);
    QToolButton *remove = toolButton(QStringLiteral("删除"), "ToolButtonDelete");
    connect(remove, &QToolButton::clicked, this, &TFormTemplate::ToolButtonDeleteClick);
    QToolButton *macro = toolButton(QStringLiteral("宏"), "ToolButtonMacro");
    macro->setMenu(macroMenu());
    // InstantPopup: the whole button opens the macro menu.
    macro->setPopupMode(QToolButton::InstantPopup);
    for (QToolButton *button : {create, save, remove, macro})
        toolBar->addWidget(button);

    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setRootIsDecorated(false);
    // Captions are edited only with the platform edit key or a click on an already selected node.
    TreeView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    TreeView->setItemDelegate(new CaptionEditDelegate(
        TreeView, [this](QTreeWidgetItem *node, const QString &text) { TreeViewEdited(node, text); }));
    // The filter turns Del in the tree into a delete; see eventFilter.
    TreeView->installEventFilter(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    EditorHost->setObjectName(QStringLiteral("EditorHost"));
    // Hidden until an HTML template is shown.
    EditorHost->hide();

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(Memo);
    bodyLayout->addWidget(EditorHost);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(TreeView);
    splitter->addWidget(body);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 800});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);

    // The extension is whatever follows the title: if FileTitle gives "Reply" for "Reply.txt", mid
    // leaves ".txt".
    for (const QString &file : TemplateFiles::ListTemplateFiles(m_folder)) {
        const QString title = mail::FileTitle(file);
        addNode(title, file.mid(title.size()));
    }
    // saveShown runs first, while m_shown still points at the node being left.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        saveShown();
        TreeViewChange(current);
    });

    // The editor library is optional: when it fails to load or yields no form, it is released and
    // EditorForm stays 0.
    EditorLibrary = mail::LoadLibraryChecked(QString::fromLatin1(mail::kScrivaneLibraryFile));
    if (EditorLibrary.isLoaded()) {
        mail::CreateScrivane(EditorLibrary, EditorForm, this, EditorHost);
        if (!EditorForm)
            EditorLibrary.reset();
    }
    if (MailModuleState *state = MailModuleState::instance())
        state->RegisterWindow(this);
}

TFormTemplate::~TFormTemplate()
{
    // Saves before TemplatesChanged so that whoever reacts to it reads the saved files.
    saveShown();
    if (TemplatesChanged)
        TemplatesChanged();
    // The editor form is destroyed through the library before the library is released.
    if (EditorForm)
        mail::DeleteScrivane(EditorLibrary, EditorForm);
    EditorLibrary.reset();
}

QToolButton *TFormTemplate::toolButton(const QString &caption, const char *name)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QMenu *TFormTemplate::macroMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenuMacro"));
    const struct
    {
        const char *name;
        const char16_t *caption;
    } items[] = {{"NFormName", u"收件人姓名"}, {"N2", u"发件人姓名"}, {"N3", u"发件人信箱"}, {"N4", u"日期"}};
    for (const auto &item : items) {
        const QString caption = QString::fromUtf16(item.caption);
        QAction *action = menu->addAction(caption, this, [this, caption] { InsertMacro(caption); });
        action->setObjectName(QLatin1String(item.name));
    }
    return menu;
}

QTreeWidgetItem *TFormTemplate::addNode(const QString &caption, const QString &extension)
{
    auto *node = new QTreeWidgetItem(TreeView, {caption});
    node->setData(0, kExtensionRole, extension);
    node->setIcon(0, nodeIcon(isTextNode(node)));
    // Editable so the caption can be renamed in place.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

bool TFormTemplate::isTextNode(const QTreeWidgetItem *node)
{
    return TemplateFiles::IsTextTemplate(node->data(0, kExtensionRole).toString());
}

QString TFormTemplate::TemplatePathOf(const QTreeWidgetItem *node) const
{
    // The caption is joined straight onto m_folder, so the folder string has to end with a
    // separator for the path to land inside it.
    return m_folder + node->text(0) + node->data(0, kExtensionRole).toString();
}

void TFormTemplate::TreeViewChange(QTreeWidgetItem *current)
{
    // m_shown follows the current node even when it is null, so saveShown then has nothing to
    // write.
    m_shown = current;
    if (!current)
        return;
    const QString path = TemplatePathOf(current);
    if (isTextNode(current)) {
        EditorHost->hide();
        Memo->show();
        QFile file(path);
        // A file that cannot be opened, such as a new template never saved, shows as empty.
        QString text = file.open(QIODevice::ReadOnly) ? win::Gbk::toUnicode(file.readAll()) : QString();
        // CRLF becomes LF for the memo; saveShown adds CRLF back to every line.
        Memo->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Freshly loaded text counts as unchanged, so leaving the node does not rewrite its file.
        Memo->document()->setModified(false);
    } else {
        Memo->hide();
        if (EditorForm) {
            EditorHost->show();
            mail::DHTMLLoadFromFile(EditorLibrary, EditorForm, path);
        }
    }
}

void TFormTemplate::saveShown()
{
    // Makes sure the template folder exists before any file is written into it.
    QDir().mkpath(m_folder);
    if (!m_shown)
        return;
    const QString path = TemplatePathOf(m_shown);
    if (!Memo->isHidden() && Memo->document()->isModified()) {
        QByteArray bytes;
        // Each line gets CRLF, the last one included: "a\nb" is written as "a\r\nb\r\n" in GBK.
        for (const QString &line : Memo->toPlainText().split(u'\n'))
            bytes += win::Gbk::fromUnicode(line) + "\r\n";
        QSaveFile file(path);
        // QSaveFile replaces the file only on commit, so a failed write leaves the old file; the
        // modified flag stays set and a later save tries again.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            tell(QStringLiteral("保存文件失败:") + path);
            return;
        }
        Memo->document()->setModified(false);
    } else if (EditorForm && !EditorHost->isHidden() && mail::ScrivaneIsDirty(EditorLibrary, EditorForm)) {
        mail::DHTMLSaveToFile(EditorLibrary, EditorForm, path);
        mail::DHTMLSetModified(EditorLibrary, EditorForm, false);
    }
}

void TFormTemplate::ToolButtonSaveClick()
{
    saveShown();
}

void TFormTemplate::NewTemplate(bool text)
{
    QStringList captions;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        captions.append(TreeView->topLevelItem(i)->text(0));
    QString name;
    // Takes the first free number, compared case-insensitively: with "新建模板1" and "新建模板2" taken,
    // the new node is "新建模板3".
    for (int n = 1;; ++n) {
        name = QStringLiteral("新建模板") + QString::number(n);
        if (!captions.contains(name, Qt::CaseInsensitive))
            break;
    }
    QTreeWidgetItem *node = addNode(name, text ? QStringLiteral(".txt") : QStringLiteral(".htm"));
    // Making it current saves the previous template and shows this one (empty, as no file exists
    // yet); editItem then opens its caption for editing.
    TreeView->setCurrentItem(node);
    TreeView->editItem(node);
}

bool TFormTemplate::TreeViewEdited(QTreeWidgetItem *node, const QString &text)
{
    if (!node)
        return false;
    const QString name = text.trimmed();
    // An unchanged caption is accepted without any checks.
    if (name == node->text(0))
        return true;
    if (!mail::IsValidFileName(name)) {
        tell(QStringLiteral("模板文件名不能为空，且不能含有") + QString::fromUtf16(mail::kInvalidFileNameChars));
        return false;
    }
    QStringList captions;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        captions.append(TreeView->topLevelItem(i)->text(0));
    if (mail::HasChildNamed(captions, name)) {
        tell(QStringLiteral("已存在模板:") + name);
        return false;
    }
    // Taken before setText, because the path is built from the caption.
    const QString oldPath = TemplatePathOf(node);
    node->setText(0, name);
    // A node whose template was never saved has no file yet; a rename that
    // fails leaves the file under its old name.
    if (QFile::exists(oldPath))
        QFile::rename(oldPath, TemplatePathOf(node));
    return true;
}

void TFormTemplate::ToolButtonDeleteClick()
{
    QTreeWidgetItem *node = TreeView->currentItem();
    if (!node)
        return;
    const QString text = QStringLiteral("你确认要删除模板 [") + node->text(0) + QStringLiteral("]?");
    if (ui::dialogs().messageBox(this, QStringLiteral("提示"), text, ui::DialogService::OkCancel)
        != ui::DialogService::Ok)
        return;
    // The file may not exist for a never-saved template; removal is attempted anyway.
    QFile::remove(TemplatePathOf(node));
    // Clearing m_shown stops the current-node change caused by deleting the node from saving it
    // and recreating the file.
    if (node == m_shown) {
        m_shown = nullptr;
        Memo->document()->setModified(false);
    }
    delete node;
}

void TFormTemplate::InsertMacro(const QString &macro)
{
    // A macro is inserted as its caption in brackets, such as "[日期]".
    const QString text = u'[' + macro + u']';
    // Goes into whichever editor is visible; with neither visible nothing happens.
    if (!Memo->isHidden())
        Memo->insertPlainText(text);
    else if (EditorForm && !EditorHost->isHidden())
        mail::DHTMLInsertHtmlStr(EditorLibrary, EditorForm, text);
}

bool TFormTemplate::eventFilter(QObject *watched, QEvent *event)
{
    // Del in the tree deletes the template; while a caption is edited the
    // key goes to the editor, not to the tree.
    if (watched == TreeView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        ToolButtonDeleteClick();
        return true;
    }
    // Every other event passes on unchanged.
    return QWidget::eventFilter(watched, event);
}

void TFormTemplate::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window, which frees it and so runs the destructor's save.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
