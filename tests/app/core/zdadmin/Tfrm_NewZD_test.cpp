/*
 * Tests the wizard that creates a new account set. fillCompanyPage() types the first page, and
 * walkToCreatePage() steps through nextPage() to the period page, sets May 2024 and moves to the
 * create page. option() reads a value straight from a created database file through its own
 * attachment. The catalogue starts with one entry, code 001, which listCount() uses to show that
 * nothing was added. The tests cover a full creation followed by choice and login, texts with
 * quotes stored exactly, validation on the first page, and failed creations that must leave no
 * half-made file.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/startup/Tfrm_ZDManager.h"
#include "app/core/zdadmin/Tfrm_NewZD.h"
#include "app/support/AppFixture.h"
#include "platform/db/Attachment.h"
#include "platform/db/Transaction.h"

using Button = ui::DialogService::Button;

namespace {

// Object names of the choice and login dialogs that the driver intercepts when they open.
const QString kChoiceDialog = QStringLiteral("frm_ZDManager");
const QString kLoginDialog = QStringLiteral("frm_Base0011");
const QString kAdminName = QStringLiteral("系统管理员");

// The options the wizard writes with its defaults and the company page of
// fillCompanyPage(), besides the ones a test sets itself.
const QList<std::pair<QString, QString>> DefaultOptions = {
    {QStringLiteral("serverName"), QStringLiteral("Localhost")},
    {QStringLiteral("CorpStructCode"), QStringLiteral("91440300")},
    {QStringLiteral("LegalMan"), QStringLiteral("张三")},
    {QStringLiteral("Bank"), QStringLiteral("工商银行")},
    {QStringLiteral("BankNo"), QStringLiteral("6222 0000")},
    {QStringLiteral("Address"), QStringLiteral("深圳市")},
    {QStringLiteral("tel"), QStringLiteral("0755-1234")},
    {QStringLiteral("Fax"), QStringLiteral("0755-5678")},
    {QStringLiteral("Zip"), QStringLiteral("518000")},
    {QStringLiteral("TaxNo"), QStringLiteral("T-77")},
    {QStringLiteral("CheckorIsSame"), QStringLiteral("1")},
    {QStringLiteral("NegCloseOff"), QStringLiteral("0")},
    {QStringLiteral("ZeroOnhand"), QStringLiteral("1")},
    {QStringLiteral("PriceTrack"), QStringLiteral("0")},
    {QStringLiteral("StartNum"), QStringLiteral("1000")},
    {QStringLiteral("Rate"), QStringLiteral("1")},
    {QStringLiteral("MaxLogCount"), QStringLiteral("15")},
    {QStringLiteral("PriceCoefficient"), QStringLiteral("10")},
    {QStringLiteral("SalOnlyOrder"), QStringLiteral("0")},
    {QStringLiteral("PurOnlyOrder"), QStringLiteral("0")},
    {QStringLiteral("PrintAfterCheck"), QStringLiteral("1")},
    {QStringLiteral("NotAllowPurPirce"), QStringLiteral("0")},
    {QStringLiteral("NotAllowSalPirce"), QStringLiteral("0")},
    {QStringLiteral("QtyDecimal"), QStringLiteral("2")},
    {QStringLiteral("PriceDecimal"), QStringLiteral("2")},
    {QStringLiteral("AmountDecimal"), QStringLiteral("2")},
    {QStringLiteral("RateDecimal"), QStringLiteral("2")},
    {QStringLiteral("BackupMode"), QStringLiteral("0")},
    {QStringLiteral("IsStartUse"), QStringLiteral("0")},
};

// Returns null when the widget is missing and records a non-fatal failure naming it, so a test
// goes on and reports every missing field.
template<typename W>
W *child(QWidget *parent, const QString &name)
{
    W *w = parent->findChild<W *>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

void setText(QWidget *parent, const QString &name, const QString &text)
{
    // Skips missing fields; child() has already reported them.
    if (auto *edit = child<QLineEdit>(parent, name))
        edit->setText(text);
}

} // namespace

class Tfrm_NewZDTest : public apptest::AppFixture
{
protected:
    void fillCompanyPage(Tfrm_NewZD &wizard, const QString &code, const QString &company, const QString &name)
    {
        setText(&wizard, QStringLiteral("edtCode"), code);
        setText(&wizard, QStringLiteral("edtCompanyName"), company);
        setText(&wizard, QStringLiteral("edtZdName"), name);
        setText(&wizard, QStringLiteral("edtCorpStructCode"), QStringLiteral("91440300"));
        setText(&wizard, QStringLiteral("edtLegalMan"), QStringLiteral("张三"));
        setText(&wizard, QStringLiteral("edtBank"), QStringLiteral("工商银行"));
        setText(&wizard, QStringLiteral("edtBankNo"), QStringLiteral("6222 0000"));
        setText(&wizard, QStringLiteral("edtTel"), QStringLiteral("0755-1234"));
        setText(&wizard, QStringLiteral("edtFax"), QStringLiteral("0755-5678"));
        setText(&wizard, QStringLiteral("edtAddress"), QStringLiteral("深圳市"));
        setText(&wizard, QStringLiteral("edtZip"), QStringLiteral("518000"));
        setText(&wizard, QStringLiteral("edtTaxNo"), QStringLiteral("T-77"));
    }

    // Every page to the last with year 2024 and month 5.
    void walkToCreatePage(Tfrm_NewZD &wizard)
    {
        // Calls nextPage() once for each page from CompanyPage up to the one before PeriodPage, so
        // the wizard ends on PeriodPage; the page number in the message shows which step refused.
        for (int page = Tfrm_NewZD::CompanyPage; page < Tfrm_NewZD::PeriodPage; ++page)
            ASSERT_TRUE(wizard.nextPage()) << page;
        child<QSpinBox>(&wizard, QStringLiteral("edtYear"))->setValue(2024);
        child<QSpinBox>(&wizard, QStringLiteral("edtMonth"))->setValue(5);
        // The step past the period page must land on CreatePage, with nothing else in between.
        ASSERT_TRUE(wizard.nextPage());
        ASSERT_EQ(wizard.currentPage(), Tfrm_NewZD::CreatePage);
    }

    QString option(const QString &databaseFile, const QString &name)
    {
        // Opens its own connection to the file, apart from dataModule's, so the options are read
        // as they were stored in that file.
        db::Attachment att;
        att.open(db::ConnectionString::parse(databaseFile));
        db::Transaction tr(att);
        // NAME is compared case-insensitively, so "tel" and "TEL" match the same row; a missing
        // option yields an empty string.
        const QString value =
            tr.selectValue(QStringLiteral("select DATAVALUE from BASESYSTEMINFO where upper(NAME)=upper(?)"), {name})
                .toString();
        tr.commit();
        return value;
    }

    // Counts rows in the catalogue list; it is 1 while only the 001 entry exists.
    int listCount() { return queryList(QStringLiteral("select count(*) from TBL_ZD")).toInt(); }
};

TEST_F(Tfrm_NewZDTest, FromTheMainMenuTheWizardMakesAnAccountSetThatOpensAndLogsIn)
{
    ASSERT_TRUE(startAndLogIn());
    Tfrm_NewZD wizard(nullptr, 0);
    wizard.show();
    EXPECT_EQ(child<QComboBox>(&wizard, QStringLiteral("cbServer"))->currentText(), QStringLiteral("Localhost"));
    fillCompanyPage(wizard, QStringLiteral("T01"), QStringLiteral("测试五金"), QStringLiteral("测试账套"));
    const QString file = programFile(QStringLiteral("Data/T01.fdb"));
    // The data file defaults from the code: T01 gives Data/T01.fdb under the program folder.
    EXPECT_EQ(QDir::cleanPath(child<QLineEdit>(&wizard, QStringLiteral("edtDataFile"))->text()), file);
    walkToCreatePage(wizard);
    EXPECT_EQ(child<QTableWidget>(&wizard, QStringLiteral("gridPeriods"))->rowCount(), 12);

    dialogs.expectMessage(Button::Ok, QStringLiteral("账套建立成功!"));
    // After creation the choice dialog must list the existing set and T01; the handler picks T01
    // wherever it appears and accepts.
    driver->on(kChoiceDialog, [](QDialog *d) {
        auto *choice = static_cast<Tfrm_ZDManager *>(d);
        ASSERT_EQ(choice->rows().size(), 2);
        choice->selectRow(choice->rows()[0].CODE == QLatin1String("T01") ? 0 : 1);
        choice->accept();
    });
    // Then the login dialog is answered as the administrator with an empty password.
    driver->on(kLoginDialog, logIn(kAdminName, QString()));
    EXPECT_TRUE(wizard.createAccountSet());
    EXPECT_FALSE(wizard.isVisible());
    // Zero pending handlers shows that both the choice and the login dialog really appeared.
    EXPECT_EQ(driver->pendingCount(), 0);

    EXPECT_EQ(queryList(QStringLiteral("select ZDNAME || '|' || DATAPATH || '|' || SERVERNAME from TBL_ZD where CODE='T01'"))
                  .toString(),
              QStringLiteral("测试账套|") + child<QLineEdit>(&wizard, QStringLiteral("edtDataFile"))->text()
                  + QStringLiteral("|Localhost"));
    ASSERT_TRUE(QFileInfo::exists(file));
    // The expected options are the defaults plus the company page texts, the data path and May
    // 2024 as the posting, start and current period, with StartDate as 2024-05-01.
    QList<std::pair<QString, QString>> expected = DefaultOptions;
    expected += {{QStringLiteral("AccSetName"), QStringLiteral("T01")},
                 {QStringLiteral("CompanyName"), QStringLiteral("测试五金")},
                 {QStringLiteral("zdName"), QStringLiteral("测试账套")},
                 {QStringLiteral("Datapath"), child<QLineEdit>(&wizard, QStringLiteral("edtDataFile"))->text()},
                 {QStringLiteral("PosYear"), QStringLiteral("2024")},
                 {QStringLiteral("PosMonth"), QStringLiteral("5")},
                 {QStringLiteral("StartYear"), QStringLiteral("2024")},
                 {QStringLiteral("StartMonth"), QStringLiteral("5")},
                 {QStringLiteral("CurrAccYear"), QStringLiteral("2024")},
                 {QStringLiteral("CurrAccMonth"), QStringLiteral("5")},
                 {QStringLiteral("StartDate"), QStringLiteral("2024-05-01")}};
    for (const auto &[name, value] : expected)
        EXPECT_EQ(option(file, name), value) << name.toStdString();

    // The session is now logged in to the new set in its start period and not yet marked as
    // started.
    const TLogInfo &info = appContext().logInfo();
    EXPECT_EQ(info.ZdCode, QStringLiteral("T01"));
    EXPECT_EQ(info.OpName, kAdminName);
    EXPECT_EQ(info.PosYear, 2024);
    EXPECT_EQ(info.PosMonth, 5);
    EXPECT_EQ(info.IsStartUse, 0);
    EXPECT_EQ(QDir::cleanPath(dataModule->dbDemo().connectionString().clientTarget()), file);
}

TEST_F(Tfrm_NewZDTest, OverTheChoiceTheWizardStoresTypedTextsExactlyAndEndsWithoutAnotherChoice)
{
    // Only the catalogue is connected, with no login, and a choice dialog is already open while
    // the wizard runs.
    dataModule->connectCatalogue(db::ConnectionString::parse(QStringLiteral("Localhost/5078:xddata")));
    Tfrm_ZDManager choice;
    choice.show();
    Tfrm_NewZD wizard(nullptr, 0);
    wizard.show();
    // Quotes, semicolons and comment dashes must reach both the list and the options unchanged.
    const QString company = QStringLiteral("O'Brien; Ltd");
    const QString name = QStringLiteral("it's; -- \"x\"");
    fillCompanyPage(wizard, QStringLiteral("Q'1;"), company, name);
    walkToCreatePage(wizard);
    dialogs.expectMessage(Button::Ok, QStringLiteral("账套建立成功!"));
    // No driver handler is registered here, so the creation must finish without opening another
    // choice dialog.
    EXPECT_TRUE(wizard.createAccountSet());

    EXPECT_EQ(queryList(QStringLiteral("select ZDNAME from TBL_ZD where CODE=?"), {QStringLiteral("Q'1;")}).toString(),
              name);
    const QString file = child<QLineEdit>(&wizard, QStringLiteral("edtDataFile"))->text();
    EXPECT_EQ(option(file, QStringLiteral("CompanyName")), company);
    EXPECT_EQ(option(file, QStringLiteral("zdName")), name);
    EXPECT_EQ(option(file, QStringLiteral("AccSetName")), QStringLiteral("Q'1;"));
    // Showing the existing choice dialog again must list the new set beside the old one.
    choice.hide();
    choice.show();
    EXPECT_EQ(choice.rows().size(), 2);
}

TEST_F(Tfrm_NewZDTest, ACodeTheListHoldsStopsTheFirstPageBeforeAnythingIsWritten)
{
    dataModule->connectCatalogue(db::ConnectionString::parse(QStringLiteral("Localhost/5078:xddata")));
    Tfrm_NewZD wizard(nullptr, 0);
    wizard.show();
    // Code 001 is already in the list, so the first page refuses before any file or list row is
    // made.
    dialogs.expectMessage(Button::Ok, QStringLiteral("已存在相同的账套代号，请重新输入！"));
    fillCompanyPage(wizard, QStringLiteral("001"), QStringLiteral("测试五金"), QStringLiteral("测试账套"));
    EXPECT_FALSE(wizard.nextPage());
    EXPECT_EQ(wizard.currentPage(), Tfrm_NewZD::CompanyPage);
    EXPECT_EQ(listCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("Data/001.fdb"))));

    // With a fresh code, an empty set name is the next refusal.
    dialogs.expectMessage(Button::Ok, QStringLiteral("账套名称不能为空"));
    fillCompanyPage(wizard, QStringLiteral("T02"), QStringLiteral("测试五金"), QString());
    EXPECT_FALSE(wizard.nextPage());
    // Clearing the editable server text gives the third refusal.
    child<QComboBox>(&wizard, QStringLiteral("cbServer"))->setEditText(QString());
    dialogs.expectMessage(Button::Ok, QStringLiteral("账套所建服务器名不能为空!"));
    EXPECT_FALSE(wizard.nextPage());
}

// What makes the creation fail, and whether a file lay at the data file's
// place before.
struct FailedCreation
{
    // Also used as the suffix of the test's name.
    const char *name;
    bool templateMissing;
    bool fileThere;
};

class Tfrm_NewZDFailureTest : public Tfrm_NewZDTest, public ::testing::WithParamInterface<FailedCreation>
{
};

TEST_P(Tfrm_NewZDFailureTest, AFailedCreationLeavesNoHalfMadeFileAndNoListEntry)
{
    const FailedCreation c = GetParam();
    ASSERT_TRUE(startAndLogIn());
    const QString file = programFile(QStringLiteral("Data/T01.fdb"));
    // Without the template backup the new database cannot be built from it.
    if (c.templateMissing)
        ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("sample/sample.fbk"))));
    // A foreign file already at the target must survive the failure byte for byte.
    if (c.fileThere) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not ours");
    }
    Tfrm_NewZD wizard(nullptr, 0);
    wizard.show();
    fillCompanyPage(wizard, QStringLiteral("T01"), QStringLiteral("测试五金"), QStringLiteral("测试账套"));
    walkToCreatePage(wizard);
    // Any text is accepted here; its prefix is checked afterwards, since the message may carry
    // details after it.
    dialogs.expectMessage(Button::Ok);
    // The failure path still brings up the choice dialog, and the test cancels it.
    driver->on(kChoiceDialog, cancel());
    EXPECT_FALSE(wizard.createAccountSet());

    ASSERT_FALSE(dialogs.messageTexts().isEmpty());
    EXPECT_TRUE(dialogs.messageTexts().first().startsWith(QStringLiteral("账套文件建立失败!")))
        << dialogs.messageTexts().first().toStdString();
    EXPECT_EQ(listCount(), 1);
    if (c.fileThere) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("not ours"));
    } else {
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // Cancelling the choice after the failure ends the program.
    EXPECT_TRUE(programEnded);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tfrm_NewZDFailureTest,
                         ::testing::Values(FailedCreation{"TemplateMissing", true, false},
                                           FailedCreation{"FileAlreadyThere", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });
