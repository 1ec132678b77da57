/*
 * Starts the program and opens an account set. RunProgram admits one instance, creates the main
 * window and the data module, and enters the event loop only when DataModuleCreate succeeds.
 * DataModuleCreate connects the list of account sets, either a fixed local file for the parameter
 * "S" or the server from ConnectIni with up to two retries through the connection wizard, and then
 * calls OpenAccountSet in mode 1. OpenAccountSet is also the main window's opener: modes 1 and 3
 * reset the login record and let the operator choose an account set, and mode 2 changes the
 * operator. Every call ends by opening the start page when the account set is in use.
 */
#include "app/core/startup/AppStartup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/datamodule/AccountSetOptions.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/ServiceReport.h"
#include "app/core/kit/ApplicationSetup.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/OperatorHandOver.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/startup/ConnectIni.h"
#include "app/core/startup/Tfrm_Base0004.h"
#include "app/core/startup/Tfrm_Base0011.h"
#include "app/core/startup/Tfrm_ZDManager.h"
#include "platform/db/Attachment.h"
#include "platform/db/DbError.h"
#include "platform/win/MachineInfo.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/SingleInstance.h"

namespace {

db::ConnectionString listOn(const QString &server)
{
    // The trimmed server name gets "/5078:" and the list alias appended: " host " becomes
    // "host/5078:" followed by ListAlias.
    return db::ConnectionString::parse(server.trimmed() + QStringLiteral("/5078:") + QLatin1String(db::ConnectionString::ListAlias));
}

// Why the list of account sets could not be opened, as the operator reads it.
// The engine's own text goes to the technical log.
QString failureReason(const db::ConnectionString &target, const db::DbError &e)
{
    // The failure is logged before the text is built, so each failed try leaves a log record even
    // though the operator sees only the last reason.
    ServiceReport::log(QStringLiteral("打开账套列表"), e);
    // An embedded target is a file, so a missing file gets its own message without the engine's
    // reason.
    if (target.isEmbedded()) {
        const QString file = QDir::toNativeSeparators(target.clientTarget());
        if (!QFileInfo::exists(target.clientTarget()))
            return QStringLiteral("账套列表文件“%1”不存在。").arg(file);
        return QStringLiteral("账套列表文件“%1”无法打开：%2").arg(file, ServiceReport::reason(e));
    }
    return QStringLiteral("无法连接数据库服务器“%1”：%2").arg(target.server(), ServiceReport::reason(e));
}

// Connects the list; on a failure `reason` says why.
bool tryConnect(const db::ConnectionString &target, QString &reason)
{
    try {
        // Goes through the data module that RunProgram registers, which must be set before any
        // try.
        appContext().dataModule()->connectCatalogue(target);
        return true;
    } catch (const db::DbError &e) {
        // reason is written only on failure; a success leaves the previous text untouched.
        reason = failureReason(target, e);
        qInfo("The list of account sets is not reachable at %s: %s", qPrintable(target.text()),
              qPrintable(e.message()));
        return false;
    }
}

// Shows the account set and the operator in the main window.
void showAccountSet(Tfrm_XD0001 *main, Tfrm_Base0003 *dm, TLogInfo &info)
{
    AccountSetOptions::readInto(*dm, info);
    // The title is the name in the root row of bas_modName, the one with no PARENTID.
    const QString title = dm->SelectValue(QStringLiteral("select Name from bas_modName where (PARENTID is null)")).toString();
    appContext().setAppTitle(title);
    main->setWindowTitle(title);
    main->setStatusPanel(0, QStringLiteral("账套名称:") + info.ZdName);
    main->setStatusPanel(1, QStringLiteral("操作员:") + info.OpName);
    // Same rule as the start page's ApplyCompanyKind: a kind starting with "2" renames the
    // purchase-plan menu items to their order names.
    if (dm->ReadOption(QStringLiteral("CompanyKind")).startsWith(QLatin1Char('2'))) {
        main->RenameMenuItem(QStringLiteral("采购计划单"), QStringLiteral("采购订购单"));
        main->RenameMenuItem(QStringLiteral("采购计划汇总表"), QStringLiteral("采购订单汇总表"));
        main->RenameMenuItem(QStringLiteral("采购计划明细表"), QStringLiteral("采购订单明细表"));
    }
}

// The step that ends every mode: the start page of an account set in use.
void openStartPage(Tfrm_XD0001 *main)
{
    // Nothing opens without a main window, while the program is ending, or when IsStartUse is
    // anything other than 1.
    if (main && appContext().logInfo().IsStartUse == 1 && !appContext().isEnding())
        main->OpenMDIChild(QStringLiteral("TfrmSubFram"), main, 0, QStringLiteral("操作导航"));
}

// An operator chosen in the login dialog, with his view range, to be put
// into the login record.
struct LoggedOperator
{
    Tfrm_Base0011::Operator op;
    qint16 seek = 0;

