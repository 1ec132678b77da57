/*
 * Shows stock on hand from the V_BAS_ONDEPOT view through the Tfrm_Baseabc list base, read-only.
 * Filter handlers build a StockCondition and pass it to listWith, which marks the list loaded and
 * reopens it between the shared head and the ordering. A calculated F_Reco field numbers the rows
 * by (STOREID, GOODSID) from a cache that is cleared whenever the data set resets, gains rows or
 * loses them. An added action logs the export and saves the grid as the stocktake sheet.
 */
#include "app/trade/Tfrm_OnDepot.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/SaveGridToFile.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/StockFilters.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_OnDepot)

namespace {

using Kind = grid::ColumnKind;

// 1=1 lets every condition clause start with " and".
constexpr const char16_t *kHead = u"select * from V_BAS_ONDEPOT where 1=1";
// Codes are sorted by length before text, so "A2" precedes "A10".
constexpr const char16_t *kOrder = u" order by STORE_CODE asc,strlen(WARECODE) asc,WARECODE asc";

constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"STORE_CODE", u"仓库代码"},
    {u"STORE_NAME", u"仓库"},
    {u"货架", u"货架"},
    {u"WARECODE", u"货品代码", Kind::Text, grid::FooterType::None, 100},
    {u"WARENAME", u"货品名称", Kind::Text, grid::FooterType::None, 120},
    {u"WARESPEC", u"货品规格"},
    {u"WARECOLOR", u"货品颜色"},
    {u"单位", u"单位", Kind::Text, grid::FooterType::None, 50},
    {u"PERNUM", u"公斤含数", Kind::Quantity},
    {u"QUANTITY", u"库存数量", Kind::Quantity},
    {u"PRICE", u"成本单价", Kind::Price},
    {u"AMOUNT", u"库存金额", Kind::Money},
    {u"WARETYPE", u"货品类别"},
    {u"WEIGHTCODE", u"第二品名"},
    {.field = u"PACKNUM", .title = u"支数", .kind = Kind::Quantity, .visible = false},
    {.field = u"LSNUM", .title = u"余数", .kind = Kind::Quantity, .visible = false},
};

// The window opens on no row (the key range answers at once); the rows come
// with the first filter or "刷新".
constexpr Tfrm_Baseabc::Descriptor kList{u"select * from V_BAS_ONDEPOT where GOODSID<0", nullptr, nullptr, u"wareCode",
                                         u"2002", kColumns};

} // namespace

// The window id is not used.
Tfrm_OnDepot::Tfrm_OnDepot(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("仓库库存"));
    // Enter in any of the three boxes calls edCodeKeyPress; the edits come back in this order.
    m_filters = new StockFilters(*this,
                                 {{QStringLiteral("料号："), QStringLiteral("edCode")},
                                  {QStringLiteral("品名："), QStringLiteral("edName")},
                                  {QStringLiteral("二品名："), QStringLiteral("edsecName")}},
                                 [this] { edCodeKeyPress(); });
    dcbDepot = m_filters->dcbDepot;
    TV_MType = m_filters->TV_MType;
    edCode = m_filters->edits.at(0);
    edName = m_filters->edits.at(1);
    edsecName = m_filters->edits.at(2);
    // The row's record number, for print templates.
    viewFDB->addCalculatedField(QStringLiteral("F_Reco"), db::FieldType::Integer,
                                [this](const db::RowView &row) { return db::Value(recordNumber(row)); });
    // Any change to the set of rows drops the cached numbers, so the next F_Reco read counts them
    // again.
    connect(viewFDB, &db::DataSet::resetDone, this, [this] { m_recordNumbers.clear(); });
    connect(viewFDB, &db::DataSet::rowsInserted, this, [this] { m_recordNumbers.clear(); });
    connect(viewFDB, &db::DataSet::rowsRemoved, this, [this] { m_recordNumbers.clear(); });
    // The stocktake export is added to the export menu.
    act_pdb = MakeWindowAction(this, QStringLiteral("导出盘点表"), QKeySequence(), "act_pdb");
    onCommand(act_pdb, &QAction::triggered, [this] { act_pdbExecute(); });
    exportMenu->addAction(act_pdb);
    InitWindow();
    onCommand(TV_MType, &QTreeWidget::itemClicked, [this] { TV_MTypeClick(); });
    onCommand(dcbDepot, &QComboBox::activated, [this] { dcbDepotChange(); });
}

