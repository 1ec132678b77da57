/*
 * Shows a message's attachment parts as icons, and opens or saves them through a context menu and
 * double-click. Every row stores a raw pointer to its part, and each read of it first asks the
 * message check. Opening saves the part into the cache folder once, clears its execute bits and
 * remembers the copy's path on the row. The copy is handed to the replaceable opener only when
 * IsRunnable says no.
 */
#include "mail/client/AttachmentListView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeDatabase>
#include <QUrl>

#include "mail/engine/AttachmentList.h"
#include "mail/engine/FileDialogs.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TMimeMessage.h"
#include "platform/ui/DialogService.h"

namespace {

// Names that run when opened: Windows programs as the mail names them, and
// what the desktop would start here.
const QStringList kRunnableSuffixes = {
    QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),  QStringLiteral("pif"),
    QStringLiteral("cmd"), QStringLiteral("scr"), QStringLiteral("msi"),  QStringLiteral("vbs"),
    QStringLiteral("js"),  QStringLiteral("jse"), QStringLiteral("wsf"),  QStringLiteral("ps1"),
    QStringLiteral("lnk"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("run"),
    QStringLiteral("bin"), QStringLiteral("py"),  QStringLiteral("pl"),   QStringLiteral("rb"),
    QStringLiteral("jar"), QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("deb"),
    QStringLiteral("rpm")};

// Matched with QMimeType::inherits, so types derived from these count as well.
const QStringList kRunnableTypes = {
    QStringLiteral("application/x-executable"),     QStringLiteral("application/x-sharedlib"),
    QStringLiteral("application/x-shellscript"),    QStringLiteral("application/x-desktop"),
    QStringLiteral("application/x-ms-dos-executable"), QStringLiteral("application/x-msdownload"),
    QStringLiteral("application/x-java-archive"),   QStringLiteral("application/x-perl"),
    QStringLiteral("text/x-python"),                QStringLiteral("application/x-ruby"),
    QStringLiteral("application/javascript"),       QStringLiteral("application/x-deb"),
    QStringLiteral("application/x-rpm"),            QStringLiteral("application/vnd.appimage")};

bool isRunnableType(const QMimeType &type)
{
    for (const QString &name : kRunnableTypes)
        if (type.inherits(name))
            return true;
    return false;
}

// A function-local static, so a test's replacement through setOpener applies to every view.
AttachmentListView::Opener &opener()
{
    static AttachmentListView::Opener current = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return current;
}

void dropExecuteBits(const QString &path)
{
    // Clears all four execute permissions and keeps the other permission bits.
    QFile::setPermissions(path, QFile::permissions(path)
                                    & ~(QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther));
}

void warnRunnable(QWidget *owner)
{
    ui::dialogs().messageBox(owner, QStringLiteral("警告"),
                             QStringLiteral("这是一个可执行的附件，可能带有病毒或是恶意攻击程序，\r\n"
                                            "建议您不要执行陌生人发过来的可执行程序,要继续执行吗?"),
                             ui::DialogService::OkCancel, ui::DialogService::Icon::Warning);
}

} // namespace

AttachmentListView::AttachmentListView(QWidget *parent) : QListWidget(parent), PopupMenuAttach(new QMenu(this))
{
    setObjectName(QStringLiteral("ListViewAttach"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(32, 32));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    setSortingEnabled(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    hide();
    PopupMenuAttach->setObjectName(QStringLiteral("PopupMenuAttach"));
    // A null entry stands for SaveAttachmentAs: it returns a QString, so it does not fit the void
    // member type and is connected through a lambda instead.
    const std::pair<const char16_t *, void (AttachmentListView::*)()> commands[] = {
        {u"打开", &AttachmentListView::OpenAttachment},
        {u"另存为", nullptr},
        {u"另存并打开", &AttachmentListView::SaveAndOpenAttachment},
        {u"另存所有", &AttachmentListView::SaveAllAttachments}};
    for (const auto &[caption, slot] : commands) {
        QAction *a = PopupMenuAttach->addAction(QString::fromUtf16(caption));
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        else
            connect(a, &QAction::triggered, this, [this] { SaveAttachmentAs(); });
    }
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { OpenAttachment(); });
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuAttach->popup(viewport()->mapToGlobal(at)); });
}

AttachmentListView::Opener AttachmentListView::setOpener(Opener next)
{
    // The old opener is moved out before the new one is moved in, and the old one is returned to
    // the caller.
    Opener before = std::move(opener());
    opener() = std::move(next);
    return before;
}

