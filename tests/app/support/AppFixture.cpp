/*
 * Implements the application test fixture. SetUp builds the program's objects and wires the
 * end-program handler, and TearDown takes them down in a fixed order. runOn serves every
 * exec/query helper: it keeps one connection per database file in m_own, reopens it when the file
 * on disk has been replaced, and runs each statement in its own committed transaction. The static
 * actions are steps for ModalScript that drive the account-set choice and login dialogs.
 * startAndLogIn queues those steps and runs the program's startup.
 */
#include "AppFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPair>

#include <sys/stat.h>

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/startup/AppStartup.h"
#include "app/core/startup/Tfrm_Base0011.h"
#include "app/core/startup/Tfrm_ZDManager.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

namespace apptest {

// A connection and the identity of the file it opened: a file the program
// replaced since is another database, opened afresh.
struct AppFixture::OwnConnection
{
    db::Attachment attachment;
    QPair<dev_t, ino_t> file;
};

namespace {

// Identifies the file by device and inode. When stat fails, it returns a default pair, which
// differs from the identity of any file that exists.
QPair<dev_t, ino_t> fileIdentity(const QString &file)
{
    struct stat st{};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

} // namespace

db::Value AppFixture::runOn(const QString &file, const QString &sql, const QList<db::Value> &values)
{
    // operator[] creates an empty entry the first time a file is seen, so the code below opens the
    // connection.
    std::unique_ptr<OwnConnection> &own = m_own[file];
    const QPair<dev_t, ino_t> identity = fileIdentity(file);
    // A changed identity means the file has been replaced since the connection opened. The old
    // connection is dropped so the new database is opened.
    if (own && own->file != identity)
        own.reset();
    if (!own) {
        auto fresh = std::make_unique<OwnConnection>();
        fresh->attachment.open(db::ConnectionString::parse(file));
        fresh->file = identity;
        own = std::move(fresh);
    }
    db::Value result;
    // Each call runs in its own transaction, committed at the end, so a later statement and the
    // program's own connection see its changes.
    db::Transaction tr(own->attachment);
    db::Statement st(tr, sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i, values[i]);
    st.execute();
    // Only selects return a value: the first column of the first row, or an empty Value when there
    // are no rows.
    if (st.kind() == db::Statement::Kind::Select) {
        if (st.fetch())
            result = st.value(0);
        st.close();
    }
    tr.commit();
    return result;
}

void AppFixture::releaseOwnConnections()
{
    m_own.clear();
}

AppFixture::AppFixture() = default;
AppFixture::~AppFixture() = default;

void AppFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    // The handler records the end of the program in programEnded, so a test can check it without
    // the event loop being left.
    programEnded = false;
    appContext().setEndProgramHandler([this] { programEnded = true; });
    appContext().setAppTitle(QStringLiteral("Corvane软件"));
    appContext().resetLogInfo();
    driver = std::make_unique<ModalScript>();
    mainWindow = std::make_unique<Tfrm_XD0001>();
    dataModule = std::make_unique<Tfrm_Base0003>();
    appContext().setDataModule(dataModule.get());
}

void AppFixture::TearDown()
{
    // Own connections close first, and the main window goes before the data module is unset and
    // destroyed.
    releaseOwnConnections();
    mainWindow.reset();
    appContext().setDataModule(nullptr);
    dataModule.reset();
    driver.reset();
    appContext().setEndProgramHandler(nullptr);
    appContext().resetLogInfo();
    ProgramFolderFixture::TearDown();
}

ModalScript::Action AppFixture::chooseAccountSet(int row)
{
    return [row](QDialog *d) {
        auto *choice = qobject_cast<Tfrm_ZDManager *>(d);
        // ASSERT_NE inside the lambda only returns from the step, leaving the dialog open for
        // ModalScript to report later.
        ASSERT_NE(choice, nullptr);
        choice->selectRow(row);
        choice->accept();
    };
}

ModalScript::Action AppFixture::logIn(const QString &opName, const QString &password)
{
    return [opName, password](QDialog *d) {
        auto *login = qobject_cast<Tfrm_Base0011 *>(d);
        ASSERT_NE(login, nullptr);
        const int index = login->cbName()->findText(opName);
        // findText gives -1 for a name not in the list, which fails here and names the operator.
        ASSERT_GE(index, 0) << opName.toStdString();
        login->cbName()->setCurrentIndex(index);
        login->edtPassword()->setText(password);
        login->accept();
    };
}

ModalScript::Action AppFixture::cancel()
{
    return [](QDialog *d) { d->reject(); };
}

bool AppFixture::startAndLogIn()
{
    // The program's connection keeps the account set open from here on.
    releaseOwnConnections();
    // The steps are matched in order against dialog object names: the account-set choice first,
    // then the login.
    driver->on(QStringLiteral("frm_ZDManager"), chooseAccountSet())
        .on(QStringLiteral("frm_Base0011"), logIn(QStringLiteral("系统管理员"), QString()));
    // Returns true only when startup reports success and the data module has the account set open.
    return AppStartup::DataModuleCreate(QString()) && dataModule->isAccountSetOpen();
}

QString AppFixture::accountSetFile() const
{
    return programFile(QStringLiteral("Data/tarvo.Fdb"));
}

QString AppFixture::listFile() const
{
    return programFile(QStringLiteral("Data/zdset.fdb"));
}

void AppFixture::execAccountSet(const QString &sql, const QList<db::Value> &values)
{
    runOn(accountSetFile(), sql, values);
}

db::Value AppFixture::queryAccountSet(const QString &sql, const QList<db::Value> &values)
{
    return runOn(accountSetFile(), sql, values);
}

void AppFixture::execList(const QString &sql, const QList<db::Value> &values)
{
    runOn(listFile(), sql, values);
}

db::Value AppFixture::queryList(const QString &sql, const QList<db::Value> &values)
{
    return runOn(listFile(), sql, values);
}

} // namespace apptest
