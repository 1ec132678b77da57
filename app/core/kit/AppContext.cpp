/*
 * Holds the program-wide state behind appContext(): the login record, the window host, the title,
 * and how the program ends.
 */
#include "app/core/kit/AppContext.h"

#include <QCoreApplication>

#include "app/core/kit/LookupTitles.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/kit/WindowHost.h"
#include "platform/ui/DialogService.h"
#include "platform/win/WindowMessages.h"

AppContext::AppContext() : m_logInfo(std::make_unique<TLogInfo>()), m_appTitle(QStringLiteral("Corvane软件"))
{
    // Runs once, since appContext() builds its single instance on first use.
    LookupTitles::install();
}

AppContext::~AppContext() = default;

QWidget *AppContext::mainWidget() const
{
    return m_windowHost ? m_windowHost->hostWidget() : nullptr;
}

ui::DialogService &AppContext::dialogs() const
{
    return ui::dialogs();
}

TLogInfo &AppContext::resetLogInfo()
{
    // The old record is destroyed, so references taken from logInfo() before this call must not be
    // used after it.
    m_logInfo = std::make_unique<TLogInfo>();
    return *m_logInfo;
}

void AppContext::endProgram()
{
    // Set before the handler runs, so windows closing during it already see isEnding().
    m_ending = true;
    if (m_endProgram)
        m_endProgram();
    else
        QCoreApplication::exit(0);
}

bool AppContext::windowsLetProgramEnd()
{
    // A zero reply means no window kept itself open.
    return win::sendToThreadWindows(win::WM_QUERYENDPROGRAM) == 0;
}

void AppContext::setEndProgramHandler(std::function<void()> handler)
{
    m_endProgram = std::move(handler);
    m_ending = false;
}

AppContext &appContext()
{
    static AppContext context;
    return context;
}
