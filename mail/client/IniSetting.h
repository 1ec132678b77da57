#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace win {
class IniFile;
}

// One value of an INI section of the mail library ("User.ini", "Sys.ini"):
// its key as stored, the value a missing key reads as, and the control of a
// settings dialog that shows it. Each file's keys are one table of these; the
// dialogs build, fill and read their controls from it (TMailDialog) and every
// other reader takes its defaults from it.
struct IniSetting
{
    enum Kind {
        Text,   // a line edit: the text as typed
        Secret, // a masked line edit: stored enciphered (PasswordCipher.h)
        Combo,  // an editable combo box: the text as typed
        Flag,   // a check box: "1" or "0"
        Index,  // a combo box list: the index of the chosen item
        Item,   // a combo box list: the text of the chosen item; a value
                // that is no item selects none
    };

    const char16_t *key;
    const char16_t *defaultValue;
    Kind kind = Text;
    // Object name of the control showing the value; nullptr: none (the value
    // is kept by other code).
    const char *control = nullptr;
    // The control's label, or a check box's own text; nullptr: none.
    const char16_t *caption = nullptr;
    // A check box of the same table: the value is read and written only while
    // that box is ticked (an unticked box keeps what is stored).
    const char *onlyWhenTicked = nullptr;

    // The value stored under key in section, defaultValue when absent.
    [[nodiscard]] QString read(const win::IniFile &ini, QStringView section) const;

    // The setting of table named key (matched without case); nullptr when none.
    [[nodiscard]] static const IniSetting *find(std::span<const IniSetting> table, QStringView key);
    // The value of a key of table, with the table's default.
    [[nodiscard]] static QString read(std::span<const IniSetting> table, const win::IniFile &ini,
                                      QStringView section, QStringView key);
};
