/*
 * Shows the attachments of the current contact record in a one-column grid, with a context menu to
 * open, save or delete one. A double click opens one when m_openOnDoubleClick is set. setRecords
 * follows a records dataset, and on each row move, reset or row change followRecord reopens
 * qryDetail on that record's LINKRECID, unless it is already open on it. Deleting posts and
 * commits at once, while applyPending and cancelPending let the owning form post or drop other
 * edits. Opening writes the stored bytes into a private per-process folder, refuses files that
 * look runnable, and hands the path to a replaceable opener.
 */
#include "app/masterdata/ContactAttachments.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"

namespace {

using Dialogs = ui::DialogService;

ContactAttachments::Opener &opener()
{
    // The opener is a function-local static, built on first use. setOpener replaces it for every
    // later open.
    static ContactAttachments::Opener o = [](const QString &path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return o;
}

void openFailed(const QString &reason)
{
    // The reason comes first, followed by the advice to save the file locally before opening it.
    AppMessageBox(reason.trimmed() + QStringLiteral(";打开文件失败,请先保存到本地再打开."), QStringLiteral("错误"),
                  Dialogs::OkOnly, Dialogs::Icon::Error);
}

// Names that a desktop would run rather than open.
constexpr const char *kRunnableSuffixes[] = {
    "sh",  "bash", "zsh", "csh", "ksh", "fish", "py",  "pyw", "pl",  "rb",   "php", "lua", "tcl",
    "js",  "jse",  "mjs", "vbs", "vbe", "wsf",  "wsh", "ps1", "psm1", "bat", "cmd", "com", "exe",
    "msi", "scr",  "pif", "cpl", "jar", "run",  "bin", "elf", "out", "appimage", "desktop", "so", "hta", "lnk"};

// The check uses QMimeType::inherits, so types derived from any of these are also caught.
constexpr const char *kRunnableMimeTypes[] = {
    "application/x-executable", "application/x-pie-executable", "application/x-sharedlib",
    "application/x-shellscript", "application/x-desktop", "application/x-ms-dos-executable",
    "application/x-msdownload", "application/x-msi", "application/x-java-archive", "application/javascript",
    "application/x-perl", "text/x-python", "application/x-python", "application/x-ruby", "application/x-php",
    "text/x-script", "application/x-appimage"};

} // namespace

ContactAttachments::ContactAttachments(QWidget *parent)
    : QWidget(parent), qryDetail(new db::DataSet(appContext().dataModule()->dbDemo(), this)),
      gridDetail(new grid::DataGrid(this)), menu(new QMenu(this))
{
    qryDetail->setObjectName(QStringLiteral("qryDetail"));
    qryDetail->setCachedUpdates(true);
    // Only the select reads FJCONTENT, and insert and update write just LINKRECID and FJPATH.
    // Update and delete find the row by its old LINKRECID and FJPATH pair.
    qryDetail->setSelectSql(QStringLiteral("select LINKRECID, FJPATH, FJCONTENT from BAS_FJDTL where linkrecid=:linkrecid"));
    qryDetail->setInsertSql(QStringLiteral("insert into BAS_FJDTL (LINKRECID, FJPATH) values (:LINKRECID, :FJPATH)"));
    qryDetail->setUpdateSql(QStringLiteral("update BAS_FJDTL set LINKRECID=:LINKRECID, FJPATH=:FJPATH "
                                           "where LINKRECID=:OLD_LINKRECID and FJPATH=:OLD_FJPATH"));
    qryDetail->setDeleteSql(QStringLiteral("delete from BAS_FJDTL where LINKRECID=:OLD_LINKRECID and FJPATH=:OLD_FJPATH"));
    gridDetail->setObjectName(QStringLiteral("gridDetail"));
    gridDetail->setSourceModel(new db::DataSetModel(qryDetail, this));
    grid::GridColumn name;
    name.fieldName = QStringLiteral("FJPATH");
    name.title = QStringLiteral("附件文件名");
    name.width = 300;
    gridDetail->setColumns({name});
    act_open = menu->addAction(QStringLiteral("打开附件"));
    act_saveAs = menu->addAction(QStringLiteral("附件另存"));
    act_delete = menu->addAction(QStringLiteral("删除附件"));
    CommandBoundary::connect(act_open, &QAction::triggered, this, [this] { openAttachment(); });
    CommandBoundary::connect(act_saveAs, &QAction::triggered, this, [this] { saveAttachment(); });
    CommandBoundary::connect(act_delete, &QAction::triggered, this, [this] { deleteAttachment(); });
    gridDetail->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, so it is mapped from the viewport to place
    // the menu at the cursor.
    connect(gridDetail, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { menu->popup(gridDetail->viewport()->mapToGlobal(pos)); });
    CommandBoundary::connect(gridDetail, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_openOnDoubleClick)
            openAttachment();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gridDetail);
}

