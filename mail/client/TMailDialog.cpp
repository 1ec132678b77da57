/*
 * Base dialog driven by a table of IniSetting entries. createSettingControls makes a named child
 * control for each entry that has a control name, addSettingRows places them in forms by key, and
 * settingControl finds them again by that name. loadSettings and storeSettings move values between
 * those controls and one ini section, encrypting secrets and skipping entries gated by an unticked
 * check box. Only a view of the table is kept, so the table must outlive the dialog.
 */
#include "mail/client/TMailDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "mail/engine/PasswordCipher.h"
#include "platform/ui/DialogService.h"
#include "platform/win/IniFile.h"

namespace {

QWidget *makeControl(const IniSetting &setting, QWidget *parent)
{
    // A null caption gives an empty string.
    const QString caption = setting.caption ? QString::fromUtf16(setting.caption) : QString();
    QWidget *control = nullptr;
    switch (setting.kind) {
    case IniSetting::Text:
    case IniSetting::Secret: {
        auto *edit = new QLineEdit(parent);
        if (setting.kind == IniSetting::Secret)
            edit->setEchoMode(QLineEdit::Password);
        control = edit;
        break;
    }
    case IniSetting::Combo:
    case IniSetting::Index:
    case IniSetting::Item: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(setting.kind == IniSetting::Combo);
        control = combo;
        break;
    }
    case IniSetting::Flag:
        control = new QCheckBox(caption, parent);
        break;
    }
    // The object name is how settingControl, loadSettings and storeSettings find the control
    // again; two entries with the same name would resolve to one widget.
    control->setObjectName(QLatin1String(setting.control));
    return control;
}

bool isTicked(const QWidget *form, const char *checkBox)
{
    // The search is recursive, and a missing box counts as unticked.
    const auto *box = form->findChild<const QCheckBox *>(QLatin1String(checkBox));
    return box && box->isChecked();
}

} // namespace

TMailDialog::TMailDialog(QWidget *owner, const char *objectName, const QString &caption) : QDialog(owner)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void TMailDialog::ShowMessage(const QString &text)
{
    ui::dialogs().messageBox(this, QApplication::applicationDisplayName(), text);
}

void TMailDialog::createSettingControls(std::span<const IniSetting> table)
{
    m_settings = table;
    for (const IniSetting &setting : table)
        if (setting.control)
            makeControl(setting, this);
}

void TMailDialog::addSettingRows(QFormLayout *form, std::initializer_list<const char16_t *> keys)
{
    for (const char16_t *key : keys) {
        const IniSetting *setting = IniSetting::find(m_settings, QStringView(key));
        QWidget *control = settingControl(QStringView(key));
        Q_ASSERT(setting && control);
        // A check box carries its own caption, so it takes a whole row.
        if (setting->kind == IniSetting::Flag || !setting->caption)
            form->addRow(control);
        else
            form->addRow(QString::fromUtf16(setting->caption), control);
    }
}

QWidget *TMailDialog::settingControl(QStringView key) const
{
    const IniSetting *setting = IniSetting::find(m_settings, key);
    return setting && setting->control ? findChild<QWidget *>(QLatin1String(setting->control)) : nullptr;
}

void TMailDialog::loadSettings(const win::IniFile *ini, QStringView section)
{
    for (const IniSetting &setting : m_settings) {
        QWidget *control = setting.control ? findChild<QWidget *>(QLatin1String(setting.control)) : nullptr;
        if (!control)
            continue;
        // The gate reads the check box's current state, set earlier in this same loop only if the
        // gate comes first in the table order.
        const bool stored = ini && (!setting.onlyWhenTicked || isTicked(this, setting.onlyWhenTicked));
        const QString value = stored ? setting.read(*ini, section) : QString::fromUtf16(setting.defaultValue);
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            // As Windows reads a boolean: 0 is false, another number true.
            bool number = false;
            const int n = value.trimmed().toInt(&number);
            // "2" ticks the box, while a non-number such as "" falls back to whether the default
            // is "1".
            box->setChecked(number ? n != 0 : QStringView(setting.defaultValue) == u"1");
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            if (setting.kind == IniSetting::Index) {
                bool number = false;
                const int index = value.trimmed().toInt(&number);
                // A non-numeric stored value falls back to the default, parsed as a number, which
                // gives 0 if it is not one.
                combo->setCurrentIndex(number ? index : QString::fromUtf16(setting.defaultValue).toInt());
            } else if (setting.kind == IniSetting::Item) {
                // No exact match gives -1, which clears the selection.
                combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly));
            } else {
                combo->setEditText(value);
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // Only values read from the ini are decrypted; defaults are shown as they stand.
            edit->setText(setting.kind == IniSetting::Secret && stored ? mail::DecryptText(value) : value);
        }
    }
}

void TMailDialog::storeSettings(win::IniFile &ini, QStringView section) const
{
    for (const IniSetting &setting : m_settings) {
        const QWidget *control = setting.control ? findChild<QWidget *>(QLatin1String(setting.control)) : nullptr;
        // A gated entry whose gate is unticked is not written, so the ini keeps its earlier value.
        if (!control || (setting.onlyWhenTicked && !isTicked(this, setting.onlyWhenTicked)))
            continue;
        const QStringView key(setting.key);
        if (const auto *box = qobject_cast<const QCheckBox *>(control))
            ini.writeBool(section, key, box->isChecked());
        else if (const auto *combo = qobject_cast<const QComboBox *>(control))
            ini.writeString(section, key,
                            setting.kind == IniSetting::Index ? QString::number(combo->currentIndex())
                                                              : combo->currentText());
        else if (const auto *edit = qobject_cast<const QLineEdit *>(control))
            ini.writeString(section, key,
                            setting.kind == IniSetting::Secret ? mail::EncryptText(edit->text()) : edit->text());
    }
}

// Makes a named child outside the settings table, limited to 16 characters and masked on request.
QLineEdit *TMailDialog::passwordEdit(const char *objectName, bool masked)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    edit->setMaxLength(16);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Only Cancel is connected here; the caller connects the returned OK button.
QPushButton *TMailDialog::addOkCancel(QLayout *layout, const char *okName, const char *cancelName)
{
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QLatin1String(okName));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QLatin1String(cancelName));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    return ok;
}
