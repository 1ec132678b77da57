/*
 * Exercises IniFile against files written into a temporary folder. It covers reading values
 * regardless of case, rewriting a file while keeping the lines it did not change, creating new
 * files, and removing sections and keys. It also covers keeping a UTF-8 byte order mark, and
 * saving so that a failed save leaves the old file and no stray file. Text is GBK unless the file
 * starts with that mark, so the helper gbk() builds input bytes from Unicode text.
 */
#include <gtest/gtest.h>

#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using win::IniFile;

namespace {

// Each test gets its own temporary folder, removed with the fixture. put() writes raw bytes to a
// file in it, and get() reads them back, empty when the file cannot be opened.
class IniFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file(const char *name = "test.ini") const { return dir.filePath(QString::fromLatin1(name)); }

    void put(const QByteArray &bytes, const char *name = "test.ini") const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray get(const char *name = "test.ini") const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QByteArray gbk(const QString &s)
{
    return win::Gbk::fromUnicode(s);
}

} // namespace

TEST_F(IniFileTest, ReadsValuesAsWindowsDoes)
{
    // Keys and values are trimmed, and a value may contain = and ?. An empty value is still a
    // value, and a line starting with ; is a comment, not a key.
    put(gbk(QStringLiteral("; comment=not a key\n"
                           "[CONNECT_PARAMS]\n"
                           "  Server_NAME =  Localhost \n"
                           "Url=http://host/a?b=c&d=e\n"
                           "Empty=\n"
                           "Num = 42\n"
                           "Hex=$1F\n"
                           "Bad=4x\n"
                           "[收件箱]\r\n"
                           "发件人=张三\r\n"
                           "[ Spaced ]\n"
                           "k=v")));
    const IniFile ini(file());
    struct Case
    {
        QString section, key, expected;
    };
    // Section and key names match regardless of case, and a missing section or key gives the
    // default.
    const Case cases[] = {
        {"connect_params", "server_name", "Localhost"},
        {"CONNECT_PARAMS", "URL", "http://host/a?b=c&d=e"},
        {"connect_params", "empty", ""},
        {"connect_params", "missing", "<def>"},
        {"missing", "Server_NAME", "<def>"},
        {QStringLiteral("收件箱"), QStringLiteral("发件人"), QStringLiteral("张三")},
        {"spaced", "K", "v"},
        {"", "comment", "<def>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("<def>")), c.expected) << c.section.toStdString() << '/' << c.key.toStdString();

    EXPECT_EQ(ini.readInteger(u"connect_params", u"num", 7), 42);
    // A leading $ reads as hex, so $1F gives 31. Neither 4x nor an empty value is a number, so
    // both give the default.
    EXPECT_EQ(ini.readInteger(u"connect_params", u"hex", 7), 31);
    EXPECT_EQ(ini.readInteger(u"connect_params", u"bad", 7), 7);
    EXPECT_EQ(ini.readInteger(u"connect_params", u"empty", 7), 7);
    // readBool takes a nonzero integer as true and falls back to its default for a value that is
    // not a number.
    EXPECT_TRUE(ini.readBool(u"connect_params", u"num", false));
    EXPECT_TRUE(ini.readBool(u"connect_params", u"bad", true));
    // Names come back in file order with their spelling from the file, and the spaced section name
    // is trimmed.
    EXPECT_EQ(ini.sections(), (QStringList{"CONNECT_PARAMS", QStringLiteral("收件箱"), "Spaced"}));
    EXPECT_EQ(ini.keys(u"Connect_Params"), (QStringList{"Server_NAME", "Url", "Empty", "Num", "Hex", "Bad"}));
    EXPECT_TRUE(ini.sectionExists(u"spaced"));
    EXPECT_TRUE(ini.valueExists(u"connect_params", u"EMPTY"));
    EXPECT_FALSE(ini.valueExists(u"connect_params", u"comment"));
    // Reading alone leaves the file unmodified.
    EXPECT_FALSE(ini.isModified());
}

// Unchanged lines, comments and junk come back byte for byte; changed and new
// lines are written in place with CR LF.
TEST_F(IniFileTest, RewriteKeepsOtherLinesByteForByte)
{
    // Mixes LF and CR LF, and puts junk before the first section, a line with no =, odd bytes in a
    // comment and a raw 0xFF after GBK text, with no newline at the end.
    const QByteArray original = QByteArray("junk before sections\n"
                                           "[Mail]\r\n"
                                           "; keep me \xFF\xFF odd bytes\r\n"
                                           "  Read = 1  \r\n"
                                           "Subject=old\n"
                                           "garbage line without equals\n"
                                           "\n"
                                           "[Other]\n"
                                           "X=\xCA\xD5\xFF")
        + "\n\n; trailing comment";
    put(original);
    IniFile ini(file());
    EXPECT_EQ(ini.readString(u"other", u"x"), QStringLiteral("收") + win::Gbk::rawByte(0xFF));
    // Writing through names in any case updates the line found and keeps the file's spelling,
    // Subject in [Mail].
    ini.writeString(u"MAIL", u"subject", QStringLiteral("新主题 a=b"));
    ini.writeString(u"mail", u"Size", QStringLiteral("10"));
    ini.writeString(u"mail", u"read", QStringLiteral("1")); // same value: line untouched
    ini.writeString(u"新节", u"键", QStringLiteral("值"));
    EXPECT_TRUE(ini.isModified());
    ASSERT_TRUE(ini.save());
    EXPECT_FALSE(ini.isModified());
    // Every line now ends in CR LF, and only the Subject line changed. The new key Size goes after
    // the section's last non-blank line, before the blank line. The new section goes at the end
    // after a blank line, once the unterminated last line has gained its CR LF.
    const QByteArray expected = QByteArray("junk before sections\r\n"
                                           "[Mail]\r\n"
                                           "; keep me \xFF\xFF odd bytes\r\n"
                                           "  Read = 1  \r\n")
        + gbk(QStringLiteral("Subject=新主题 a=b\r\n"))
        + "garbage line without equals\r\n"
          "Size=10\r\n"
          "\r\n"
          "[Other]\r\n"
          "X=\xCA\xD5\xFF\r\n"
          "\r\n"
          "; trailing comment\r\n"
          "\r\n"
        + gbk(QStringLiteral("[新节]\r\n键=值\r\n"));
    EXPECT_EQ(get(), expected);

    // Reloading reads back both the changed value and the new section.
    const IniFile again(file());
    EXPECT_EQ(again.readString(u"mail", u"subject"), QStringLiteral("新主题 a=b"));
    EXPECT_EQ(again.readString(u"新节", u"键"), QStringLiteral("值"));
}

TEST_F(IniFileTest, NewFileHasCrLfAndBlankLinesBetweenSections)
{
    IniFile ini(file());
    ini.writeString(u"1.eml", u"ID", QStringLiteral("uid1"));
    ini.writeBool(u"1.eml", u"Read", true);
    ini.writeInteger(u"2.eml", u"Size", -5);
    ini.writeString(u"2.eml", u"Subject", QStringLiteral("two\r\n[1.eml]\r\nRead=0")); // stays on its line
    EXPECT_FALSE(QFile::exists(file())); // nothing before save()
    ASSERT_TRUE(ini.save());
    // Sections are separated by one blank line, and writeBool writes 1. The value's CR and LF each
    // became a space, so the text after them cannot start a section of its own.
    EXPECT_EQ(get(), QByteArray("[1.eml]\r\nID=uid1\r\nRead=1\r\n\r\n[2.eml]\r\nSize=-5\r\n"
                                "Subject=two  [1.eml]  Read=0\r\n"));
    const IniFile again(file());
    EXPECT_TRUE(again.readBool(u"1.eml", u"read", false));
    EXPECT_EQ(again.keys(u"1.eml").size(), 2);
}

TEST_F(IniFileTest, EraseDeleteAndClear)
{
    // A second [a] header matches [A] regardless of case, so its keys join the first section's and
    // it is not listed again.
    put("[A]\nk1=1\nk2=2\n[B]\nk=v\n[a]\nk3=3\n");
    IniFile ini(file());
    EXPECT_EQ(ini.sections(), (QStringList{"A", "B"}));
    EXPECT_EQ(ini.keys(u"a"), (QStringList{"k1", "k2", "k3"}));
    ini.deleteKey(u"a", u"K2");
    EXPECT_FALSE(ini.valueExists(u"A", u"k2"));
    EXPECT_TRUE(ini.isModified());
    // Erasing removes the keys under both headers, as the saved file below shows.
    ini.eraseSection(u"a");
    EXPECT_FALSE(ini.sectionExists(u"A"));
    EXPECT_EQ(ini.readString(u"b", u"k"), QStringLiteral("v"));
    ini.addSection(u"Empty");
    // Adding an existing section, in any case, adds nothing, and an empty section is saved as its
    // header alone.
    ini.addSection(u"b");
    EXPECT_EQ(ini.sections(), (QStringList{"B", "Empty"}));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(get(), QByteArray("[B]\r\nk=v\r\n\r\n[Empty]\r\n"));
    ini.clear();
    EXPECT_TRUE(ini.sections().isEmpty());
    // After clear(), the saved file is empty.
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(get(), QByteArray());
}

TEST_F(IniFileTest, Utf8ByteOrderMarkIsKept)
{
    // With a byte order mark, the file is read and written as UTF-8 and the mark is kept.
    put("\xEF\xBB\xBF[s]\nname=\xE6\x94\xB6\n");
    IniFile ini(file());
    EXPECT_EQ(ini.readString(u"S", u"Name"), QStringLiteral("收"));
    ini.writeString(u"s", u"other", QStringLiteral("件"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(get(), QByteArray("\xEF\xBB\xBF[s]\r\nname=\xE6\x94\xB6\r\nother=\xE4\xBB\xB6\r\n"));
}

TEST_F(IniFileTest, SaveIsAtomicAndReportsFailure)
{
    put("[s]\nk=old\n");
    IniFile ini(file());
    ini.writeString(u"s", u"k", QStringLiteral("new"));
    ASSERT_TRUE(ini.save());
    // Only the ini file is left after saving, hidden files counted, so no temporary file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"});

    ini.writeString(u"s", u"k", QStringLiteral("newer"));
    if (geteuid() != 0) { // root writes anywhere
        // A folder without write permission makes save() fail, while the change stays pending, the
        // old content stays intact and no other file appears. Permissions are restored afterwards
        // so the temporary folder can be removed.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_FALSE(ini.save());
        EXPECT_TRUE(ini.isModified());
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(get(), QByteArray("[s]\r\nk=new\r\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"});
    }

    // saveAs writes the pending content to another file without changing path().
    EXPECT_TRUE(ini.saveAs(file("copy.bak")));
    EXPECT_EQ(ini.path(), file());
    EXPECT_EQ(get("copy.bak"), QByteArray("[s]\r\nk=newer\r\n"));
    // A file in a missing folder cannot be saved.
    EXPECT_FALSE(IniFile(file("no/such/dir.ini")).save());
}

TEST_F(IniFileTest, UnreadableFileIsNeverOverwritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    put("[s]\nk=precious\n");
    // Write-only permission makes loading fail, and save() is then refused so the unread content
    // is not replaced.
    QFile::setPermissions(file(), QFileDevice::WriteOwner);
    IniFile ini(file());
    EXPECT_TRUE(ini.hasLoadError());
    ini.writeString(u"s", u"x", QStringLiteral("1"));
    EXPECT_FALSE(ini.save());
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(get(), QByteArray("[s]\nk=precious\n"));
}
