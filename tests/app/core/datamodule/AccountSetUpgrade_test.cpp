// The upgrade of an account set made by an older template (its text
// columns in GBK): the steps it reports as it goes, and a step that fails
// told to the operator once while the set opens all the same.
#include "app/core/datamodule/AccountSetUpgrade.h"
#include "app/support/AppFixture.h"
#include "app/support/OlderTextColumns.h"
#include "platform/db/Attachment.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Transaction.h"

using apptest::AppFixture;
using apptest::kOlderTextColumns;
using Button = ui::DialogService::Button;

namespace {

QString columnName(const apptest::OlderTextColumn &c)
{
    return QStringLiteral("%1.%2").arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
}

} // namespace

class AccountSetUpgradeTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        apptest::makeTextColumnsGbk([this](const QString &sql) { execAccountSet(sql); },
                                    [this](const QString &sql) { return queryAccountSet(sql); });
        execAccountSet(QStringLiteral("insert into BAS_LINKREC (LINKRECID, TITLE) values (9001, '旧的联系记录')"));
        execAccountSet(QStringLiteral("insert into BAS_FJDTL (LINKRECID, FJPATH) values (9001, '旧附件.txt')"));
        releaseOwnConnections();
    }

    // The columns now in UTF8.
    QStringList utf8Columns(db::Attachment &database)
    {
        QStringList names;
        for (const apptest::OlderTextColumn &c : kOlderTextColumns)
            if (AccountSetUpgrade::IsUtf8Column(database, QString::fromLatin1(c.table), QString::fromLatin1(c.column)))
                names.append(columnName(c));
        return names;
    }

    QStringList allColumns()
    {
        QStringList names;
        for (const apptest::OlderTextColumn &c : kOlderTextColumns)
            names.append(columnName(c));
        return names;
    }
};

// Each step is told before it runs, with how many ran before it and how
// many there are (a staging column left by an earlier version's copy goes
// with its step); a set brought up to date has nothing left to tell.
TEST_F(AccountSetUpgradeTest, EachStepIsReportedBeforeItRunsAndAnUpToDateSetReportsNone)
{
    execAccountSet(QStringLiteral("alter table SMS_SENDLOG add MSG_U8 varchar(255) character set UTF8"));
    releaseOwnConnections();
    db::Attachment database;
    database.open(db::ConnectionString::parse(accountSetFile()));
    struct Seen
    {
        QString step;
        int done, total;
    };
    QList<Seen> seen;
    const auto record = [&seen](const QString &step, int done, int total) { seen.append({step, done, total}); };

    EXPECT_EQ(AccountSetUpgrade::DueSteps(database).size(), qsizetype(std::size(kOlderTextColumns)));
    EXPECT_TRUE(AccountSetUpgrade::Run(database, record).isEmpty());

    ASSERT_EQ(seen.size(), qsizetype(std::size(kOlderTextColumns)));
    for (int i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].step.contains(columnName(kOlderTextColumns[i]))) << seen[i].step.toStdString();
        EXPECT_EQ(seen[i].done, i);
        EXPECT_EQ(seen[i].total, seen.size());
    }
    EXPECT_EQ(utf8Columns(database), allColumns());
    db::Transaction tr(database);
    EXPECT_EQ(tr.selectValue(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$FIELD_NAME='MSG_U8'"))
                  .toInt(),
              0);
    EXPECT_EQ(tr.selectValue(QStringLiteral("select TITLE from BAS_LINKREC where LINKRECID=9001")).toString(),
              QStringLiteral("旧的联系记录"));
    tr.commit();

    seen.clear();
    EXPECT_TRUE(AccountSetUpgrade::DueSteps(database).isEmpty());
    EXPECT_TRUE(AccountSetUpgrade::Run(database, record).isEmpty());
    EXPECT_TRUE(seen.isEmpty());
}

// Another workstation holds the attachments' table: opening the set tells
// the operator once which step failed and why, the other steps are done,
// and the set is open. Opened again once the table is free, the step is
// done without a word.
TEST_F(AccountSetUpgradeTest, AFailedStepIsToldOnceAndTheSetOpens)
{
    apptest::AttachmentsInUse holding(accountSetFile(), 9001);
    dialogs.expectMessage(Button::Ok);
    dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));

    const QStringList told = dialogs.messageTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("BAS_FJDTL.FJPATH"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("其他工作站正在使用"))) << "the reason: " << told[0].toStdString();
    for (const QString &done : {QStringLiteral("BAS_LINKREC.TITLE"), QStringLiteral("SMS_BOX.MESSAGETEXT")})
        EXPECT_FALSE(told[0].contains(done)) << told[0].toStdString();
    EXPECT_TRUE(dataModule->isAccountSetOpen());
    QStringList others = allColumns();
    others.removeAll(QStringLiteral("BAS_FJDTL.FJPATH"));
    EXPECT_EQ(utf8Columns(dataModule->dbDemo()), others);

    holding.release();
    dialogs.reset();
    dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(utf8Columns(dataModule->dbDemo()), allColumns());
}
