/*
 * Verifies that the program-folder fixture points the program folder, the registry storage file
 * and the dialog service at fresh test copies during a test and puts all three back afterwards.
 * FixtureProbe opens up the fixture's protected members so SetUp and TearDown can be driven by
 * hand, the laid-out folder inspected in between, and its removal checked once the probe is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "platform/ui/DialogService.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/Registry.h"
#include "support/ProgramFolderFixture.h"

namespace {

// Drives the fixture's set-up and tear-down by hand, so that what it leaves
// behind can be checked too.
struct FixtureProbe : testsupport::ProgramFolderFixture
{
    // The body is empty because the probe is never run as a test; it only has to be defined so the
    // fixture can be instantiated.
    void TestBody() override {}
    using ProgramFolderFixture::programFile;
    using ProgramFolderFixture::programFolder;
    using ProgramFolderFixture::SetUp;
    using ProgramFolderFixture::TearDown;
    testsupport::ScriptedDialogs &scripted() { return dialogs; }
};

} // namespace

TEST(ProgramFolderFixture, MakesAFreshProgramFolderAndPutsEverythingBackAfterwards)
{
    // Read before SetUp so the values TearDown restores can be compared against them.
    const QString programBefore = win::ProgramFolder::path();
    const QString registryBefore = win::Registry::storageFile();
    ui::DialogService *dialogsBefore = &ui::dialogs();
    QString folder;
    {
        FixtureProbe probe;
        probe.SetUp();
        folder = probe.programFolder();
        EXPECT_EQ(win::ProgramFolder::path(), folder);
        EXPECT_EQ(&ui::dialogs(), &probe.scripted());
        EXPECT_FALSE(win::Registry::storageFile().startsWith(folder)) << "the registry lives outside the program folder";
        EXPECT_NE(win::Registry::storageFile(), registryBefore);

        EXPECT_TRUE(QFileInfo::exists(probe.programFile(QStringLiteral("INIFile/Connect.Ini"))));
        for (const char *sub : {"INIFile", "Data", "sample", "DataBack", "Template"})
            EXPECT_TRUE(QDir(probe.programFile(QLatin1String(sub))).exists()) << sub;
        // Hidden is included so dot files such as ".keep" are visited as well; no placeholder file
        // of the source tree may end up in the folder.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            EXPECT_NE(name, QStringLiteral("CMakeLists.txt"));
            EXPECT_NE(name, QStringLiteral(".keep"));
        }
        // The template and list database of the build come along when the build made them.
        for (const auto &[built, laid] : {std::pair{"sample/sample.fbk", "sample/sample.fbk"},
                                          std::pair{"database/ready/zdset.fdb", "Data/zdset.fdb"},
                                          std::pair{"database/ready/tarvo.Fdb", "Data/tarvo.Fdb"}})
            if (QFileInfo::exists(QStringLiteral(TARVO_PROGRAM_DIR "/") + QLatin1String(built))) {
                EXPECT_TRUE(QFileInfo::exists(probe.programFile(QLatin1String(laid)))) << built;
            }

        probe.TearDown();
        EXPECT_EQ(win::ProgramFolder::path(), programBefore);
        EXPECT_EQ(win::Registry::storageFile(), registryBefore);
        EXPECT_EQ(&ui::dialogs(), dialogsBefore);
    }
    // Once the probe is gone its folder no longer exists.
    EXPECT_FALSE(QDir(folder).exists());
}
