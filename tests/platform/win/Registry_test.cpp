/*
 * Tests win::Registry, which keeps registry-style keys and values under CurrentUser and
 * LocalMachine roots in one INI file, named by setStorageFile or the TARVO_REGISTRY_FILE variable.
 * Each test points the class at a fresh temporary file. openKey opens a key, creating it when
 * asked, and values are then written, read and deleted relative to that key. The tests cover
 * case-insensitive lookup that keeps the first spelling, separation between roots, removal of
 * whole subtrees, escaping of awkward names, instances seeing each other's writes through the
 * file, and nothing left beside the file.
 */
#include <gtest/gtest.h>

#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using win::Registry;

namespace {

class RegistryTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file;

    void SetUp() override
    {
        // cfg/Tarvo does not exist in the new temporary directory, so the first write has to
        // create the folders as well as the file.
        file = dir.filePath(QStringLiteral("cfg/Tarvo/registry.ini"));
        Registry::setStorageFile(file);
    }
    // The storage file is shared by the whole process, so it is cleared for the tests that follow.
    void TearDown() override { Registry::setStorageFile({}); }
};

// There is no leading backslash, and the trailing one is accepted; the tests use this path both as
// is and with subkeys appended.
const QString GridSave = QStringLiteral("Software\\Microsoft\\Quindal\\GridSave\\");

} // namespace

