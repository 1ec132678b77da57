#pragma once

#include "mail/client/TMailDialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace win {
class IniFile;
}

// The options dialog "设置": the options of "常规" and the junk rules of
// "垃圾过滤器" in "Sys.ini" (MailOptions.h). OK writes the store to disk;
// cancel and Esc write nothing.
class TFormSetting : public TMailDialog
{
    Q_OBJECT

public:
    TFormSetting(QWidget *owner, win::IniFile &sysIni);

    [[nodiscard]] QListWidget *conditions() const { return ListBoxCondition; }

private:
    void ButtonAddClick();
    void ButtonDeleteClick();
    void ButtonOkClick();

    win::IniFile &m_sysIni;
    QListWidget *ListBoxCondition;
    QComboBox *ComboBoxCondHead;
    QLineEdit *EditCond;
};
