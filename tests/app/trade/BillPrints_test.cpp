#include <tuple>

#include "MoneyBillFixture.h"
#include "app/support/PreviewText.h"

namespace {

// The default prints of the bills as the preview shows them (no template is
// stored, so each bill prints with its default layout).
class BillPrintsTest : public billtest::MoneyBillFixture
{
protected:
    static report::RenderedReport preview(Tfrm_MasterDetail2 &w) { return apptest::PreviewReportOf(w.act_priew); }
    static QString text(const report::RenderedReport &r) { return apptest::ReportText(r); }

    // A receipt of the customer 5 through the data layer, with a line of
    // that amount against each bill given; its id.
    int receipt(int kind, const QString &code, const char *amount, const QString &remark, const QList<int> &bills)
    {
        static int id = 800;
        ++id;
        execAccountSet(QStringLiteral("insert into PAY_IN (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                      "AMOUNT, REMARK) values (?, ?, current_date, ?, 0, 5, ?, ?)"),
                       {id, code, kind, dec(amount), remark});
        for (int i = 0; i < bills.size(); ++i)
            execAccountSet(QStringLiteral("insert into PAY_INDETAIL (BILLID, ITEMNO, REFERBILLTYPE, REFERBILLID, AMOUNT) "
                                          "values (?, ?, 14, ?, ?)"),
                           {id, i + 1, bills[i], dec(amount)});
        return id;
    }

    static db::Value dec(const char *v) { return db::Decimal::fromString(QString::fromLatin1(v)); }
};

bool holdsBox(const report::RenderedReport &r, const QString &text)
{
    for (int p = 0; p < r.pageCount(); ++p)
        for (const report::PageOp &op : r.page(p))
            if (op.text == text)
                return true;
    return false;
}

} // namespace

// A receipt against a bill with a long number and with a long remark
// prints the number whole in its cell and the remark wrapped in a row of
// its own: no text runs past its cell or over another.
TEST_F(BillPrintsTest, LongNumbersAndRemarksStayInTheirCells)
{
    const int sale = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XC2612140001"), 5, QStringLiteral("100"));
    const QString remark = QString(100, u'货') + QString(100, u'款');
    const int id = receipt(2, QStringLiteral("SK2612140001"), "100", remark, {sale});
    auto w = open("Tfrm_payIn", id);
    const report::RenderedReport r = preview(*w);
    ASSERT_GT(r.pageCount(), 0);
    EXPECT_TRUE(holdsBox(r, QStringLiteral("XC2612140001"))) << text(r).toStdString();
    EXPECT_TRUE(holdsBox(r, remark)) << text(r).toStdString();
    const QStringList faults = apptest::TextClashes(r);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// An advance has no lines: its print still shows the customer, the number
// and the amount.
TEST_F(BillPrintsTest, AnAdvancePrintsItsHeader)
{
    const int id = receipt(1, QStringLiteral("SK9"), "50", QString(), {});
    auto w = open("Tfrm_payIn", id);
    const QString page = text(preview(*w));
    for (const char *shown : {"宏达", "SK9", "50.00"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(shown))) << shown << "\n" << page.toStdString();
}

// Each bill of a shared print view prints the cash under its own label:
// the sales return its refund, the delivery its cash received.
TEST_F(BillPrintsTest, EachBillPrintsItsCashUnderItsOwnLabel)
{
    const struct
    {
        const char *window;
        int kind;
        const char *own;
        const char *other;
    } cases[] = {
        {"Tfrm_SaleTH", 2, "本次退款：", "本次现收"},
        {"Tfrm_SaleCH", 1, "本次现收：", "本次退款"},
    };
    for (const auto &c : cases) {
        const int id = sourceBill(QStringLiteral("SAL_SELL"), c.kind, QStringLiteral("TH%1").arg(c.kind), 5,
                                  QStringLiteral("12"), QStringLiteral("5"), 0);
        execAccountSet(QStringLiteral("insert into SAL_SELLDETAIL (BILLID, ITEMNO, GOODSID, SALQTY, SALPRICE, SALAMOUNT) "
                                      "values (?, 1, 1, 1, 12, 12)"),
                       {id});
        auto w = open(c.window, id);
        const QString page = text(preview(*w));
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.own))) << c.window << "\n" << page.toStdString();
        EXPECT_FALSE(page.contains(QString::fromUtf8(c.other))) << c.window << "\n" << page.toStdString();
    }
}

