#include <QDate>
#include <QSet>

#include <functional>

#include "TradeFixture.h"
#include "app/core/bases/BillDocument.h"
#include "app/core/bases/OrderCompletion.h"
#include "platform/db/DataSet.h"

// Every registered bill through its document alone, without a window.
class BillDocumentTest : public billtest::TradeFixture
{
protected:
    void SetUp() override
    {
        TradeFixture::SetUp();
        setOption(QStringLiteral("CompanyKind"), QStringLiteral("2"));
        setOption(QStringLiteral("ZeroOnhand"), QStringLiteral("0"));
        setOption(QStringLiteral("CheckorIsSame"), QStringLiteral("1"));
        receive(1, "100");
    }

    // A new bill of the document with every required lookup at the first
    // row of its list, the warehouse 1, a required text box (an adjustment
    // number) and a date box (a quotation's effective date) filled, a cash
    // of 1 where the bill takes cash, and one line of goods 1: 2 pieces at
    // `price` (a quotation's: the price alone), due today where a mould
    // order's line must say when.
    static void enter(BillDocument &doc, const char *price = "10")
    {
        ASSERT_TRUE(doc.newBill().isDone());
        fill(doc, price);
    }
    static void fill(BillDocument &doc, const char *price = "10")
    {
        const bill::Descriptor &d = doc.descriptor();
        const db::DataSet &m = doc.master();
        billtest::Values header;
        for (int i = 0; i < int(d.lookups.size()); ++i) {
            const db::DataSet *list = doc.lookupList(i);
            if (d.lookups[i].required && m.isNull(d.lookups[i].field) && list->isActive() && !list->isEmpty())
                header.append({bill::text(d.lookups[i].field), list->value(0, 0)});
        }
        header.append({QStringLiteral("STOREID"), 1});
        for (const bill::HeaderEdit &e : d.edits) {
            if (m.fieldIndex(e.field) < 0 || !m.isNull(e.field))
                continue;
            if (e.required)
                header.append({bill::text(e.field), QStringLiteral("T1")});
            else if (e.kind == bill::HeaderEdit::Kind::Date)
                header.append({bill::text(e.field), QDate::currentDate()});
        }
        if (d.cash.field)
            header.append({bill::text(d.cash.field), dec("1")});
        enterBill(doc, header, {{"0", "0", "2", price}},
                  {{QStringLiteral("POSTMODDATE"), QDate::currentDate()},
                   {QStringLiteral("POSTBOARDDATE"), QDate::currentDate()}});
    }

    // Whether the select, its "?" bound to values, has the bill.
    bool lists(const QString &select, QList<db::Value> values, int billId)
    {
        values << billId;
        return queryAccountSet(QStringLiteral("select count(*) from (%1) where BILLID=?").arg(select), values).toInt()
               == 1;
    }

    int bills(const bill::Descriptor &d)
    {
        return queryAccountSet(QStringLiteral("select count(*) from %1 where BILLID>0").arg(d.type().billTableText()))
            .toInt();
    }
    int lines(const bill::Descriptor &d)
    {
        return queryAccountSet(QStringLiteral("select count(*) from %1").arg(d.type().linesTableText())).toInt();
    }

    // An approved bill of the table and kind for the trader, of 100; its id.
    int openBill(const char *table, int kind, int trader)
    {
        static int id = 700;
        ++id;
        execAccountSet(QStringLiteral("insert into %1 (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "AMOUNT) values (?, ?, current_date, ?, 0, ?, 100)")
                           .arg(QLatin1String(table)),
                       {id, QStringLiteral("K%1").arg(id), kind, trader});
        execAccountSet(QStringLiteral("update %1 set BILLSTATE=1 where BILLID=?").arg(QLatin1String(table)), {id});
        return id;
    }
    db::Decimal settled(const char *table, int id)
    {
        return queryAccountSet(QStringLiteral("select REFERAMT from %1 where BILLID=?").arg(QLatin1String(table)), {id})
            .toDecimal();
    }
    db::Decimal advance(int trader)
    {
        return queryAccountSet(QStringLiteral("select coalesce(SURAMT, 0) from BAS_COMPANY where TRADERID=?"), {trader})
            .toDecimal();
    }

