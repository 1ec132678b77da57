/*
 * Reads and writes the server name and connect timeout kept in the program folder's INI file. Each
 * call resolves the path again and opens the file anew, so nothing is cached between calls and a
 * name saved by setServerName is seen by the next serverName.
 */
#include "app/core/startup/ConnectIni.h"

#include <QDir>
#include <QFileInfo>

#include "platform/db/Attachment.h"
#include "platform/win/IniFile.h"
#include "platform/win/ProgramFolder.h"

namespace {

constexpr QStringView Section = u"CONNECT_PARAMS";
constexpr QStringView Key = u"Server_NAME";

} // namespace

QString ConnectIni::path()
{
    // A path that cannot be resolved becomes the empty string, which the readers take as "no file"
    // and setServerName takes as failure.
    return win::ProgramFolder::resolve(u"INIFile\\Connect.Ini").value_or(QString());
}

QString ConnectIni::serverName(const QString &def)
{
    const QString path = ConnectIni::path();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return def;
    return win::IniFile(path).readString(Section, Key, def);
}

int ConnectIni::connectTimeout()
{
    const QString path = ConnectIni::path();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return db::Attachment::DefaultConnectTimeout;
    bool ok = false;
    const int seconds = win::IniFile(path).readString(Section, u"ConnectTimeout").trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : db::Attachment::DefaultConnectTimeout;
}

bool ConnectIni::setServerName(const QString &name)
{
    const QString path = ConnectIni::path();
    if (path.isEmpty())
        return false;
    // The INIFile folder is created first so that a first save in a fresh program folder can
    // succeed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    win::IniFile ini(path);
    ini.writeString(Section, Key, name);
    return ini.save();
}
