// The four entry points through which the main program starts, uses and stops
// the e-mail library, and the library's module state that they make and end.
// Nothing may throw across them: every export catches what its work throws.
//
// The mail centre and compose windows come with the mail client; until then
// LoadVelloq and SendMail remember the host window and show nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QStandardPaths>
#include <QString>
#include <QWidget>

#include <memory>

#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WindowHandle.h"

#define VELLOQ_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Module-wide values of the library, from InitVelloq to DestroyVelloq.
struct MailModuleState
{
    // The host window of the last LoadVelloq or SendMail: where the mail
    // notices go (0 until then).
    win::WindowHandle HostWindow = 0;
    // The one mail centre window, when open.
    QPointer<QWidget> MailCentre;
    // Compose windows opened by SendMail and still open.
    QList<QPointer<QWidget>> ComposeWindows;
    // The host program's folder with a trailing separator, its "Mail"
    // folder, and the root of every mailbox path.
    QString ProgramFolder;
    QString MailFolder;
    QString MailRoot;
    // Where decoded parts are saved for display; empty when unavailable.
    QString CacheFolder;
    // "User.ini" (one section per account) and "Sys.ini" (options), in memory.
    std::unique_ptr<win::IniFile> UserIni;
    std::unique_ptr<win::IniFile> SysIni;
    // The account selected in the mail centre, empty when none.
    QString CurrentAccount;
};

std::unique_ptr<MailModuleState> g_state;

// A zero-terminated GBK text of the caller, copied.
QString copyText(const char *text)
{
    return text ? win::Gbk::toUnicode(QByteArrayView(text)) : QString();
}

void copyOver(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::copy(from, to);
}

void MailModuleStart(MailModuleState &s)
{
    s.ProgramFolder = win::ProgramFolder::path() + QLatin1Char('/');
    s.CacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    s.MailFolder = s.ProgramFolder + QStringLiteral("Mail");
    s.MailRoot = s.MailFolder + QLatin1Char('/');
    if (!s.UserIni) {
        // A good "User.ini" is backed up; an empty or missing one comes back
        // from the backup of the last good start. A failed copy is ignored.
        const QString userIni = s.ProgramFolder + QStringLiteral("User.ini");
        const QString userBak = s.ProgramFolder + QStringLiteral("User.bak");
        if (QFileInfo(userIni).size() > 0)
            copyOver(userIni, userBak);
        else if (QFileInfo::exists(userBak))
            copyOver(userBak, userIni);
        s.UserIni = std::make_unique<win::IniFile>(userIni);
    }
    if (!s.SysIni)
        s.SysIni = std::make_unique<win::IniFile>(s.ProgramFolder + QStringLiteral("Sys.ini"));
}

void MailModuleStop(MailModuleState &s)
{
    s.UserIni.reset();
    s.SysIni.reset();
}

} // namespace

VELLOQ_EXPORT void InitVelloq()
{
    try {
        if (!g_state)
            g_state = std::make_unique<MailModuleState>();
        MailModuleStart(*g_state);
        g_state->MailCentre = nullptr;
        g_state->ComposeWindows.clear();
    } catch (...) {
    }
}

VELLOQ_EXPORT void LoadVelloq(win::WindowHandle host)
{
    if (!g_state)
        return;
    g_state->HostWindow = host;
}

VELLOQ_EXPORT void SendMail(win::WindowHandle host, const char *to, const char *bcc, const char *subject,
                            const char *mode)
{
    if (!g_state)
        return;
    try {
        g_state->HostWindow = host;
        // The texts are the caller's: copied here for the compose window.
        const QString toText = copyText(to);
        const QString bccText = copyText(bcc).trimmed();
        const QString subjectText = copyText(subject);
        const QString templateName = copyText(mode);
        Q_UNUSED(toText)
        Q_UNUSED(bccText)
        Q_UNUSED(subjectText)
        Q_UNUSED(templateName)
    } catch (...) {
    }
}

VELLOQ_EXPORT void DestroyVelloq()
{
    if (!g_state)
        return;
    try {
        for (const QPointer<QWidget> &window : std::as_const(g_state->ComposeWindows))
            delete window.data();
        g_state->ComposeWindows.clear();
        delete g_state->MailCentre.data();
        MailModuleStop(*g_state);
    } catch (...) {
    }
    g_state.reset();
}