    // A line of the money bill naming the bill (type, id) with the amount.
    static void settle(db::DataSet &lines, int type, int id, const char *amount)
    {
        lines.append();
        lines.setValue(u"REFERBILLTYPE", type);
        lines.setValue(u"REFERBILLID", id);
        lines.setValue(u"AMOUNT", dec(amount));
        lines.post();
    }

    // How a bill is entered into a new document, and the figure its
    // approval moves by `moved`.
    struct Cycle
    {
        const char *name;
        std::function<void(BillDocument &)> enter;
        std::function<db::Decimal()> figure;
        db::Decimal moved;
    };

    // The cycles of a descriptor: a goods bill moves the stock of its goods
    // as its type says; a receipt or payment settles an open bill of its
    // trader, or (an advance without lines) adds to the trader's advance; a
    // settlement of a receivable against a payable settles both.
    QList<Cycle> cyclesOf(const bill::Descriptor &d)
    {
        if (bill::hasGoods(d)) {
            // A stocktake's line counts 2 more than booked; a transfer sends
            // its goods from warehouse 1 into warehouse 2.
            const StockEffect effect = d.type().stock;
            const bool in = effect == StockEffect::In || effect == StockEffect::Count;
            const bool out = effect == StockEffect::Out || effect == StockEffect::Transfer;
            return {{"goods",
                     [this, effect](BillDocument &doc) {
                         enter(doc);
                         if (effect == StockEffect::Transfer)
                             doc.master().setValue(u"INSTOREID", secondWarehouse());
                     },
                     [this] { return stock(1); }, in ? dec("2") : out ? dec("-2") : db::Decimal()}};
        }
        auto pay = [this](int trader, const char *table, int type) {
            const int source = openBill(table, 1, trader);
            return QList<Cycle>{
                {"against a bill",
                 [=](BillDocument &doc) {
                     ASSERT_TRUE(doc.newBill().isDone());
                     doc.master().setValue(u"TRADERID", trader);
                     settle(doc.lines(), type, source, "30");
                 },
                 [=, this] { return settled(table, source); }, dec("30")},
                {"an advance",
                 [=](BillDocument &doc) {
                     ASSERT_TRUE(doc.newBill().isDone());
                     doc.master().setValue(u"TRADERID", trader);
                     doc.master().setValue(u"BILLKIND", 1);
                     doc.master().setValue(u"AMOUNT", dec("25"));
                 },
                 [=, this] { return advance(trader); }, dec("25")}};
        };
        switch (d.billType) {
        case btPayIn: return pay(1, "SAL_SELL", btSaleCH);
        case btPayOut: return pay(3, "PUR_BUY", btPurJH);
        case btPaycheck: {
            const int sale = openBill("SAL_SELL", 1, 1);
            const int purchase = openBill("PUR_BUY", 1, 3);
            return {{"a receivable against a payable",
                     [=](BillDocument &doc) {
                         ASSERT_TRUE(doc.newBill().isDone());
                         doc.master().setValue(u"BILLKIND", 5);
                         doc.master().setValue(u"TRADERID", 1);
                         doc.master().setValue(u"CTRADERID", 3);
                         settle(doc.lines(), btSaleCH, sale, "30");
                         settle(*doc.moreLines(), btPurJH, purchase, "30");
                     },
                     [=, this] { return settled("SAL_SELL", sale) + settled("PUR_BUY", purchase); }, dec("60")}};
        }
        default: ADD_FAILURE() << "no cycle for bill type " << d.billType; return {};
        }
    }
};

