/*
 * Turns a Tfrm_Baseabc trader list into a three-part window: the area tree TV_MType, the trader
 * grid DBGridEh1 (filtered by area or by quick search), and DBGridEh2 over qryWare, which holds
 * the selected trader's BAS_TRADERWARE rows. qryWare keeps its edits in a cache, and a
 * FollowingDetail ties it to viewFDB's TRADERID with saveGoods as the save callback. Whenever a
 * row's GOODSID changes, FieldRules runs fillGoods, which copies that goods' code, name, specs,
 * colour and unit into the row. saveGoods posts and commits the rows through the data module. The
 * unsaved-edit checks of the base are widened to cover qryWare.
 */
#include "app/masterdata/Tfrm_Warecompany.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/FieldRules.h"
#include "app/core/bases/GoodsDialogOpeners.h"
#include "app/core/bases/GoodsFinderHook.h"
#include "app/core/bases/LookupCellDelegate.h"
#include "app/core/bases/RecordChanges.h"
#include "app/core/bases/TreeTable.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/FollowingDetail.h"
#include "app/masterdata/ListSelect.h"
#include "app/masterdata/PrintKeyedView.h"
#include "app/masterdata/TraderSelect.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_Warecompany)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;

// TRADERS is a macro so that string-literal concatenation can join it into kList below. It is
// undefined right after.
#define TRADERS TARVO_TRADER_SELECT u" where c.TRADERID>0"
// TV_MTypeClick reuses kTraders, adding an area condition and kOrder to it.
constexpr const char16_t *kTraders = TRADERS;
constexpr const char16_t *kOrder = u" order by strLen(c.code) asc ,c.code asc";

constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"单位代码", Kind::Text, Footer::Count, 80},
    {u"NAME", u"简称", Kind::Text, Footer::None, 120},
    {u"PHONE", u"联系手机", Kind::Text, Footer::None, 100},
    {u"TEL1", u"常用电话", Kind::Text, Footer::None, 100},
    {u"ADDRESS", u"地址", Kind::Text, Footer::None, 180},
    {u"ISCLIENT", u"客户", Kind::Check, Footer::None, 40},
    {u"ISVENDOR", u"供应商", Kind::Check, Footer::None, 50},
    {u"CLOSED", u"停用标志", Kind::Check, Footer::None, 60},
};

// The trader list orders by strLen(c.code) and then by code. InitWindow keeps that order by
// clearing the grid sort.
constexpr Tfrm_Baseabc::Descriptor kList{TRADERS u" order by strLen(c.code) asc ,c.code asc", nullptr, nullptr,
                                         u"Code", u"7036", kColumns};
#undef TRADERS

// The trader's goods with what the grid shows of each goods; the finder
// fills the F_WARE fields of a row it appends.
constexpr const char16_t *kWares =
    u"select a.TRADERID, a.GOODSID, a.FINPRICE, a.REMARK, b.CODE as F_WARECODE, b.NAME as F_WARENAME, "
    u"b.SPECS as F_WARESPEC, b.COLOR as F_WARECOLOR, b.UNITID from BAS_TRADERWARE a left join BAS_WAREINF b on "
    u"b.GOODSID = a.GOODSID where a.traderid=:traderid";

} // namespace

