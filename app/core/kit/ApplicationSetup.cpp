/*
 * Prepares the QApplication before its first window by setting the built-in program icon, a proxy
 * style whose password boxes echo "*", and Qt's own translated texts. apply may be called again,
 * because the style is swapped only when it is not already ProgramStyle.
 */
#include "app/core/kit/ApplicationSetup.h"

#include <QApplication>
#include <QProxyStyle>

#include "platform/ui/QtTranslations.h"

namespace {

// The application's style with the password echo of the program's dialogs.
class ProgramStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QIcon ApplicationSetup::programIcon() { return QIcon(QStringLiteral(":/tarvo/Tarvo.png")); }

void ApplicationSetup::apply(QApplication &app)
{
    app.setWindowIcon(programIcon());
    if (!dynamic_cast<ProgramStyle *>(app.style()))
        app.setStyle(new ProgramStyle);
    // The flag is set only on success, so a later apply retries a failed load and warns again.
    static bool qtTexts = false;
    if (!qtTexts) {
        qtTexts = ui::installQtTranslations();
        if (!qtTexts)
            qWarning("Qt's Chinese translations (qtbase_zh_CN.qm) are missing: Qt's dialogs speak English");
    }
}