// Every registered bill, through its document alone: saved, approved (the
// figure its type moves moved), unapproved (every figure back) and deleted
// with its lines; the refusals on the way come back as outcomes.
TEST_F(BillDocumentTest, EveryBillIsSavedApprovedUnapprovedAndDeletedThroughItsDocument)
{
    QSet<int> covered;
    for (const bill::Descriptor *d : bill::descriptors()) {
        for (const Cycle &cycle : cyclesOf(*d)) {
            SCOPED_TRACE(d->type().captionText().toStdString() + ", " + cycle.name);
            covered << d->billType;
            BillDocument doc(*d, bill::Context::current());
            doc.generateStatements();
            doc.openLists();
            const int before = bills(*d);
            const int linesBefore = lines(*d);
            cycle.enter(doc);
            const bill::Outcome saved = doc.save();
            ASSERT_TRUE(saved.isDone()) << saved.text.toStdString();
            EXPECT_EQ(bills(*d), before + 1);
            // The lines make the total; an advance keeps the one typed.
            // Quotations and mould orders keep no total.
            if (!QList<int>{btSalePrice, btPurPrice, btModOrder, btModPur}.contains(d->billType))
                EXPECT_EQ(doc.master().value(u"AMOUNT").toDecimal(),
                          bill::hasGoods(*d) ? dec("20") : doc.lines().isEmpty() ? dec("25") : dec("30"));
            const db::Decimal figure = cycle.figure();
            // The program's own statements: the list and a find show the
            // saved bill, and what the list computes (the amount not yet
            // settled) shows after the save.
            EXPECT_TRUE(lists(doc.listSelect(), {}, doc.billId()));
            QList<db::Value> values;
            const QString found = doc.findSelect(QStringLiteral(" and a.BILLID=?"), values << doc.billId());
            EXPECT_TRUE(lists(found, values, doc.billId()));
            if (doc.master().fieldIndex(u"UNPAYAMOUNT") >= 0)
                EXPECT_EQ(doc.master().value(u"UNPAYAMOUNT").toDecimal(),
                          doc.master().value(u"AMOUNT").toDecimal() - doc.master().value(u"REFERAMT").toDecimal());

            const bill::Outcome approved = doc.approve();
            ASSERT_TRUE(approved.isDone()) << approved.text.toStdString();
            EXPECT_EQ(doc.state(), int(bsChecked));
            EXPECT_EQ(cycle.figure(), figure + cycle.moved);

            // An approved bill is neither approved again, edited nor deleted.
            EXPECT_EQ(doc.approve().text, QStringLiteral("此单据已经核准,不能再进行核准！"));
            EXPECT_EQ(doc.checkEdit().text, QStringLiteral("此单据已经审核不能修改！"));
            EXPECT_EQ(doc.remove().text, QStringLiteral("此单据已经审核不能删除！"));

            const bill::Outcome unapproved = doc.unapprove();
            ASSERT_TRUE(unapproved.isDone()) << unapproved.text.toStdString();
            EXPECT_EQ(cycle.figure(), figure);
            EXPECT_EQ(doc.unapprove().text, QStringLiteral("此单据是保存状态不能进行反核准！"));

            ASSERT_TRUE(doc.remove().isDone());
            EXPECT_EQ(bills(*d), before);
            EXPECT_EQ(lines(*d), linesBefore);
        }
    }
    // Every bill type has its window's descriptor there.
    for (const ::BillType &type : kBillTypes)
        EXPECT_TRUE(covered.contains(type.number)) << type.number;
}

TEST_F(BillDocumentTest, RefusalsComeBackAsOutcomesWithTheirTextAndField)
{
    auto find = [](int type) {
        for (const bill::Descriptor *d : bill::descriptors())
            if (d->billType == type)
                return d;
        return static_cast<const bill::Descriptor *>(nullptr);
    };
    {
        SCOPED_TRACE("a delivery");
        BillDocument doc(*find(btSaleCH), bill::Context::current());
        doc.generateStatements();
        doc.openLists();
        ASSERT_TRUE(doc.newBill().isDone());
        EXPECT_EQ(doc.save().text, QStringLiteral("明细数据为空不能保存！"));

        fill(doc);
        doc.master().setValue(u"PAYMETHODID", 7);
        doc.master().setValue(u"PAYAMT", db::Value());
        const bill::Outcome cash = doc.save();
        EXPECT_EQ(cash.text, QStringLiteral("本次现收不能小于等于0！"));
        EXPECT_EQ(cash.field, QStringLiteral("PAYAMT"));

        doc.master().setValue(u"PAYAMT", dec("5"));
        doc.master().setValue(u"STOREID", db::Value());
        // Goods leave a named warehouse.
        const bill::Outcome store = doc.save();
        EXPECT_EQ(store.text, QStringLiteral("出货仓库:不能为空"));
        EXPECT_EQ(store.field, QStringLiteral("STOREID"));

        doc.master().setValue(u"STOREID", 1);
        doc.lines().first();
        doc.lines().edit();
        doc.lines().setValue(u"SALMODQTY", dec("500"));
        ASSERT_TRUE(doc.save().isDone());
        EXPECT_EQ(doc.approve().text, QStringLiteral("料号[G001]的库存不足不允许出库，不能进行核准操作！"));

        setOption(QStringLiteral("CheckorIsSame"), QStringLiteral("0"));
        EXPECT_EQ(doc.approve().text, QStringLiteral("制单与核准不允许是同一人，不能进行核准操作！"));
    }
    {
        SCOPED_TRACE("an order below the reference price");
        BillDocument doc(*find(btSaleOrder), bill::Context::current());
        doc.generateStatements();
        doc.openLists();
        enter(doc, "9.5");
        EXPECT_EQ(doc.save().text, QStringLiteral("料号:【G001】的单价小于其参考单价，不能下单。"));
        doc.lines().edit();
        doc.lines().setValue(u"PRICE", dec("10"));
        EXPECT_TRUE(doc.save().isDone());
    }
}

