/*
 * Tests the account dialog in New and Edit modes against User.ini. The helpers find child widgets
 * by object name, enterAddress leaves the address box the way a user does, and fillValid sets the
 * fewest fields that pass every check. The tests cover the order of the checks on OK, account
 * names that clash in any case, server names filled in from MailServer.txt, the stored keys with
 * enciphered passwords, the interval of automatic receiving, renames that move the account folder,
 * and the sorting rules. Each test calls startModule first, so the dialog works on the state's
 * UserIni.
 */
#include "mail/client/TFormUser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "MailClientFixture.h"
#include "mail/client/MailAccountSettings.h"
#include "mail/client/MailModuleState.h"
#include "mail/engine/PasswordCipher.h"
#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"

using Button = ui::DialogService::Button;

class TFormUserTest : public MailClientFixture
{
protected:
    static QLineEdit *edit(QDialog &d, const char *name) { return d.findChild<QLineEdit *>(name); }
    static QComboBox *combo(QDialog &d, const char *name) { return d.findChild<QComboBox *>(name); }
    static QCheckBox *box(QDialog &d, const char *name) { return d.findChild<QCheckBox *>(name); }
    static void click(QDialog &d, const char *name) { d.findChild<QPushButton *>(name)->click(); }
    // Types an address and leaves the box.
    static void enterAddress(QDialog &d, const QString &address)
    {
        edit(d, "EditEmailAddress")->setText(address);
        // setText does not emit editingFinished, so it is emitted here to run what the dialog does
        // when the box is left.
        emit edit(d, "EditEmailAddress")->editingFinished();
    }
    // The two user names are not set here; they come from the address through enterAddress.
    static void fillValid(QDialog &d, const QString &name)
    {
        edit(d, "EditUser")->setText(name);
        enterAddress(d, "bob@b.com");
        combo(d, "ComboBoxSmtpHost")->setEditText("smtp.b.com");
        combo(d, "ComboBoxPopHost")->setEditText("pop.b.com");
    }
    [[nodiscard]] QString ini() const { return programFile("User.ini"); }
};

// Every refusal names the first thing missing, in a fixed order, and nothing
// is written before all checks pass.
TEST_F(TFormUserTest, OkChecksTheInputInOrder)
{
    MailModuleState &state = startModule();
    TFormUser dialog(nullptr, state, TFormUser::Mode::New);
    EXPECT_EQ(dialog.windowTitle(), "新建邮件帐户");
    EXPECT_EQ(edit(dialog, "EditUser")->text(), "我的邮箱");
    EXPECT_EQ(edit(dialog, "EditSmtpPort")->text(), "25");
    EXPECT_EQ(edit(dialog, "EditPopPort")->text(), "110");
    EXPECT_EQ(edit(dialog, "EditAutoPopInterval")->text(), "15");
    EXPECT_TRUE(box(dialog, "CheckBoxSmtpAuth")->isChecked());
    EXPECT_TRUE(box(dialog, "CheckBoxAutoPop")->isChecked());

    const struct
    {
        const char *refusal;
        std::function<void()> mend;
    } steps[] = {
        {"请输入邮件帐户名", [&] { edit(dialog, "EditUser")->setText("a:b"); }},
        {"帐户名不能为空，且不能含有\\/:*?\"<>|", [&] { edit(dialog, "EditUser")->setText(".."); }},
        {"帐户名不能为空，且不能含有\\/:*?\"<>|", [&] { edit(dialog, "EditUser")->setText(" Work "); }},
        {"请输入电子邮件地址", [&] { edit(dialog, "EditEmailAddress")->setText("bob@"); }},
        {"电子邮件地址不正确", [&] { edit(dialog, "EditEmailAddress")->setText(" bob@b.com"); }},
        {"请输入发送邮件服务器", [&] {
             combo(dialog, "ComboBoxSmtpHost")->setEditText("smtp.b.com");
             edit(dialog, "EditSmtpUser")->clear();
         }},
        {"请输入发送邮件服务器要求认证时的用户名", [&] { box(dialog, "CheckBoxSmtpAuth")->setChecked(false); }},
        {"请输入接收邮件服务器", [&] {
             combo(dialog, "ComboBoxPopHost")->setEditText("pop.b.com");
             edit(dialog, "EditPopUser")->setText("  ");
         }},
        {"请输入接收邮件的用户名", [&] { edit(dialog, "EditPopUser")->setText("bob"); }},
    };
    // The default name is cleared, so the first OK meets an empty name.
    edit(dialog, "EditUser")->clear();
    for (const auto &step : steps) {
        dialogs.expectMessage(Button::Ok, QString::fromUtf8(step.refusal));
        click(dialog, "ButtonOk");
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << step.refusal;
        // The file stays absent through every refusal, so nothing is written before all checks
        // pass.
        EXPECT_FALSE(QFileInfo::exists(ini())) << step.refusal;
        step.mend();
    }
    click(dialog, "ButtonOk");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.accountName(), "Work");
    const win::IniFile saved(ini());
    EXPECT_EQ(saved.readString(u"Work", u"EmailAddress"), "bob@b.com");
    // Authentication was unticked, so it is stored as "0" with an empty user.
    EXPECT_EQ(saved.readString(u"Work", u"SmtpAuth"), "0");
    EXPECT_EQ(saved.readString(u"Work", u"SmtpUser"), "");
}

