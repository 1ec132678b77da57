#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace ui {

// Every message box, prompt and file dialog of the program and its libraries
// goes through the one service returned by dialogs(), so that tests can
// answer them (and read what was shown) without a modal window ever blocking.
//
// Only the GUI thread may ask. A worker that needs an answer posts a window
// message to a window and lets it ask.
//
// File filters are given in the Windows form the system uses,
// "Description|pattern;pattern|Description|pattern" ("备份文件(*.fbk)|*.fbk|所有文件|*.*");
// a filter without "|" is taken as Qt's own form.
class DialogService
{
public:
    enum Button : unsigned {
        NoButton = 0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    // The button sets of Windows message boxes.
    static constexpr Buttons OkOnly{Ok};
    static constexpr Buttons OkCancel = Buttons(Ok) | Cancel;
    static constexpr Buttons YesNo = Buttons(Yes) | No;
    static constexpr Buttons YesNoCancel = Buttons(Yes) | No | Cancel;
    static constexpr Buttons RetryCancel = Buttons(Retry) | Cancel;
    static constexpr Buttons AbortRetryIgnore = Buttons(Abort) | Retry | Ignore;

    enum class Icon { None, Information, Warning, Error, Stop = Error, Question };

    virtual ~DialogService();

    // Shows caption and text exactly as given. defaultButton NoButton (or one
    // not in the set) makes the first button the default. Returns the button
    // pressed; closing the box answers escapeButton(buttons).
    virtual Button messageBox(QWidget *parent, const QString &caption, const QString &text, Buttons buttons = OkOnly,
                              Icon icon = Icon::None, Button defaultButton = NoButton) = 0;

    // One line of text; nullopt when cancelled. A password prompt shows "*".
    virtual std::optional<QString> prompt(QWidget *parent, const QString &caption, const QString &label,
                                          const QString &initialText = {}, bool password = false) = 0;

    // initialPath is a folder, or a file whose folder opens with the file
    // proposed. An empty caption gives Windows' own title. Empty when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter = {},
                                 const QString &initialPath = {}) = 0;
    virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &filter = {},
                                      const QString &initialPath = {}) = 0;
    // Asks before an existing file is replaced. defaultSuffix ("apt" or
    // ".apt") is appended to a name typed without one. *filterIndex receives
    // the chosen filter entry, counted from 1 as on Windows.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &filter = {},
                                 const QString &initialPath = {}, const QString &defaultSuffix = {},
                                 int *filterIndex = nullptr) = 0;
    virtual QString folderName(QWidget *parent, const QString &caption, const QString &initialDir = {}) = 0;

    // The answer of a box that is closed without a button, or that cannot be
    // shown: Cancel, else No, else Abort, else Ok.
    static Button escapeButton(Buttons buttons);
};

// The service in use: the one installed with setDialogService(), else the
// standard one over Qt's dialogs.
DialogService &dialogs();
// Installs a service (nullptr: back to the standard one) and returns the one
// installed before (nullptr: the standard one). The caller keeps ownership and
// puts the previous one back before destroying it.
DialogService *setDialogService(DialogService *service);

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::DialogService::Buttons)
