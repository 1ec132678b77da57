/*
 * Loads Qt's own Chinese translations into the running application, skipping the load when a
 * translation of Qt's texts is already installed.
 */
#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool installQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    // With no application object there is nothing to install the translator into, so the call
    // reports failure.
    if (!app)
        return false;
    // Already there: a standard button's text reads in Chinese.
    if (QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel"))
        return true;
    // The translator is a child of the application and lives as long as it does. A failed load
    // deletes it at once, so nothing half-made stays behind.
    auto *translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace ui