TEST_F(TFormUserTest, ANewAccountNamedLikeAnotherInAnyCaseIsRefused)
{
    // The existing section is "work" in lower case; the new "Work" clashes with it all the same.
    writeFile(ini(), "[work]\r\nEmailAddress=w@b.com\r\n");
    MailModuleState &state = startModule();
    TFormUser dialog(nullptr, state, TFormUser::Mode::New);
    fillValid(dialog, "Work");
    dialogs.expectMessage(Button::Ok, "已存在此邮件帐户Work，请另取他名");
    click(dialog, "ButtonOk");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(state.UserIni->sections(), QStringList{"work"});
}

// A known domain of "MailServer.txt" fills both servers and both user names,
// another domain only the user names.
TEST_F(TFormUserTest, TheAddressFillsTheServersOfAKnownDomain)
{
    // A host list may be split by a tab or by spaces. The line with no '=' and the one whose value
    // is blank are skipped. qq.com gives one host only.
    writeFile(programFile("MailServer.txt"), "163.com=pop.163.com\tsmtp.163.com\r\n"
                                             "sina.com=pop.sina.com smtp.sina.com\r\n"
                                             "no equals sign\r\nempty= \r\nqq.com=pop.qq.com\r\n");
    MailModuleState &state = startModule();
    TFormUser dialog(nullptr, state, TFormUser::Mode::New);
    QStringList popHosts;
    for (int i = 0; i < combo(dialog, "ComboBoxPopHost")->count(); ++i)
        popHosts.append(combo(dialog, "ComboBoxPopHost")->itemText(i));
    // The POP combo lists every POP host found, sorted.
    EXPECT_EQ(popHosts, (QStringList{"pop.163.com", "pop.qq.com", "pop.sina.com"}));

    const struct
    {
        const char *address, *smtp, *pop, *user;
    } cases[] = {
        {"bob@163.com", "smtp.163.com", "pop.163.com", "bob"},
        {" amy@unknown.org ", "smtp.163.com", "pop.163.com", "amy"},
        {"tom@QQ.com", "pop.qq.com", "pop.qq.com", "tom"},
        {"SINA.COM", "pop.qq.com", "pop.qq.com", "SINA.COM"},
    };
    for (const auto &c : cases) {
        enterAddress(dialog, c.address);
        EXPECT_EQ(combo(dialog, "ComboBoxSmtpHost")->currentText(), c.smtp) << c.address;
        EXPECT_EQ(combo(dialog, "ComboBoxPopHost")->currentText(), c.pop) << c.address;
        EXPECT_EQ(edit(dialog, "EditSmtpUser")->text(), c.user) << c.address;
        EXPECT_EQ(edit(dialog, "EditPopUser")->text(), c.user) << c.address;
    }
    // Leaving the box with the address unchanged keeps what was typed since.
    edit(dialog, "EditPopUser")->setText("typed");
    // The address is the same as before, so leaving the box again does not overwrite the user name
    // typed since.
    enterAddress(dialog, "SINA.COM");
    EXPECT_EQ(edit(dialog, "EditPopUser")->text(), "typed");
}

