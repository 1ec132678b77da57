/*
 * Tests the window that adds an existing account-set database to the catalogue list, either in
 * place or as a copy. The fixture connects only the catalogue. The parameterised test imports the
 * fixture's account-set file with and without a copy and checks the list row and the copied file.
 * The other test checks that a duplicate code and an empty field stop the import.
 */
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "app/core/zdadmin/Tfrm_import.h"
#include "app/support/AppFixture.h"

using Button = ui::DialogService::Button;

class Tfrm_importTest : public apptest::AppFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dataModule->connectCatalogue(db::ConnectionString::parse(QStringLiteral("Localhost/5078:xddata")));
    }
};

TEST_P(Tfrm_importTest, AnExistingDatabaseOrACopyOfItJoinsTheList)
{
    const bool copy = GetParam();
    const QString copyFile = programFile(QStringLiteral("Data/copy.fdb"));
    if (copy) {
        // An existing file at the copy's place is replaced without a question.
        QFile old(copyFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    Tfrm_import window(nullptr, 0);
    // The copy-file field is enabled only while the copy box is checked.
    EXPECT_FALSE(window.edtCopyFile()->isEnabled());
    window.edtCode()->setText(QStringLiteral("I'1"));
    window.edtName()->setText(QStringLiteral("O'Brien; Ltd"));
    window.edtFile()->setText(accountSetFile());
    window.chkCopy()->setChecked(copy);
    EXPECT_EQ(window.edtCopyFile()->isEnabled(), copy);
    window.edtCopyFile()->setText(copyFile);
    dialogs.expectMessage(Button::Ok, QStringLiteral("账套导入完成！"));
    EXPECT_TRUE(window.importAccountSet());

    // With a copy the list points at the copy; otherwise it points at the original file.
    const QString path = copy ? copyFile : accountSetFile();
    EXPECT_EQ(queryList(QStringLiteral("select ZDNAME || '|' || DATAPATH || '|' || SERVERNAME from TBL_ZD where CODE=?"),
                        {QStringLiteral("I'1")})
                  .toString(),
              QStringLiteral("O'Brien; Ltd|") + path + QStringLiteral("|Localhost"));
    EXPECT_EQ(QFileInfo(copyFile).exists(), copy);
    if (copy) {
        // Equal size, plus a working connection with the single operator, shows the copy is a
        // usable database and not the old "old" bytes.
        EXPECT_EQ(QFileInfo(copyFile).size(), QFileInfo(accountSetFile()).size());
        dataModule->connectAccountSet(db::ConnectionString::parse(QStringLiteral("Localhost/5078:") + copyFile));
        EXPECT_EQ(dataModule->SelectValue(QStringLiteral("select count(*) from BAS_OPTER")).toInt(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCopy, Tfrm_importTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Copy" : "File"; });

TEST_F(Tfrm_importTest, ACodeTheListHoldsAndEmptyFieldsStopTheImport)
{
    Tfrm_import window(nullptr, 0);
    window.edtCode()->setText(QStringLiteral("001"));
    window.edtName()->setText(QStringLiteral("x"));
    window.edtFile()->setText(accountSetFile());
    // Code 001 is already listed, so the import is refused.
    dialogs.expectMessage(Button::Ok, QStringLiteral("已存在相同的账套代号，请重新输入！"));
    EXPECT_FALSE(window.importAccountSet());

    window.edtCode()->setText(QStringLiteral("I02"));
    window.chkCopy()->setChecked(true);
    // With copying checked and the copy path left empty, this refusal follows, and the list still
    // holds only its first row.
    dialogs.expectMessage(Button::Ok, QStringLiteral("新账套名称不能为空"));
    EXPECT_FALSE(window.importAccountSet());
    EXPECT_EQ(queryList(QStringLiteral("select count(*) from TBL_ZD")).toInt(), 1);
}
