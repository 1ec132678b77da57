// The long database actions tell their failures in Chinese and keep the
// engine's own text for the technical log: backup, restore, a new account
// set, the import and the account-set upgrade.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMutex>
#include <QSpinBox>

#include "app/core/datamodule/AccountSetUpgrade.h"
#include "app/core/kit/ServiceReport.h"
#include "app/core/zdadmin/Tfrm_Back.h"
#include "app/core/zdadmin/Tfrm_NewZD.h"
#include "app/core/zdadmin/Tfrm_import.h"
#include "app/support/AppFixture.h"
#include "app/support/OlderTextColumns.h"
#include "platform/db/DbError.h"

using Button = ui::DialogService::Button;

namespace {

// What the technical log received (from any thread).
QMutex g_logMutex;
// Filled by keepServiceLog and emptied in each SetUp; the parameterised test reads it under
// g_logMutex because messages may be logged from worker threads.
QStringList g_log;

// Installed as the Qt message handler for each ServiceFailureTest; it keeps only the text of
// messages in the tarvo.service category, whatever their type, and hands nothing on to the
// previous handler, so other output is dropped while a test runs.
void keepServiceLog(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    // A message with no category has a null pointer, which is checked before the comparison.
    if (context.category && QLatin1String(context.category) == QLatin1String("tarvo.service")) {
        // The append is locked so that two threads logging at once cannot both change the list.
        const QMutexLocker lock(&g_logMutex);
        g_log << text;
    }
}

// A line the operator reads is Chinese: it holds at least one Han character.
bool isChinese(const QString &line)
{
    // Compares each UTF-16 unit with the CJK Unified Ideographs block U+4E00 to U+9FFF; "数据备份失败!"
    // passes, while a line of only digits, Latin letters or punctuation such as "336330999" fails.
    return std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

} // namespace

// The reason follows the most specific engine code the error carries; a
// text of the program's own stands; an unknown code is named, never gbak's
// closing "exiting" code.
TEST(ServiceReportTest, TheReasonComesFromTheEngineCodes)
{
    // Each case pairs an engine error with a fragment that the Chinese reason must contain; the
    // name only labels a failure.
    const struct
    {
        const char *name;
        db::DbError error;
        const char *reason;
    } cases[] = {
        {"create failed also carries the general I/O error",
         db::DbError(-902, {335544344, 335544733, 336330785, 336330835}, QStringLiteral("I/O error during open")),
         "不能建立数据库文件"},
        {"own text", db::DbError::make(0, 0, QStringLiteral("账套正在被其他用户使用，不能恢复数据。")),
         "账套正在被其他用户使用，不能恢复数据。"},
        {"unknown code", db::DbError(-901, {336330999, 336330835}, QStringLiteral("something new")), "336330999"},
    };
    // A reason must both contain its fragment and hold a Han character; for the unknown code the
    // fragment is bare digits, so the Chinese has to come from the words around the number.
    for (const auto &c : cases) {
        const QString reason = ServiceReport::reason(c.error);
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << c.name << ": " << reason.toStdString();
        EXPECT_TRUE(isChinese(reason)) << c.name;
    }
    // An error raised by a named database exception: once its name and message are set, the reason
    // must equal the message "不能删除" exactly, with neither the -836 code nor the name E_X around
    // it.
    db::DbError refused(-836, {335544517}, QStringLiteral("exception 1\nE_X\n不能删除"));
    refused.setExceptionDetails(QStringLiteral("E_X"), QStringLiteral("不能删除"));
    EXPECT_EQ(ServiceReport::reason(refused), QStringLiteral("不能删除"));
}

// The operator's pane shows where the data goes; the lines of table
// structure stay in the log.
TEST(ServiceReportTest, ProgressLinesShowTheDataInChinese)
{
    // Each gbak output line maps either to the text the operator sees or to nothing, which is
    // marked by a null pointer.
    const struct
    {
        const char *line;
        const char *shown; // nullptr: not shown
    } cases[] = {
        {"gbak:restoring data for table BAS_OPTER ", "正在恢复数据：BAS_OPTER"},
        {"gbak:   81 records restored", "    已恢复 81 条记录"},
        {"gbak:    writing data for table SMS_SENDLOG", "正在备份数据：SMS_SENDLOG"},
        {"gbak:closing file, committing, and finishing. 800768 bytes written", "数据备份完毕，共写入 800768 字节。"},
        {"gbak:    restoring column CODE", nullptr},
        {"gbak:writing domain RDB$1", nullptr},
    };
    for (const auto &c : cases) {
        // The lines arrive as Latin-1 with gbak's own spacing; the expected texts show the
        // trailing space after a table name dropped and an indent kept before a record count.
        const std::optional<QString> shown = ServiceReport::progressLine(QString::fromLatin1(c.line));
        // With value_or, a line that should be shown but yields nothing fails with a readable
        // "(none)".
        if (c.shown)
            EXPECT_EQ(shown.value_or(QStringLiteral("(none)")), QString::fromUtf8(c.shown)) << c.line;
        else
            EXPECT_FALSE(shown.has_value()) << c.line;
    }
}

// What the operator was told: the message boxes and the window's pane.
struct Told
{
    // The text of every message box shown during the run, in order; the parameterised test
    // requires exactly one.
    QStringList boxes;
    // The plain text of the window's memoLog widget, or empty when there is no window or no such
    // widget.
    QString pane;
};

// Declared ahead so that ServiceFailure can hold a pointer to its member functions.
class ServiceFailureTest;

// One row of the parameterised suite: the failing operation to run and three texts to check
// against what it left behind.
struct ServiceFailure
{
    const char *name;
    // A fixture member that drives the operation to its failure and returns what the operator was
    // told; it is called through this->*run.
    Told (ServiceFailureTest::*run)();
    const char *headline; // the box's first line
    const char *reason;   // a part of the Chinese reason
    const char *engine;   // a part of the engine's text, for the log only
};

// Each public member drives one operation to its failure; SetUp and TearDown swap the Qt message
// handler so that the service log can be checked afterwards.
class ServiceFailureTest : public apptest::AppFixture, public ::testing::WithParamInterface<ServiceFailure>
{
public:
    Told backupIntoMissingFolder()
    {
        EXPECT_TRUE(startAndLogIn());
        // The answers are queued before the operation starts: first the save path inside the
        // missing folder "nofolder", then Ok for the one box.
        dialogs.expectSaveFile(programFile(QStringLiteral("nofolder/x.fbk"))).expectMessage(Button::Ok);
        Tfrm_Back window(nullptr, 0);
        EXPECT_FALSE(window.BackupAccountSet());
        return {dialogs.messageTexts(), pane(window)};
    }

