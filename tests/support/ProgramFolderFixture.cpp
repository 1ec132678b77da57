#include "ProgramFolderFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/win/ProgramFolder.h"
#include "platform/win/Registry.h"

namespace testsupport {

namespace {

// XDG_DATA_HOME as it was before the test, null when unset.
QByteArray previousDataHome;

// Copies the files below from into to, as the build lays dist/ out: every
// folder, every file but the build's own CMakeLists.txt and .keep markers.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(entry.filePath());
        if (entry.isDir()) {
            ASSERT_TRUE(QDir().mkpath(target)) << target.toStdString();
        } else if (entry.fileName() != QLatin1String("CMakeLists.txt") && entry.fileName() != QLatin1String(".keep")) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(entry.filePath(), target)) << target.toStdString();
        }
    }
}

void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    QFile(to).setPermissions(QFile(to).permissions() | QFile::WriteOwner);
}

} // namespace

void ProgramFolderFixture::SetUp()
{
    DialogsFixture::SetUp();
    ASSERT_TRUE(m_folder.isValid());
    copyTree(QStringLiteral(TARVO_SOURCE_DIR "/dist"), m_folder.path());
    for (const char *folder : {"INIFile", "Data", "sample", "DataBack", "Template"})
        QDir(m_folder.path()).mkpath(QLatin1String(folder));

    const QString built = QStringLiteral(TARVO_PROGRAM_DIR);
    if (QFileInfo::exists(built + QStringLiteral("/sample/sample.fbk")))
        copyFile(built + QStringLiteral("/sample/sample.fbk"), programFile(QStringLiteral("sample/sample.fbk")));
    // The databases as the build makes them, never the build folder's Data/,
    // which holds whatever a user did there with "make run".
    const QDir data(built + QStringLiteral("/database/ready"));
    for (const QString &name : {QStringLiteral("tarvo.Fdb"), QStringLiteral("zdset.fdb")})
        if (data.exists(name))
            copyFile(data.filePath(name), programFile(QStringLiteral("Data/") + name));

    m_previousPath = win::ProgramFolder::path();
    win::ProgramFolder::setPath(m_folder.path());
    ASSERT_TRUE(m_userFolder.isValid());
    win::Registry::setStorageFile(m_userFolder.filePath(QStringLiteral("registry.ini")));
    // The user's data folder (files such as the SMS kept while no account
    // set is open) is the test's own, never the real user's nor shared by
    // tests that run side by side.
    previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_userFolder.filePath(QStringLiteral("data")).toUtf8());
}

void ProgramFolderFixture::TearDown()
{
    if (!m_previousPath.isEmpty())
        win::ProgramFolder::setPath(m_previousPath);
    win::Registry::setStorageFile({});
    if (previousDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previousDataHome);
    DialogsFixture::TearDown();
}

QString ProgramFolderFixture::programFile(const QString &relativePath) const
{
    return m_folder.path() + QLatin1Char('/') + relativePath;
}

} // namespace testsupport
