/*
 * Shows the goods list window. It has a type tree beside a grid whose dataset, viewFDB, opens on
 * no goods and is reloaded through reopenList from three paths. A tree click builds a ListSelect
 * over the clicked type node. Enter in one of the three quick-filter edits builds one over their
 * typed text. Find loads every goods before the base filter runs. The constructor reads the type,
 * unit and cost-method lists once and joins them into the grid as name lookup fields. Add, edit
 * and bulk add first make sure viewFDB is open, then hand it to the goods dialog or the bulk
 * dialog.
 */
#include "app/masterdata/Tfrm_WareInfo.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/GoodsDialogOpeners.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/RowCountLabel.h"
#include "app/core/grid/TQLDBFilterDialog.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/ListSelect.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_WareInfo)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;

// The select list shared by every goods query here. It is a macro so that adjacent u"" literals
// join at compile time into the constexpr constants below. It is undefined once those constants
// are built.
#define GOODS_HEAD                                                                                                     \
    u"SELECT GOODSID,CODE,NAME,SHORTNAME,SPECS,COLOR,GDTYPEID,UNITID,GCMID,BARCODE,WEIGHTCODE,KIND,APRICE,QUANTITY,"   \
    u"COSTTYPE,VALIDDATES,HIGHPRICE,LOWPRICE,PPRICE,SPRICE,STATUS,TRADERID,UINT2,U1U2RATE,PerNum,remark,weight,"       \
    u"topqty,downqty,addprice,addpricerate FROM  BAS_WAREINF where Goodsid>0 "

// The list with no goods, as it opens and for adding to it before any type
// is chosen. It asks for a key range the index answers at once (a constant
// false condition would have the server read every goods).
constexpr const char16_t *kEmptyList = GOODS_HEAD u" and GOODSID<0";
// kHead is the base that the type-click and quick-filter selects extend with their conditions.
constexpr const char16_t *kHead = GOODS_HEAD;
// Shorter codes sort first, then by code text within one length. For example, codes "10", "9" and
// "100" list as "9", "10", "100".
constexpr const char16_t *kOrder = u" order by strLen(code) asc,code asc";

// Positional entries give field, title, kind, footer and width, and only CODE carries a count
// footer. UNITNAME, TYPENAME and COSTNAME are not in the select; they are the lookup fields the
// constructor adds.
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"料号", Kind::Text, Footer::Count, 100},
    {u"NAME", u"品名", Kind::Text, Footer::None, 120},
    {u"SPECS", u"规格"},
    {u"COLOR", u"颜色"},
    {u"PERNUM", u"单位含数", Kind::Quantity},
    {u"WEIGHTCODE", u"第二品名"},
    {u"WEIGHT", u"单重", Kind::Quantity},
    {u"BARCODE", u"货架"},
    {u"UNITNAME", u"单位", Kind::Text, Footer::None, 50},
    {u"SPRICE", u"参考销价", Kind::Price},
    {u"TYPENAME", u"货品类别"},
    {u"COSTNAME", u"成本算法", Kind::Text, Footer::None, 120},
    {u"REMARK", u"备注", Kind::Text, Footer::None, 120},
    {.field = u"SHORTNAME", .title = u"简称", .visible = false},
    {.field = u"APRICE", .title = u"成本单价", .kind = Kind::Price, .visible = false},
    {.field = u"QUANTITY", .title = u"库存数量", .kind = Kind::Quantity, .visible = false},
    {.field = u"VALIDDATES", .title = u"有效天数", .visible = false},
    {.field = u"HIGHPRICE", .title = u"最新销价", .kind = Kind::Price, .visible = false},
    {.field = u"LOWPRICE", .title = u"最新进价", .kind = Kind::Price, .visible = false},
    {.field = u"PPRICE", .title = u"参考进价", .kind = Kind::Price, .visible = false},
    {.field = u"U1U2RATE", .title = u"单位关系", .visible = false},
};

// Opens on no goods: the list fills when a type is clicked or a filter runs.
constexpr Tfrm_Baseabc::Descriptor kList{kEmptyList, u"BAS_WAREINF", u"GOODSID", u"Code", u"3001", kColumns,
                                         u"Tfrm_WareInfoaddtion"};
#undef GOODS_HEAD

} // namespace

// The int argument is ignored: the list always opens empty.
Tfrm_WareInfo::Tfrm_WareInfo(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("货品资料"));
    Tfrm_Base0003 &dm = *appContext().dataModule();
    // Each lookup list gets the window as parent, reads through the data module's read transaction
    // and is opened at once, so its rows are ready before the grid resolves names.
    auto lookupList = [&](const QString &sql) {
        auto *ds = new db::DataSet(dm.dbDemo(), this);
        ds->setTransaction(&dm.trRead());
        ds->setSelectSql(sql);
        ds->open();
        return ds;
    };
    // Kept as a member because it backs the TYPENAME lookup for the window's lifetime and is
    // closed in closeEvent. The unit and cost lists are reached only through their lookup fields.
    qryWareType = lookupList(QStringLiteral("select GDTYPEID, NAME, CODE from BAS_WARETYPE order by code"));
    qryWareType->setObjectName(QStringLiteral("qryWareType"));
    db::DataSet *units = lookupList(QStringLiteral("select UNITID, NAME from BAS_UNIT"));
    db::DataSet *costs = lookupList(QStringLiteral("select ID, NAME from BAS_DATALIB where KIND=106"));
    // Each lookup field shows the list's NAME for the row whose key matches the goods field: for
    // example, UNITID 5 shows the NAME of BAS_UNIT row 5.
    viewFDB->addLookupField(QStringLiteral("UNITNAME"), QStringLiteral("UNITID"), units, QStringLiteral("UNITID"),
                            QStringLiteral("NAME"));
    viewFDB->addLookupField(QStringLiteral("TYPENAME"), QStringLiteral("GDTYPEID"), qryWareType,
                            QStringLiteral("GDTYPEID"), QStringLiteral("NAME"));
    viewFDB->addLookupField(QStringLiteral("COSTNAME"), QStringLiteral("COSTTYPE"), costs, QStringLiteral("ID"),
                            QStringLiteral("NAME"));

    act_addMany = MakeWindowAction(this, QStringLiteral("料号批量新增"), QKeySequence(), "act_addMany");
    onCommand(act_addMany, &QAction::triggered, [this] { act_addManyExecute(); });
    // The bulk-add entry goes into the context menu just before delete.
    PopupMenu1->insertAction(act_delete, act_addMany);
    buildPanels();
    // A goods saved while the list shows none shows among all goods.
    setEmptyList(QString::fromUtf16(kEmptyList), QString::fromUtf16(kHead) + QString::fromUtf16(kOrder));
    // Seen before the general Enter rule, which watches the application too.
    qApp->installEventFilter(this);
    // Runs after buildPanels, because InitWindow loads the type tree into tvWareType and reads the
    // grid's first column.
    InitWindow();
}

// Builds the left and right panes around the base grid: the type tree, the quick-filter bar with
// its three labelled edits, and the row-count label.
void Tfrm_WareInfo::buildPanels()
{
    tvWareType = new QTreeWidget;
    tvWareType->setObjectName(QStringLiteral("tvWareType"));
    tvWareType->setHeaderHidden(true);
    edtCode = new QLineEdit;
    edtName = new QLineEdit;
    edtWeightCode = new QLineEdit;
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtName->setObjectName(QStringLiteral("edtName"));
    edtWeightCode->setObjectName(QStringLiteral("edtWeightCode"));
    auto *filters = new QGroupBox(QStringLiteral("料号速查："));
    auto *bar = new QHBoxLayout(filters);
    for (const auto &[caption, edit] : {std::pair{QStringLiteral("料号："), edtCode},
                                        std::pair{QStringLiteral("品名："), edtName},
                                        std::pair{QStringLiteral("第二品名："), edtWeightCode}}) {
        bar->addWidget(new QLabel(caption));
        bar->addWidget(edit);
    }
    bar->addStretch();
    lblCount = new RowCountLabel(QStringLiteral("记录数:%1"));
    lblCount->setObjectName(QStringLiteral("lblCount"));
    // Binds the label to the grid so it shows the count of rows the grid holds.
    lblCount->setGrid(DBGridEh1);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(filters);
    auto *splitter = new QSplitter(Qt::Horizontal);
    // The swap happens while the grid still sits in the base layout; replaceWidget returns the
    // layout item that held it, which is deleted. Only then is the grid moved into the right
    // column, with stretch 1 so it takes the spare height.
    delete layout()->replaceWidget(DBGridEh1, splitter);
    rightLayout->addWidget(DBGridEh1, 1);
    rightLayout->addWidget(lblCount);
    splitter->addWidget(tvWareType);
    splitter->addWidget(right);
    // Only the right pane grows when the window widens; the tree starts at 180 pixels against 800.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});
    onCommand(tvWareType, &QTreeWidget::itemClicked, [this] { typeClicked(); });
}

