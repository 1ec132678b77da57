#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <memory>

#include "StockFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DialogService.h"

namespace depottest {

// The stock fixture for the stock bills: every bill shown, the newest
// 1000, two decimals; the in/out type 1 "盘点" (in), the employee 1 "张三"
// and the goods 3 "H1" (扳手) besides G1 and G2 ("O'Neil钳", bought at 2).
class DepotFixture : public stocktest::StockFixture
{
protected:
    using Button = ui::DialogService::Button;

    void SetUp() override
    {
        StockFixture::SetUp();
        TLogInfo &info = appContext().logInfo();
        info.StartNum = QStringLiteral("1000");
        info.Seek = 1;
        info.ShopId = 1;
        info.QtyDecimal = info.PriceDecimal = info.AmountDecimal = 2;
        info.PrintAfterCheck = QStringLiteral("0");
        execAccountSet(QStringLiteral("insert into BAS_IOTYPE (IOTYPEID, CODE, NAME, IOFLAG) values (1, 'I1', '盘点', 1)"));
        execAccountSet(QStringLiteral("insert into BAS_EMP (EMPID, CODE, NAME) values (1, 'E1', '张三')"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, GDTYPEID, UNITID, PERNUM, COSTTYPE) "
                                      "values (3, 'H1', '扳手', 12, 1, 1, 3)"));
        execAccountSet(QStringLiteral("update BAS_WAREINF set PPRICE=2 where GOODSID=2"));
    }

    std::unique_ptr<Tfrm_MasterDetail2> open(const char *className, int billId = 0)
    {
        QWidget *w = WindowClassRegistry::instance().create(QString::fromLatin1(className), nullptr, billId);
        auto *bill = dynamic_cast<Tfrm_MasterDetail2 *>(w);
        if (bill)
            bill->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::unique_ptr<Tfrm_MasterDetail2>(bill);
    }

    // Stock put into a warehouse by an approved other receipt at 1.25:
    // quantity, weight (D_PAKAGE) and remainder.
    void receive(int goods, int store, const char *quantity, const char *weight = "0", const char *remainder = "0")
    {
        ++m_receipt;
        execAccountSet(QStringLiteral("insert into DEPOT_OTHERIN (BILLID, BILLCODE, BILLDATE, BILLSTATE, BILLKIND, STOREID, "
                                      "IOTYPEID, OPID) values (?, ?, current_date, 0, 1, ?, 1, 1)"),
                       {m_receipt, QStringLiteral("RK%1").arg(m_receipt), store});
        execAccountSet(QStringLiteral("insert into DEPOT_OTHERINDETAIL (BILLID, ITEMNO, GOODSID, STOREID, QUANTITY, "
                                      "D_PAKAGE, MODQTY, PRICE, AMOUNT) values (?, 1, ?, ?, ?, ?, ?, 1.25, ?)"),
                       {m_receipt, goods, store, dec(quantity), dec(weight), dec(remainder),
                        dec(quantity) * dec("1.25")});
        execAccountSet(QStringLiteral("update DEPOT_OTHERIN set BILLSTATE=1 where BILLID=?"), {m_receipt});
    }

    // The stock row of a goods in a warehouse in whole numbers: quantity,
    // weight, remainder ("-" without a row).
    QString stock(int goods, int store)
    {
        const db::Value v = queryAccountSet(
            QStringLiteral("select cast(QUANTITY as integer) || '/' || cast(PACKNUM as integer) || '/' || "
                           "cast(LSNUM as integer) from BAS_ONDEPOT where GOODSID=? and STOREID=?"),
            {goods, store});
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }

    // A new empty line, as moving below the last line of the grid makes one.
    static void addLine(Tfrm_MasterDetail2 &w)
    {
        if (!w.qryDetail->isActive())
            w.qryDetail->open();
        w.qryDetail->append();
    }

    // The bills the list shows, by number.
    static QStringList listed(Tfrm_MasterDetail2 &w)
    {
        QStringList codes;
        w.qryMaster->fetchAll();
        for (int r = 0; r < w.qryMaster->rowCount(); ++r)
            codes << w.qryMaster->value(r, w.qryMaster->fieldIndex(u"billcode")).toString();
        return codes;
    }

    static void typeFind(Tfrm_MasterDetail2 &w, const char16_t *label, const QString &text)
    {
        auto *box = qobject_cast<QLineEdit *>(w.FindPanel->box(QString::fromUtf16(label)));
        ASSERT_TRUE(box) << QString::fromUtf16(label).toStdString();
        box->setText(text);
    }

private:
    int m_receipt = 900;
};

} // namespace depottest