// Another workstation approves the bill while it is edited here: the save
// is refused and the edit dropped.
TEST_F(BillDocumentTest, ASaveOfABillApprovedMeanwhileIsRefusedAndTheEditDropped)
{
    const bill::Descriptor *in = nullptr;
    for (const bill::Descriptor *d : bill::descriptors())
        if (d->billType == btOtherIn)
            in = d;
    ASSERT_TRUE(in);
    BillDocument doc(*in, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    enter(doc);
    ASSERT_TRUE(doc.save().isDone());
    const int id = doc.billId();
    doc.master().edit();
    doc.master().setValue(u"REMARK", QStringLiteral("here"));
    execAccountSet(QStringLiteral("update DEPOT_OTHERIN set BILLSTATE=1 where BILLID=?"), {id});
    const bill::Outcome o = doc.save();
    EXPECT_EQ(o.kind, bill::Outcome::Kind::ChangedMeanwhile);
    EXPECT_EQ(o.text, QStringLiteral("该单据已经被另一个用户核准，不能保存。"));
    EXPECT_FALSE(doc.master().isEditing());
    EXPECT_EQ(doc.state(), int(bsChecked));
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select REMARK from DEPOT_OTHERIN where BILLID=?"), {id}).isNull());
}

// A delete the database refuses (a trigger stands for a bill named
// elsewhere) passes its error on and leaves nothing pending: the bill is
// shown as stored.
TEST_F(BillDocumentTest, ADeleteTheDatabaseRefusesLeavesTheBillAsStored)
{
    const bill::Descriptor *in = nullptr;
    for (const bill::Descriptor *d : bill::descriptors())
        if (d->billType == btOtherIn)
            in = d;
    ASSERT_TRUE(in);
    BillDocument doc(*in, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    const int before = bills(*in);
    enter(doc);
    ASSERT_TRUE(doc.save().isDone());
    const int id = doc.billId();
    execAccountSet(QStringLiteral("create exception E_KEPT 'kept'"));
    execAccountSet(QStringLiteral("create trigger T_KEPT for DEPOT_OTHERIN before delete as begin exception E_KEPT; end"));
    EXPECT_THROW((void)doc.remove(), db::DbError);
    EXPECT_FALSE(doc.hasChanges());
    EXPECT_EQ(doc.billId(), id);
    EXPECT_EQ(doc.lines().rowCount(), 1);
    EXPECT_EQ(bills(*in), before + 1);
    EXPECT_EQ(doc.master().state(), db::DataSet::State::Browse);
}

// An approved order is completed, and opened again, through its document;
// a completed order is not unapproved, a saved one not completed.
TEST_F(BillDocumentTest, AnApprovedOrderIsCompletedThroughItsDocument)
{
    const bill::Descriptor *order = nullptr;
    for (const bill::Descriptor *d : bill::descriptors())
        if (d->billType == btSaleOrder)
            order = d;
    ASSERT_TRUE(order);
    BillDocument doc(*order, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    enter(doc);
    ASSERT_TRUE(doc.save().isDone());
    const bill::Outcome saved = ordercompletion::completeOrder(doc, true);
    EXPECT_FALSE(saved.isDone());
    EXPECT_TRUE(saved.text.isEmpty());
    EXPECT_EQ(doc.master().value(u"CLOSED").toInt(), 0);

    ASSERT_TRUE(doc.approve().isDone());
    EXPECT_TRUE(ordercompletion::completeOrder(doc, true).isDone());
    EXPECT_EQ(doc.master().value(u"CLOSED").toInt(), 1);
    EXPECT_EQ(doc.lines().value(u"CLOSED").toInt(), 1);
    EXPECT_EQ(doc.state(), int(bsChecked));
    EXPECT_EQ(ordercompletion::completeOrder(doc, true).text, QStringLiteral("本订单已中止执行,不能再进行中止!"));
    EXPECT_EQ(ordercompletion::completeLine(doc, true).text, QStringLiteral("本条记录已中止执行,不能再进行中止!"));
    EXPECT_EQ(doc.unapprove().text,
              QStringLiteral("本订单已经完成，不能对此订单正行反核准，如需反核准，请先反完成此订单。"));

    EXPECT_TRUE(ordercompletion::completeLine(doc, false).isDone());
    EXPECT_EQ(doc.lines().value(u"CLOSED").toInt(), 0);
    EXPECT_EQ(doc.master().value(u"CLOSED").toInt(), 1);
    EXPECT_TRUE(ordercompletion::completeOrder(doc, false).isDone());
    EXPECT_TRUE(doc.unapprove().isDone());
}

namespace {

// A small bill over the goods received's tables: packages make the
// quantity, the lines take the bill's warehouse, the cash follows the
// payment mode with the whole-unit option.
constexpr bill::LineColumn kSmallLines[] = {{u"GOODSID", u"货品"}};
constexpr bill::Descriptor kSmall{
    .billType = btPurJH,
    .masterColumns = u"a.*",
    .lineColumns = kSmallLines,
    .quantity = bill::QuantityRule::Packages,
    .cash = {u"PAYAMT", u"现付不能为空", u"isIntPurJh"},
    .defaultPriceKind = -1,
};

} // namespace

// The field rules of a small descriptor, through its document: the
// quantity of the packages, the amount, the lines numbered with the bill's
// warehouse and the master's total, and the cash by the payment mode.
TEST_F(BillDocumentTest, ASmallDescriptorsFieldRulesMakeQuantityAmountTotalAndCash)
{
    BillDocument doc(kSmall, bill::Context::current());
    doc.generateStatements();
    doc.openLists();
    ASSERT_TRUE(doc.newBill().isDone());
    db::DataSet &m = doc.master();
    m.setValue(u"TRADERID", 3);
    m.setValue(u"STOREID", 1);
    m.setValue(u"PAYMETHODID", 7);
    db::DataSet &l = doc.lines();
    l.append();
    l.setValue(u"GOODSID", 1);
    EXPECT_EQ(l.value(u"F_WARECODE").toString(), QStringLiteral("G001"));
    l.setValue(u"D_PAKAGE", dec("2"));
    l.setValue(u"PAKAGEQTY", dec("5"));
    l.setValue(u"MODQTY", dec("1"));
    EXPECT_EQ(l.value(u"QUANTITY").toDecimal(), dec("11"));
    l.setValue(u"PRICE", dec("2.25"));
    EXPECT_EQ(l.value(u"AMOUNT").toDecimal(), dec("24.75"));
    l.post();

    const bill::Outcome cash = doc.save();
    EXPECT_EQ(cash.text, QStringLiteral("现付不能为空"));
    EXPECT_EQ(cash.field, QStringLiteral("PAYAMT"));
    m.setValue(u"PAYAMT", dec("5"));
    ASSERT_TRUE(doc.save().isDone());
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "AMOUNT").toDecimal(), dec("24.75"));
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "PAYAMT").toDecimal(), dec("5"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ITEMNO || ':' || STOREID from PUR_BUYDETAIL")).toString(),
              QStringLiteral("1:1"));

    setOption(QStringLiteral("isIntPurJh"), QStringLiteral("1"));
    m.edit();
    m.setValue(u"PAYMETHODID", 1);
    ASSERT_TRUE(doc.save().isDone());
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "AMOUNT").toDecimal(), dec("25"));
    EXPECT_EQ(master(QStringLiteral("PUR_BUY"), "PAYAMT").toDecimal(), dec("25"));
}