void ContactAttachments::setOpener(Opener o) { opener() = std::move(o); }

void ContactAttachments::setRecords(db::DataSet *records)
{
    // Drops the previous dataset's connections first, so an old dataset no longer moves this
    // widget. A null argument stops following, and followRecord then reopens on a null key.
    if (m_records)
        disconnect(m_records, nullptr, this, nullptr);
    m_records = records;
    if (records) {
        auto follow = [this] { CommandBoundary::run([this] { followRecord(); }); };
        connect(records, &db::DataSet::currentRowChanged, this, follow);
        connect(records, &db::DataSet::resetDone, this, follow);
        connect(records, &db::DataSet::rowChanged, this, follow);
    }
    followRecord();
}

void ContactAttachments::followRecord()
{
    db::Value record;
    // The key is read only when the records are open and either have rows or are not in Browse
    // state, so a record being inserted is followed too. In every other case the key stays null.
    if (m_records && m_records->isActive() && (!m_records->isEmpty() || m_records->state() != db::DataSet::State::Browse))
        record = m_records->value(u"LINKRECID");
    // Reopening is skipped when qryDetail is already open on the same key, so repeated signals for
    // one record do no work.
    if (qryDetail->isActive() && qryDetail->param(QStringLiteral("LINKRECID")) == record)
        return;
    reload(record);
}

void ContactAttachments::reload()
{
    reload(qryDetail->param(QStringLiteral("LINKRECID")));
}

void ContactAttachments::reload(const db::Value &record)
{
    // Any open transaction of qryDetail is rolled back before the reopen with the new parameter.
    qryDetail->close();
    if (qryDetail->transaction().isActive())
        qryDetail->transaction().rollback();
    qryDetail->setParam(QStringLiteral("LINKRECID"), record);
    qryDetail->open();
}

bool ContactAttachments::hasAttachment() const
{
    return qryDetail->isActive() && !qryDetail->isEmpty();
}

QString ContactAttachments::baseName(const QString &storedName)
{
    // Keeps what follows the later of the last / or \. With no separator, -1 + 1 keeps the whole
    // name. For example, "C:\docs\a.pdf" gives "a.pdf", while "x/.." gives empty.
    const qsizetype cut = std::max(storedName.lastIndexOf(u'/'), storedName.lastIndexOf(u'\\'));
    const QString name = storedName.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

QString ContactAttachments::runnableReason(const QString &path)
{
    // Checks run in order: the suffix, then the first 512 bytes for a #! line, an ELF or MZ header
    // or a desktop entry, then the MIME type from the name and bytes. The first match returns its
    // message; no match returns empty.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char *s : kRunnableSuffixes)
        if (suffix == QLatin1String(s))
            return QStringLiteral("附件是程序或脚本,不能直接打开");
    QByteArray head;
    QFile file(path);
    // If the file cannot be read, head stays empty and only the name-based checks can match.
    if (file.open(QIODevice::ReadOnly))
        head = file.read(512);
    if (head.startsWith("#!") || head.startsWith("\x7f" "ELF") || head.startsWith("MZ"))
        return QStringLiteral("附件是程序或脚本,不能直接打开");
    if (head.contains("[Desktop Entry]"))
        return QStringLiteral("附件是桌面启动项,不能直接打开");
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(path, head);
    for (const char *runnable : kRunnableMimeTypes)
        if (type.inherits(QLatin1String(runnable)))
            return QStringLiteral("附件是程序或脚本,不能直接打开");
    return {};
}

QString ContactAttachments::privateFolder()
{
    // Made owner-only by QTemporaryDir; removed when the program ends.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarvo-attachments-XXXXXX"));
    // An invalid folder gives an empty path, which openAttachment reports.
    return folder.isValid() ? folder.path() : QString();
}

void ContactAttachments::openAttachment()
{
    if (!hasAttachment())
        return;
    // Only the base name is used, so the file is always created directly inside the private
    // folder, and an invalid name is reported.
    const QString name = baseName(qryDetail->value(u"FJPATH").toString());
    const QString folder = privateFolder();
    if (name.isEmpty() || folder.isEmpty()) {
        openFailed(name.isEmpty() ? QStringLiteral("附件名称无效") : QStringLiteral("无法建立临时文件夹"));
        return;
    }
    const QString path = QDir(folder).filePath(name);
    // A file left by an earlier open of the same name is removed. NewOnly then fails instead of
    // writing into any file that is still there.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        openFailed(file.errorString());
        return;
    }
    // The written copy is readable and writable by its owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = qryDetail->value(u"FJCONTENT").toByteArray();
    if (file.write(bytes) != bytes.size()) {
        openFailed(file.errorString());
        return;
    }
    file.close();
    // Checked again after writing because the file may be gone by the time it is opened.
    if (!QFileInfo::exists(path)) {
        AppMessageBox(QStringLiteral("文件已被删除或移动,打开失败。"), QStringLiteral("提示"), Dialogs::OkOnly,
                      Dialogs::Icon::Information);
        return;
    }
    // The check reads the written copy, so it sees the stored bytes and not only the name.
    if (const QString reason = runnableReason(path); !reason.isEmpty()) {
        openFailed(reason);
        return;
    }
    opener()(path);
}

void ContactAttachments::saveAttachment()
{
    if (!hasAttachment())
        return;
    // The dialog proposes the stored base name, and an empty answer means the operator cancelled.
    const QString path = ui::dialogs().saveFileName(DialogParent(), QString(), QString(),
                                                    baseName(qryDetail->value(u"FJPATH").toString()));
    if (path.isEmpty())
        return;
    QFile file(path);
    const QByteArray bytes = qryDetail->value(u"FJCONTENT").toByteArray();
    // Truncate overwrites a chosen existing file. A failed open or a short write shows the file's
    // error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        AppMessageBox(file.errorString(), QStringLiteral("错误"), Dialogs::OkOnly, Dialogs::Icon::Error);
}

void ContactAttachments::deleteAttachment()
{
    if (!hasAttachment())
        return;
    if (AppMessageBox(QStringLiteral("您确实要删除该附件？"), QStringLiteral("删除确认"), Dialogs::YesNo,
                      Dialogs::Icon::Question)
        != Dialogs::Yes)
        return;
    // The delete is posted and committed at once rather than waiting for applyPending.
    qryDetail->deleteRecord();
    appContext().dataModule()->PostAndCommit(*qryDetail);
}

bool ContactAttachments::applyPending()
{
    // Returns true when the query is closed, or when there are no pending updates and no edit in
    // progress.
    if (!qryDetail->isActive() || (!qryDetail->hasPendingUpdates() && qryDetail->state() == db::DataSet::State::Browse))
        return true;
    // Otherwise the result is true only when PostAndCommit reports Done.
    return appContext().dataModule()->PostAndCommit(*qryDetail) == RecordResult::Done;
}

void ContactAttachments::cancelPending()
{
    if (!qryDetail->isActive())
        return;
    // Only an edit or insert in progress is cancelled.
    if (qryDetail->state() != db::DataSet::State::Browse)
        qryDetail->cancel();
}
