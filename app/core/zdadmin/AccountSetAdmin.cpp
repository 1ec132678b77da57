/*
 * Implements the shared helpers of the account-set windows. Queries on the list of account sets
 * run through the data module's list transaction or RunListSQL. Account-set databases are reached
 * either through short-lived attachments opened with credentials() or through the service manager.
 * backup() and restore() both go through runToTheEnd, so success means gbak's verbose closing line
 * appeared, not only that no exception came. reopenAccountSet either hands over to the main
 * window's menu command or closes and reopens the account set itself.
 */
#include "app/core/zdadmin/AccountSetAdmin.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <functional>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/startup/AppStartup.h"
#include "platform/db/Attachment.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/win/MachineInfo.h"
#include "platform/win/ProgramFolder.h"

namespace {

// Falls back to the program folder joined with the fallback by "/" when the spec path does not
// resolve; for example "Data" becomes "<program folder>/Data".
QString underProgramFolder(QStringView specPath, const QString &fallback)
{
    return win::ProgramFolder::resolve(specPath).value_or(win::ProgramFolder::path() + QLatin1Char('/') + fallback);
}

// Runs a service action with gbak's verbose output; the action failed when
// the line gbak writes at its end never came.
void runToTheEnd(const std::function<void(const db::Services::Progress &)> &action, QStringView endLine,
                 const QString &failure, const db::Services::Progress &progress)
{
    // Latches: once any line has contained the end line, later lines cannot clear it.
    bool ended = false;
    action([&](const QString &line) {
        ended = ended || line.contains(endLine);
        // An empty progress callback is skipped, so callers may omit it.
        if (progress)
            progress(line);
    });
    // This check runs only when the action returns normally; a DbError thrown by the service
    // itself passes through unchanged.
    if (!ended)
        throw db::DbError::make(0, 0, failure);
}

} // namespace

db::Credentials AccountSetAdmin::credentials()
{
    // Before a data module exists, for example early in startup, the environment supplies the user
    // and password.
    if (Tfrm_Base0003 *dm = appContext().dataModule())
        return dm->credentials();
    return db::Credentials::fromEnvironment();
}

bool AccountSetAdmin::codeExists(const QString &code)
{
    db::Transaction &tr = appContext().dataModule()->tsZDmanager();
    int count = 0;
    // The count is read inside the list transaction's run().
    tr.run([&] {
        count = tr.selectValue(QStringLiteral("select count(*) from TBL_ZD where upper(CODE)=upper(?)"), {code})
                    .toString()
                    .toInt();
    });
    return count > 0;
}

bool AccountSetAdmin::codeIsFree(QLineEdit *code)
{
    bool free = false;
    // If codeExists throws, CommandBoundary handles the error and free keeps its initial false, so
    // a database error also refuses the code.
    CommandBoundary::run([&] {
        free = !codeExists(code->text());
        if (free)
            return;
        AppMessageBox(QStringLiteral("已存在相同的账套代号，请重新输入！"));
        TryFocus(code);
    });
    return free;
}

void AccountSetAdmin::addToList(const ListEntry &entry)
{
    appContext().dataModule()->RunListSQL(
        QStringLiteral("insert into TBL_ZD(CODE,ZDNAME,DATAPATH,SERVERNAME) values(?,?,?,?)"),
        {entry.code, entry.name, entry.dataPath, entry.serverName});
}

QString AccountSetAdmin::defaultServer()
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    // Without a data module, or with an embedded list database, the answer is "Localhost" rather
    // than the computer name.
    if (!dm || dm->zdData().connectionString().isEmbedded())
        return QStringLiteral("Localhost");
    return win::MachineInfo::computerName();
}

QString AccountSetAdmin::dataFolder()
{
    return underProgramFolder(u"Data", QStringLiteral("Data")) + QLatin1Char('/');
}

QString AccountSetAdmin::templateBackup()
{
    // The spec path uses a backslash while the fallback uses "/".
    return underProgramFolder(u"sample\\sample.fbk", QStringLiteral("sample/sample.fbk"));
}

void AccountSetAdmin::writeOptions(const db::ConnectionString &database, const Options &options)
{
    db::Attachment attachment;
    attachment.open(database, credentials());
    {
        // One statement is prepared once and rebound for each option; commit comes only after
        // every row has executed, so a throw skips it.
        db::Transaction tr(attachment);
        db::Statement st(tr, QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where upper(NAME)=upper(?)"));
        for (const Option &option : options)
            st.bind(0, option.value).bind(1, option.name).execute();
        tr.commit();
    }
    attachment.close();
}

void AccountSetAdmin::backup(const db::ConnectionString &database, const db::Credentials &credentials,
                             const QString &backupFile, const db::Services::Progress &progress)
{
    runToTheEnd(
        [&](const db::Services::Progress &lines) { db::Services(database, credentials).backup(backupFile, lines); },
        u"closing file, committing, and finishing", QStringLiteral("数据备份没有完成。"), progress);
}

void AccountSetAdmin::restore(const db::ConnectionString &database, const db::Credentials &credentials,
                              const QString &backupFile, bool replace, const db::Services::Progress &progress)
{
    db::Services::RestoreOptions options;
    options.replace = replace;
    runToTheEnd(
        [&](const db::Services::Progress &lines) {
            db::Services(database, credentials).restore(backupFile, options, lines);
        },
        u"finishing, closing, and going home", QStringLiteral("备份文件不完整或已损坏，数据恢复没有完成。"), progress);
}

bool AccountSetAdmin::databaseExists(const db::ConnectionString &database)
{
    // An embedded database is checked as a file without opening it.
    if (database.isEmbedded())
        return QFileInfo::exists(database.clientTarget());
    try {
        db::Attachment attachment;
        attachment.open(database, credentials());
        attachment.close();
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

void AccountSetAdmin::removeDatabase(const db::ConnectionString &database) noexcept
{
    // Any std::exception from the open or the drop is logged, and then only an embedded database's
    // file is removed directly; a server database is left alone.
    try {
        db::Attachment attachment;
        attachment.open(database, credentials());
        attachment.dropDatabase();
        return;
    } catch (const std::exception &e) {
        qInfo("Dropping %s: %s", qPrintable(database.text()), e.what());
    }
    if (database.isEmbedded())
        QFile::remove(database.clientTarget());
}

void AccountSetAdmin::reopenAccountSet()
{
    // With a main window, its "cmd:OpenAccountSet" entry does the closing and the new choice.
    if (Tfrm_XD0001 *main = Tfrm_XD0001::current()) {
        main->runMenuEntry(QStringLiteral("cmd:OpenAccountSet"));
        return;
    }
    // A failed close is only logged, so the account-set choice still runs.
    try {
        appContext().dataModule()->closeAccountSet();
    } catch (const db::DbError &e) {
        qInfo("Closing the account set: %s", qPrintable(e.message()));
    }
    AppStartup::OpenAccountSet(QStringLiteral("3"));
}
