/*
 * A goods finder built on the shared finder frame. The upper list shows goods from BAS_WAREINF
 * found by the search boxes (searchGoods) or by a type picked in the tree (showType), and a grid
 * below it shows the current goods' stock per store from V_BAS_ONDEPOT. A single-shot timer,
 * restarted on every row change and list reset of viewFDB, runs refreshStock, which reopens the
 * stock in the shared trRead only when the goods code differs from the last one read. The type
 * tree and the footer formats are set up on the first show. Two buttons add goods through the
 * goods dialog and then list just that goods, or show the current goods' details.
 */
#include "app/core/finders/GoodsListFinder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/GoodsDialogOpeners.h"
#include "app/core/bases/TreeTable.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/MoneyCellDelegate.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"

namespace {

using Footer = grid::FooterType;

// Fields in order: field, title, footer, footer format, currency, visible, width. QUANTITY and
// AMOUNT sum in the footer, whose formats are set in showEvent; AMOUNT is drawn as money, 120
// wide.
constexpr FinderWindow::Column kStockColumns[] = {
    {u"STORE_CODE", u"仓库代码", Footer::StaticText, u"合计"},
    {u"STORE_NAME", u"仓库", Footer::None, nullptr, false, true, 120},
    {u"QUANTITY", u"库存数量", Footer::Sum},
    {u"AMOUNT", u"库存金额", Footer::Sum, nullptr, true, true, 120},
};

// Pause in milliseconds after the last row change before the stock is read.
constexpr int kStockDelayMs = 150;

// The goods dialog named to both ShowGoodsDialog and ViewGoods.
const QString kGoodsDialog = QStringLiteral("Tfrm_WareInfoaddtion");

// Fields absent from the data set are skipped, so one list of names fits data sets with different
// columns.
void setFormats(db::DataSet &set, std::initializer_list<const char16_t *> fields, int decimals)
{
    for (const char16_t *f : fields)
        if (set.fieldIndex(QString::fromUtf16(f)) >= 0)
            set.setDisplayFormat(QString::fromUtf16(f), DecimalFormat(decimals));
}

} // namespace

GoodsListFinder::GoodsListFinder(QWidget *parent, std::span<const SearchBox> boxes, std::span<const Column> goodsColumns,
                                 int typeLimit)
    : FinderWindow(parent, QStringLiteral("查找区"), boxes), m_typeLimit(typeLimit)
{
    setWindowTitle(QStringLiteral("货物查找"));
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No data set is given, so a goods column without a title is headed by its field name.
    setGridColumns(DBGridEh1, nullptr, goodsColumns);
    qryStock = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    qryStock->setObjectName(QStringLiteral("qryStock"));
    // The stock reads in the data module's shared trRead, not in a transaction of its own like the
    // goods list.
    qryStock->setTransaction(&appContext().dataModule()->trRead());
    qryStock->setSelectSql(QStringLiteral("select * from V_BAS_ONDEPOT where warecode=:code"));
    DBGridEh2 = new grid::DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setReadOnly(true);
    DBGridEh2->setSourceModel(new db::DataSetModel(qryStock, this));
    setGridColumns(DBGridEh2, nullptr, kStockColumns);
    MoneyCellDelegate::install(*DBGridEh2)->setCurrencyNeedPaintHead(true);
    DBGridEh2->setMaximumHeight(150);
    listLayout()->addWidget(DBGridEh2);

    // Display formats are set after every open from the current decimal settings of the login.
    viewFDB->setAfterOpen([](db::DataSet &goods) {
        const TLogInfo &info = appContext().logInfo();
        setFormats(goods, {u"PERNUM"}, info.QtyDecimal);
        setFormats(goods, {u"PPRICE", u"SPRICE"}, info.PriceDecimal);
    });
    qryStock->setAfterOpen([](db::DataSet &stock) {
        const TLogInfo &info = appContext().logInfo();
        setFormats(stock, {u"QUANTITY", u"PACKNUM", u"LSNUM", u"REALQTY", u"PERNUM"}, info.QtyDecimal);
        setFormats(stock, {u"PRICE"}, info.PriceDecimal);
        setFormats(stock, {u"AMOUNT"}, info.AmountDecimal);
    });
    // The stock follows the current goods once the operator pauses, so that
    // typing and moving through the list read no stock on the way.
    m_stockTimer = new QTimer(this);
    m_stockTimer->setSingleShot(true);
    m_stockTimer->setInterval(kStockDelayMs);
    // Run through CommandBoundary so that a database error in a timed stock read is handled like
    // one from a button.
    connect(m_stockTimer, &QTimer::timeout, this, [this] { CommandBoundary::run([this] { refreshStock(); }); });
    connect(viewFDB, &db::DataSet::currentRowChanged, m_stockTimer, qOverload<>(&QTimer::start));
    // Each signal restarts the timer, so several row changes less than 150 ms apart read the stock
    // once, 150 ms after the last.
    connect(viewFDB, &db::DataSet::resetDone, m_stockTimer, qOverload<>(&QTimer::start));

    btnNewGoods = addButton(QStringLiteral("新增货物&N"));
    btnViewGoods = addButton(QStringLiteral("详细资料&V"));
    CommandBoundary::connect(btnNewGoods, &QPushButton::clicked, this, [this] { addGoods(); });
    CommandBoundary::connect(btnViewGoods, &QPushButton::clicked, this, [this] { viewGoods(); });
    connect(treeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { showType(item); });
}

