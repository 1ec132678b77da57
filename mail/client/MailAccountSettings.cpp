/*
 * Defines the table of every key of an account section and the readers built on it. Each reader
 * goes through Read, which hands the table to IniSetting::read, so a key that is absent yields the
 * table's default. The other helpers work on that text: they decipher it, parse it as a number
 * with a fallback, or split it as a comma text.
 */
#include "mail/client/MailAccountSettings.h"

#include <algorithm>

#include "mail/client/CommaText.h"
#include "mail/engine/PasswordCipher.h"
#include "platform/win/IniFile.h"

namespace {

// Each entry gives the stored key, its default, its kind, the dialog control's object name and the
// control's caption. Entries without a control stop after the kind or the default. AutoPopInterval
// has no caption and names CheckBoxAutoPop as a sixth field.
constexpr IniSetting kKeys[] = {
    {u"Name", u"", IniSetting::Text, "EditName", u"姓名："},
    {u"EmailAddress", u"", IniSetting::Text, "EditEmailAddress", u"电子邮件地址："},
    {u"ReplyAddress", u"", IniSetting::Text, "EditReplyAddress", u"回复地址："},
    {u"DefaultTemplate", u"", IniSetting::Item, "ComboBoxTemplate", u"默认的新邮件模板："},
    {u"DefaultSigna", u"", IniSetting::Item, "ComboBoxSigna", u"默认的签名："},
    // The dialog offers no picture: written empty.
    {u"FaceFile", u"", IniSetting::Text},
    {u"SmtpHost", u"", IniSetting::Combo, "ComboBoxSmtpHost", u"发送邮件服务器(SMTP)："},
    {u"SmtpAuth", u"1", IniSetting::Flag, "CheckBoxSmtpAuth", u"要求认证"},
    {u"SmtpUser", u"", IniSetting::Text, "EditSmtpUser", u"用户名："},
    {u"SmtpPwd", u"", IniSetting::Secret, "EditSmtpPwd", u"密码："},
    {u"PopHost", u"", IniSetting::Combo, "ComboBoxPopHost", u"接收邮件服务器(POP3)："},
    {u"PopUser", u"", IniSetting::Text, "EditPopUser", u"用户名："},
    {u"PopPwd", u"", IniSetting::Secret, "EditPopPwd", u"密码："},
    {u"AutoPop", u"1", IniSetting::Flag, "CheckBoxAutoPop", u"每隔"},
    {u"AutoPopInterval", u"15", IniSetting::Text, "EditAutoPopInterval", nullptr, "CheckBoxAutoPop"},
    {u"DelAfterRead", u"0", IniSetting::Flag, "CheckBoxDelAfterRead", u"收取邮件后自动删除服务器上的备份"},
    {u"SmtpPort", u"25", IniSetting::Text, "EditSmtpPort", u"发送邮件服务器SMTP端口："},
    {u"PopPort", u"110", IniSetting::Text, "EditPopPort", u"接收邮件服务器POP3端口："},
    {u"AutoRecvTo", u""},
    {u"AcountPwd", u"", IniSetting::Secret},
};

} // namespace

std::span<const IniSetting> MailAccountSettings::Keys()
{
    return kKeys;
}

QString MailAccountSettings::Read(const win::IniFile &userIni, QStringView account, QStringView key)
{
    // The whole table is passed along, so the default is taken from the entry whose key matches.
    return IniSetting::read(kKeys, userIni, account, key);
}

QString MailAccountSettings::ReadPassword(const win::IniFile &userIni, QStringView account, QStringView key)
{
    return mail::DecryptText(Read(userIni, account, key));
}

int MailAccountSettings::AutoPopMinutes(const win::IniFile &userIni, QStringView account)
{
    bool number = false;
    // Trimmed before parsing. " 30" gives 30; "0" parses but is below 1, and "abc" does not parse,
    // so both give 15.
    const int minutes = Read(userIni, account, u"AutoPopInterval").trimmed().toInt(&number);
    return number && minutes >= 1 ? minutes : 15;
}

bool MailAccountSettings::AutoPop(const win::IniFile &userIni, QStringView account)
{
    bool number = false;
    // The default "1" makes an absent key count as on. "0" gives off, and "yes" fails to parse, so
    // it counts as on.
    const int on = Read(userIni, account, u"AutoPop").trimmed().toInt(&number);
    return !number || on != 0;
}

QStringList MailAccountSettings::SortingRules(const win::IniFile &userIni, QStringView account)
{
    // AutoRecvTo defaults to empty, so an account without rules yields whatever ReadCommaText
    // makes of "".
    return ReadCommaText(Read(userIni, account, u"AutoRecvTo"));
}