TEST_F(RegistryTest, KeysAndValuesPersistPerRoot)
{
    {
        Registry reg(Registry::Root::CurrentUser);
        // Opening with create false fails on a missing key, and no key is left open.
        EXPECT_FALSE(reg.openKey(GridSave, false));
        ASSERT_TRUE(reg.openKey(QString(GridSave + QStringLiteral("Tfrm_SalePriceDBGridEh1")), true));
        EXPECT_TRUE(reg.writeString(QStringLiteral("最后更新时间"), QStringLiteral("2024-05-01 10:00:00")));
        EXPECT_TRUE(reg.writeString(u"0000", QStringLiteral("GOODSCODE   @60  @T @商品编码")));
        EXPECT_TRUE(reg.writeInteger(u"Count", 42));
        Registry lm(Registry::Root::LocalMachine);
        // Both leading and trailing backslashes are accepted: the same key is reopened later as
        // "\\Software\\...\\Ridizov", without the trailing one.
        ASSERT_TRUE(lm.openKey(u"\\Software\\Microsoft\\Ridizov\\", true));
        EXPECT_TRUE(lm.writeString(u"billcode", QStringLiteral("XS-0001")));
    }
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"registry.ini"}); // no temporary or lock files left

    Registry reg(Registry::Root::CurrentUser);
    ASSERT_TRUE(reg.openKey(u"\\SOFTWARE\\microsoft\\quindal\\gridsave\\TFRM_SALEPRICEDBGRIDEH1", false));
    // The section is named "HKEY_CURRENT_USER\\" plus the path as first created, even though it
    // was just reopened in other letter cases.
    EXPECT_TRUE(win::IniFile(file).sections().contains(
        QStringLiteral("HKEY_CURRENT_USER\\") + GridSave + QStringLiteral("Tfrm_SalePriceDBGridEh1"))); // spelling kept
    EXPECT_EQ(reg.readString(QStringLiteral("最后更新时间")), QStringLiteral("2024-05-01 10:00:00"));
    EXPECT_EQ(reg.readString(u"0000"), QStringLiteral("GOODSCODE   @60  @T @商品编码"));
    bool ok = false;
    // Value names match without regard to case, and ok reports whether a number was read.
    EXPECT_EQ(reg.readInteger(u"count", &ok), 42);
    EXPECT_TRUE(ok);
    EXPECT_EQ(reg.readString(u"Count"), QStringLiteral("42"));
    // "0000" holds text that is not a number, and "missing" holds nothing. Both give 0 with ok
    // false, so only ok tells them apart from a stored 0.
    EXPECT_EQ(reg.readInteger(u"0000", &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(reg.readInteger(u"missing", &ok), 0);
    EXPECT_FALSE(ok);
    // Names come back in the order written and in their first spelling.
    EXPECT_EQ(reg.valueNames(), (QStringList{QStringLiteral("最后更新时间"), "0000", "Count"}));

    // The other root does not see these keys, and parents exist.
    Registry lm(Registry::Root::LocalMachine);
    EXPECT_FALSE(lm.keyExists(GridSave));
    // Creating a deeper key makes its ancestors count as existing, though no value was ever
    // written to them.
    EXPECT_TRUE(lm.keyExists(u"software\\microsoft"));
    ASSERT_TRUE(lm.openKey(u"\\Software\\Microsoft\\Ridizov", false));
    EXPECT_EQ(lm.readString(u"BILLCODE"), QStringLiteral("XS-0001"));
}

TEST_F(RegistryTest, RelativePathsStartAtTheOpenKey)
{
    Registry reg(Registry::Root::CurrentUser);
    ASSERT_TRUE(reg.openKey(GridSave, true));
    EXPECT_FALSE(reg.keyExists(u"grid1"));
    ASSERT_TRUE(reg.openKey(u"grid1", true));
    // currentPath joins the open key and the relative name with a backslash and carries no leading
    // backslash.
    EXPECT_EQ(reg.currentPath(), GridSave + QStringLiteral("grid1"));
    EXPECT_TRUE(reg.keyExists(QString(QStringLiteral("\\") + GridSave + QStringLiteral("GRID1"))));
    reg.closeKey();
    // closeKey leaves no key open, so a path without a leading backslash starts from the root
    // again.
    EXPECT_TRUE(reg.keyExists(QString(GridSave + QStringLiteral("grid1")))); // from the root again
    // With no key open, writes fail instead of landing at the root.
    EXPECT_FALSE(reg.writeString(u"x", QStringLiteral("no key open")));
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubkeys)
{
    Registry reg(Registry::Root::CurrentUser);
    for (const char *k : {"A\\B", "A\\B\\C\\D", "A\\Bee", "A\\b2"}) {
        // A\\Bee and A\\b2 begin with the same text as A\\B, which makes them the tests of whether
        // deleteKey stops at whole path components.
        ASSERT_TRUE(reg.openKey(QString(QStringLiteral("\\") + QLatin1String(k)), true));
        ASSERT_TRUE(reg.writeString(u"v", QString::fromLatin1(k)));
    }
    EXPECT_FALSE(reg.deleteKey(u"\\A\\missing"));
    // Deleting is case-insensitive and takes A\\B with every key below it, including A\\B\\C\\D,
    // but not keys whose names merely share a prefix.
    EXPECT_TRUE(reg.deleteKey(u"\\a\\b"));
    EXPECT_FALSE(reg.keyExists(u"\\A\\B"));
    EXPECT_FALSE(reg.keyExists(u"\\A\\B\\C\\D"));
    EXPECT_TRUE(reg.keyExists(u"\\A\\Bee"));
    EXPECT_TRUE(reg.keyExists(u"\\A\\b2"));
    // A has no values of its own, yet it still exists after one of its subkeys is removed.
    EXPECT_TRUE(reg.keyExists(u"\\A"));
    ASSERT_TRUE(reg.openKey(u"\\A\\Bee", false));
    EXPECT_EQ(reg.readString(u"v"), QStringLiteral("A\\Bee"));
    // deleteValue matches names without regard to case, and it returns false when there was
    // nothing to remove.
    EXPECT_TRUE(reg.deleteValue(u"V"));
    EXPECT_FALSE(reg.deleteValue(u"v"));
    EXPECT_TRUE(reg.valueNames().isEmpty());
}

// Names and values that the file format must escape come back unchanged.
TEST_F(RegistryTest, AnyNameAndValueRoundTrips)
{
    // The list covers INI syntax characters, percent signs, a line break, a character outside the
    // BMP, private-use characters and an empty string used as a value name.
    const QString texts[] = {
        QStringLiteral("a=b"),        QStringLiteral("[section]"), QStringLiteral("; comment"),
        QStringLiteral("  blanks  "), QStringLiteral("100%"),      QStringLiteral("%u0041"),
        QStringLiteral("line\r\nbreak"), QStringLiteral("@at@"),   QStringLiteral("😀 emoji"),
        QStringLiteral("收件箱"),     QString(QChar(0xF7FF)) + QChar(0xF781) + QLatin1Char('@'), QString(),
    };
    {
        Registry reg(Registry::Root::CurrentUser);
        // The key path contains brackets, an equals sign, a semicolon, and a component with
        // leading and trailing spaces.
        ASSERT_TRUE(reg.openKey(u"\\Odd [key] = ;x\\ spaced ", true));
        for (const QString &t : texts)
            ASSERT_TRUE(reg.writeString(t, t + QStringLiteral("|") + t));
    }
    Registry reg(Registry::Root::CurrentUser);
    ASSERT_TRUE(reg.openKey(u"\\odd [KEY] = ;X\\ spaced ", false));
    // currentPath echoes the spelling passed to this openKey, minus its leading backslash, and
    // keeps the spaces inside each component.
    EXPECT_EQ(reg.currentPath(), QStringLiteral("odd [KEY] = ;X\\ spaced "));
    // All 12 names survive as distinct values, the empty name included.
    EXPECT_EQ(reg.valueNames().size(), std::size(texts));
    for (const QString &t : texts) {
        EXPECT_TRUE(reg.valueExists(t)) << t.toStdString();
        EXPECT_EQ(reg.readString(t), t + QStringLiteral("|") + t) << t.toStdString();
    }
}

TEST_F(RegistryTest, TwoInstancesSeeEachOthersWrites)
{
    Registry a(Registry::Root::CurrentUser), b(Registry::Root::CurrentUser);
    ASSERT_TRUE(a.openKey(u"\\Shared", true));
    ASSERT_TRUE(b.openKey(u"\\shared", false));
    for (int i = 0; i < 20; ++i) { // quicker than the file clock's resolution
        // b must see each of a's writes in the same loop pass, before any other change to the
        // file.
        ASSERT_TRUE(a.writeInteger(u"n", i));
        ASSERT_EQ(b.readInteger(u"n"), i);
        ASSERT_TRUE(b.writeString(QStringLiteral("b%1").arg(i), QStringLiteral("x")));
    }
    // The count is 21: one "n" plus the twenty b values. This holds only if each save by a merges
    // with what b stored, rather than writing back an older view of the file.
    EXPECT_EQ(a.valueNames().size(), 21); // a's writes kept b's values
    EXPECT_TRUE(b.deleteKey(u"\\Shared"));
    EXPECT_FALSE(a.keyExists(u"\\Shared"));
    // Once b deletes the key, a's open key is gone, and a write through a fails instead of
    // recreating the key.
    EXPECT_FALSE(a.writeString(u"n", QStringLiteral("key is gone")));
}

TEST_F(RegistryTest, StorageFileComesFromTheEnvironment)
{
    // The explicit file is cleared first, so that storageFile() consults the environment. The old
    // variable is saved and restored afterwards.
    Registry::setStorageFile({});
    const QByteArray old = qgetenv("TARVO_REGISTRY_FILE");
    qputenv("TARVO_REGISTRY_FILE", QFile::encodeName(dir.filePath(QStringLiteral("env.ini"))));
    EXPECT_EQ(Registry::storageFile(), dir.filePath(QStringLiteral("env.ini")));
    qunsetenv("TARVO_REGISTRY_FILE");
    EXPECT_TRUE(Registry::storageFile().endsWith(QStringLiteral("/Tarvo/registry.ini")));
    if (!old.isEmpty())
        qputenv("TARVO_REGISTRY_FILE", old);
}
