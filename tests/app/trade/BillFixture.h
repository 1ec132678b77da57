#pragma once

#include <QAction>
#include <QLabel>

#include <memory>

#include "app/core/admin/AdminFixture.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"

namespace billtest {

// The administrator on a fresh account set with a warehouse (1 "主仓"), an
// in type (1 "采购入库") and an out type (2 "领用出库"), two units and two
// goods (1 "G01" 螺丝, 2 "G02" 垫圈), showing every bill (view range 1) and
// the newest 1000.
class BillFixture : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        TLogInfo &info = appContext().logInfo();
        info.StartNum = QStringLiteral("1000");
        info.Seek = 1;
        info.ShopId = 1;
        info.QtyDecimal = info.PriceDecimal = info.AmountDecimal = 2;
        info.PrintAfterCheck = QStringLiteral("0");
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (1, 'W01', '主仓')"));
        execAccountSet(QStringLiteral("insert into BAS_IOTYPE (IOTYPEID, CODE, NAME, IOFLAG) values (1, 'I1', '采购入库', 1)"));
        execAccountSet(QStringLiteral("insert into BAS_IOTYPE (IOTYPEID, CODE, NAME, IOFLAG) values (2, 'O1', '领用出库', 0)"));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (2, '公斤')"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID, UINT2) values (1, 'G01', '螺丝', 1, 2)"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID, UINT2) values (2, 'G02', '垫圈', 1, 2)"));
    }

    void setOption(const QString &name, const QString &value)
    {
        execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where upper(NAME)=upper(?)"), {value, name});
    }

    // A bill window of that class, made as the opener makes it.
    std::unique_ptr<Tfrm_MasterDetail2> open(const char *className, int billId = 0)
    {
        QWidget *w = WindowClassRegistry::instance().create(QString::fromLatin1(className), nullptr, billId);
        auto *bill = dynamic_cast<Tfrm_MasterDetail2 *>(w);
        if (bill)
            bill->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::unique_ptr<Tfrm_MasterDetail2>(bill);
    }

    // A new empty line, as moving below the last line of the grid makes one
    // ("增加明细" opens the goods finder).
    static void addLine(Tfrm_MasterDetail2 &w)
    {
        if (!w.qryDetail->isActive())
            w.qryDetail->open();
        w.qryDetail->append();
    }

    // A new bill in the window with the header's warehouse and type and
    // one line per (goods, loose quantity, price); not saved.
    static void enterBill(Tfrm_MasterDetail2 &w, int ioType, const QList<std::tuple<int, int, QString>> &lines)
    {
        w.act_add->trigger();
        w.qryMaster->setValue(u"STOREID", 1);
        w.qryMaster->setValue(u"IOTYPEID", ioType);
        for (const auto &[goods, qty, price] : lines) {
            addLine(w);
            w.qryDetail->setValue(u"GOODSID", goods);
            w.qryDetail->setValue(u"MODQTY", qty);
            w.qryDetail->setValue(u"PRICE", db::Decimal::fromString(price));
            w.qryDetail->post();
        }
    }

    db::Decimal stock(int goods)
    {
        const db::Value v =
            queryAccountSet(QStringLiteral("select QUANTITY from BAS_ONDEPOT where GOODSID=? and STOREID=1"), {goods});
        return v.isNull() ? db::Decimal() : v.toDecimal();
    }
};

} // namespace billtest
