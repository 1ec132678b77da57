#pragma once

#include <memory>

#include "app/support/AppFixture.h"
#include "platform/db/DataSet.h"

namespace apptest {

// The account set open, with two units (1 "个", 2 "箱") to save, delete and
// cancel.
class RecordsFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (2, '箱')"));
    }

    // The units, with the statements the data set writes for the table.
    std::unique_ptr<db::DataSet> units(bool cached)
    {
        auto ds = std::make_unique<db::DataSet>(dataModule->dbDemo());
        ds->setSelectSql(QStringLiteral("select UNITID, NAME from BAS_UNIT order by UNITID"));
        ds->setCachedUpdates(cached);
        dataModule->PrepareUpdateSQL(QStringLiteral("UNITID"), QStringLiteral("BAS_UNIT"), *ds);
        return ds;
    }
    int unitCount() { return queryAccountSet(QStringLiteral("select count(*) from BAS_UNIT")).toInt(); }
    static void appendUnit(db::DataSet &ds, int id, const QString &name)
    {
        ds.append();
        ds.setValue(u"UNITID", id);
        ds.setValue(u"NAME", name);
    }
};

} // namespace apptest
