#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "platform/win/WindowHandle.h"

class QTreeWidgetItem;

namespace mail {
class TAddrList;
class TAllBoxList;
}
namespace win {
class IniFile;
}
class TransferManager;

// The module-wide state of the e-mail library, one instance from InitVelloq
// to DestroyVelloq (Start() and Stop()). Main thread only, except that the
// transfer workers read the two INI stores (which lock themselves).
struct MailModuleState
{
    // The host window of the last LoadVelloq or SendMail: where the mail
    // notices go (0 until then).
    win::WindowHandle HostWindow = 0;
    // The one mail centre window, when open.
    QPointer<QWidget> MailCentre;
    // Compose windows opened by SendMail and still open.
    QList<QPointer<QWidget>> ComposeWindows;
    // The host program's folder with a trailing "/", its "Mail" folder, and
    // the root of every mailbox path (MailFolder + "/").
    QString ProgramFolder;
    QString MailFolder;
    QString MailRoot;
    // The folder "velloq" in the user's cache location (mode 0700), where
    // decoded parts are saved for display; empty when it cannot be made.
    QString CacheFolder;
    // "User.ini" (one section per account, MailAccountSettings.h) and
    // "Sys.ini" (options, MailOptions.h), held in memory.
    std::unique_ptr<win::IniFile> UserIni;
    std::unique_ptr<win::IniFile> SysIni;
    // Every mailbox of every account, loaded on first use.
    std::unique_ptr<mail::TAllBoxList> Boxes;
    // The address book of "Address.txt".
    std::unique_ptr<mail::TAddrList> AddressBook;
    // The running receive and send workers.
    std::unique_ptr<TransferManager> Transfers;
    // The account selected in the mail centre and its tree node; empty and
    // null when none.
    QString CurrentAccount;
    QTreeWidgetItem *CurrentAccountNode = nullptr;

    MailModuleState();
    ~MailModuleState();
    MailModuleState(const MailModuleState &) = delete;
    MailModuleState &operator=(const MailModuleState &) = delete;

    // The state between Start() and Stop(); null outside.
    [[nodiscard]] static MailModuleState *instance();
    // InitVelloq: makes the state and runs the module start (folders, the
    // User.ini/User.bak rule, the stores, the box list, the address book).
    static void Start();
    // DestroyVelloq: cancels every transfer and waits for it, closes every
    // window of the library, the mail centre last, saves what the mail
    // centre's close saves, then frees the state.
    static void Stop();

    // Windows of the library that live on their own (compose windows
    // wherever they were opened, the templates window, ...) register here, so
    // that Stop() closes them before the state they use goes.
    void RegisterWindow(QWidget *window);

    // Writes "User.ini" to disk, readable by its owner only (it holds the
    // server passwords); false when it cannot be written.
    bool SaveUserIni();
    // What the mail centre's close saves: every box index, the address book
    // and both INI stores; false when anything could not be written.
    bool SaveAll();

private:
    void start();

    QList<QPointer<QWidget>> m_windows;
};
