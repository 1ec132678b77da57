#include "app/trade/OpenBills.h"

#include <QStringList>

#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"

namespace openbills {

// The amounts are exact decimals of 4 places: their difference is already
// what rounding it to 6 places gives. The trader's index finds the bills;
// the key's test (the opening rows have keys below 1) is kept off the
// primary key's index, whose range would read every bill of the table. The
// settling trader is the one asked for, so its name comes bound, not
// joined four times.
QString pickerSelect(Set set, Labels labels)
{
    QStringList parts;
    for (const Source &s : sources(set)) {
        parts << QStringLiteral(
                     "select cast('%1' as varchar(12)) as BILLNAME, a.BILLID, %2 as BILLTYPE, a.BILLCODE, a.TRADERID, "
                     "a.BILLDATE, a.AMOUNT as TOTAL, a.REFERAMT, a.AMOUNT - coalesce(a.REFERAMT, 0) as TOTALUNPAID, "
                     "a.SHOPID, a.TERMDAYS, cast(? as varchar(64)) as NAME from %3 a where a.BILLSTATE = 1 and "
                     "abs(a.AMOUNT - coalesce(a.REFERAMT, 0)) >= 0.0001 and a.BILLID + 0 > 0 and a.BILLKIND = %4 and "
                     "a.CTRADERID = ?")
                     .arg(QString::fromUtf16(labels == Labels::Pay ? s.label : s.checkLabel))
                     .arg(s.type)
                     .arg(QString::fromUtf16(s.table))
                     .arg(s.kind);
    }
    return parts.join(QStringLiteral(" union all "));
}

QList<db::Value> pickerParams(Set set, const db::Value &trader)
{
    const db::Value name = trader.isNull() ? db::Value()
                                           : appContext().dataModule()->SelectValue(
                                                 QStringLiteral("select NAME from BAS_COMPANY where TRADERID=?"), {trader});
    QList<db::Value> params;
    for (std::size_t i = 0; i < sources(set).size(); ++i)
        params << name << trader;
    return params;
}

QString linesSelect(Set set, const QString &masterTable, const QString &linesTable)
{
    QStringList parts;
    for (const Source &s : sources(set)) {
        // What was open before this bill: its own amount is in REFERAMT
        // only while it is approved.
        parts << QStringLiteral("select cast('%1' as varchar(12)) as BILLTYPE, m.*, ss.BILLCODE, ss.BILLDATE, ss.AMOUNT "
                                "as TOTAL, ss.REFERAMT, ss.AMOUNT - coalesce(ss.REFERAMT, 0) + iif(p.BILLSTATE = 1, "
                                "coalesce(m.AMOUNT, 0), 0) as SHOULDPAYAMT from %2 m join %3 ss on ss.BILLID = "
                                "m.REFERBILLID join %5 p on p.BILLID = m.BILLID where m.REFERBILLTYPE = %4 and "
                                "m.BILLID = :BILLID")
                     .arg(QString::fromUtf16(s.lineLabel), linesTable, QString::fromUtf16(s.table))
                     .arg(s.type)
                     .arg(masterTable);
    }
    return parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1, 3");
}

} // namespace openbills