namespace {

const bill::Descriptor *descriptorOf(int type)
{
    for (const bill::Descriptor *d : bill::descriptors())
        if (d->billType == type)
            return d;
    return nullptr;
}

// The first line's quantity, typed into its loose pieces where packages
// make it.
void setQuantity(BillDocument &doc, const char *quantity)
{
    const bill::Descriptor &d = doc.descriptor();
    db::DataSet &l = doc.lines();
    l.first();
    l.edit();
    l.setValue(d.quantity == bill::QuantityRule::Packages ? d.lineFields.loose : d.lineFields.quantity,
               db::Decimal::fromString(QString::fromLatin1(quantity)));
    l.post();
}

} // namespace

// What no bill can book right is refused at its save, through every
// document: a bill without a date, and a goods line below zero where the
// bill type gives the direction (a stocktake's difference has a sign of
// its own, nothing at all passes).
TEST_F(BillDocumentTest, AnUndatedBillOrALineBelowZeroIsRefusedAtSave)
{
    setOption(QStringLiteral("RecNotDepot"), QStringLiteral("1"));
    setOption(QStringLiteral("SenNotDepot"), QStringLiteral("1"));
    for (const bill::Descriptor *d : bill::descriptors()) {
        SCOPED_TRACE(d->type().captionText().toStdString());
        BillDocument doc(*d, bill::Context::current());
        doc.generateStatements();
        doc.openLists();
        const int before = bills(*d);
        if (bill::hasGoods(*d))
            enter(doc);
        else
            ASSERT_TRUE(doc.newBill().isDone());
        doc.master().setValue(u"BILLDATE", db::Value());
        const bill::Outcome undated = doc.save();
        EXPECT_EQ(undated.text, QStringLiteral("日期不能为空"));
        EXPECT_EQ(undated.field, QStringLiteral("BILLDATE"));
        EXPECT_TRUE(undated.error);
        EXPECT_EQ(bills(*d), before);
        doc.master().setValue(u"BILLDATE", QDate::currentDate());

        const StockEffect effect = d->type().stock;
        if (!bill::hasGoods(*d) || effect == StockEffect::None || effect == StockEffect::Value)
            continue;
        if (effect == StockEffect::Transfer)
            doc.master().setValue(u"INSTOREID", secondWarehouse());
        setQuantity(doc, "-0.000001");
        if (effect == StockEffect::Count) {
            EXPECT_TRUE(doc.save().isDone());
            continue;
        }
        EXPECT_EQ(doc.save().text, QStringLiteral("料号[G001]的数量小于零，不能保存！"));
        EXPECT_EQ(bills(*d), before);
        setQuantity(doc, "0");
        EXPECT_TRUE(doc.save().isDone());
    }
}

