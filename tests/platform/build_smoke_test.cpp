#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

// The build lays dist/ beside the program: the connection file must be there.
TEST(ProgramFolder, HoldsTheConnectionFile)
{
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TARVO_PROGRAM_DIR "/INIFile/Connect.Ini")));
    for (const char *dir : {"Data", "sample", "DataBack", "Template"})
        EXPECT_TRUE(QDir(QStringLiteral(TARVO_PROGRAM_DIR "/") + QLatin1String(dir)).exists()) << dir;
}