Tfrm_Warecompany::Tfrm_Warecompany(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("往来单位相关产品"));
    Tfrm_Base0003 &dm = *appContext().dataModule();
    // m_units is the source for the UNITNAME lookup. addNewGoods closes and reopens it after a new
    // goods is made, so the lookup reads bas_unit again.
    m_units = new db::DataSet(dm.dbDemo(), this);
    m_units->setTransaction(&dm.trRead());
    m_units->setSelectSql(QStringLiteral("select unitid ,name from bas_unit"));
    m_units->open();

    qryWare = new db::DataSet(dm.dbDemo(), this);
    qryWare->setObjectName(QStringLiteral("qryWare"));
    // qryWare runs on the write transaction and caches its edits until saveGoods.
    qryWare->setTransaction(&dm.trWrite());
    qryWare->setCachedUpdates(true);
    qryWare->setSelectSql(QString::fromUtf16(kWares));
    // UNITNAME shows the NAME of the m_units row whose UNITID matches the row's UNITID.
    qryWare->addLookupField(QStringLiteral("UNITNAME"), QStringLiteral("UNITID"), m_units, QStringLiteral("UNITID"),
                            QStringLiteral("NAME"));
    // A new row belongs to the trader whose goods are shown.
    qryWare->setAfterInsert([](db::DataSet &rows) { rows.setValue(u"TRADERID", rows.param(QStringLiteral("traderid"))); });
    auto *rules = new FieldRules(qryWare, this);
    // Any change of GOODSID, including one from the chooser, from addNewGoods or from clearGoods,
    // refills the display fields through fillGoods.
    rules->on(QStringLiteral("GOODSID"), [this](db::DataSet &row) { fillGoods(row); });
    m_wareModel = new db::DataSetModel(qryWare, this);

    TV_MType = new QTreeWidget;
    TV_MType->setObjectName(QStringLiteral("TV_MType"));
    TV_MType->setHeaderHidden(true);
    edCode = new QLineEdit;
    edCode->setObjectName(QStringLiteral("edCode"));
    edcname = new QLineEdit;
    edcname->setObjectName(QStringLiteral("edcname"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("名称速查：")));
    bar->addWidget(edCode);
    bar->addWidget(new QLabel(QStringLiteral("编码速查：")));
    bar->addWidget(edcname);
    bar->addStretch();
    DBGridEh2 = new grid::DataGrid;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setSortOnTitleClick(false);
    auto *splitter = new QSplitter(Qt::Horizontal);
    // replaceWidget hands back the layout item that held DBGridEh1, and that item is deleted here.
    // DBGridEh1 itself moves into the vertical splitter.
    delete layout()->replaceWidget(DBGridEh1, splitter);
    auto *grids = new QSplitter(Qt::Vertical);
    grids->addWidget(DBGridEh1);
    grids->addWidget(DBGridEh2);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(bar);
    rightLayout->addWidget(grids, 1);
    splitter->addWidget(TV_MType);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    // The tree starts 160 wide and the right side 820. Stretch factor 1 gives later width to the
    // right side.
    splitter->setSizes({160, 820});

    // Save is always enabled and is placed in PopupMenu1 ahead of delete.
    act_Save->setEnabled(true);
    onCommand(act_Save, &QAction::triggered, [this] { act_SaveExecute(); });
    PopupMenu1->insertAction(act_delete, act_Save);
    // The edit menu belongs to the goods grid.
    DBGridEh2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGridEh2->viewport()->mapToGlobal(pos)); });
    // Removes every doubleClicked connection from DBGridEh1 to this window, so double-clicking a
    // trader does nothing here.
    disconnect(DBGridEh1, &QAbstractItemView::doubleClicked, this, nullptr);
    onCommand(TV_MType, &QTreeWidget::itemClicked, [this] { TV_MTypeClick(); });
    onCommand(edCode, &QLineEdit::textChanged, [this] { quickSearch(edCode); });
    onCommand(edcname, &QLineEdit::textChanged, [this] { quickSearch(edcname); });
    m_wares = new FollowingDetail(viewFDB, QStringLiteral("TRADERID"), qryWare, QStringLiteral("traderid"),
                                  [this] { return saveGoods(); }, this);
    InitWindow();
}

