#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/ConnectionString.h"

class QApplication;

// The road from the start of the program to an open account set with a
// logged-in operator. Works on appContext(): the main window is made first,
// then the data module, then DataModuleCreate() runs.
struct AppStartup
{
    // The program's run in app: one running program per user (a later start
    // hands over to the running one and returns 0), the main window, the data
    // module, the account set, then the event loop until the main window
    // closes. The mail library ends with the main window, before the data
    // module closes both connections. The exit code.
    static int RunProgram(QApplication &app, const QString &parameter);

    // Connects the list of account sets and opens an account set (mode "1").
    // parameter is the program's first command-line parameter: "S" (any
    // case) takes "Data/zdset.fdb" of the program folder on the database
    // server of this computer. Otherwise the server of "INIFile\Connect.Ini"
    // is tried, then the connection wizard at most twice; when all fail,
    // "连接数据库出错,程序将会终止." with the reason, and false. Attaches wait
    // ConnectIni::connectTimeout() seconds for a server. False also when the operator
    // ends the program in the account-set choice.
    static bool DataModuleCreate(const QString &parameter);

    // The list of account sets on the server named in "INIFile\Connect.Ini".
    [[nodiscard]] static db::ConnectionString ConnectAccountList();
    // The wizard, telling why the last attempt failed: the typed server's
    // list of account sets on OK, else current.
    [[nodiscard]] static db::ConnectionString ShowConnectionWizard(const db::ConnectionString &current,
                                                                   const QString &failure = {});

    // "1" start-up, "3" open again: a new login record, the account-set
    // choice (cancel ends the program), the options, the main window's
    // caption, status bar and menus. "2": another operator logs in; the
    // open windows are handed over to him (HandOverWindows): those his rights
    // refuse close, the others take his rights. Every mode ends by opening
    // the start page when the account set is in use.
    static void OpenAccountSet(const QString &mode);

    // The login dialog over the main window; on OK the login record takes
    // the operator. False when cancelled.
    static bool LoginOperator();
};
