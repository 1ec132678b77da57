#pragma once

#include <QPushButton>
#include <QStringList>

#include "BillFixture.h"
#include "app/trade/OpenBillSelect.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

namespace billtest {

// A customer (5 "宏达", the in-use one), a supplier (6 "顺发", the in-use
// one) and a second customer (7 "远东"); cash (mode 1, account 1) is the
// in-use payment mode; a maker may approve his own bills. Source bills are
// made through the data layer and approved there.
class MoneyBillFixture : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, CLOSED, ISCLIENT, INUSED) "
                                      "values (5, 'C5', '宏达', 0, 1, 1)"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, CLOSED, ISVENDOR, INUSED) "
                                      "values (6, 'V6', '顺发', 0, 1, 1)"));
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, CLOSED, ISCLIENT) "
                                      "values (7, 'C7', '远东', 0, 1)"));
        execAccountSet(QStringLiteral("update BAS_PAYMODE set INUSED=1 where PAYMETHODID=1"));
        setOption(QStringLiteral("CheckorIsSame"), QStringLiteral("1"));
    }

    // An approved bill of the table and kind for the trader with AMOUNT
    // `amount` of which `paid` was paid with it (so settled); its id.
    int sourceBill(const QString &table, int kind, const QString &code, int trader, const QString &amount,
                   const QString &paid = QStringLiteral("0"), int state = 1)
    {
        const int id = ++m_lastId;
        execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "AMOUNT, PAYAMT) values (?, ?, current_date, ?, 0, ?, ?, ?)")
                           .arg(table),
                       {id, code, kind, trader, db::Decimal::fromString(amount), db::Decimal::fromString(paid)});
        if (state == 1)
            execAccountSet(QStringLiteral("update %1 set BILLSTATE=1 where BILLID=?").arg(table), {id});
        return id;
    }

    db::Decimal referAmt(const QString &table, int id)
    {
        return queryAccountSet(QStringLiteral("select REFERAMT from %1 where BILLID=?").arg(table), {id}).toDecimal();
    }

    // The bill codes the picker that "增加明细" opens offers, in its order,
    // each followed by its label and open amount ("XS1 销售出货 70.0000"),
    // after adding the rows numbered in `add` (each once; a row number
    // repeated adds that bill again).
    template<typename Picker = OpenBillSelect>
    QStringList pick(QAction *addDetail, const QList<int> &add = {})
    {
        QStringList offered;
        testsupport::onModal<Picker>([&](Picker *picker) {
            db::DataSet &bills = *picker->lines();
            for (int row = 0; row < bills.rowCount(); ++row)
                offered << QStringLiteral("%1 %2 %3")
                               .arg(bills.value(row, bills.fieldIndex(u"BILLCODE")).toString(),
                                    bills.value(row, bills.fieldIndex(u"BILLNAME")).toString().trimmed(),
                                    bills.value(row, bills.fieldIndex(u"TOTALUNPAID")).toDecimal().toString(4));
            for (int row : add) {
                picker->DBGridEh1->setCurrentIndex(picker->DBGridEh1->model()->index(row, 0));
                picker->btnAdd->click();
            }
            picker->btnExit->click();
        });
        addDetail->trigger();
        return offered;
    }

    static void setLineAmount(db::DataSet &lines, int row, const char *amount)
    {
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(u"AMOUNT", db::Decimal::fromString(QString::fromLatin1(amount)));
        lines.post();
    }

private:
    int m_lastId = 100;
};

} // namespace billtest
