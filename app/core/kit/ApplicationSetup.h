#pragma once

#include <QIcon>

class QApplication;

// What the program sets on the application before its first window: its own
// icon (dist/Tarvo.png, built in) for every window and the tray, a style
// whose password boxes echo "*", and Qt's own texts (file and print dialogs,
// standard buttons) in Chinese from Qt's translations (Debian's
// qt6-translations-l10n), which the program does without when missing.
class ApplicationSetup
{
public:
    static void apply(QApplication &app);
    [[nodiscard]] static QIcon programIcon();
};
