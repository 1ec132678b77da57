#pragma once

#include <QLineEdit>

#include "BillFixture.h"
#include "app/core/bases/BillFindPanel.h"
#include "platform/ui/DialogService.h"

namespace depottest {

// The bill fixture as the stock bills want it: the warehouses 1 "S" and
// 2 "S2", the goods 1 "G1" (螺丝钉), 2 "G2" ("O'Neil钳", bought at 2) and
// 3 "H1" (扳手), the employee 1 "张三"; in/out type 1 is an in type.
class DepotFixture : public billtest::BillFixture
{
protected:
    using Button = ui::DialogService::Button;

    void SetUp() override
    {
        BillFixture::SetUp();
        execAccountSet(QStringLiteral("update BAS_DEPOT set CODE='W1', NAME='S' where STOREID=1"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (2, 'W2', 'S2')"));
        execAccountSet(QStringLiteral("update BAS_WAREINF set CODE='G1', NAME='螺丝钉' where GOODSID=1"));
        execAccountSet(QStringLiteral("update BAS_WAREINF set CODE='G2', NAME='O''Neil钳', PPRICE=2 where GOODSID=2"));
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, UNITID) values (3, 'H1', '扳手', 1)"));
        execAccountSet(QStringLiteral("insert into BAS_EMP (EMPID, CODE, NAME) values (1, 'E1', '张三')"));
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
