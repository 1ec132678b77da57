// The program's entry point: one running program per user, the main window,
// the data module and the road to an open account set, then the message loop.
#include <QApplication>

#include <memory>

#include "app/core/browser/WebEngineStart.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/startup/AppStartup.h"
#include "app/core/kit/ApplicationSetup.h"
#include "platform/win/SingleInstance.h"

int main(int argc, char **argv)
{
    WebEngineStart::prepare();
    QApplication app(argc, argv);
    win::SingleInstance instance;
    if (!instance.tryBecomePrimary())
        return 0;
    ApplicationSetup::apply(app);

    auto mainWindow = std::make_unique<Tfrm_XD0001>();
    mainWindow->showMaximized();
    auto dataModule = std::make_unique<Tfrm_Base0003>();
    appContext().setDataModule(dataModule.get());

    int result = 0;
    if (AppStartup::DataModuleCreate(QCoreApplication::arguments().value(1)) && !appContext().isEnding())
        result = app.exec();

    mainWindow.reset();
    appContext().setDataModule(nullptr);
    return result;
}
