/*
 * Lists opening-stock rows from BAS_FULLBILL, joined to the goods, cost method, warehouse, unit
 * and type names, through the Tfrm_Baseabc list base. Each filter handler builds a StockCondition,
 * puts its SQL between the shared head and the ordering, and reopens the list with the condition's
 * bound values. Add and edit first make sure the list's data set is open, so the
 * Tfrm_InitDepotAddtion dialog always has one to write into. Delete is refused once bills of a
 * positive type exist for the row's goods and warehouse.
 */
#include "app/trade/Tfrm_InitDepot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/StockFilters.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_InitDepot)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;

// One select head serves both the filtered statements and the empty opening select, so every list
// shows the same columns and joins; it is undefined once kList is built.
#define OPENING_HEAD                                                                                                   \
    u"select m.*,g.name as goodsname,g.code as code,g.specs,g.costtype,g.color,g.gdtypeid,k.name as costname,"        \
    u"s.name as storename ,u.name as unitname,gcm.name as gcmname,gt.name gtname,g.pernum as pakenumeric "             \
    u"from bas_fullbill m left join bas_wareinf g on g.goodsid = m.goodsid  left join bas_datalib k on "              \
    u"(g.costtype = k.id and k.kind = 106) left join bas_depot s on s.storeid = m.storeid  left join bas_unit u on "  \
    u"u.unitid = g.unitid  left join bas_warekind gcm on gcm.gcmid = g.gcmid  left join bas_waretype gt on "          \
    u"gt.gdtypeid = g.gdtypeid  where "

// billid < 0 keeps only opening rows, and 1=1 lets every condition clause start with " and".
constexpr const char16_t *kHead = OPENING_HEAD u"billid < 0 and  1=1 ";
// Codes are sorted by length before text, so "A2" (length 2) comes before "A10" (length 3).
constexpr const char16_t *kOrder = u" order by s.name asc,strlen(g.code) asc ,g.code";

// The first column's footer counts the rows; quantity and amount are summed.
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {.field = u"STORENAME", .title = u"仓库名称", .footer = Footer::Count, .width = 100, .footerText = u"共##.##条"},
    {u"GOODSNAME", u"货品名称", Kind::Text, Footer::None, 120},
    {u"CODE", u"货品编码"},
    {u"SPECS", u"货品规格"},
    {u"COLOR", u"货品颜色"},
    {u"PAKENUMERIC", u"公斤含数", Kind::Quantity},
    {u"UNITNAME", u"货品单位"},
    {u"COSTNAME", u"成本算法", Kind::Text, Footer::None, 120},
    {u"QUANTITY", u"期初库存数量", Kind::Quantity, Footer::Sum},
    {u"PRICE", u"成本单价", Kind::Price},
    {.field = u"AMOUNT", .title = u"期初金额", .kind = Kind::Money, .footer = Footer::Sum, .currency = true},
    {u"BATCHCODE", u"批号"},
    {u"VALIDDATE", u"有效日至", Kind::Date},
    {u"PRODUCEDDATE", u"生产日期", Kind::Date},
    {u"GTNAME", u"货品类别"},
};

// Opens on no row; the key range is one the index answers at once.
constexpr Tfrm_Baseabc::Descriptor kList{OPENING_HEAD u"m.ID<0", u"BAS_FULLBILL", u"ID", u"Code", u"2004", kColumns,
                                         u"Tfrm_InitDepotAddtion"};
#undef OPENING_HEAD

} // namespace

// The window id is not used: the list always opens on no row.
Tfrm_InitDepot::Tfrm_InitDepot(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("初始化库存"));
    // Enter in either box calls edCodeKeyPress; the edits come back in the order of this list, so
    // index 0 is the code box and index 1 the name box.
    m_filters = new StockFilters(*this, {{QStringLiteral("货品编码："), QStringLiteral("edCode")},
                                         {QStringLiteral("货品名称："), QStringLiteral("Edit1")}},
                                 [this] { edCodeKeyPress(); });
    dcbDepot = m_filters->dcbDepot;
    TV_MType = m_filters->TV_MType;
    edCode = m_filters->edits.at(0);
    Edit1 = m_filters->edits.at(1);
    // An opening row saved while the list shows none shows among all of them.
    setEmptyList(QString::fromUtf16(kList.selectSql), QString::fromUtf16(kHead) + QString::fromUtf16(kOrder));
    InitWindow();
    onCommand(TV_MType, &QTreeWidget::itemClicked, [this] { TV_MTypeClick(); });
    onCommand(dcbDepot, &QComboBox::activated, [this] { dcbDepotChange(); });
}

void Tfrm_InitDepot::InitWindow()
{
    // The warehouse box and type tree are filled before the base sets up the grid.
    m_filters->load();
    move(0, 0);
    const TLogInfo &log = appContext().logInfo();
    // Amount-like fields use the money decimals of the log-in settings, PRICE uses the price
    // decimals and the quantity fields the quantity decimals.
    for (const char *f : {"AMOUNT", "EAMOUNT", "DIFAMOUNT", "PERNUM"})
        viewFDB->setDisplayFormat(QLatin1String(f), DecimalFormat(log.AmountDecimal));
    viewFDB->setDisplayFormat(QStringLiteral("PRICE"), DecimalFormat(log.PriceDecimal));
    for (const char *f : {"QUANTITY", "PACKNUM", "LSNUM", "PAKENUMERIC"})
        viewFDB->setDisplayFormat(QLatin1String(f), DecimalFormat(log.QtyDecimal));
    // Entry log, statements, grid layout, templates and the rights check.
    Tfrm_Baseabc::InitWindow();
    // The rows keep the order of their select.
    DBGridEh1->sortByField({}, Qt::AscendingOrder);
}

void Tfrm_InitDepot::openEmpty()
{
    // An open list keeps its rows; only an inactive one is opened on the empty select.
    if (viewFDB->isActive())
        return;
    viewFDB->setSelectSql(QString::fromUtf16(kList.selectSql));
    viewFDB->open();
}

void Tfrm_InitDepot::act_addExecute()
{
    openEmpty();
    // Mode 1 opens the dialog on a new row of viewFDB.
    ShowAddDialog(QStringLiteral("Tfrm_InitDepotAddtion"), 1, {}, viewFDB);
}

void Tfrm_InitDepot::act_EditExecute()
{
    // A hidden edit action means this call does nothing, whatever triggered it.
    if (!act_Edit->isVisible())
        return;
    openEmpty();
    // An empty list has no row to edit: the dialog opens on a new one.
    ShowAddDialog(QStringLiteral("Tfrm_InitDepotAddtion"), viewFDB->isEmpty() ? 1 : 2, {}, viewFDB);
}

void Tfrm_InitDepot::act_deleteExecute()
{
    // Nothing is listed or the list is empty: there is no row to delete.
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return;
    // Opening rows carry a negative bill type, so any row with billtype > 0 for this goods and
    // warehouse is a posted bill.
    const int posted = appContext()
                           .dataModule()
                           ->SelectValue(QStringLiteral("select Count(*) from bas_fullbill where goodsid=? and storeid=? "
                                                        "and billtype>0 "),
                                         {viewFDB->value(u"GOODSID"), viewFDB->value(u"STOREID")})
                           .toInt();
    if (posted > 0) {
        AppMessageBox(QStringLiteral("此库存料号已经有单据业务发生，不能删除！"));
        return;
    }
    Tfrm_Baseabc::act_deleteExecute();
}

void Tfrm_InitDepot::act_findExecute()
{
    // The list is reopened with the bare head (no condition, no ordering) before the base find
    // applies its own filter.
    reopenList(QString::fromUtf16(kHead), {});
    Tfrm_Baseabc::act_findExecute();
}

void Tfrm_InitDepot::TV_MTypeClick()
{
    // A negative type means no usable node was clicked; 0 lists every type.
    const int type = m_filters->goodsType();
    if (type < 0)
        return;
    StockCondition c;
    if (m_filters->depot() != StockFilters::AllDepots)
        c.add(QStringLiteral(" and m.storeid=?"), m_filters->depot());
    // Only a positive type adds the type-tree clause on g.gdtypeid.
    if (type > 0)
        c.goodsTypeTree(u"g.gdtypeid", type);
    reopenList(QString::fromUtf16(kHead) + c.sql() + QString::fromUtf16(kOrder), c.values());
}

void Tfrm_InitDepot::dcbDepotChange()
{
    StockCondition c;
    if (m_filters->depot() != StockFilters::AllDepots)
        c.add(QStringLiteral(" and m.storeid=?"), m_filters->depot());
    // With "all warehouses" chosen the condition is empty and every opening row is listed.
    reopenList(QString::fromUtf16(kHead) + c.sql() + QString::fromUtf16(kOrder), c.values());
}

void Tfrm_InitDepot::edCodeKeyPress()
{
    StockCondition c;
    c.startsWith(u"g.code", edCode->text());
    c.startsWith(u"g.name", Edit1->text());
    if (m_filters->depot() != StockFilters::AllDepots)
        c.add(QStringLiteral(" and m.storeid=?"), m_filters->depot());
    // With no code, name or warehouse given, the list is left as it is.
    if (c.isEmpty())
        return;
    reopenList(QString::fromUtf16(kHead) + c.sql() + QString::fromUtf16(kOrder), c.values());
}
