#include "mail/client/MailModuleState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "mail/client/TransferManager.h"
#include "mail/engine/PasswordCipher.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TAllBoxList.h"
#include "platform/win/IniFile.h"
#include "platform/win/ProgramFolder.h"

namespace {

std::unique_ptr<MailModuleState> g_state;

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// A copy of from over to, readable by the owner only. A failed copy is
// ignored: the accounts then stay as they are.
void copyPrivately(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (QFile::copy(from, to))
        QFile::setPermissions(to, kOwnerOnly);
}

QString makeCacheFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/velloq");
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    return folder + u'/';
}

} // namespace

MailModuleState::MailModuleState() = default;
MailModuleState::~MailModuleState() = default;

MailModuleState *MailModuleState::instance()
{
    return g_state.get();
}

void MailModuleState::Start()
{
    if (!g_state)
        g_state = std::make_unique<MailModuleState>();
    g_state->start();
    g_state->MailCentre = nullptr;
    g_state->ComposeWindows.clear();
}

void MailModuleState::start()
{
    ProgramFolder = win::ProgramFolder::path() + u'/';
    CacheFolder = makeCacheFolder();
    MailFolder = ProgramFolder + QStringLiteral("Mail");
    MailRoot = MailFolder + u'/';
    // The mail is the owner's alone, whatever older versions left; a folder
    // made later is made so (MakePrivateFolder).
    if (QFileInfo(MailFolder).isDir())
        QFile::setPermissions(MailFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!UserIni) {
        // A good "User.ini" is backed up; an empty or missing one comes back
        // from the backup of the last good start. Both hold the server
        // passwords, so both are the owner's alone.
        const QString userIni = ProgramFolder + QStringLiteral("User.ini");
        const QString userBak = ProgramFolder + QStringLiteral("User.bak");
        if (QFileInfo::exists(userIni))
            QFile::setPermissions(userIni, kOwnerOnly);
        if (QFileInfo(userIni).size() > 0)
            copyPrivately(userIni, userBak);
        else if (QFileInfo::exists(userBak))
            copyPrivately(userBak, userIni);
        if (QFileInfo::exists(userBak))
            QFile::setPermissions(userBak, kOwnerOnly);
        UserIni = std::make_unique<win::IniFile>(userIni);
    }
    if (!SysIni) {
        SysIni = std::make_unique<win::IniFile>(ProgramFolder + QStringLiteral("Sys.ini"));
        mail::LoadPasswordKey(*SysIni);
    }
    if (!Boxes)
        Boxes = std::make_unique<mail::TAllBoxList>(MailRoot);
    if (!AddressBook) {
        AddressBook = std::make_unique<mail::TAddrList>();
        AddressBook->Load();
    }
    if (!Transfers)
        Transfers = std::make_unique<TransferManager>(*this);
    CurrentAccountNode = nullptr;
}

void MailModuleState::Stop()
{
    MailModuleState *s = instance();
    if (!s)
        return;
    s->Transfers.reset();
    QList<QPointer<QWidget>> windows = s->ComposeWindows + s->m_windows;
    windows.append(s->MailCentre);
    for (const QPointer<QWidget> &window : std::as_const(windows))
        delete window.data();
    s->ComposeWindows.clear();
    s->SaveAll();
    s->AddressBook.reset();
    s->UserIni.reset();
    s->SysIni.reset();
    s->Boxes.reset();
    g_state.reset();
}

void MailModuleState::RegisterWindow(QWidget *window)
{
    m_windows.removeAll(nullptr);
    m_windows.append(window);
}

bool MailModuleState::SaveUserIni()
{
    if (!UserIni)
        return false;
    // A new file is made the owner's before anything is written into it; the
    // atomic save keeps the mode of the file it replaces.
    const QString path = UserIni->path();
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly, kOwnerOnly))
            file.close();
    }
    const bool saved = UserIni->save();
    QFile::setPermissions(path, kOwnerOnly);
    return saved;
}

bool MailModuleState::SaveAll()
{
    bool ok = true;
    if (Boxes)
        ok = Boxes->SaveAll() && ok;
    if (AddressBook)
        ok = AddressBook->Save() && ok;
    if (UserIni && UserIni->isModified())
        ok = SaveUserIni() && ok;
    if (SysIni && SysIni->isModified())
        ok = SysIni->save() && ok;
    return ok;
}