void Tfrm_Warecompany::InitWindow()
{
    // The tree is rebuilt on each InitWindow from BAS_AREAINF in CODE order.
    TV_MType->clear();
    LoadTreeItems(TV_MType, nullptr, QStringLiteral("select AREAID, NAME, CODE, PARENTID from BAS_AREAINF order by CODE"));
    const TLogInfo &log = appContext().logInfo();
    // The trader amounts use the amount decimals, while the goods price FINPRICE uses the price
    // decimals.
    for (const char *f : {"SURAMT", "BALANCE", "SCAMT"})
        viewFDB->setDisplayFormat(QLatin1String(f), DecimalFormat(log.AmountDecimal));
    qryWare->setDisplayFormat(QStringLiteral("FINPRICE"), DecimalFormat(log.PriceDecimal));
    Tfrm_Baseabc::InitWindow();
    // The traders keep the order of their select.
    DBGridEh1->sortByField({}, Qt::AscendingOrder);
    // Writes of qryWare identify a row by TRADERID and GOODSID.
    qryWare->generateStatements(QStringLiteral("BAS_TRADERWARE"), {QStringLiteral("TRADERID"), QStringLiteral("GOODSID")});
    // The display fields are filled only by fillGoods, never typed.
    for (const char *f : {"F_WARECODE", "F_WARENAME", "F_WARESPEC", "F_WARECOLOR", "UNITNAME"})
        qryWare->setFieldReadOnly(QLatin1String(f), true);

    const struct
    {
        const char16_t *field, *title;
        int width;
    } columns[] = {{u"F_WARECODE", u"料号", 110}, {u"F_WARENAME", u"品名", 140}, {u"F_WARESPEC", u"规格", 90},
                   {u"F_WARECOLOR", u"颜色", 70}, {u"UNITNAME", u"单位", 50},     {u"FINPRICE", u"参考价", 90},
                   {u"REMARK", u"备注", 180}};
    QList<grid::GridColumn> grid;
    for (const auto &c : columns) {
        grid::GridColumn g;
        g.fieldName = QString::fromUtf16(c.field);
        g.title = QString::fromUtf16(c.title);
        g.width = c.width;
        // grid.size() is the index of the column being built, so columns 0 to 4 (code to unit) are
        // read-only, while FINPRICE and REMARK are editable.
        g.readOnly = grid.size() < 5;
        grid << g;
    }
    // The code column is then reopened as a Lookup cell with an always-visible edit button. That
    // cell is where goods are picked.
    grid[0].footerType = Footer::Count;
    grid[0].readOnly = false;
    grid[0].alwaysShowEditButton = true;
    grid[0].kind = Kind::Lookup;
    grid[5].kind = Kind::Price;
    DBGridEh2->setSourceModel(m_wareModel);
    DBGridEh2->setColumns(grid);
    DBGridEh2->setFooterVisible(true);
    // Each call of the factory opens a new list of all goods, owned by this window, for the
    // chooser.
    auto *goods = new LookupCellDelegate(this, [this] {
        auto *list = new db::DataSet(appContext().dataModule()->dbDemo(), this);
        appContext().dataModule()->OpenSQL(*list,
                                           QStringLiteral("select GOODSID, CODE, NAME, SPECS, COLOR from BAS_WAREINF order by CODE"));
        return list;
    });
    goods->setOnFind([this] { act_addExecute(); });
    goods->setOnAdd([this] { CommandBoundary::run([this] { addNewGoods(); }); });
    goods->setOnClear([this] { clearGoods(); });
    // Puts the row into edit mode if needed. Setting GOODSID then triggers fillGoods.
    goods->setOnChosen([this](const QVariant &key) {
        if (!qryWare->isEditing())
            qryWare->edit();
        qryWare->setValue(u"GOODSID", db::Value::fromVariant(key));
    });
    DBGridEh2->setKindDelegate(Kind::Lookup, goods);
    RestoreGridLayout(*DBGridEh2);
    // Following starts only once the goods grid and its delegate are in place.
    m_wares->follow();
}

db::Value Tfrm_Warecompany::currentTrader() const
{
    // Returns 0 for no trader when viewFDB is closed or empty.
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return 0;
    return viewFDB->value(u"TRADERID");
}

// This is the trader whose goods rows are loaded. Rows are added only while it is positive.
int Tfrm_Warecompany::shownTrader() const { return m_wares->shown().toInt(); }

void Tfrm_Warecompany::fillGoods(db::DataSet &row)
{
    const db::Value goods = row.value(u"GOODSID");
    // The five values start null, so a cleared GOODSID, or one with no BAS_WAREINF row, blanks the
    // display fields and UNITID.
    QList<db::Value> shown(5);
    if (!goods.isNull())
        Tfrm_Base0003::ReadRows(appContext().dataModule()->trSpeedRead(),
                                QStringLiteral("select CODE, NAME, SPECS, COLOR, UNITID from BAS_WAREINF where GOODSID=?"),
                                {goods}, [&](db::Statement &r) {
                                    for (int i = 0; i < 5; ++i)
                                        shown[i] = r.value(i);
                                });
    // The field order matches the select: code, name, specs, colour, then the stored UNITID.
    const char16_t *fields[] = {u"F_WARECODE", u"F_WARENAME", u"F_WARESPEC", u"F_WARECOLOR", u"UNITID"};
    for (int i = 0; i < 5; ++i)
        row.setValue(fields[i], shown[i]);
}

bool Tfrm_Warecompany::saveGoods()
{
    if (!qryWare->isActive())
        return true;
    // Returns true only when PostAndCommit reports Done.
    return appContext().dataModule()->PostAndCommit(*qryWare) == RecordResult::Done;
}

void Tfrm_Warecompany::act_SaveExecute() { saveGoods(); }

bool Tfrm_Warecompany::hasUnsavedEdit() const { return Tfrm_Baseabc::hasUnsavedEdit() || HasUnsavedChanges(*qryWare); }

