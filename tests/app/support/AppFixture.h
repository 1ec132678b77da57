#pragma once

#include <QString>

#include <map>
#include <memory>

#include "ModalScript.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "platform/db/Value.h"
#include "support/ProgramFolderFixture.h"

class QDialog;

namespace apptest {

// A fresh program folder with the ready account set, the main window and the
// data module made as the program makes them, scripted message boxes and a
// driver for the program's modal dialogs. Ending the program is recorded in
// programEnded instead of leaving the event loop.
class AppFixture : public testsupport::ProgramFolderFixture
{
public:
    // Steps for the driver: pick a row of the account-set choice and press
    // OK; log in as the operator named (OpName) with the password.
    static ModalScript::Action chooseAccountSet(int row = 0);
    static ModalScript::Action logIn(const QString &opName, const QString &password);
    static ModalScript::Action cancel();

protected:
    AppFixture();
    ~AppFixture() override;
    void SetUp() override;
    void TearDown() override;

    // The whole road with the ready account set and the administrator's
    // empty password; true when the account set is open.
    bool startAndLogIn();

    // Statements on the program folder's databases through connections of
    // the test's own (before or beside the program's).
    void execAccountSet(const QString &sql, const QList<db::Value> &values = {});
    db::Value queryAccountSet(const QString &sql, const QList<db::Value> &values = {});
    void execList(const QString &sql, const QList<db::Value> &values = {});
    db::Value queryList(const QString &sql, const QList<db::Value> &values = {});
    [[nodiscard]] QString accountSetFile() const;
    [[nodiscard]] QString listFile() const;
    // Closes the test's own connections (they stay open from one statement
    // to the next until the program opens the account set, so that the
    // database is not started and shut down for every statement). A test
    // whose files another process (the Firebird server) must open calls it
    // first: an embedded connection keeps them locked.
    void releaseOwnConnections();

    std::unique_ptr<ModalScript> driver;
    std::unique_ptr<Tfrm_XD0001> mainWindow;
    std::unique_ptr<Tfrm_Base0003> dataModule;
    bool programEnded = false;

private:
    struct OwnConnection;
    db::Value runOn(const QString &file, const QString &sql, const QList<db::Value> &values);
    std::map<QString, std::unique_ptr<OwnConnection>> m_own;
};

} // namespace apptest
