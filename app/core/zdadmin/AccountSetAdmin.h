#pragma once

#include <QList>
#include <QString>

#include "platform/db/ConnectionString.h"
#include "platform/db/Services.h"

class QLineEdit;

// What the account-set windows share: the entries of the list of account
// sets, the options of a new account set, and making or removing account-set
// databases on the server that holds them. Every typed value is bound as a
// parameter, so a quote or ";" is stored as typed.
struct AccountSetAdmin
{
    // One option row of BASESYSTEMINFO, addressed by its name in any case.
    struct Option
    {
        QString name;
        QString value;
    };
    using Options = QList<Option>;

    // One row of TBL_ZD.
    struct ListEntry
    {
        QString code;
        QString name;
        QString dataPath;
        QString serverName;
    };

    // Whether the list of account sets holds the code. Letter case is
    // ignored, as the options window addresses the row by the upper-case code.
    [[nodiscard]] static bool codeExists(const QString &code);
    static void addToList(const ListEntry &entry);
    // The check of a new code before anything is written: a code the list
    // holds is refused ("已存在相同的账套代号，请重新输入！", focus on the
    // edit), a database error is reported. True when the code may be used.
    [[nodiscard]] static bool codeIsFree(QLineEdit *code);

    // The server a new or imported account set lives on unless the operator
    // types another: this computer, which is "Localhost" (the embedded engine)
    // when the list of account sets itself is on the embedded engine.
    [[nodiscard]] static QString defaultServer();
    // The program's "Data" folder with a trailing separator.
    [[nodiscard]] static QString dataFolder();
    // The template backup every account set is restored from.
    [[nodiscard]] static QString templateBackup();

    // Writes the options into the account set in one transaction.
    static void writeOptions(const db::ConnectionString &database, const Options &options);

    // The user and password of the data layer's setting.
    [[nodiscard]] static db::Credentials credentials();
    // Backup and restore through the service manager of the database's
    // server; they run on any thread and throw DbError. A restore that does
    // not replace needs a database that does not exist yet. Both fail when
    // the service ends without gbak's closing line: the engine ends the
    // restore of a truncated backup without an error of its own.
    static void backup(const db::ConnectionString &database, const db::Credentials &credentials,
                       const QString &backupFile, const db::Services::Progress &progress = {});
    static void restore(const db::ConnectionString &database, const db::Credentials &credentials,
                        const QString &backupFile, bool replace, const db::Services::Progress &progress = {});
    // Whether something lies at the place: a file for the embedded engine, a
    // database that the server opens otherwise (false also when the server
    // cannot be reached: never a reason to remove anything).
    [[nodiscard]] static bool databaseExists(const db::ConnectionString &database);
    // Removes a database this program made and that failed half way; a file
    // the engine no longer opens is deleted when it is local. Never throws.
    static void removeDatabase(const db::ConnectionString &database) noexcept;

    // Closes the open account set and runs the account-set choice again, as
    // the main menu's "打开账套" does.
    static void reopenAccountSet();
};
