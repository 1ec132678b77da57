/*
 * Looks up settings by key in a table and reads INI values with the table's default filled in.
 */
#include "mail/client/IniSetting.h"

#include "platform/win/IniFile.h"

QString IniSetting::read(const win::IniFile &ini, QStringView section) const
{
    return ini.readString(section, QStringView(key), QString::fromUtf16(defaultValue));
}

const IniSetting *IniSetting::find(std::span<const IniSetting> table, QStringView key)
{
    // A linear search without case, where the first matching entry wins.
    for (const IniSetting &setting : table)
        if (key.compare(QStringView(setting.key), Qt::CaseInsensitive) == 0)
            return &setting;
    return nullptr;
}

QString IniSetting::read(std::span<const IniSetting> table, const win::IniFile &ini, QStringView section,
                         QStringView key)
{
    if (const IniSetting *setting = find(table, key))
        return setting->read(ini, section);
    // A key that is not in the table is read with readString's own default.
    return ini.readString(section, key);
}