// A settlement of 8 against 8 totals what it settled, 8, not both sides.
TEST_F(BillPrintsTest, ASettlementTotalsWhatItSettled)
{
    const int sale = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XS1"), 5, QStringLiteral("10"));
    const int buy = sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("JH1"), 5, QStringLiteral("11"));
    execAccountSet(QStringLiteral("insert into PAY_CHEK (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, TRADERID, "
                                  "CTRADERID, AMOUNT) values (850, 'HX1', current_date, 5, 0, 5, 5, 8)"));
    execAccountSet(QStringLiteral("insert into PAY_CHEKDETAIL (BILLID, ITEMNO, REFERBILLTYPE, REFERBILLID, AMOUNT, "
                                  "DETAILKIND) values (850, 1, 14, ?, 8, 0)"),
                   {sale});
    execAccountSet(QStringLiteral("insert into PAY_CHEKDETAIL (BILLID, ITEMNO, REFERBILLTYPE, REFERBILLID, AMOUNT, "
                                  "DETAILKIND) values (850, 101, 4, ?, 8, 1)"),
                   {buy});
    auto w = open("Tfrm_paycheck", 850);
    const report::RenderedReport r = preview(*w);
    const QString page = text(r);
    EXPECT_TRUE(page.contains(QStringLiteral("8.00"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("16.00"))) << page.toStdString();
    // Each grid's own total, as the window shows it; the settled bills' own
    // figures (10 and 11) are not added across the two.
    EXPECT_EQ(apptest::TotalUnder(r, QStringLiteral("本次金额")), QStringLiteral("8.00")) << page.toStdString();
    EXPECT_EQ(apptest::TotalUnder(r, QStringLiteral("对冲金额")), QStringLiteral("8.00")) << page.toStdString();
    EXPECT_EQ(apptest::TotalUnder(r, QStringLiteral("源单金额")), QString()) << page.toStdString();
    EXPECT_EQ(apptest::TotalUnder(r, QStringLiteral("已结算金额")), QString()) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("21.00"))) << page.toStdString();
}

// A trade bill's print names its type in the title alone, not in a column
// on every line, and never adds up the weights of different goods.
TEST_F(BillPrintsTest, ATradeBillPrintsNoTypeColumnAndNoWeightTotal)
{
    const int id = sourceBill(QStringLiteral("PUR_BUY"), 1, QStringLiteral("JH7"), 6, QStringLiteral("19"), QStringLiteral("0"), 0);
    execAccountSet(QStringLiteral("update PUR_BUY set STOREID=1 where BILLID=?"), {id});
    for (const auto &[item, goods, weight, qty, amount] :
         {std::tuple{1, 1, "2", "4", "8"}, std::tuple{2, 2, "3", "11", "11"}})
        execAccountSet(QStringLiteral("insert into PUR_BUYDETAIL (BILLID, ITEMNO, GOODSID, D_PAKAGE, QUANTITY, PRICE, "
                                      "AMOUNT) values (?, ?, ?, ?, ?, 1, ?)"),
                       {id, item, goods, dec(weight), dec(qty), dec(amount)});
    auto w = open("Tfrm_PurJH", id);
    const report::RenderedReport r = preview(*w);
    const QString page = text(r);
    EXPECT_TRUE(page.contains(QStringLiteral("采购进货单"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("单据类型"))) << page.toStdString();
    EXPECT_EQ(apptest::TotalUnder(r, QStringLiteral("重量")), QString()) << page.toStdString();
    EXPECT_EQ(apptest::TotalUnder(r, QStringLiteral("数量")), QStringLiteral("15.00")) << page.toStdString();
    EXPECT_EQ(apptest::TotalUnder(r, QStringLiteral("金额")), QStringLiteral("19.00")) << page.toStdString();
}

// Where stock is not kept by warehouse (store option "0") a delivery shows
// no warehouse box and its print names none; under "2" it does.
TEST_F(BillPrintsTest, ADeliveryPrintsItsWarehouseOnlyWhereStockIsKeptByWarehouse)
{
    const int id = sourceBill(QStringLiteral("SAL_SELL"), 1, QStringLiteral("XC7"), 5, QStringLiteral("12"), QStringLiteral("0"), 0);
    execAccountSet(QStringLiteral("update SAL_SELL set STOREID=1 where BILLID=?"), {id});
    execAccountSet(QStringLiteral("insert into SAL_SELLDETAIL (BILLID, ITEMNO, GOODSID, SALQTY, SALPRICE, SALAMOUNT) "
                                  "values (?, 1, 1, 1, 12, 12)"),
                   {id});
    for (const auto &[option, shown] : {std::pair{"0", false}, std::pair{"2", true}}) {
        setOption(QStringLiteral("CompanyKind"), QString::fromLatin1(option));
        auto w = open("Tfrm_SaleCH", id);
        const QString page = text(preview(*w));
        EXPECT_EQ(page.contains(QStringLiteral("仓库：")), shown) << option << "\n" << page.toStdString();
        EXPECT_EQ(page.contains(QStringLiteral("主仓")), shown) << option << "\n" << page.toStdString();
    }
}
