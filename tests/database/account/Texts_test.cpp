// Chinese text and quotes are stored and read back exactly.

#include "../TemplateDatabase.h"

#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

TEST(TextsTest, ChineseTextWithQuotesRoundTrips)
{
    TemplateDatabase t;
    db::Transaction tr(t.db);
    const QString name = QStringLiteral("上海\"五金\"有限公司 O'Brien 螺丝、角铁");
    // The text holds double quotes, an apostrophe and Chinese punctuation, and it goes in as bound
    // values rather than being spliced into the SQL.
    tr.execute("insert into bas_company(traderid, code, name, fullname) values (501, ?, ?, ?)",
               {QStringLiteral("沪'01"), name, name});
    tr.execute("update basesysteminfo set datavalue = ? where upper(name) = upper('CompanyName')", {name});
    tr.commit();

    EXPECT_EQ(tr.selectValue("select name from bas_company where code = ?", {QStringLiteral("沪'01")})
                  .toString(), name);
    // fin_fun0026 finds the setting under a lower-case name, though the update matched it through
    // upper() on both sides.
    EXPECT_EQ(tr.selectValue("select * from fin_fun0026('companyname')").toString(), name);
    // The stored length must equal QString::size(), the count of UTF-16 units, which for this text
    // is one per character.
    EXPECT_EQ(tr.selectValue("select strlen(name) from bas_company where traderid = 501").toInt(),
              name.size());
}

} // namespace