GoodsListFinder::~GoodsListFinder()
{
    // Closing the lists below reports to handlers of this window and of the
    // finders made from it, which are gone by then.
    disconnect(viewFDB, nullptr, this, nullptr);
    // A pending stock read is stopped before the stock list is closed.
    m_stockTimer->stop();
    qryStock->close();
}

QString GoodsListFinder::goodsColumns()
{
    // Text that follows SELECT and an optional "first n": the goods columns and a FROM whose where
    // already holds GOODSID>0, so callers append " and ..." conditions.
    return QStringLiteral("GOODSID,CODE,NAME,SPECS,COLOR,UNITID,WEIGHTCODE,PPRICE,SPRICE,UINT2,U1U2RATE,PERNUM,WEIGHT,"
                          "BARCODE,SHORTNAME FROM BAS_WAREINF where GOODSID>0 ");
}

void GoodsListFinder::showEvent(QShowEvent *event)
{
    FinderWindow::showEvent(event);
    // Runs once, on the first show made by the program rather than by the window system.
    if (m_prepared || event->spontaneous())
        return;
    m_prepared = true;
    CommandBoundary::run([this] { LoadWareTypeTree(treeView); });
    const TLogInfo &info = appContext().logInfo();
    // The sum footers of QUANTITY and AMOUNT take the decimal settings of the login.
    for (const auto &[field, decimals] : {std::pair{u"QUANTITY", info.QtyDecimal}, std::pair{u"AMOUNT", info.AmountDecimal}}) {
        const int c = DBGridEh2->findColumn(QString::fromUtf16(field));
        grid::GridColumn column = DBGridEh2->column(c);
        column.footerValue = DecimalFormat(decimals);
        DBGridEh2->setColumn(c, column);
    }
    searchBox(0)->setFocus();
}

int GoodsListFinder::currentGoods() const
{
    // 0 when the list is closed or empty; viewGoods opens nothing then.
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return 0;
    return viewFDB->value(u"GOODSID").toInt();
}

void GoodsListFinder::searchGoods(int limit)
{
    const Conditions conditions = searchConditions();
    // A limit of 0 or less reads all rows; 50 gives "SELECT first 50 GOODSID,...". Ordering by
    // length first puts "A9" before "A10".
    const QString first = limit > 0 ? QStringLiteral("first %1 ").arg(limit) : QString();
    openList(QStringLiteral("SELECT ") + first + goodsColumns() + conditions.sql
                 + QStringLiteral(" order by char_length(CODE) asc,CODE asc"),
             conditions.values);
}

void GoodsListFinder::showType(const QTreeWidgetItem *item)
{
    // Items without text are ignored.
    if (!item || item->text(0).isEmpty())
        return;
    const QString first = m_typeLimit > 0 ? QStringLiteral("first %1 ").arg(m_typeLimit) : QString();
    const QVariant type = item->data(0, Qt::UserRole);
    // A failing type leaves the list empty; the operator picks another.
    try {
        // An item with no type in its UserRole data lists goods with no type condition, still cut
        // to the type limit.
        if (!type.isValid()) {
            openList(QStringLiteral("SELECT ") + first + goodsColumns());
            return;
        }
        const TreeTable::Condition types = TreeTable::goodsTypes().subtree(u"GDTYPEID", type.toInt());
        openList(QStringLiteral("SELECT ") + first + goodsColumns() + QStringLiteral(" and ") + types.sql, types.values);
    } catch (const db::DbError &) {
        closeList();
    }
}

void GoodsListFinder::refreshStock()
{
    if (!viewFDB->isActive() || viewFDB->isEmpty()) {
        qryStock->close();
        m_stockCode.clear();
        return;
    }
    // A new list and its first row both report the same goods.
    const QString code = viewFDB->value(u"CODE").toString();
    if (qryStock->isActive() && code == m_stockCode)
        return;
    m_stockCode = code;
    // The code is bound as the named parameter :code; OpenSQL closes qryStock before opening it
    // anew.
    appContext().dataModule()->OpenSQL(*qryStock, qryStock->selectSql(), {{QStringLiteral("code"), code}});
}

void GoodsListFinder::addGoods()
{
    const qint64 goods = ShowGoodsDialog(kGoodsDialog, 1, QStringLiteral("料号新增"));
    // A positive result is taken as the new goods' id, and the list shows only that goods.
    if (goods > 0)
        openList(QStringLiteral("SELECT first 20 ") + goodsColumns() + QStringLiteral(" and GOODSID=?"), {goods});
}

void GoodsListFinder::viewGoods()
{
    // Nothing opens when no goods is current.
    if (const int goods = currentGoods())
        ViewGoods(kGoodsDialog, goods, QStringLiteral("料号资料查看"), QStringLiteral("Goodsid"));
}