    // The restore reads a file that exists under DataBack but holds no backup.
    Told restoreFromGarbage()
    {
        EXPECT_TRUE(startAndLogIn());
        const QString file = programFile(QStringLiteral("DataBack/garbage.fbk"));
        writeGarbage(file);
        dialogs.expectOpenFile(file).expectMessage(Button::Ok);
        Tfrm_Back window(nullptr, 0);
        EXPECT_FALSE(window.RestoreAccountSet());
        // A failed restore must leave the previously open account set open.
        EXPECT_TRUE(dataModule->isAccountSetOpen());
        return {dialogs.messageTexts(), pane(window)};
    }

    Told newAccountSetFromBadTemplate()
    {
        // The template sample/sample.fbk is overwritten with garbage, so the row expects the same
        // reason and engine text as the garbage restore.
        writeGarbage(programFile(QStringLiteral("sample/sample.fbk")));
        return createAccountSet(programFile(QStringLiteral("Data/T01.fdb")));
    }

    // The data file's folder Data/nofolder does not exist.
    Told newAccountSetIntoMissingFolder() { return createAccountSet(programFile(QStringLiteral("Data/nofolder/T01.fdb"))); }

    // Another workstation holds a table the upgrade changes.
    Told upgradeWithTableInUse()
    {
        // Sets the text columns back to GBK, so that opening the account set has an upgrade to
        // run.
        apptest::makeTextColumnsGbk([this](const QString &sql) { execAccountSet(sql); },
                                    [this](const QString &sql) { return queryAccountSet(sql); });
        // Row 9001 gives the holder made below a BAS_LINKREC record to keep in use.
        execAccountSet(QStringLiteral("insert into BAS_LINKREC (LINKRECID, TITLE) values (9001, '旧的联系记录')"));
        // The fixture's own connections are let go before the holder attaches.
        releaseOwnConnections();
        apptest::AttachmentsInUse holding(accountSetFile(), 9001);
        dialogs.expectMessage(Button::Ok);
        // Opening the account set runs the upgrade; with the table held, a step is refused and the
        // one queued box reports it.
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        // The holder is released only after the connect has returned.
        holding.release();
        // No window is involved, so the pane stays empty.
        return {dialogs.messageTexts(), {}};
    }

    Told importCopyIntoMissingFolder()
    {
        // The import connects to the catalogue directly, and no login is made first.
        dataModule->connectCatalogue(db::ConnectionString::parse(QStringLiteral("Localhost/5078:xddata")));
        Tfrm_import window(nullptr, 0);
        window.edtCode()->setText(QStringLiteral("I01"));
        window.edtName()->setText(QStringLiteral("导入"));
        window.edtFile()->setText(accountSetFile());
        // With copy checked, the target edtCopyFile lies in a missing folder, which the
        // "不能复制账套文件到" row expects.
        window.chkCopy()->setChecked(true);
        window.edtCopyFile()->setText(programFile(QStringLiteral("nofolder/copy.fdb")));
        dialogs.expectMessage(Button::Ok);
        EXPECT_FALSE(window.importAccountSet());
        return {dialogs.messageTexts(), {}};
    }

protected:
    void SetUp() override
    {
        // The handler is installed only after the fixture has started, and g_log is cleared
        // because it outlives each test.
        AppFixture::SetUp();
        g_log.clear();
        m_previousHandler = qInstallMessageHandler(keepServiceLog);
    }
    void TearDown() override
    {
        // Puts back the handler that was active before, so later tests log as usual.
        qInstallMessageHandler(m_previousHandler);
        AppFixture::TearDown();
    }

private:
    // Writes 40000 'x' bytes under the given name, truncating any file already there.
    static void writeGarbage(const QString &file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(40000, 'x'));
    }
    // Looks the widget up by object name and reads its plainText property, so the widget's class
    // does not matter.
    static QString pane(QWidget &window)
    {
        const QWidget *log = window.findChild<QWidget *>(QStringLiteral("memoLog"));
        return log ? log->property("plainText").toString() : QString();
    }