// The base edits are saved first. If that fails, the goods rows are not written.
bool Tfrm_Warecompany::saveEdit() { return Tfrm_Baseabc::saveEdit() && (!HasUnsavedChanges(*qryWare) || saveGoods()); }

void Tfrm_Warecompany::dropEdit()
{
    Tfrm_Baseabc::dropEdit();
    DropChanges(*qryWare);
}

void Tfrm_Warecompany::act_addExecute()
{
    if (!qryWare->isActive() || shownTrader() <= 0)
        return;
    // Opens the goods finder on qryWare with the field set registered for 7036.
    GoodsFinderHook::ShowGoodsFinder({this, nullptr, qryWare, 7036, GoodsFinderType::of(7036).fields});
}

void Tfrm_Warecompany::addNewGoods()
{
    if (!qryWare->isActive() || shownTrader() <= 0)
        return;
    // Records whether this call appended the row, so a cancelled dialog removes only a row it
    // added, not one the user was already editing.
    const bool inserted = !qryWare->isEditing();
    if (inserted)
        qryWare->append();
    const qint64 key = ShowGoodsDialog(QStringLiteral("Tfrm_WareInfoaddtion"), 1, QStringLiteral("新增料号"));
    // A key of 0 means the new goods dialog created nothing.
    if (key == 0) {
        if (inserted)
            qryWare->cancel();
        return;
    }
    m_units->close();
    m_units->open();
    if (!qryWare->isEditing())
        qryWare->edit();
    // The new goods' key is narrowed to int and set as GOODSID, which also fills the display
    // fields.
    qryWare->setValue(u"GOODSID", db::Value(static_cast<int>(key)));
}

void Tfrm_Warecompany::clearGoods()
{
    // Outside edit mode a clear does nothing. Inside it, the null GOODSID blanks the display
    // fields through fillGoods.
    if (qryWare->isEditing())
        qryWare->setValue(u"GOODSID", db::Value());
}

void Tfrm_Warecompany::act_EditExecute()
{
    if (qryWare->isActive() && !qryWare->isEmpty())
        qryWare->edit();
}

void Tfrm_Warecompany::act_deleteExecute()
{
    // Deleting opens qryWare first if it is closed, then asks through DeleteWithConfirm.
    if (!qryWare->isActive())
        qryWare->open();
    if (!qryWare->isEmpty())
        DeleteWithConfirm(*qryWare);
}

void Tfrm_Warecompany::TV_MTypeClick()
{
    const QTreeWidgetItem *node = TV_MType->currentItem();
    // Ignores a click when the tree is empty, when no node is current, or when the node has no
    // text.
    if (TV_MType->topLevelItemCount() == 0 || !node || node->text(0).isEmpty())
        return;
    // If the pending goods rows cannot be settled, the list is not reloaded.
    if (!m_wares->settle())
        return;
    // The traders of the area and of every area below it.
    const TreeTable::Condition areas = TreeTable::areas().subtree(u"c.AREAID", node->data(0, Qt::UserRole).toInt());
    const ListSelect select = ListSelect::withCondition(QString::fromUtf16(kTraders), areas.sql, areas.values,
                                                        QStringLiteral("AREA"));
    reopenList(select.sql + QString::fromUtf16(kOrder), select.values);
}

void Tfrm_Warecompany::quickSearch(QLineEdit *box)
{
    // An empty box returns early, so any filter from an earlier search stays in place.
    if (box->text().isEmpty())
        return;
    openList();
    // edCode filters traders on name and edcname filters on code. The filter applies to the
    // freshly opened list.
    viewFDB->setFilter(TraderContainsFilter(box == edCode ? "name" : "code", box->text()));
    viewFDB->setFiltered(true);
}

void Tfrm_Warecompany::PrintList(int mode)
{
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return;
    // Prints the current trader's goods from COMPANYWARE, keyed by 单位ID.
    PrintKeyedView(*this, QStringLiteral("select * from COMPANYWARE where \"单位ID\"=?"), currentTrader(), mode);
}

Tfrm_Warecompany::~Tfrm_Warecompany() { m_wares->stop(nullptr); }

void Tfrm_Warecompany::closeEvent(QCloseEvent *event)
{
    // Unsaved rows are dropped with the window.
    m_wares->stop(DBGridEh2);
    Tfrm_Baseabc::closeEvent(event);
    // The tree is cleared after the base has handled the close.
    TV_MType->clear();
}
