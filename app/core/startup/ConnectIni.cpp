#include "app/core/startup/ConnectIni.h"

#include <QDir>
#include <QFileInfo>

#include "platform/win/IniFile.h"
#include "platform/win/ProgramFolder.h"

namespace {

constexpr QStringView Section = u"CONNECT_PARAMS";
constexpr QStringView Key = u"Server_NAME";

QString iniPath()
{
    return win::ProgramFolder::resolve(u"INIFile\\Connect.Ini").value_or(QString());
}

} // namespace

QString ConnectIni::serverName(const QString &def)
{
    const QString path = iniPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return def;
    return win::IniFile(path).readString(Section, Key, def);
}

bool ConnectIni::setServerName(const QString &name)
{
    const QString path = iniPath();
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    win::IniFile ini(path);
    ini.writeString(Section, Key, name);
    return ini.save();
}