TEST_F(TFormUserTest, OkStoresTheAccountWithEncipheredPasswordsAndMakesItsFolder)
{
    // A signature and a template are written so that both combo boxes have an entry to choose.
    writeFile(programFile("signature.txt"), win::Gbk::fromUnicode(u"正式=张三\r\n"));
    writeFile(programFile("Template/biaojia.htm"), "<html></html>");
    MailModuleState &state = startModule();
    TFormUser dialog(nullptr, state, TFormUser::Mode::New, {},
                     [](QWidget *) { return std::optional<QString>("Work\\收件箱\\my box"); });
    fillValid(dialog, "Work");
    edit(dialog, "EditName")->setText("张三");
    edit(dialog, "EditSmtpPwd")->setText("s3cret smtp");
    edit(dialog, "EditPopPwd")->setText("pop pw");
    combo(dialog, "ComboBoxTemplate")->setCurrentText("biaojia");
    combo(dialog, "ComboBoxSigna")->setCurrentText("正式");
    combo(dialog, "ComboBoxFrom")->setEditText("boss@c.com");
    click(dialog, "BtnSelBox");
    EXPECT_EQ(edit(dialog, "EditRecvToBox")->text(), "Work\\收件箱\\my box");
    // Adds a rule from the sender in ComboBoxFrom and the box in EditRecvToBox.
    click(dialog, "ButtonAddRecvTo");
    click(dialog, "ButtonOk");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    // The whole file is read as GBK text to show that neither password is stored in plain form.
    const QString text = win::Gbk::toUnicode(readFile(ini()));
    EXPECT_FALSE(text.contains("s3cret")) << text.toStdString();
    EXPECT_FALSE(text.contains("pop pw"));
    const win::IniFile saved(ini());
    EXPECT_EQ(mail::DecryptText(saved.readString(u"Work", u"SmtpPwd")), "s3cret smtp");
    EXPECT_EQ(MailAccountSettings::ReadPassword(saved, u"Work", u"PopPwd"), "pop pw");
    const struct
    {
        const char16_t *key;
        QString value;
    } expected[] = {
        {u"Name", "张三"},          {u"EmailAddress", "bob@b.com"},   {u"DefaultTemplate", "biaojia"},
        {u"DefaultSigna", "正式"},  {u"FaceFile", ""},                {u"SmtpHost", "smtp.b.com"},
        {u"SmtpAuth", "1"},         {u"SmtpUser", "bob"},             {u"PopHost", "pop.b.com"},
        {u"PopUser", "bob"},        {u"AutoPop", "1"},                {u"AutoPopInterval", "15"},
        {u"DelAfterRead", "0"},     {u"SmtpPort", "25"},              {u"PopPort", "110"},
        {u"AutoRecvTo", "\"boss@c.com=Work\\收件箱\\my box\""},
    };
    for (const auto &e : expected)
        EXPECT_EQ(saved.readString(u"Work", QStringView(e.key)), e.value) << QString::fromUtf16(e.key).toStdString();
    // readString gives "" for a key that is missing too, so valueExists shows that an empty
    // FaceFile is written.
    EXPECT_TRUE(saved.valueExists(u"Work", u"FaceFile"));
    EXPECT_TRUE(QFileInfo(programFile("Mail/Work")).isDir());
    // The file is left unreadable by group and others.
    EXPECT_EQ(QFile::permissions(ini()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // Edited again, the dialog shows what was stored, the rule included.
    TFormUser again(nullptr, state, TFormUser::Mode::Edit, "Work");
    EXPECT_EQ(again.windowTitle(), "修改邮件帐户");
    EXPECT_EQ(edit(again, "EditSmtpPwd")->text(), "s3cret smtp");
    EXPECT_EQ(combo(again, "ComboBoxSigna")->currentText(), "正式");
    ASSERT_EQ(again.findChild<QListWidget *>("ListBoxRecvTo")->count(), 1);
    EXPECT_EQ(again.findChild<QListWidget *>("ListBoxRecvTo")->item(0)->text(), "boss@c.com 分拣至 Work\\收件箱\\my box");
    EXPECT_EQ(again.sortingRules(), QStringList{"boss@c.com=Work\\收件箱\\my box"});
}

TEST_F(TFormUserTest, UntickingTheAutomaticReceiveKeepsTheStoredInterval)
{
    writeFile(ini(), "[Work]\r\nEmailAddress=bob@b.com\r\nSmtpHost=s\r\nSmtpUser=bob\r\nPopHost=p\r\nPopUser=bob\r\n"
                     "AutoPop=1\r\nAutoPopInterval=30\r\n");
    MailModuleState &state = startModule();
    TFormUser dialog(nullptr, state, TFormUser::Mode::Edit, "Work");
    EXPECT_EQ(edit(dialog, "EditAutoPopInterval")->text(), "30");
    box(dialog, "CheckBoxAutoPop")->setChecked(false);
    // With automatic receiving off, the interval typed is not stored, and the 30 on file stays.
    edit(dialog, "EditAutoPopInterval")->setText("5");
    click(dialog, "ButtonOk");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const win::IniFile saved(ini());
    EXPECT_EQ(saved.readString(u"Work", u"AutoPop"), "0");
    EXPECT_EQ(saved.readString(u"Work", u"AutoPopInterval"), "30");

    TFormUser unticked(nullptr, state, TFormUser::Mode::Edit, "Work");
    // A dialog for an account without automatic receiving shows the default interval of 15, while
    // AutoPopMinutes still reads the stored 30.
    EXPECT_EQ(edit(unticked, "EditAutoPopInterval")->text(), "15");
    EXPECT_EQ(MailAccountSettings::AutoPopMinutes(saved, u"Work"), 30);
}

// A rename moves the folder and every key (the lock password with them); when
// the folder cannot move, nothing changes.
TEST_F(TFormUserTest, ARenameMovesTheFolderAndTheLockOrChangesNothing)
{
    writeFile(ini(), "[Work]\r\nEmailAddress=bob@b.com\r\nSmtpHost=s\r\nSmtpUser=bob\r\nPopHost=p\r\nPopUser=bob\r\n"
                     "AcountPwd=" + mail::EncryptText(u"lock").toLatin1() + "\r\n");
    writeFile(programFile("Mail/Work/收件箱/1.eml"), "mail");
    // A folder named Taken already exists, so renaming the account folder to it fails.
    writeFile(programFile("Mail/Taken/x"), "x");
    MailModuleState &state = startModule();
    {
        TFormUser dialog(nullptr, state, TFormUser::Mode::Edit, "Work");
        // "Taken" is not a section in User.ini, so the name check passes and the refusal comes
        // from the folder move.
        edit(dialog, "EditUser")->setText("Taken");
        dialogs.expectMessage(Button::Ok, "邮件帐户的文件夹无法改名：" + programFile("Mail/Work"));
        click(dialog, "ButtonOk");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(state.UserIni->sections(), QStringList{"Work"});
        EXPECT_TRUE(QFileInfo::exists(programFile("Mail/Work/收件箱/1.eml")));
    }
    TFormUser dialog(nullptr, state, TFormUser::Mode::Edit, "Work");
    edit(dialog, "EditUser")->setText("Office");
    click(dialog, "ButtonOk");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.accountName(), "Office");
    const win::IniFile saved(ini());
    EXPECT_EQ(saved.sections(), QStringList{"Office"});
    // The lock password moves with the other keys to the new section and still deciphers.
    EXPECT_EQ(MailAccountSettings::ReadPassword(saved, u"Office", u"AcountPwd"), "lock");
    EXPECT_EQ(readFile(programFile("Mail/Office/收件箱/1.eml")), "mail");
    EXPECT_FALSE(QFileInfo::exists(programFile("Mail/Work")));
}

TEST_F(TFormUserTest, SortingRulesOnePerSender)
{
    MailModuleState &state = startModule();
    QString picked = "Work\\收件箱\\客户";
    // The picker captures picked by reference, so changing picked changes what the next BtnSelBox
    // click gives.
    TFormUser dialog(nullptr, state, TFormUser::Mode::New, {}, [&picked](QWidget *) { return std::optional(picked); });
    auto *rules = dialog.findChild<QListWidget *>("ListBoxRecvTo");

    // Add is refused for an empty sender, then for a sender with no '@', then while no box is
    // chosen.
    dialogs.expectMessage(Button::Ok, "请填写要分拣的发件人Email");
    click(dialog, "ButtonAddRecvTo");
    combo(dialog, "ComboBoxFrom")->setEditText("boss");
    dialogs.expectMessage(Button::Ok, "发件人Email无效");
    click(dialog, "ButtonAddRecvTo");
    combo(dialog, "ComboBoxFrom")->setEditText("boss@c.com");
    dialogs.expectMessage(Button::Ok, "请选择要分拣到哪个邮箱");
    click(dialog, "ButtonAddRecvTo");

    click(dialog, "BtnSelBox");
    click(dialog, "ButtonAddRecvTo");
    picked = "Work\\收件箱\\老板";
    click(dialog, "BtnSelBox");
    combo(dialog, "ComboBoxFrom")->setEditText("BOSS@c.com");
    // The sender in other case counts as the same sender, so its rule is replaced by one for the
    // new box instead of being added.
    click(dialog, "ButtonAddRecvTo");
    ASSERT_EQ(rules->count(), 1);
    EXPECT_EQ(rules->item(0)->text(), "boss@c.com 分拣至 Work\\收件箱\\老板");

    // Delete is refused until a rule row is current.
    dialogs.expectMessage(Button::Ok, "请选择要删除自动分拣的Email");
    click(dialog, "ButtonDeleteRecvTo");
    rules->setCurrentRow(0);
    click(dialog, "ButtonDeleteRecvTo");
    EXPECT_EQ(rules->count(), 0);
    EXPECT_TRUE(dialog.sortingRules().isEmpty());
}