bool AttachmentListView::IsRunnable(const QString &path)
{
    const QFileInfo info(path);
    // The suffix is lowercased, so "Setup.EXE" counts as "exe".
    if (kRunnableSuffixes.contains(info.suffix().toLower()))
        return true;
    const QMimeDatabase types;
    // The name is checked first. The content is sniffed only when the file exists, which catches a
    // program with a harmless-looking name.
    return isRunnableType(types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension))
           || (info.exists() && isRunnableType(types.mimeTypeForFile(path, QMimeDatabase::MatchContent)));
}

void AttachmentListView::FillAttachmentList(mail::TMailMessage &message)
{
    clear();
    if (message.attachments().empty()) {
        hide();
        return;
    }
    show();
    for (const auto &part : message.attachments()) {
        auto *item = new QListWidgetItem(mail::GetFileTypeIcon(part->fileName()), part->fileName(), this);
        // The part pointer is stored without ownership; partAt reads it back.
        item->setData(PartRole, QVariant::fromValue(static_cast<void *>(part.get())));
    }
}

mail::TMimeMessage *AttachmentListView::partAt(int row) const
{
    const QListWidgetItem *it = item(row);
    // Once the message check says no, every row yields null and none of the stored pointers is
    // used.
    if (!it || (m_alive && !m_alive()))
        return nullptr;
    return static_cast<mail::TMimeMessage *>(it->data(PartRole).value<void *>());
}

mail::TMimeMessage *AttachmentListView::selectedPart() const
{
    const QListWidgetItem *item = currentItem();
    // The current item counts only while it is also selected.
    return item && item->isSelected() ? partAt(row(item)) : nullptr;
}

void AttachmentListView::OpenAttachment()
{
    QListWidgetItem *item = currentItem();
    mail::TMimeMessage *part = selectedPart();
    if (!part)
        return;
    // A copy saved before is reused while it still exists; otherwise a new one is written to the
    // cache.
    QString path = item->data(SavedPathRole).toString();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        path = part->SaveToCache(true, m_cacheFolder);
        if (path.isEmpty())
            return;
        // The execute bits are dropped before the path is stored on the row, so a reused copy
        // never has them.
        dropExecuteBits(path);
        item->setData(SavedPathRole, path);
    }
    RunAttachmentFile(path);
}

void AttachmentListView::RunAttachmentFile(const QString &path)
{
    if (IsRunnable(path)) {
        warnRunnable(this);
        return;
    }
    opener()(path);
}

QString AttachmentListView::SaveAttachmentAs()
{
    mail::TMimeMessage *part = selectedPart();
    if (!part) {
        ui::dialogs().messageBox(this, QApplication::applicationDisplayName(), QStringLiteral("请选中一个附件"));
        return {};
    }
    // Only the base name of the part's file name is proposed, so a folder written into the name is
    // dropped.
    QString path = QFileInfo(part->fileName()).fileName();
    // path goes in as the proposed name and comes back as the chosen file.
    if (!mail::ChooseSaveFile(window(), QStringLiteral("*.*|*.*"), path))
        return {};
    return part->SaveToFile(path) ? path : QString();
}

void AttachmentListView::SaveAndOpenAttachment()
{
    const QString path = SaveAttachmentAs();
    if (!path.isEmpty())
        RunAttachmentFile(path);
}

void AttachmentListView::SaveAllAttachments()
{
    const QString folder = ui::dialogs().folderName(window(), QStringLiteral("选择文件夹"));
    if (folder.isEmpty())
        return;
    for (int i = 0; i < count(); ++i) {
        // A missing part, for example after the message is gone, ends the whole loop.
        mail::TMimeMessage *part = partAt(i);
        if (!part)
            return;
        // The name is made safe and then reduced to its base name; a part that ends up with no
        // name is skipped.
        const QString name = QFileInfo(mail::TMimeMessage::SafeFileName(part->fileName())).fileName();
        if (name.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(name);
        // An existing file is replaced only when the user answers Ok; otherwise that part is
        // skipped.
        if (QFileInfo::exists(path)
            && ui::dialogs().messageBox(window(), QStringLiteral("警告"), path + QStringLiteral(" 已存在，要替换它吗?"),
                                        ui::DialogService::OkCancel, ui::DialogService::Icon::Warning)
                   != ui::DialogService::Ok)
            continue;
        part->SaveToFile(path);
    }
}
