#include "app/core/zdadmin/Tfrm_Back.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/ServiceReport.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/zdadmin/AccountSetAdmin.h"
#include "app/core/zdadmin/ServiceJob.h"
#include "platform/db/Attachment.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/TextEdit.h"
#include "platform/win/ProgramFolder.h"

TARVO_REGISTER_WINDOW(Tfrm_Back)

namespace {

const QString BackupFilter = QStringLiteral("备份文件(*.fbk)|*.fbk|所有文件|*.*");

db::ConnectionString beside(const db::ConnectionString &live)
{
    return db::ConnectionString::make(live.server(), live.database() + QStringLiteral(".restoring"), live.port());
}

// Another connection to the live file (another program on this computer)
// would go on writing into the file that is replaced, and its work would be
// lost: the restore is refused then, as a server refuses to restore over a
// database in use. Throws DbError.
void refuseWhenInUse(const db::ConnectionString &live, const db::Credentials &credentials)
{
    db::Attachment attachment;
    attachment.open(live, credentials);
    int others = 0;
    {
        db::Transaction tr(attachment);
        others = tr.selectValue(QStringLiteral("select count(*) from MON$ATTACHMENTS"
                                               " where MON$ATTACHMENT_ID<>current_connection"
                                               " and coalesce(MON$SYSTEM_FLAG,0)=0"))
                     .toString()
                     .toInt();
        tr.commit();
    }
    attachment.close();
    if (others > 0)
        throw db::DbError::make(0, 0, QStringLiteral("账套正在被其他用户使用，不能恢复数据。"));
}

// Puts the restored copy in place of the live database, whose connection is
// closed. On the embedded engine the files are renamed (the old one is kept
// until the new one is in place); a server's files are out of reach, so the
// proven backup is restored over the live database there, which the server
// refuses while others use it. Throws DbError; keptCopy then names the copy
// when it is all that holds the data.
void replaceLive(const db::ConnectionString &live, const db::ConnectionString &copy, const QString &backupFile,
                 const db::Credentials &credentials, ServiceJob &job, QString *keptCopy)
{
    if (live.isEmbedded()) {
        const QString target = live.clientTarget();
        const QString old = target + QStringLiteral(".old");
        const auto fail = [&copy](const db::DbError &error) {
            AccountSetAdmin::removeDatabase(copy);
            throw error;
        };
        try {
            refuseWhenInUse(live, credentials);
        } catch (const db::DbError &e) {
            fail(e);
        }
        QFile::remove(old);
        if (!QFile::rename(target, old))
            fail(db::DbError::make(0, 0, QStringLiteral("无法替换账套文件：") + target));
        if (!QFile::rename(copy.clientTarget(), target)) {
            QFile::rename(old, target);
            fail(db::DbError::make(0, 0, QStringLiteral("无法替换账套文件：") + target));
        }
        QFile::remove(old);
        return;
    }
    if (!job.run([live, credentials, backupFile](const db::Services::Progress &progress) {
            AccountSetAdmin::restore(live, credentials, backupFile, true, progress);
        })) {
        // The copy holds the restored data when the live database is gone.
        if (AccountSetAdmin::databaseExists(live))
            AccountSetAdmin::removeDatabase(copy);
        else
            *keptCopy = copy.database();
        throw *job.error();
    }
    AccountSetAdmin::removeDatabase(copy);
}

void tellFailure(const QString &text)
{
    AppMessageBox(text, QStringLiteral("操作提示"), ui::DialogService::OkOnly, ui::DialogService::Icon::Warning);
}

} // namespace

Tfrm_Back::Tfrm_Back(QWidget *owner, int id)
    : QDialog(owner), m_status(new QLabel(this)), m_animation(new QProgressBar(this)), m_log(new ui::PlainTextEdit(this)),
      m_job(new ServiceJob(this)), m_mode(id)
{
    setObjectName(QStringLiteral("frm_Back"));
    setWindowTitle(id == 2 ? QStringLiteral("数据恢复") : QStringLiteral("数据备份"));
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_animation->setObjectName(QStringLiteral("animation"));
    m_animation->setRange(0, 0);
    m_animation->setTextVisible(false);
    m_animation->hide();
    m_log->setObjectName(QStringLiteral("memoLog"));
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(5000);
    m_log->setMinimumWidth(480);
    connect(m_job, &ServiceJob::line, m_log, &QPlainTextEdit::appendPlainText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_animation);
    layout->addWidget(m_log);
}

Tfrm_Back::~Tfrm_Back() = default;