    // The wizard from the main menu with the data file given; the
    // account-set choice that follows a failure is cancelled.
    Told createAccountSet(const QString &dataFile)
    {
        EXPECT_TRUE(startAndLogIn());
        Tfrm_NewZD wizard(nullptr, 0);
        wizard.show();
        // The wizard's four line edits, found by object name: the code, the data file, the company
        // name and the account-set name.
        const std::pair<const char *, QString> company[] = {{"edtCode", QStringLiteral("T01")},
                                                             {"edtDataFile", dataFile},
                                                             {"edtCompanyName", QStringLiteral("测试五金")},
                                                             {"edtZdName", QStringLiteral("测试账套")}};
        for (const auto &[edit, text] : company)
            wizard.findChild<QLineEdit *>(QLatin1String(edit))->setText(text);
        // Pages forward until CreatePage; if a page will not advance, one box text naming that
        // page is returned, which the size and headline checks then report.
        while (wizard.currentPage() != Tfrm_NewZD::CreatePage)
            if (!wizard.nextPage())
                return {{QStringLiteral("the wizard stopped on page %1").arg(wizard.currentPage())}, {}};
        // Ok for the failure box, queued before the creation starts.
        dialogs.expectMessage(Button::Ok);
        // The frm_ZDManager chooser that follows the failure is cancelled when it appears.
        driver->on(QStringLiteral("frm_ZDManager"), cancel());
        EXPECT_FALSE(wizard.createAccountSet());
        return {dialogs.messageTexts(), pane(wizard)};
    }

    // The handler that was in place before SetUp, restored by TearDown.
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_P(ServiceFailureTest, TheOperatorReadsChineseAndTheLogKeepsTheEnginesText)
{
    const ServiceFailure &c = GetParam();
    // Runs the row's operation on this fixture through the member pointer.
    const Told told = (this->*c.run)();
    const QString engine = QString::fromUtf8(c.engine);

    // Exactly one box; on failure every box text is printed, joined by '|'.
    ASSERT_EQ(told.boxes.size(), 1) << told.boxes.join(u'|').toStdString();
    const QString box = told.boxes.first();
    EXPECT_TRUE(box.startsWith(QString::fromUtf8(c.headline))) << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf8(c.reason))) << box.toStdString();
    // Every non-empty line of the box, and of the pane below, must hold a Han character, so a
    // single untranslated engine line fails the test.
    for (const QString &line : box.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(isChinese(line)) << "box line: " << line.toStdString();
    for (const QString &line : told.pane.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(isChinese(line)) << "pane line: " << line.toStdString();
    // Compared without case, the engine fragment may appear nowhere the operator reads...
    EXPECT_FALSE(QString(box + told.pane).contains(engine, Qt::CaseInsensitive));

    // Locked because messages from other threads may still arrive while the log is read.
    const QMutexLocker lock(&g_logMutex);
    // ...yet it must appear in the service log.
    EXPECT_TRUE(g_log.join(u'\n').contains(engine, Qt::CaseInsensitive)) << g_log.join(u'\n').toStdString();
}

// Each test is named after its row's name field.
INSTANTIATE_TEST_SUITE_P(
    Operations, ServiceFailureTest,
    ::testing::Values(
        ServiceFailure{"BackupIntoMissingFolder", &ServiceFailureTest::backupIntoMissingFolder, "数据备份失败!",
                       "不能打开或建立备份文件", "cannot open backup file"},
        ServiceFailure{"RestoreFromGarbage", &ServiceFailureTest::restoreFromGarbage, "数据恢复失败!",
                       "备份文件不完整或已损坏", "expected backup description record"},
        ServiceFailure{"NewAccountSetFromBadTemplate", &ServiceFailureTest::newAccountSetFromBadTemplate,
                       "账套文件建立失败!", "备份文件不完整或已损坏", "expected backup description record"},
        ServiceFailure{"NewAccountSetIntoMissingFolder", &ServiceFailureTest::newAccountSetIntoMissingFolder,
                       "账套文件建立失败!", "不能建立数据库文件", "failed to create database"},
        ServiceFailure{"UpgradeStepRefused", &ServiceFailureTest::upgradeWithTableInUse, "账套升级有以下步骤没有完成",
                       "其他工作站正在使用相关的数据", "in use"},
        ServiceFailure{"ImportCopyIntoMissingFolder", &ServiceFailureTest::importCopyIntoMissingFolder,
                       "不能复制账套文件到", "请检查文件夹是否存在", "Cannot create"}),
    [](const auto &info) { return std::string(info.param.name); });