// A return or a delivery copied from a line of a stock bill takes no more
// than is still open on that line; the exact open quantity passes, and
// lines of an order may be delivered beyond.
TEST_F(BillDocumentTest, ALineTakesNoMoreThanItsSourceLineStillHolds)
{
    const struct {
        int user;
        const char *sourceTable;
        int sourceKind, sourceType;
        bool limited;
    } pairs[] = {
        {btSaleTH, "SAL_SELL", 1, btSaleCH, true},
        {btPurTH, "PUR_BUY", 1, btPurJH, true},
        {btWareBack, "DEPOT_WAREINOUT", 1, btWareOut, true},
        {btProduceOut, "DEPOT_PRODUCEINOUT", 1, btProduceIn, true},
        {btRecOut, "REC_IN", 1, btRecIn, true},
        {btRecOutT, "REC_OUT", 1, btRecOut, true},
        {btSenIn, "SEN_OUT", 1, btSenOut, true},
        {btSenInT, "SEN_IN", 1, btSenIn, true},
        {btModInT, "MOD_IN", 1, btModIn, true},
        {btSaleCH, "SAL_ORDER", 1, btSaleOrder, false},
    };
    int id = 800;
    for (const auto &p : pairs) {
        const bill::Descriptor *d = descriptorOf(p.user);
        ASSERT_TRUE(d);
        SCOPED_TRACE(d->type().captionText().toStdString());
        // An approved source line of 8, 3 of it taken by an approved line.
        ++id;
        const QString table = QLatin1String(p.sourceTable);
        const bool sales = table == QLatin1String("SAL_SELL");
        const bool order = table == QLatin1String("SAL_ORDER");
        // Stock bills between warehouses have no trader, orders no warehouse.
        const bool traded = !table.startsWith(QLatin1String("DEPOT_"));
        QStringList columns{QStringLiteral("BILLID"), QStringLiteral("BILLCODE"), QStringLiteral("BILLDATE"),
                            QStringLiteral("BILLKIND"), QStringLiteral("BILLSTATE")};
        QStringList values{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("current_date"),
                           QStringLiteral("?"), QStringLiteral("0")};
        if (traded)
            columns << QStringLiteral("TRADERID"), values << QStringLiteral("1");
        if (!order)
            columns << QStringLiteral("STOREID"), values << QStringLiteral("1");
        execAccountSet(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(table, columns.join(u','), values.join(u',')),
                       {id, QStringLiteral("K%1").arg(id), p.sourceKind});
        execAccountSet(QStringLiteral("insert into %1DETAIL (BILLID, ITEMNO, GOODSID, %2, REFERQTY) values (?, 1, 1, 8, 3)")
                           .arg(table, sales ? QStringLiteral("SALQTY") : QStringLiteral("QUANTITY")),
                       {id});
        execAccountSet(QStringLiteral("update %1 set BILLSTATE=1 where BILLID=?").arg(table), {id});

        BillDocument doc(*d, bill::Context::current());
        doc.generateStatements();
        doc.openLists();
        enter(doc);
        db::DataSet &l = doc.lines();
        l.first();
        l.edit();
        l.setValue(u"REFERBILLTYPE", p.sourceType);
        l.setValue(u"REFERBILLID", id);
        l.setValue(u"REFERITEMNO", 1);
        l.post();
        setQuantity(doc, "5.000001");
        if (p.limited) {
            EXPECT_EQ(doc.save().text,
                      QStringLiteral("料号[G001]的数量超过来源单据[K%1]第1行的未执行数量5，不能保存！").arg(id));
            setQuantity(doc, "5");
        }
        const bill::Outcome saved = doc.save();
        EXPECT_TRUE(saved.isDone()) << saved.text.toStdString();
    }
}