int Tfrm_Back::exec()
{
    // The file is asked for before the window shows, so no empty window
    // stands behind the file dialog; the window shows while the service runs.
    if (!m_started && (m_mode == 1 || m_mode == 2)) {
        m_started = true;
        return (m_mode == 1 ? BackupAccountSet() : RestoreAccountSet()) ? Accepted : Rejected;
    }
    return QDialog::exec();
}

QWidget *Tfrm_Back::fileDialogParent() const
{
    return isVisible() ? const_cast<Tfrm_Back *>(this) : (parentWidget() ? parentWidget() : appContext().mainWidget());
}

QString Tfrm_Back::defaultBackupFile()
{
    const QString folder = win::ProgramFolder::resolve(u"DataBack")
                               .value_or(win::ProgramFolder::path() + QStringLiteral("/DataBack"));
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + appContext().logInfo().ZdCode
        + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void Tfrm_Back::startWork(const QString &status)
{
    m_busy = true;
    m_started = true;
    m_status->setText(status);
    m_animation->show();
    m_log->clear();
    if (!isVisible()) {
        setModal(true);
        show();
    }
}

void Tfrm_Back::endWork()
{
    m_busy = false;
    m_animation->hide();
    hide();
}

bool Tfrm_Back::BackupAccountSet()
{
    setWindowTitle(QStringLiteral("数据备份"));
    const QString file = ui::dialogs().saveFileName(fileDialogParent(), QString(), BackupFilter, defaultBackupFile(),
                                                    QStringLiteral("fbk"));
    Tfrm_Base0003 *dm = appContext().dataModule();
    if (file.isEmpty() || !dm->isAccountSetOpen()) {
        done(QDialog::Rejected);
        return false;
    }
    const db::ConnectionString database = dm->dbDemo().connectionString();
    const db::Credentials credentials = dm->credentials();
    startWork(QStringLiteral("系统正在备份数据请稍候……"));
    const bool ok = m_job->run([database, credentials, file](const db::Services::Progress &progress) {
        AccountSetAdmin::backup(database, credentials, file, progress);
    });
    endWork();
    if (ok)
        AppMessageBox(QStringLiteral("数据备份成功!"));
    else
        tellFailure(ServiceReport::failure(QStringLiteral("数据备份失败!"), *m_job->error()));
    done(ok ? QDialog::Accepted : QDialog::Rejected);
    return ok;
}

bool Tfrm_Back::RestoreAccountSet()
{
    setWindowTitle(QStringLiteral("数据恢复"));
    const QString file = ui::dialogs().openFileName(fileDialogParent(), QString(), BackupFilter, defaultBackupFile());
    Tfrm_Base0003 *dm = appContext().dataModule();
    if (file.isEmpty() || !dm->isAccountSetOpen()) {
        done(QDialog::Rejected);
        return false;
    }
    const db::ConnectionString live = dm->dbDemo().connectionString();
    const db::ConnectionString copy = beside(live);
    const db::Credentials credentials = dm->credentials();
    startWork(QStringLiteral("系统正在恢复数据请稍候……"));

    std::optional<db::DbError> failure;
    QString keptCopy;
    // A copy left by an earlier attempt that broke off is ours to replace.
    if (AccountSetAdmin::databaseExists(copy))
        AccountSetAdmin::removeDatabase(copy);
    if (!m_job->run([copy, credentials, file](const db::Services::Progress &progress) {
            AccountSetAdmin::restore(copy, credentials, file, false, progress);
        })) {
        failure = m_job->error();
        AccountSetAdmin::removeDatabase(copy);
    } else {
        dm->closeAccountSet();
        try {
            replaceLive(live, copy, file, credentials, *m_job, &keptCopy);
        } catch (const db::DbError &e) {
            failure = e;
        }
    }
    try {
        if (!dm->isAccountSetOpen())
            dm->connectAccountSet(live);
    } catch (const db::DbError &e) {
        if (!failure)
            failure = e;
    }
    endWork();
    if (failure)
        tellFailure(ServiceReport::failure(QStringLiteral("数据恢复失败!"), *failure)
                    + (keptCopy.isEmpty() ? QString() : QStringLiteral("\n恢复的数据保存在：") + keptCopy));
    else
        AppMessageBox(QStringLiteral("数据恢复成功!"));
    done(failure ? QDialog::Rejected : QDialog::Accepted);
    return !failure;
}

void Tfrm_Back::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void Tfrm_Back::closeEvent(QCloseEvent *event)
{
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
