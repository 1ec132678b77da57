/*
 * Exercises the settings dialog against a Sys.ini in the fixture's program directory. Junk-filter
 * rules built from the condition-head combo and text field are saved as one GBK-encoded Filter
 * value. The same value is parsed back by MailOptions::JunkRules. Option checkboxes and the
 * font-size combo load from the 常规 section and are written back only when OK is clicked.
 */
#include "mail/client/TFormSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "MailClientFixture.h"
#include "mail/client/MailOptions.h"
#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"

using Button = ui::DialogService::Button;

class TFormSettingTest : public MailClientFixture
{
protected:
    void click(QDialog &dialog, const char *name) { dialog.findChild<QPushButton *>(name)->click(); }
    // Picks the condition head by index, enters the text and clicks Add; heads 0 and 1 give the
    // two prefixes seen in the expected Filter value.
    void addRule(TFormSetting &dialog, int head, const QString &condition)
    {
        dialog.findChild<QComboBox *>("ComboBoxCondHead")->setCurrentIndex(head);
        dialog.findChild<QLineEdit *>("EditCond")->setText(condition);
        click(dialog, "ButtonAdd");
    }
};

TEST_F(TFormSettingTest, JunkRulesAreStoredEachFollowedByTwoFFBytesAndReadBackAsLines)
{
    const QString path = programFile("Sys.ini");
    {
        win::IniFile sysIni(path);
        TFormSetting dialog(nullptr, sysIni);
        EXPECT_EQ(dialog.conditions()->count(), 0);
        dialogs.expectMessage(Button::Ok, "请输入过滤条件");
        // A whitespace-only condition brings up the expected prompt and adds no rule, which is why
        // only two rules are stored.
        addRule(dialog, 0, "   ");
        addRule(dialog, 0, " spam@x.com ");
        addRule(dialog, 1, "发票");
        click(dialog, "ButtonOk");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Each rule, trimmed and prefixed by its head, is followed by two 0xFF bytes, and the line
    // ends in CRLF.
    const QByteArray ff("\xFF\xFF", 2);
    EXPECT_TRUE(readFile(path).contains(QByteArray("Filter=" + win::Gbk::fromUnicode(u"发件人是:spam@x.com") + ff
                                        + win::Gbk::fromUnicode(u"邮件主题含有:发票") + ff + "\r\n")));

    win::IniFile sysIni(path);
    EXPECT_EQ(MailOptions::JunkRules(sysIni), (QStringList{"发件人是:spam@x.com", "邮件主题含有:发票"}));
    TFormSetting dialog(nullptr, sysIni);
    ASSERT_EQ(dialog.conditions()->count(), 2);
    dialog.conditions()->setCurrentRow(0);
    // Deleting the selected first row shifts the second rule up to row 0.
    click(dialog, "ButtonDelete");
    EXPECT_EQ(dialog.conditions()->item(0)->text(), "邮件主题含有:发票");
}

TEST_F(TFormSettingTest, OptionsShowTheirDefaultsAndOkWritesThemCancelDoesNot)
{
    const QString path = programFile("Sys.ini");
    // Only AutoReply and FontSize are present, so every other option shows its default.
    const QByteArray before = win::Gbk::fromUnicode(u"[常规]\r\nAutoReply=1\r\nFontSize=4\r\n");
    writeFile(path, before);
    win::IniFile sysIni(path);
    {
        TFormSetting dialog(nullptr, sysIni);
        EXPECT_TRUE(dialog.findChild<QCheckBox *>("CheckBoxAutoReply")->isChecked());
        EXPECT_TRUE(dialog.findChild<QCheckBox *>("CheckBoxSendBoxMove")->isChecked()); // default 1
        EXPECT_FALSE(dialog.findChild<QCheckBox *>("CheckBoxPrintHead")->isChecked());
        EXPECT_EQ(dialog.findChild<QComboBox *>("ComboBoxFontSize")->currentText(), "最大");
        dialog.findChild<QCheckBox *>("CheckBoxPrintHead")->setChecked(true);
        click(dialog, "ButtonCancel");
    }
    // Cancel leaves the file byte-for-byte unchanged.
    EXPECT_EQ(readFile(path), before);

    TFormSetting dialog(nullptr, sysIni);
    dialog.findChild<QCheckBox *>("CheckBoxPrintHead")->setChecked(true);
    dialog.findChild<QCheckBox *>("CheckBoxAutoReply")->setChecked(false);
    dialog.findChild<QComboBox *>("ComboBoxFontSize")->setCurrentIndex(1);
    click(dialog, "ButtonOk");
    const win::IniFile saved(path);
    const struct
    {
        const char16_t *key;
        const char *value;
    } expected[] = {{u"ClearRecycleWhenClose", "0"}, {u"ReplyPrompt", "0"}, {u"AutoReply", "0"}, {u"MoveSendBox", "1"},
                    {u"AutoDelVirus", "0"},          {u"PrintHead", "1"},   {u"FontSize", "1"}};
    for (const auto &e : expected)
        EXPECT_EQ(saved.readString(u"常规", QStringView(e.key)), e.value) << QString::fromUtf16(e.key).toStdString();
    // Combo index 1 is stored as FontSize=1, and MailOptions::FontSize reads the same number back.
    EXPECT_EQ(MailOptions::FontSize(saved), 1);
}
