/*
 * Extends GoodsPriceList with a second grid, DBGridEh2, that shows the BAS_WAREREALPRICE step rows
 * of the goods selected in viewFDB. qrySteps holds step edits in a cache, and a FollowingDetail
 * ties it to viewFDB's GOODSID; that FollowingDetail is given saveSteps as its save callback. The
 * add, edit, delete and save actions all work on qrySteps, not on the goods list. saveSteps posts
 * any open edit, fetches and sums the FINPRICE of every step, writes the steps and the sum, and
 * then copies the sum into the matching viewFDB row.
 */
#include "app/masterdata/Tfrm_WareRealPrice.h"

#include <QAction>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/RecordChanges.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/FollowingDetail.h"
#include "app/masterdata/PrintKeyedView.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_WareRealPrice)

namespace {

// Builds a plain step column from a field, a title and a width. InitWindow then sets the kind and
// the footer on the copies that need them.
grid::GridColumn stepColumn(const char16_t *field, const char16_t *title, int width)
{
    grid::GridColumn g;
    g.fieldName = QString::fromUtf16(field);
    g.title = QString::fromUtf16(title);
    g.width = width;
    return g;
}

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;

// REALPRICE appears on every goods row. Only saveSteps changes it, both in the database and in
// viewFDB.
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"货品编码", Kind::Text, Footer::Count, 100},
    {u"NAME", u"货品名称", Kind::Text, Footer::None, 120},
    {.field = u"SHORTNAME", .title = u"简称", .visible = false},
    {u"WEIGHTCODE", u"第二品名"},
    {u"PERNUM", u"公斤含数", Kind::Quantity},
    {u"COLOR", u"颜色"},
    {u"SPECS", u"规格"},
    {u"UNITNAME", u"单位", Kind::Text, Footer::None, 50},
    {u"REALPRICE", u"实际工序总价", Kind::Price, Footer::None, 90},
};

// Unlike the other price lists, this Config passes nullptr where they name a price field, and it
// reverses the two trailing flags.
constexpr GoodsPriceList::Config kConfig{
    u"产品工序工价", u"7047",
    u" SELECT GOODSID,CODE,NAME,SHORTNAME,SPECS,COLOR,UNITID,perNum,RealPrice,WEIGHTCODE FROM BAS_WAREINF where "
    u"goodsid>0",
    kColumns, nullptr, u"品名速查：", false, true};

} // namespace

Tfrm_WareRealPrice::Tfrm_WareRealPrice(QWidget *owner, int) : GoodsPriceList(owner, kConfig)
{
    Tfrm_Base0003 &dm = *appContext().dataModule();
    // qrySteps runs on the write transaction. saveSteps takes that same transaction, so the
    // applied step changes and the REALPRICE update share one tr.run.
    qrySteps = new db::DataSet(dm.dbDemo(), this);
    qrySteps->setObjectName(QStringLiteral("qrySteps"));
    qrySteps->setTransaction(&dm.trWrite());
    // Step edits stay in memory until saveSteps applies them.
    qrySteps->setCachedUpdates(true);
    qrySteps->setSelectSql(QStringLiteral("select GOODSID, ITEMNO, PROCEDURENAME, FINPRICE, REMARK from BAS_WAREREALPRICE "
                                          "where goodsid=:goodsid order by itemno"));
    // A new step takes the goods shown and its row number.
    qrySteps->setAfterInsert([this](db::DataSet &steps) {
        // GOODSID is taken from the goodsid parameter the step query was opened with, so the new
        // step belongs to the goods whose steps are loaded.
        steps.setValue(u"GOODSID", steps.param(QStringLiteral("goodsid")));
        steps.setValue(u"ITEMNO", steps.recNo() + 1);
    });
    m_stepsModel = new db::DataSetModel(qrySteps, this);
    DBGridEh2 = new grid::DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setSortOnTitleClick(false);
    // rightLayout comes from GoodsPriceList. Stretch 1 gives the step grid the spare height.
    rightLayout->addWidget(DBGridEh2, 1);
    // The FollowingDetail links viewFDB's GOODSID to qrySteps' goodsid parameter and receives
    // saveSteps as its save callback.
    m_steps = new FollowingDetail(viewFDB, QStringLiteral("GOODSID"), qrySteps, QStringLiteral("goodsid"),
                                  [this] { return saveSteps(); }, this);
    InitWindow();
}

void Tfrm_WareRealPrice::InitWindow()
{
    // The base sets up the goods grid first. After that come the step format, the step statements
    // and the step columns.
    GoodsPriceList::InitWindow();
    const int price = appContext().logInfo().PriceDecimal;
    qrySteps->setDisplayFormat(QStringLiteral("FINPRICE"), DecimalFormat(price));
    // When saveSteps applies the cache, each step row is identified by GOODSID and ITEMNO.
    qrySteps->generateStatements(QStringLiteral("BAS_WAREREALPRICE"), {QStringLiteral("GOODSID"), QStringLiteral("ITEMNO")});
    grid::GridColumn item = stepColumn(u"ITEMNO", u"项次", 60);
    item.footerType = Footer::StaticText;
    item.footerValue = QStringLiteral("合计：");
    grid::GridColumn name = stepColumn(u"PROCEDURENAME", u"工序名称", 160);
    grid::GridColumn rate = stepColumn(u"FINPRICE", u"价格", 90);
    rate.kind = Kind::Price;
    rate.footerType = Footer::Sum;
    // The Sum footer uses the same decimal count as the rate cells.
    rate.footerValue = DecimalFormat(price);
    grid::GridColumn remark = stepColumn(u"REMARK", u"备注", 200);
    DBGridEh2->setSourceModel(m_stepsModel);
    DBGridEh2->setColumns({item, name, rate, remark});
    DBGridEh2->setFooterVisible(true);
    RestoreGridLayout(*DBGridEh2);
}