    void logIn() const
    {
        TLogInfo &info = appContext().logInfo();
        info.OpCode = op.OpCode;
        info.OpName = op.OpName;
        info.OpId = op.OpId;
        info.Seek = seek;
    }
};

// The login dialog over the main window; nothing when cancelled.
std::optional<LoggedOperator> askOperator()
{
    Tfrm_Base0011 login(appContext().mainWidget());
    if (login.exec() != QDialog::Accepted)
        return std::nullopt;
    const Tfrm_Base0011::Operator op = login.chosenOperator();
    // A missing or non-numeric seek reads as 0.
    const QString seek =
        appContext().dataModule()->SelectValue(QStringLiteral("select seek from bas_opter where opid=?"), {op.OpId}).toString();
    return LoggedOperator{op, qint16(seek.toInt())};
}

// Another operator logs in over the open windows; the operator logged in
// stays when the hand-over is abandoned.
void changeOperator(Tfrm_XD0001 *main)
{
    const std::optional<LoggedOperator> chosen = askOperator();
    if (!chosen)
        return;
    const auto logIn = [&] {
        chosen->logIn();
        main->setStatusPanel(1, QStringLiteral("操作员:") + chosen->op.OpName);
    };
    // Choosing the operator already logged in only refreshes the login record; a different
    // operator goes through the hand-over of the open windows, which is given logIn.
    if (chosen->op.OpId == appContext().logInfo().OpId)
        logIn();
    else
        HandOverWindows(*main->mdiArea(), chosen->op.OpId, logIn);
}

// The main window's File menu opens the account set again, or lets another
// operator log in, by this road.
const bool accountSetOpenerSet = (Tfrm_XD0001::setAccountSetOpener(&AppStartup::OpenAccountSet), true);

} // namespace

int AppStartup::RunProgram(QApplication &app, const QString &parameter)
{
    win::SingleInstance instance;
    // A second instance returns 0 at once.
    if (!instance.tryBecomePrimary())
        return 0;
    ApplicationSetup::apply(app);

    auto mainWindow = std::make_unique<Tfrm_XD0001>();
    mainWindow->showMaximized();
    auto dataModule = std::make_unique<Tfrm_Base0003>();
    appContext().setDataModule(dataModule.get());

    int result = 0;
    if (DataModuleCreate(parameter) && !appContext().isEnding())
        result = QApplication::exec();

    // The main window is destroyed first, while the data module is still registered; the data
    // module is unregistered next and destroyed when dataModule leaves scope.
    mainWindow.reset();
    appContext().setDataModule(nullptr);
    return result;
}

db::ConnectionString AppStartup::ConnectAccountList()
{
    return listOn(ConnectIni::serverName());
}

db::ConnectionString AppStartup::ShowConnectionWizard(const db::ConnectionString &current, const QString &failure)
{
    Tfrm_Base0004 wizard;
    wizard.setFailure(failure);
    if (wizard.exec() != QDialog::Accepted)
        return current;
    return listOn(wizard.serverName());
}

bool AppStartup::DataModuleCreate(const QString &parameter)
{
    db::Attachment::setConnectTimeout(ConnectIni::connectTimeout());
    bool connected = false;
    QString reason;
    // "S", in any letter case, connects to the local list file Data/zdset.fdb in the program
    // folder, with no wizard.
    if (parameter.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
        connected = tryConnect(db::ConnectionString::parse(QStringLiteral("127.0.0.1/5078:") + win::ProgramFolder::path()
                                                           + QStringLiteral("/Data/zdset.fdb")),
                               reason);
    } else {
        db::ConnectionString target = ConnectAccountList();
        connected = tryConnect(target, reason);
        // At most three tries in all: the configured target, then one after each of two wizard
        // runs; a cancelled wizard returns the current target, which is simply tried again.
        for (int wizard = 0; !connected && wizard < 2; ++wizard) {
            target = ShowConnectionWizard(target, reason);
            connected = tryConnect(target, reason);
        }
    }
    if (!connected) {
        AppMessageBox(QStringLiteral("连接数据库出错,程序将会终止.") + QStringLiteral("\n\n") + reason, QStringLiteral("出错"));
        return false;
    }
    OpenAccountSet(QStringLiteral("1"));
    // Choosing no account set ends the program, which makes this false.
    return !appContext().isEnding();
}

bool AppStartup::LoginOperator()
{
    const std::optional<LoggedOperator> op = askOperator();
    // Cancelling leaves the login record unchanged.
    if (!op)
        return false;
    op->logIn();
    return true;
}

void AppStartup::OpenAccountSet(const QString &mode)
{
    Tfrm_XD0001 *main = Tfrm_XD0001::current();
    Tfrm_Base0003 *dm = appContext().dataModule();
    // The work runs inside CommandBoundary; the start page is opened after it, whatever the mode.
    CommandBoundary::run([&] {
        if (mode == QLatin1String("1") || mode == QLatin1String("3")) {
            // The login record is reset and filled with the machine's details before the account
            // set dialog opens.
            TLogInfo &info = appContext().resetLogInfo();
            info.ComputerName = win::MachineInfo::computerName();
            info.ComputerUser = win::MachineInfo::userName();
            info.DomainName = win::MachineInfo::domain();
            info.ComputerIP = win::MachineInfo::ipAddress();

            auto choice = std::make_unique<Tfrm_ZDManager>();
            // Cancelling the choice of account set ends the program unless it is already ending.
            if (choice->exec() != QDialog::Accepted) {
                if (!appContext().isEnding())
                    appContext().endProgram();
            } else {
                showAccountSet(main, dm, info);
                main->show();
                // Mode 3 applies Reopened first and then the state for IsStartUse; an IsStartUse
                // other than 0 or 1 adds no further state.
                if (mode == QLatin1String("3"))
                    main->ApplyMenuState(MenuState::Reopened);
                if (info.IsStartUse == 0)
                    main->ApplyMenuState(MenuState::Initialising);
                else if (info.IsStartUse == 1)
                    main->ApplyMenuState(MenuState::InUse);
            }
        } else if (mode == QLatin1String("2")) {
            changeOperator(main);
        }
    });
    openStartPage(main);
}