void Tfrm_WareInfo::InitWindow()
{
    LoadWareTypeTree(tvWareType);
    move(0, 0);
    const TLogInfo &log = appContext().logInfo();
    // Quantity fields use the logged-in settings' quantity decimals and price fields their price
    // decimals. TOPQTY and DOWNQTY are in the select without a visible column.
    for (const char *f : {"QUANTITY", "PERNUM", "WEIGHT", "TOPQTY", "DOWNQTY"})
        viewFDB->setDisplayFormat(QLatin1String(f), DecimalFormat(log.QtyDecimal));
    for (const char *f : {"APRICE", "HIGHPRICE", "LOWPRICE", "PPRICE", "SPRICE"})
        viewFDB->setDisplayFormat(QLatin1String(f), DecimalFormat(log.PriceDecimal));
    // Entry log, statements, grid layout, templates and the rights check.
    Tfrm_Baseabc::InitWindow();
    // The rows keep the order of their select.
    DBGridEh1->sortByField({}, Qt::AscendingOrder);
    // Column 0 is CODE, whose count footer gets its display pattern here, after the base has laid
    // out the grid.
    grid::GridColumn code = DBGridEh1->column(0);
    code.footerValue = QStringLiteral("##.##条");
    DBGridEh1->setColumn(0, code);
}

// Leaves an already loaded list untouched, so add and edit keep the goods shown; it only gives the
// dialogs an open dataset when the list was closed.
void Tfrm_WareInfo::openEmpty()
{
    if (viewFDB->isActive())
        return;
    viewFDB->setSelectSql(QString::fromUtf16(kEmptyList));
    viewFDB->open();
}

void Tfrm_WareInfo::act_addExecute()
{
    openEmpty();
    // Mode 1 opens the dialog on a new goods.
    ShowGoodsDialog(QStringLiteral("Tfrm_WareInfoaddtion"), 1, {}, viewFDB);
}

void Tfrm_WareInfo::act_EditExecute()
{
    openEmpty();
    // An empty list has no goods to edit: the dialog opens on a new one.
    ShowGoodsDialog(QStringLiteral("Tfrm_WareInfoaddtion"), viewFDB->isEmpty() ? 1 : 2, {}, viewFDB);
}

void Tfrm_WareInfo::act_addManyExecute()
{
    openEmpty();
    // The goods of a run show as the goods dialog's do (SavedRows): all
    // goods when the list showed none, else what it showed, the new goods
    // among them where they belong.
    ShowAddDialog(QStringLiteral("Tfrm_WareinfoMany"), 1, {}, viewFDB);
}

void Tfrm_WareInfo::act_findExecute()
{
    // Reloads every goods, with all table columns and no parameters, so that the base find filters
    // over the whole table rather than over what was shown.
    reopenList(QStringLiteral("select * from BAS_WAREINF where GOODSID>0"), {});
    Tfrm_Baseabc::act_findExecute();
}

// Loads the goods of the clicked type node.
void Tfrm_WareInfo::typeClicked()
{
    const QTreeWidgetItem *node = tvWareType->currentItem();
    // Nothing happens on an empty tree, with no current item, or on a node with blank text.
    if (tvWareType->topLevelItemCount() == 0 || !node || node->text(0).isEmpty())
        return;
    // Saved before the reload so that a failed select can reopen the list as it was.
    const QString previous = viewFDB->selectSql();
    try {
        const ListSelect select = ListSelect::ofTypeNode(*node, QString::fromUtf16(kHead), QString::fromUtf16(kOrder));
        // ListSelect::ofTypeNode builds the select and its bound values from the node, kHead and
        // kOrder.
        reopenList(select.sql, select.values);
    } catch (const db::DbError &) {
        // A failed click leaves the list as it was.
        try {
            // Reopens only when the failure left the list closed; a second failure is swallowed
            // and the list stays closed.
            if (!viewFDB->isActive()) {
                viewFDB->setSelectSql(previous);
                viewFDB->open();
            }
        } catch (const db::DbError &) {
        }
    }
}

// Builds one select from the three quick-filter edits.
void Tfrm_WareInfo::quickFilter()
{
    bool typed = false;
    const ListSelect select = ListSelect::startingWith(
        QString::fromUtf16(kHead),
        {{QStringLiteral("code"), edtCode->text()}, {QStringLiteral("name"), edtName->text()},
         {QStringLiteral("WEIGHTCODE"), edtWeightCode->text()}},
        QStringLiteral(" order by strLen(code) asc,code asc,name asc "), &typed);
    // typed comes back false when startingWith found nothing to filter on, and the list is then
    // kept as it is.
    if (typed)
        reopenList(select.sql, select.values);
}

// The filter is installed on the application, so it sees key presses for every object before they
// reach it.
bool Tfrm_WareInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (watched == edtCode || watched == edtName || watched == edtWeightCode)) {
            CommandBoundary::run([this] { quickFilter(); });
            return true;
        }
    }
    return Tfrm_Baseabc::eventFilter(watched, event);
}

void Tfrm_WareInfo::closeEvent(QCloseEvent *event)
{
    // The base close runs first; the type list is closed after it.
    Tfrm_Baseabc::closeEvent(event);
    qryWareType->close();
}
