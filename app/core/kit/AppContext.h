#pragma once

#include <QString>

#include <functional>
#include <memory>

struct TLogInfo;
class QWidget;
class Tfrm_Base0003;
class WindowHost;

namespace ui {
class DialogService;
}

// The few things every window of the program reaches: the data module with
// the two connections and the database routines, the login record, the main
// window (as the host of the child windows) and the dialog service. One instance, reached through appContext().
class AppContext
{
public:
    AppContext();
    ~AppContext();

    // Null until made (the main window first, then the data module).
    [[nodiscard]] Tfrm_Base0003 *dataModule() const { return m_dataModule; }
    [[nodiscard]] WindowHost *windowHost() const { return m_windowHost; }
    // The main window as a widget, to own dialogs and message boxes.
    [[nodiscard]] QWidget *mainWidget() const;
    // The login record of the open account set (empty before the first one).
    [[nodiscard]] TLogInfo &logInfo() { return *m_logInfo; }
    [[nodiscard]] ui::DialogService &dialogs() const;

    void setDataModule(Tfrm_Base0003 *dataModule) { m_dataModule = dataModule; }
    void setWindowHost(WindowHost *host) { m_windowHost = host; }
    // Replaces the login record by an empty one and returns it.
    TLogInfo &resetLogInfo();

    // The application's title ("Corvane软件", then the name of the open
    // account set's root module): the main window's caption and the caption
    // of message boxes that name none.
    [[nodiscard]] const QString &appTitle() const { return m_appTitle; }
    void setAppTitle(const QString &title) { m_appTitle = title; }

    // Ends the program: the event loops end and the windows close without
    // their questions. Runs the handler set with setEndProgramHandler()
    // (by default QCoreApplication::exit(0)); isEnding() is true from then on.
    void endProgram();
    [[nodiscard]] bool isEnding() const { return m_ending; }
    // Before the operator's end of the program: the windows outside the main
    // window (those of the mail library: a typed mail) ask about their
    // unsaved work as their own close does. False when one is kept open,
    // which keeps the program running.
    [[nodiscard]] static bool windowsLetProgramEnd();
    // Tests record the end in place of leaving their event loop; a null
    // handler restores the default. Clears isEnding().
    void setEndProgramHandler(std::function<void()> handler);

private:
    Tfrm_Base0003 *m_dataModule = nullptr;
    WindowHost *m_windowHost = nullptr;
    std::unique_ptr<TLogInfo> m_logInfo;
    QString m_appTitle;
    std::function<void()> m_endProgram;
    bool m_ending = false;
};

AppContext &appContext();
