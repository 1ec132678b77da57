#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>

#include <tuple>

#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/trade/TradeFixture.h"

namespace productiontest {

// One line of a production stock bill: goods, loose quantity, price.
using Line = std::tuple<int, const char *, const char *>;

// The trade fixture with the goods 1 coded "G1" (purchase price 2.5) and
// 2 coded "G2", for the production stock bills.
class ProductionStockFixture : public billtest::TradeFixture
{
protected:
    void SetUp() override
    {
        TradeFixture::SetUp();
        execAccountSet(QStringLiteral("update BAS_WAREINF set CODE='G1', PPRICE=2.5 where GOODSID=1"));
        execAccountSet(QStringLiteral("update BAS_WAREINF set CODE='G2' where GOODSID=2"));
    }

    // A new bill in the window from warehouse 1 (none: `store` 0), for the
    // in/out type of its direction, with one line per (goods, loose
    // quantity, price); not saved.
    static void enter(Tfrm_MasterDetail2 &w, const QList<Line> &lines, int store = 1)
    {
        QList<billtest::Parts> parts;
        for (const auto &[goods, quantity, price] : lines)
            parts.append({"0", "0", quantity, price, goods});
        enterBill(w,
                  {{QStringLiteral("STOREID"), store ? db::Value(store) : db::Value()},
                   {QStringLiteral("IOTYPEID"), w.descriptor().type().stock == StockEffect::In ? 1 : 2}},
                  parts);
    }

    // An approved bill of the table pair written straight into the
    // database: one line of goods 1 in the warehouse with its quantity,
    // the quantity already returned or issued and the price 1.5.
    void approvedBill(const char *table, int kind, int id, int store, const char *quantity,
                      const char *returned = "0", const char *date = "2024-03-01")
    {
        const QString master = QString::fromLatin1(table);
        execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, STOREID, OPID) "
                                      "values (?, ?, ?, ?, 0, ?, 1)")
                           .arg(master),
                       {id, QStringLiteral("P%1").arg(id), QString::fromLatin1(date), kind, store});
        execAccountSet(QStringLiteral("insert into %1DETAIL (BILLID, ITEMNO, GOODSID, STOREID, QUANTITY, MODQTY, "
                                      "APRICE, AMOUNT, REFERQTY) values (?, 1, 1, ?, ?, ?, 1.5, ?, ?)")
                           .arg(master),
                       {id, store, dec(quantity), dec(quantity), dec(quantity) * dec("1.5"), dec(returned)});
        execAccountSet(QStringLiteral("update %1 set BILLSTATE=1 where BILLID=?").arg(master), {id});
    }

    int billState(const char *table)
    {
        return queryAccountSet(QStringLiteral("select max(BILLSTATE) from %1").arg(QLatin1String(table))).toInt();
    }

    // The child window of the main window with that caption.
    Tfrm_MasterDetail2 *openedChild(const QString &caption)
    {
        for (QMdiSubWindow *sub : mainWindow->findChild<QMdiArea *>()->subWindowList())
            if (sub->windowTitle() == caption)
                return dynamic_cast<Tfrm_MasterDetail2 *>(sub->widget());
        return nullptr;
    }
};

} // namespace productiontest
