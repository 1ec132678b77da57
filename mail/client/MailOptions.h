#pragma once

#include <QString>
#include <QStringList>

#include <span>

#include "mail/client/IniSetting.h"

namespace win {
class IniFile;
}

// The options of the mail library in "Sys.ini" (the module's SysIni store):
// section "常规" with the keys of GeneralOptions(), and the junk rules under
// "垃圾过滤器". The options dialog writes them; the mail centre, the compose
// window, printing, the POP3 receive and the outbox sending read them.
struct MailOptions
{
    static constexpr char16_t GeneralSection[] = u"常规";
    static constexpr char16_t JunkSection[] = u"垃圾过滤器";
    static constexpr char16_t FilterKey[] = u"Filter";
    // The two condition heads of a junk rule ("head:value").
    static constexpr char16_t SenderIs[] = u"发件人是";
    static constexpr char16_t SubjectContains[] = u"邮件主题含有";

    // The keys of "常规" with their defaults and the options dialog's controls.
    [[nodiscard]] static std::span<const IniSetting> GeneralOptions();
    // The value of a key of "常规", its default when absent.
    [[nodiscard]] static QString Read(const win::IniFile &sysIni, QStringView key);
    // "FontSize" as a number 0 to 4 (default 2, and for any other text).
    [[nodiscard]] static int FontSize(const win::IniFile &sysIni);

    // The junk rules: "Filter" holds every rule followed by the two bytes
    // 0xFF 0xFF, the last one included.
    [[nodiscard]] static QStringList JunkRules(const win::IniFile &sysIni);
    static void SetJunkRules(win::IniFile &sysIni, const QStringList &rules);
};
