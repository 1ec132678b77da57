// The program's entry point: the web engine's start condition, the
// application, then the program's run (AppStartup::RunProgram).
#include <QApplication>

#include "app/core/browser/WebEngineStart.h"
#include "app/core/startup/AppStartup.h"

int main(int argc, char **argv)
{
    WebEngineStart::prepare();
    QApplication app(argc, argv);
    return AppStartup::RunProgram(app, QCoreApplication::arguments().value(1));
}