void Tfrm_OnDepot::InitWindow()
{
    // The filters are filled before the base sets up the grid and checks rights.
    m_filters->load();
    move(0, 0);
    // Entry log, grid layout, templates and the rights check.
    Tfrm_Baseabc::InitWindow();
    // Stock is the database's: nothing is added, edited or deleted here (a
    // delete on the view could only fail).
    for (QAction *a : {act_add, act_Edit, act_delete})
        Withhold(a);
    exportMenu->menuAction()->setVisible(false);
    const TLogInfo &log = appContext().logInfo();
    viewFDB->setDisplayFormat(QStringLiteral("AMOUNT"), DecimalFormat(log.AmountDecimal));
    viewFDB->setDisplayFormat(QStringLiteral("PRICE"), DecimalFormat(log.PriceDecimal));
    // PACKNUM and LSNUM are hidden columns but still get the quantity format.
    for (const char *f : {"QUANTITY", "PACKNUM", "LSNUM", "PERNUM"})
        viewFDB->setDisplayFormat(QLatin1String(f), DecimalFormat(log.QtyDecimal));
    // The rows keep the order of their select.
    DBGridEh1->sortByField({}, Qt::AscendingOrder);
}

int Tfrm_OnDepot::recordNumber(const db::RowView &row) const
{
    // A row is one warehouse and goods; the numbers are counted again after
    // the rows changed.
    if (m_recordNumbers.isEmpty()) {
        // The field positions are looked up once per rebuild, not once per row.
        const int store = viewFDB->fieldIndex(u"STOREID");
        const int goods = viewFDB->fieldIndex(u"GOODSID");
        for (int r = 0; r < viewFDB->rowCount(); ++r)
            m_recordNumbers.insert({viewFDB->value(r, store).toInt(), viewFDB->value(r, goods).toInt()}, r + 1);
    }
    // A pair missing from the cache gives 0.
    return m_recordNumbers.value({row.value(u"STOREID").toInt(), row.value(u"GOODSID").toInt()});
}

// Add, edit and delete do nothing, even when called directly.
void Tfrm_OnDepot::act_addExecute() {}
void Tfrm_OnDepot::act_EditExecute() {}
void Tfrm_OnDepot::act_deleteExecute() {}

void Tfrm_OnDepot::act_refExecute()
{
    // Once any list has been loaded, refresh is the base refresh.
    if (m_loaded) {
        Tfrm_Baseabc::act_refExecute();
        return;
    }
    // The first refresh lists every row.
    listWith({});
    // The whole list is fetched at once.
    viewFDB->fetchAll();
}

void Tfrm_OnDepot::act_pdbExecute()
{
    // The operation is logged before the grid is saved.
    appContext().dataModule()->WriteOpLog(windowTitle(), QStringLiteral("导出盘点表"));
    SaveGridAsExcel(DBGridEh1, QStringLiteral("盘点表"));
}

void Tfrm_OnDepot::listWith(const StockCondition &condition)
{
    // Set first, so any later "刷新" goes to the base refresh.
    m_loaded = true;
    reopenList(QString::fromUtf16(kHead) + condition.sql() + QString::fromUtf16(kOrder), condition.values());
}

void Tfrm_OnDepot::TV_MTypeClick()
{
    const int type = m_filters->goodsType();
    // A negative type means no usable node; 0 lists every type.
    if (type < 0)
        return;
    StockCondition c;
    if (m_filters->depot() != StockFilters::AllDepots)
        c.add(QStringLiteral(" and storeid=?"), m_filters->depot());
    if (type > 0)
        c.goodsTypeTree(u"GDTYPEID", type);
    listWith(c);
}

void Tfrm_OnDepot::dcbDepotChange()
{
    StockCondition c;
    c.startsWith(u"WARECODE", edCode->text());
    c.startsWith(u"WARENAME", edName->text());
    if (m_filters->depot() != StockFilters::AllDepots)
        c.add(QStringLiteral(" and storeid=?"), m_filters->depot());
    // With all warehouses and empty code and name boxes, the list is left as it is; the
    // second-name box is not used here.
    if (!c.isEmpty())
        listWith(c);
}

void Tfrm_OnDepot::edCodeKeyPress()
{
    StockCondition c;
    c.startsWith(u"WARECODE", edCode->text());
    c.startsWith(u"WARENAME", edName->text());
    if (m_filters->depot() != StockFilters::AllDepots)
        c.add(QStringLiteral(" and storeid=?"), m_filters->depot());
    // Clauses and their values follow the order of the calls, so the second-name clause comes
    // after the warehouse.
    c.startsWith(u"WEIGHTCODE", edsecName->text());
    if (!c.isEmpty())
        listWith(c);
}
