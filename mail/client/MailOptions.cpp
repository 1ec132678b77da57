/*
 * Reads and writes the library's options in "Sys.ini": the general keys are looked up through the
 * kGeneral table, which supplies each default, and the junk rules are kept as one string in which
 * every rule ends with a two-byte separator.
 */
#include "mail/client/MailOptions.h"

#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"

namespace {

// Each entry gives the key, its default, its kind, the options dialog's control and the control's
// label.
constexpr IniSetting kGeneral[] = {
    {u"ClearRecycleWhenClose", u"0", IniSetting::Flag, "CheckBoxClearRecycleWhenClose", u"退出时自动清空垃圾箱"},
    {u"ReplyPrompt", u"0", IniSetting::Flag, "CheckBoxReplyPrompt", u"当阅读要求回执的邮件时提示"},
    {u"AutoReply", u"0", IniSetting::Flag, "CheckBoxAutoReply", u"自动发送邮件回执"},
    {u"MoveSendBox", u"1", IniSetting::Flag, "CheckBoxSendBoxMove", u"发件箱里的邮件发送后直接转到“已发邮件”"},
    {u"AutoDelVirus", u"0", IniSetting::Flag, "CheckBoxAutoDelVirus", u"自动删除病毒邮件(收信速度略有降低)"},
    {u"PrintHead", u"0", IniSetting::Flag, "CheckBoxPrintHead", u"打印时是否打印发件人、收件人、日期、主题"},
    {u"FontSize", u"2", IniSetting::Index, "ComboBoxFontSize", u"显示和编辑邮件时的字体大小："},
};

// The line break of the stored rule list.
QString ruleEnd()
{
    // Two raw 0xFF bytes, made through the Gbk helper so they survive as bytes in the INI text.
    return QString(2, win::Gbk::rawByte(0xFF));
}

} // namespace

std::span<const IniSetting> MailOptions::GeneralOptions()
{
    return kGeneral;
}

QString MailOptions::Read(const win::IniFile &sysIni, QStringView key)
{
    return IniSetting::read(kGeneral, sysIni, QStringView(GeneralSection), key);
}

int MailOptions::FontSize(const win::IniFile &sysIni)
{
    bool number = false;
    const int size = Read(sysIni, u"FontSize").trimmed().toInt(&number);
    // For example " 3 " trims to 3 and is kept, while "7" or "big" fall back to 2.
    return number && size >= 0 && size <= 4 ? size : 2;
}

QStringList MailOptions::JunkRules(const win::IniFile &sysIni)
{
    QStringList rules = sysIni.readString(QStringView(JunkSection), QStringView(FilterKey)).split(ruleEnd());
    // The separator after the last rule leaves an empty final piece, dropped here; an empty value
    // likewise yields no rules.
    if (!rules.isEmpty() && rules.last().isEmpty())
        rules.removeLast();
    return rules;
}

void MailOptions::SetJunkRules(win::IniFile &sysIni, const QStringList &rules)
{
    QString value;
    for (const QString &rule : rules)
        value += rule + ruleEnd();
    sysIni.writeString(QStringView(JunkSection), QStringView(FilterKey), value);
}
