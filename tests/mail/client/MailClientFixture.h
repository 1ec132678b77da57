#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "support/ProgramFolderFixture.h"

class QWidget;
struct ScrivaneStubRecord;
struct MailModuleState;

// A fresh program folder with scripted dialogs, and the mail library's module
// state started on it by startModule() (stopped at the end of the test). The
// user's cache location points into a temporary folder of the test.
class MailClientFixture : public testsupport::ProgramFolderFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the module as InitVelloq does; the state.
    MailModuleState &startModule();

    static void writeFile(const QString &path, const QByteArray &bytes);
    // A section of "User.ini": an account that receives from the POP3 server
    // on 127.0.0.1 at port as sales / s3cret (the test peers' login).
    [[nodiscard]] static QByteArray popAccount(const QByteArray &account, quint16 port);
    [[nodiscard]] static QByteArray readFile(const QString &path);
    // A key pressed and released in widget; with text, the characters typed.
    static void pressKey(QWidget *widget, int key, const QString &text = {});
    static void typeText(QWidget *widget, const QString &text);
    // The HTML editor library made reachable from the program folder.
    void provideEditorLibrary();
    // A stand-in editor library in its place, its record cleared: it keeps
    // the documents and insertions it is given.
    ScrivaneStubRecord &provideEditorStub();

private:
    QTemporaryDir m_cache;
    QByteArray m_previousCache;
};
