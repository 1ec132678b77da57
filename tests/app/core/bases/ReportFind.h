#pragma once

#include <QAction>
#include <QObject>

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/support/AppFixture.h"
#include "app/support/PreviewText.h"
#include "support/WaitUntil.h"

namespace apptest {

// Runs a report window's find and waits for its end; true when it brought its rows.
inline bool RunReportFind(Tfrm_BaseQry &w, int timeoutMs)
{
    bool ended = false, ok = false;
    auto c = QObject::connect(&w, &Tfrm_BaseQry::findEnded, [&](bool succeeded) {
        ended = true;
        ok = succeeded;
    });
    w.act_find->trigger();
    testsupport::waitUntil([&] { return ended; }, timeoutMs);
    QObject::disconnect(c);
    return ended && ok;
}

// Report windows on the ready account set, operator 1, quantities with 3
// decimals, prices and amounts with 2; report id 9901 is the tests' own.
class ReportFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        TLogInfo &log = appContext().logInfo();
        log.OpId = 1;
        log.QtyDecimal = 3;
        log.PriceDecimal = 2;
        log.AmountDecimal = 2;
    }

    // Report 9901 with the operator's flags find, print, print set, export,
    // set ("1,0,0,0,0"); no rights row for "".
    void grantTestReport(const QString &flags)
    {
        if (queryAccountSet(QStringLiteral("select count(*) from BAS_MODNAME where MODID=9901")).toInt() == 0)
            execAccountSet(QStringLiteral("insert into BAS_MODNAME (MODID, PARENTID, NAME, IDMARK, ISUSE, ISVISIBLE) "
                                          "values (9901, 1, '测试报表', 9901, 1, 1)"));
        execAccountSet(QStringLiteral("delete from BAS_RIGHT where RIGHTID=1 and OPERID=1 and MODID=9901"));
        if (!flags.isEmpty())
            execAccountSet(QStringLiteral("insert into BAS_RIGHT (RIGHTID, OPERID, MODID, ACT_FIND, ACT_PRINT, "
                                          "ACT_PRINTSET, ACT_EXPORT, ACT_SET) values (1, 1, 9901, ")
                           + flags + u')');
    }
};

} // namespace apptest
