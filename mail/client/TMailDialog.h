#pragma once

#include <QDialog>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <span>

#include "mail/client/IniSetting.h"

class QFormLayout;
class QLayout;
class QLineEdit;
class QPushButton;

namespace win {
class IniFile;
}

// The base of the mail library's modal dialogs: owned by the window that
// shows it (whose window becomes its parent), closed by Esc, messages through
// the dialog service, and the plain settings of an INI section built, filled
// and read back through one table of keys (IniSetting).
class TMailDialog : public QDialog
{
    Q_OBJECT

public:
    TMailDialog(QWidget *owner, const char *objectName, const QString &caption);

    // A message box with the application's title and an OK button, as the
    // library tells a refused input; the dialog stays open.
    void ShowMessage(const QString &text);

protected:
    // Makes one named control per entry of table that names one, with its
    // caption; the table must outlive the dialog. Values come with
    // loadSettings().
    void createSettingControls(std::span<const IniSetting> table);
    // Places the controls of keys in form, one row each: label and control,
    // a check box alone across the row.
    void addSettingRows(QFormLayout *form, std::initializer_list<const char16_t *> keys);
    // Sets every control from section of ini, or to the defaults when ini is
    // null. Item lists of combo boxes must be filled before.
    void loadSettings(const win::IniFile *ini, QStringView section);
    // Writes every control's value to section of ini (not to disk).
    void storeSettings(win::IniFile &ini, QStringView section) const;
    // The control of a key of the table.
    [[nodiscard]] QWidget *settingControl(QStringView key) const;

    // A line edit of at most 16 characters, masked with "*" when masked: the
    // password dialogs' boxes.
    QLineEdit *passwordEdit(const char *objectName, bool masked = true);

    // "确定" (the default button) and "取消" (rejects) under the given object
    // names; the caller connects the OK button.
    QPushButton *addOkCancel(QLayout *layout, const char *okName, const char *cancelName);

private:
    std::span<const IniSetting> m_settings;
    Q_DISABLE_COPY(TMailDialog)
};
