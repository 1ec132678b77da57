/*
 * Fixture that runs each test against a fresh program folder and points XDG_CACHE_HOME at a
 * temporary folder for the test. It stops the module before the folder is torn down and puts back
 * any earlier cache setting. It also offers helpers to write and read files, build a POP3 account
 * section, send keys to widgets, and link the editor library or a recording stub into the program
 * folder.
 */
#include "MailClientFixture.h"

#include <dlfcn.h>

#include "stubs/ScrivaneStub.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>
#include <QApplication>

#include "mail/client/MailModuleState.h"
#include "mail/engine/PasswordCipher.h"

void MailClientFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    // A null value means the variable was unset, which TearDown uses to tell unsetting apart from
    // restoring an empty value.
    m_previousCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
}

void MailClientFixture::TearDown()
{
    // Stopping first lets the module save its stores while the program folder still exists.
    MailModuleState::Stop();
    if (m_previousCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", m_previousCache);
    ProgramFolderFixture::TearDown();
}

MailModuleState &MailClientFixture::startModule()
{
    MailModuleState::Start();
    return *MailModuleState::instance();
}

void MailClientFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray MailClientFixture::popAccount(const QByteArray &account, quint16 port)
{
    // The password is stored encrypted, as the module expects to read it.
    return '[' + account + "]\r\nPopHost=127.0.0.1\r\nPopUser=sales\r\nPopPwd=" + mail::EncryptText(u"s3cret").toUtf8()
           + "\r\nPopPort=" + QByteArray::number(port) + "\r\n";
}

QByteArray MailClientFixture::readFile(const QString &path)
{
    QFile file(path);
    // Tests compare against "<missing>" to assert that a file is absent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void MailClientFixture::provideEditorLibrary()
{
    ASSERT_TRUE(QFile::link(QStringLiteral(TARVO_PROGRAM_DIR "/libScrivane.so"), programFile("libScrivane.so")));
}

ScrivaneStubRecord &MailClientFixture::provideEditorStub()
{
    static constexpr char path[] = TARVO_PROGRAM_DIR "/tests/libScrivaneStub.so";
    // Loaded here first: the window's load of the link in the program folder
    // then finds the same library, whose record this returns.
    void *stub = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(stub, nullptr) << dlerror();
    EXPECT_TRUE(QFile::link(QString::fromUtf8(path), programFile("libScrivane.so")));
    auto state = reinterpret_cast<ScrivaneStubStateFn>(dlsym(stub, "ScrivaneStubState"));
    ScrivaneStubRecord &record = *state();
    // The record is cleared so that each test sees only its own calls.
    record = {};
    return record;
}

void MailClientFixture::pressKey(QWidget *widget, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void MailClientFixture::typeText(QWidget *widget, const QString &text)
{
    // Letters are sent as Key_A and everything else as Key_unknown; the character itself travels
    // in the event text, which is what editing widgets insert.
    for (QChar c : text)
        pressKey(widget, c.isLetter() ? Qt::Key_A : Qt::Key_unknown, QString(c));
}
