// The other-receipt window over 100,000 saved bills, one of them of 1,000
// lines, against the same work without the window, in the same run:
//
// - Open: the window with its list of 100,000 bills (the operator lists
//   them all), from the constructor to the first rows shown; the baseline
//   is the list base opened on the same select and rows.
// - Edit, save and approve the 1,000-line bill: the window opened on it,
//   one line's loose quantity changed, saved (master and lines in one
//   transaction, the approved-meanwhile check included) and approved; the
//   baseline is the same change, save and approval as bare statements on
//   the same connection. Each run is unapproved again outside the timing.
//
// Printed at the end: the ratios (goals: open at most 1.0 of the list base,
// edit-save-approve at most 1.5 of the bare statements).
//
// Run from the build folder's bench/ (the program folder is its parent).
#include <benchmark/benchmark.h>

#include "bench/WindowBench.h"

#include <QAction>

#include <cstdio>
#include <memory>

#include "app/core/bases/Tfrm_Baseabc.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/db/Transaction.h"

namespace {

constexpr int kBills = 100000;
constexpr int kBigBill = 1;      // the bill of 1,000 lines
constexpr int kBigLines = 1000;
constexpr int kGoods = 1000;

constexpr const char16_t *kListSql =
    u"select first 100000 a.storeid, a.billid, a.iotypeid, a.refercount, a.billkind, a.billcode, a.billstate, "
    u"a.shopid, a.amount, a.departmentid, a.empid, a.opid, a.checkorid, a.BILLDATE, a.REMARK, a.SFLAG from "
    u"DEPOT_OTHERIN a where a.billid>0 order by billcode Desc";
constexpr Tfrm_Baseabc::Column kListColumns[] = {{u"BILLCODE", u"单号"}, {u"BILLDATE", u"日期"}, {u"REMARK", u"备注"}};
constexpr Tfrm_Baseabc::Descriptor kList{kListSql, nullptr, nullptr, u"billcode", u"22", kListColumns};

class BenchList : public Tfrm_Baseabc
{
public:
    BenchList() : Tfrm_Baseabc(nullptr, kList) { InitWindow(); }
};

// Saved bills written by the server itself: one of 1,000 lines, the others
// of one line each.
QString load(db::Transaction &tr)
{
    tr.execute(QStringLiteral("insert into bas_unit (unitid, name) values (1, '个')"));
    tr.execute(QStringLiteral("insert into bas_depot (storeid, code, name) values (1, 'K1', '主仓')"));
    tr.execute(QStringLiteral("insert into bas_iotype (iotypeid, code, name, ioflag) values (1, 'I1', '入库', 1)"));
    tr.execute(QStringLiteral("execute block as declare i int = 1; begin while (i <= %1) do begin "
                              "insert into bas_wareinf (goodsid, code, name, unitid) values "
                              "(:i, 'G' || lpad(:i, 5, '0'), '货品' || :i, 1); i = i + 1; end end")
                   .arg(kGoods));
    tr.execute(QStringLiteral(
        "execute block as declare b int = 1; begin while (b <= %1) do begin "
        "insert into depot_otherin (billid, billcode, billdate, billkind, billstate, storeid, iotypeid, opid, "
        "amount, refercount, sflag) values (:b, 'QR' || lpad(:b, 8, '0'), date '2026-01-01', 1, 0, 1, 1, 1, 2, 0, 0); "
        "if (b > 1) then insert into depot_otherindetail (billid, itemno, goodsid, storeid, quantity, d_pakage, "
        "pakageqty, modqty, price, amount, refercount, referqty, ioqty, aprice) values "
        "(:b, 1, mod(:b, %2) + 1, 1, 2, 0, 0, 2, 1, 2, 0, 0, 0, 0); b = b + 1; end end")
                   .arg(kBills)
                   .arg(kGoods));
    tr.execute(QStringLiteral(
        "execute block as declare l int = 1; begin while (l <= %1) do begin "
        "insert into depot_otherindetail (billid, itemno, goodsid, storeid, quantity, d_pakage, pakageqty, "
        "modqty, price, amount, refercount, referqty, ioqty, aprice) values "
        "(%2, :l, mod(:l, %3) + 1, 1, 2, 0, 0, 2, 1, 2, 0, 0, 0, 0); l = l + 1; end end")
                   .arg(kBigLines)
                   .arg(kBigBill)
                   .arg(kGoods));
    tr.execute(QStringLiteral("update depot_otherin set amount = %1 where billid = %2").arg(2 * kBigLines).arg(kBigBill));
    return QStringLiteral("%1 bills").arg(kBills);
}

std::unique_ptr<windowbench::Books> g_books;

windowbench::Books &books()
{
    if (!g_books) {
        g_books = std::make_unique<windowbench::Books>(load);
        TLogInfo &log = appContext().logInfo();
        log.Seek = 1;
        log.ShopId = 1;
        log.StartNum = QString::number(kBills);
        log.QtyDecimal = log.PriceDecimal = log.AmountDecimal = 2;
    }
    return *g_books;
}

std::unique_ptr<Tfrm_MasterDetail2> openWindow(int billId)
{
    QWidget *w = WindowClassRegistry::instance().create(QStringLiteral("Tfrm_DepotOtherIn"), nullptr, billId);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<Tfrm_MasterDetail2>(static_cast<Tfrm_MasterDetail2 *>(w));
}

void unapprove()
{
    Tfrm_Base0003 &dm = books().dm();
    dm.RunSQL(QStringLiteral("update depot_otherin set billstate = 0, checkorid = null where billid = ?"), {kBigBill});
}

int g_quantity = 2;

void BM_OpenListBase(benchmark::State &state)
{
    books();
    int rows = 0;
    for (auto _ : state) {
        BenchList w;
        rows = w.viewFDB->rowCount();
    }
    state.counters["rows_read"] = rows;
}

void BM_OpenBillWindow(benchmark::State &state)
{
    books();
    int rows = 0;
    for (auto _ : state) {
        auto w = openWindow(0);
        rows = w->qryMaster->rowCount();
    }
    state.counters["rows_read"] = rows;
}

// The change, save and approval as bare statements on the program's
// connection: the line, the total, the state.
void BM_BareSaveApprove(benchmark::State &state)
{
    Tfrm_Base0003 &dm = books().dm();
    db::Transaction tr(dm.dbDemo());
    for (auto _ : state) {
        ++g_quantity;
        tr.execute(QStringLiteral("select billstate from depot_otherin where billid = ? with lock"), {kBigBill});
        tr.execute(QStringLiteral("update depot_otherindetail set modqty = ?, quantity = ?, amount = ? where billid = ? "
                                  "and itemno = 1"),
                   {g_quantity, g_quantity, g_quantity, kBigBill});
        tr.execute(QStringLiteral("update depot_otherin set amount = ? where billid = ?"),
                   {2 * (kBigLines - 1) + g_quantity, kBigBill});
        tr.commit();
        tr.execute(QStringLiteral("update depot_otherin set billstate = 1, checkorid = 1 where billid = ? and billstate = 0"),
                   {kBigBill});
        tr.commit();
        state.PauseTiming();
        unapprove();
        state.ResumeTiming();
    }
}

void BM_WindowSaveApprove(benchmark::State &state)
{
    books();
    for (auto _ : state) {
        auto w = openWindow(kBigBill);
        w->act_Edit->trigger();
        w->qryDetail->first();
        w->qryDetail->edit();
        w->qryDetail->setValue(u"MODQTY", ++g_quantity);
        w->act_Save->trigger();
        w->act_check->trigger();
        state.PauseTiming();
        if (w->qryMaster->value(u"BILLSTATE").toInt() != 1) {
            state.SkipWithError("the bill was not approved");
            break;
        }
        w.reset();
        unapprove();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_OpenListBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenBillWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BareSaveApprove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_WindowSaveApprove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return windowbench::run(
        argc, argv,
        [](const RatioReporter &reporter) {
            const double list = reporter.time("BM_OpenListBase");
            const double window = reporter.time("BM_OpenBillWindow");
            if (list > 0 && window > 0)
                std::printf("Open: %.1f ms, %.2f times the list base (%.1f ms; goal: at most 1.0)\n", window,
                            window / list, list);
            const double bare = reporter.time("BM_BareSaveApprove");
            const double saved = reporter.time("BM_WindowSaveApprove");
            if (bare > 0 && saved > 0)
                std::printf("Edit, save and approve: %.1f ms, %.2f times the bare statements (%.1f ms; goal: at most "
                            "1.5)\n",
                            saved, saved / bare, bare);
        },
        [] { g_books.reset(); });
}
