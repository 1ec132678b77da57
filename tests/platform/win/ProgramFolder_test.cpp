/*
 * Tests how win::ProgramFolder maps backslash-separated paths, written in any letter case, onto
 * real files under a program folder. The fixture builds a temporary tree with folders that differ
 * only in case, a non-ASCII folder, and symlinks that stay inside, leave the tree, dangle or climb
 * out through "..". resolveUnder is checked case by case for the path it returns or for refusal,
 * and then with absolute paths. The process-wide folder kept by setPath is checked to fall back to
 * the executable's folder.
 */
#include <gtest/gtest.h>

#include "platform/win/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using win::ProgramFolder;

namespace {

class ProgramFolderTest : public ::testing::Test
{
protected:
    // A second temporary directory, apart from temp, so that the link "out" points at a real
    // directory that is not under root.
    QTemporaryDir outside;
    QTemporaryDir temp;
    QString root;

    void SetUp() override
    {
        root = temp.path() + QStringLiteral("/prog");
        // Case/Dup and Case/dup differ only in case, so the resolver must choose between them.
        // Only Case/dup holds x, yet "Case\\DuP\\x" expects Case/Dup/x, because 'D' sorts before
        // 'd' and the first sorted match is taken without looking further down.
        for (const char *dir : {"INIFile", "Data", "Mail/acc/收件箱", "Case/Dup", "Case/dup", "Case/DUP2"})
            ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + QString::fromUtf8(dir)));
        for (const char *f : {"INIFile/Connect.Ini", "Data/zdset.fdb", "Mail/acc/收件箱/Mail.ini", "Case/dup/x"}) {
            QFile file(root + QLatin1Char('/') + QString::fromUtf8(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(outside.path(), root + QStringLiteral("/out")));
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/INIFile"), root + QStringLiteral("/IniLink")));
        ASSERT_TRUE(QFile::link(outside.path() + QStringLiteral("/nothing"), root + QStringLiteral("/dangling")));
        // From Data, "../.." reaches temp, which is outside root, while ".." lands back on root
        // itself, so only the second link stays inside.
        ASSERT_TRUE(QFile::link(QStringLiteral("../.."), root + QStringLiteral("/Data/up")));
        ASSERT_TRUE(QFile::link(QStringLiteral(".."), root + QStringLiteral("/Data/root")));
    }

    // setPath changes a value shared by the whole process, so it is cleared after each test to
    // leave later tests on the default.
    void TearDown() override { ProgramFolder::setPath({}); }
};

} // namespace

TEST_F(ProgramFolderTest, ResolvesWindowsSpellings)
{
    struct Case
    {
        QString spec;
        QString expected; // relative to root; "!" for refused
    };
    // "Data\\..\\Data\\zdset.fdb" is refused although it ends inside root, so any ".." component
    // is refused rather than folded away. "." components are simply dropped.
    const Case cases[] = {
        {"INIFile\\Connect.Ini", "INIFile/Connect.Ini"},
        {"inifile\\connect.ini", "INIFile/Connect.Ini"},
        {"\\INIFILE\\CONNECT.INI", "INIFile/Connect.Ini"},
        {"inifile\\login.jpg", "INIFile/login.jpg"},             // not there yet
        {"DATA\\New\\tarvo.Fdb", "Data/New/tarvo.Fdb"},           // tail kept as given
        {QStringLiteral("mail\\ACC\\收件箱\\mail.INI"), QStringLiteral("Mail/acc/收件箱/Mail.ini")},
        {"Case\\dup", "Case/dup"},                                // exact spelling wins
        {"Case\\DuP\\x", "Case/Dup/x"},                           // else the first sorted
        {"case\\dup2", "Case/DUP2"},
        {".\\Data\\.\\zdset.fdb", "Data/zdset.fdb"},
        {"", ""},
        {"IniLink\\Connect.ini", "IniLink/Connect.Ini"},          // a link staying inside
        {"Data\\root\\Data", "Data/root/Data"},
        {"..\\etc\\passwd", "!"},
        {"Data\\..\\Data\\zdset.fdb", "!"},
        {"out\\file", "!"},
        {"OUT", "!"},
        {"dangling", "!"},
        {"Data\\up\\x", "!"},
        {"/etc/passwd", "!"},
    };
    for (const Case &c : cases) {
        const auto got = ProgramFolder::resolveUnder(root, c.spec);
        if (c.expected == QLatin1String("!")) {
            EXPECT_FALSE(got.has_value()) << c.spec.toStdString() << " -> " << got.value_or(QString()).toStdString();
        } else {
            // An empty spec resolves to root itself, with no trailing slash.
            const QString want = c.expected.isEmpty() ? root : root + QLatin1Char('/') + c.expected;
            EXPECT_EQ(got.value_or(QStringLiteral("<none>")), want) << c.spec.toStdString();
        }
    }
}

TEST_F(ProgramFolderTest, AcceptsAbsolutePathsInside)
{
    EXPECT_EQ(ProgramFolder::resolveUnder(root, QString(root + QStringLiteral("/inifile/connect.ini"))),
              root + QStringLiteral("/INIFile/Connect.Ini"));
    // A trailing slash on the folder argument is ignored, and a spec equal to the folder resolves
    // to it.
    EXPECT_EQ(ProgramFolder::resolveUnder(root + QLatin1Char('/'), root), root);
    // root + "2" starts with the same text as root but names a sibling folder, so containment has
    // to end at a separator and not at a text prefix.
    EXPECT_FALSE(ProgramFolder::resolveUnder(root, QString(root + QStringLiteral("2/x"))).has_value());
    // An absolute path is refused for a ".." component just as a relative one is.
    EXPECT_FALSE(ProgramFolder::resolveUnder(root, QString(root + QStringLiteral("/../prog/x"))).has_value());
}

TEST_F(ProgramFolderTest, PathDefaultsToTheExecutableFolder)
{
    ProgramFolder::setPath({});
    EXPECT_EQ(ProgramFolder::path(), QCoreApplication::applicationDirPath());
    ProgramFolder::setPath(root + QLatin1Char('/'));
    // The trailing slash given to setPath is dropped from what path() returns.
    EXPECT_EQ(ProgramFolder::path(), root);
    EXPECT_EQ(ProgramFolder::resolve(u"inifile\\CONNECT.INI"), root + QStringLiteral("/INIFile/Connect.Ini"));
}
