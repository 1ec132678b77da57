// The template backup restores as a new account set is made from it.

#include "TemplateDatabase.h"

#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

TEST(TemplateTest, RestoresWithTheWizardsSettingsIntoAWorkingAccountSet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A01.fdb"));
    TemplateDatabase::restore(TemplateDatabase::templateBackup(), path);

    db::Attachment a;
    a.open(db::ConnectionString::parse(path));
    db::Transaction tr(a, db::TransactionOptions::read());
    EXPECT_EQ(tr.selectValue("select mon$page_size from mon$database").toInt(), 4096);
    EXPECT_EQ(tr.selectValue("select * from fin_fun0026('StartNum')").toString(), "1000");
    // The account set keeps its data safe: forced writes on.
    EXPECT_EQ(tr.selectValue("select mon$forced_writes from mon$database").toInt(), 1);
    // An index that did not fit would have been left inactive.
    EXPECT_EQ(tr.selectValue("select count(*) from rdb$indices where rdb$index_inactive = 1").toInt(), 0);
}