// Returns 0 for no goods when viewFDB is closed or empty.
db::Value Tfrm_WareRealPrice::currentGoods() const
{
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return 0;
    return viewFDB->value(u"GOODSID");
}

bool Tfrm_WareRealPrice::settleBeforeReload()
{
    // The goods list is read-only; its steps are what may be unsaved.
    return m_steps->settle();
}

void Tfrm_WareRealPrice::act_addExecute()
{
    // A step is appended only when the loaded goods has a positive key, so a new step never takes
    // GOODSID 0.
    if (qrySteps->isActive() && m_steps->shown().toInt() > 0)
        qrySteps->append();
}

void Tfrm_WareRealPrice::act_EditExecute()
{
    if (qrySteps->isActive() && !qrySteps->isEmpty())
        qrySteps->edit();
}

// A double-click on a goods row edits the current step, not the goods.
void Tfrm_WareRealPrice::goodsDoubleClicked() { act_EditExecute(); }

void Tfrm_WareRealPrice::act_deleteExecute()
{
    if (!qrySteps->isActive() || qrySteps->isEmpty())
        return;
    if (AppMessageBox(QStringLiteral("您确认要删除此条记录？"), QStringLiteral("删除确认"), ui::DialogService::YesNo,
                      ui::DialogService::Icon::Question)
        != ui::DialogService::Yes)
        return;
    // A step that is still being inserted was never stored, so cancelling it is enough and nothing
    // is written.
    if (qrySteps->state() == db::DataSet::State::Insert) {
        qrySteps->cancel();
        return;
    }
    // The step goes with the new total, as "保存" writes them.
    qrySteps->deleteRecord();
    saveSteps();
}

void Tfrm_WareRealPrice::act_SaveExecute() { saveSteps(); }

bool Tfrm_WareRealPrice::hasUnsavedEdit() const { return HasUnsavedChanges(*qrySteps); }

// Returns true when nothing is pending. Otherwise it returns the result of saveSteps.
bool Tfrm_WareRealPrice::saveEdit() { return !hasUnsavedEdit() || saveSteps(); }

void Tfrm_WareRealPrice::dropEdit() { DropChanges(*qrySteps); }

bool Tfrm_WareRealPrice::saveSteps()
{
    // A closed step query has nothing to write, and that counts as success.
    if (!qrySteps->isActive())
        return true;
    // Posting first puts an open edit into the cache, so both the sum and applyUpdates see it.
    if (qrySteps->isEditing())
        qrySteps->post();
    // Every row must be fetched first, or the total would miss steps not yet read.
    qrySteps->fetchAll();
    const db::Value goods = m_steps->shown();
    // With no goods loaded, REALPRICE is left alone.
    if (goods.toInt() <= 0)
        return true;
    // Null rates are skipped. For example, rates 1.50, null and 2.25 give a total of 3.75.
    db::Decimal total;
    const int rate = qrySteps->fieldIndex(u"FINPRICE");
    for (int row = 0; row < qrySteps->rowCount(); ++row) {
        const db::Value v = qrySteps->value(row, rate);
        if (!v.isNull())
            total += v.toDecimal();
    }
    db::Transaction &tr = qrySteps->transaction();
    try {
        tr.run([&] {
            qrySteps->applyUpdates();
            tr.execute(QStringLiteral("update BAS_WAREINF set REALPRICE=? where GOODSID=?"), {total, goods});
        });
    } catch (const db::DbError &e) {
        // On a DbError the message is shown and false is returned, so saveEdit reports failure.
        DbErrorPresenter::show(e);
        return false;
    }
    // The goods row shows its new total.
    m_steps->withoutFollowing([&] {
        // locate may move the cursor, so the current row is saved here and restored by setRecNo
        // below.
        const int row = viewFDB->recNo();
        if (viewFDB->locate(QStringLiteral("GOODSID"), goods)) {
            viewFDB->edit();
            viewFDB->setValue(u"REALPRICE", total);
            viewFDB->post();
            viewFDB->commitUpdates();
        }
        viewFDB->setRecNo(row);
    });
    return true;
}

void Tfrm_WareRealPrice::PrintList(int mode)
{
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return;
    // Prints the steps of the current goods from v_baswareRealPrice, in 项次 order.
    PrintKeyedView(*this, QStringLiteral("select * from v_baswareRealPrice where goodsid=? order by \"项次\""), currentGoods(),
                   mode);
}

// The destructor passes no grid to stop, whereas closeEvent passes DBGridEh2.
Tfrm_WareRealPrice::~Tfrm_WareRealPrice() { m_steps->stop(nullptr); }

void Tfrm_WareRealPrice::closeEvent(QCloseEvent *event)
{
    // Unsaved steps are dropped with the window.
    m_steps->stop(DBGridEh2);
    // The steps are stopped before the base handles the close.
    GoodsPriceList::closeEvent(event);
}
