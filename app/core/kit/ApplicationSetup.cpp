#include "app/core/kit/ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTranslator>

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
    static QTranslator *qtTexts = nullptr;
    if (!qtTexts) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            app.installTranslator(translator);
            qtTexts = translator;
        } else {
            qWarning("Qt's Chinese translations (qtbase_zh_CN.qm) are missing: Qt's dialogs speak English");
            delete translator;
        }
    }
}
