#pragma once

// The purchase receipts the report benchmarks read: 1,000,000 receipt lines
// of 10,000 goods in 20 warehouses over two years, from the suppliers given.

#include <QString>

#include <cstdio>
#include <cstdlib>

#include "app/core/bases/Tfrm_BaseQry.h"
#include "bench/WindowBench.h"
#include "platform/db/Transaction.h"

namespace purchaseledger {

inline constexpr int kGoods = 10000;
inline constexpr int kStores = 20;
inline constexpr int kBills = 20000;
inline constexpr int kLinesPerBill = 50; // 1,000,000 lines
inline constexpr int kDays = 730;

// The registered report of that class; the benchmark ends without it.
inline const ReportDescriptor &registeredReport(const char *className)
{
    for (const ReportDescriptor *r : Tfrm_BaseQry::registeredReports())
        if (QString::fromUtf16(r->className) == QLatin1String(className))
            return *r;
    std::fprintf(stderr, "%s is not registered\n", className);
    std::exit(1);
}

// The unit 1 "个", kGoods goods, kStores warehouses and the partners (ids
// from 1): customers "客户n", else suppliers "厂商n".
inline void addMasters(db::Transaction &tr, int partners, bool customers)
{
    tr.execute(QStringLiteral("insert into bas_unit (unitid, name) values (1, '个')"));
    tr.execute(QStringLiteral(
        "execute block as declare i int = 1; begin "
        "while (i <= %1) do begin "
        "insert into bas_wareinf (goodsid, code, name, specs, color, unitid) values "
        "(:i, 'G' || lpad(:i, 5, '0'), '货品' || :i, 'M' || mod(:i, 50), '色' || mod(:i, 7), 1); i = i + 1; end "
        "i = 1; while (i <= %2) do begin "
        "insert into bas_depot (storeid, code, name) values (:i, 'K' || :i, '仓库' || :i); i = i + 1; end "
        "i = 1; while (i <= %3) do begin "
        "insert into bas_company (traderid, code, name, isvendor, isclient, closed) values "
        "(:i, '%4' || :i, '%5' || :i, %6, %7, 0); i = i + 1; end end")
                   .arg(kGoods)
                   .arg(kStores)
                   .arg(partners)
                   .arg(customers ? QStringLiteral("C") : QStringLiteral("S"),
                        customers ? QStringLiteral("客户") : QStringLiteral("厂商"))
                   .arg(customers ? 0 : 1)
                   .arg(customers ? 1 : 0));
}

// Bills written by the server itself, with the bill triggers off: saved
// receipts whose lines carry their amounts, as the bill window would save
// them.
inline QString load(db::Transaction &tr, int suppliers)
{
    windowbench::withTriggersOff(tr, {"PUR_BUY", "PUR_BUYDETAIL"}, [&tr, suppliers] {
        addMasters(tr, suppliers, false);
        tr.commit();
        tr.execute(QStringLiteral(
            "execute block as declare b int = 1; declare l int; declare g int; begin "
            "while (b <= %1) do begin "
            "insert into pur_buy (billid, billcode, billdate, billkind, billstate, traderid, storeid) values "
            "(:b, 'CJ' || lpad(:b, 6, '0'), dateadd(mod(:b, %2) day to date '2023-01-02'), 1, mod(:b, 2), "
            "mod(:b, %3) + 1, mod(:b, %4) + 1); "
            "l = 1; while (l <= %5) do begin "
            "g = mod(:b * 37 + :l * 101, %6) + 1; "
            "insert into pur_buydetail (billid, itemno, goodsid, quantity, price, amount, goodsamt) values "
            "(:b, :l, :g, mod(:l, 9) + 1.5, 2.25, (mod(:l, 9) + 1.5) * 2.25, (mod(:l, 9) + 1.5) * 2.25); "
            "l = l + 1; end b = b + 1; end end")
                       .arg(kBills)
                       .arg(kDays)
                       .arg(suppliers)
                       .arg(kStores)
                       .arg(kLinesPerBill)
                       .arg(kGoods));
        tr.commit();
    });
    return QStringLiteral("%1 receipt lines").arg(kBills * kLinesPerBill);
}

} // namespace purchaseledger
