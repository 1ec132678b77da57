#pragma once

#include <QAction>
#include <QLabel>

#include <memory>
#include <utility>

#include "app/core/admin/AdminFixture.h"
#include "app/core/bases/BillDocument.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"

namespace billtest {

// One line of a goods bill: packages, per package, loose pieces (or the
// quantity where it is typed), price (none: as the goods bring it), goods.
struct Parts
{
    const char *packages;
    const char *perPackage;
    const char *loose;
    const char *price;
    int goods = 1;
};

// Values by field, in order.
using Values = QList<std::pair<QString, db::Value>>;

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

    static db::Decimal dec(const char *text) { return db::Decimal::fromString(QString::fromLatin1(text)); }
    static db::Decimal dec(const char16_t *text) { return db::Decimal::fromString(QString::fromUtf16(text)); }

    // A new empty line, as moving below the last line of the grid makes one
    // ("增加明细" opens the goods finder).
    static void addLine(db::DataSet &lines)
    {
        if (!lines.isActive())
            lines.open();
        lines.append();
    }
    static void addLine(Tfrm_MasterDetail2 &w) { addLine(*w.qryDetail); }

    // A line of the goods bill in `lines`, its parts in the line fields of
    // the bill's descriptor (a typed quantity takes the loose pieces),
    // each where the line has it; posted.
    static void fillLine(const bill::Descriptor &d, db::DataSet &lines, const Parts &p)
    {
        const bill::LineFields &f = d.lineFields;
        const auto set = [&lines](const char16_t *field, const db::Value &v) {
            if (field && lines.fieldIndex(field) >= 0)
                lines.setValue(field, v);
        };
        set(u"GOODSID", p.goods);
        if (d.quantity == bill::QuantityRule::Packages) {
            set(f.packages, dec(p.packages));
            set(f.perPackage, dec(p.perPackage));
            set(f.loose, dec(p.loose));
        } else {
            set(f.quantity, dec(p.loose));
        }
        if (p.price)
            set(f.price, dec(p.price));
        lines.post();
    }

    // The one entry of every bill test: the new bill of the document takes
    // the header values (a field its master lacks is passed over), then one
    // line per parts, by the field names of its descriptor, each line also
    // taking `lineValues` where it has the field; not saved.
    static void enterBill(BillDocument &doc, const Values &header, const QList<Parts> &lines,
                          const Values &lineValues = {})
    {
        db::DataSet &m = doc.master();
        for (const auto &[field, value] : header)
            if (m.fieldIndex(field) >= 0)
                m.setValue(field, value);
        for (const Parts &p : lines) {
            addLine(doc.lines());
            for (const auto &[field, value] : lineValues)
                if (doc.lines().fieldIndex(field) >= 0)
                    doc.lines().setValue(field, value);
            fillLine(doc.descriptor(), doc.lines(), p);
        }
    }
    // The same in a window, its new bill made by "新增".
    static void enterBill(Tfrm_MasterDetail2 &w, const Values &header, const QList<Parts> &lines,
                          const Values &lineValues = {})
    {
        w.act_add->trigger();
        enterBill(w.document(), header, lines, lineValues);
    }

    // A new stock bill in the window from warehouse 1 of the in/out type,
    // one line per (goods, loose quantity, price); not saved.
    static void enterBill(Tfrm_MasterDetail2 &w, int ioType, const QList<std::tuple<int, int, QString>> &lines)
    {
        QList<QByteArray> texts;
        QList<Parts> parts;
        for (const auto &[goods, qty, price] : lines) {
            texts << QByteArray::number(qty) << price.toLatin1();
            parts.append({"0", "0", texts[texts.size() - 2].constData(), texts.last().constData(), goods});
        }
        enterBill(w, {{QStringLiteral("STOREID"), 1}, {QStringLiteral("IOTYPEID"), ioType}}, parts);
    }

    db::Decimal stock(int goods)
    {
        const db::Value v =
            queryAccountSet(QStringLiteral("select QUANTITY from BAS_ONDEPOT where GOODSID=? and STOREID=1"), {goods});
        return v.isNull() ? db::Decimal() : v.toDecimal();
    }
};

} // namespace billtest