// Money lines keep the bill they name between nothing settled and its
// amount: a receipt of more than is open, or one taking back more than was
// settled, is refused naming the bill; the exact figures pass.
TEST_F(BillDocumentTest, MoneyLinesKeepABillBetweenNothingSettledAndItsAmount)
{
    const int delivery = openBill("SAL_SELL", 1, 1); // 100, nothing settled
    const struct {
        const char *amount;
        const char *refusal; // nullptr: saved
    } cases[] = {
        {"100.0001", "单据[K%1]的本次结算金额超过了其未结算金额，不能保存！"},
        {"-0.0001", "单据[K%1]的本次结算金额使其已结算金额小于零，不能保存！"},
        {"100", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        BillDocument doc(*descriptorOf(btPayIn), bill::Context::current());
        doc.generateStatements();
        doc.openLists();
        ASSERT_TRUE(doc.newBill().isDone());
        doc.master().setValue(u"TRADERID", 1);
        settle(doc.lines(), btSaleCH, delivery, c.amount);
        const bill::Outcome o = doc.save();
        if (c.refusal)
            EXPECT_EQ(o.text, QString::fromUtf8(c.refusal).arg(delivery));
        else
            EXPECT_TRUE(o.isDone()) << o.text.toStdString();
    }
}

// The database refuses stock below zero in each window's own words.
TEST_F(BillDocumentTest, TheDatabaseRefusesStockBelowZeroInEachBillsOwnWords)
{
    for (const bill::Descriptor *d : bill::descriptors()) {
        SCOPED_TRACE(d->billType);
        const db::Value text =
            queryAccountSet(QStringLiteral("select SHORTTEXT from SYS_BILLRULE where BILLTYPE=?"), {d->billType});
        EXPECT_EQ(text.isNull() ? QString() : text.toString(), bill::text(d->stockShortText));
    }
}
