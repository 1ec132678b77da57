/*
 * Shows goods with one price each on the Tfrm_Baseabc list base, wrapping the inherited grid with
 * a goods-type tree and two quick search boxes. A tree click or a search change builds a select
 * through ListSelect and calls reload, which settles unsaved rows of a priced list before
 * reopening. With a price field, only that column is written and editable, and save posts and
 * commits through the data module. The tree is filled by InitWindow, not by the constructor.
 */
#include "app/masterdata/GoodsPriceList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/GoodsDialogOpeners.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/masterdata/ListSelect.h"
#include "app/masterdata/UnsavedRows.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

namespace {

// Appended to every select this window builds, after all conditions; the leading space lets it
// follow a condition directly.
constexpr const char16_t *kOrder = u" order by strLen(code) asc,code asc";

QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

Tfrm_Baseabc::Descriptor listOf(const GoodsPriceList::Config &config)
{
    Tfrm_Baseabc::Descriptor list;
    list.logKeyField = u"Code";
    list.moduleCode = config.moduleCode;
    list.columns = config.columns;
    return list;
}

} // namespace

// m_config refers to the caller's Config rather than holding a copy, so that Config must live as
// long as the window.
GoodsPriceList::GoodsPriceList(QWidget *owner, const Config &config)
    : Tfrm_Baseabc(owner, listOf(config)), m_config(config)
{
    setWindowTitle(text(config.caption));
    // Opens on no goods: the list fills at the first type click or search.
    viewFDB->setSelectSql(text(config.head) + QStringLiteral(" and GOODSID<0"));
    Tfrm_Base0003 &dm = *appContext().dataModule();
    // Unit names are read once, on the read transaction, into a data set owned by the window; the
    // UNITNAME lookup takes each row's NAME from it by UNITID.
    auto *units = new db::DataSet(dm.dbDemo(), this);
    units->setTransaction(&dm.trRead());
    units->setSelectSql(QStringLiteral("select UNITID, NAME from BAS_UNIT"));
    units->open();
    viewFDB->addLookupField(QStringLiteral("UNITNAME"), QStringLiteral("UNITID"), units, QStringLiteral("UNITID"),
                            QStringLiteral("NAME"));
    if (config.priceField) {
        const QString price = text(config.priceField);
        // With priceField "SPRICE" this reads "update BAS_WAREINF set SPRICE = :SPRICE where
        // GOODSID = :OLD_GOODSID", so a save touches one column of the row with the original
        // GOODSID.
        viewFDB->setUpdateSql(QStringLiteral("update BAS_WAREINF set %1 = :%1 where GOODSID = :OLD_GOODSID").arg(price));
        // Every configured column other than the price, compared case-insensitively, becomes
        // read-only; GOODSID is locked as well, whether or not it is a column.
        for (const Column &c : config.columns)
            if (QString::fromUtf16(c.field).compare(price, Qt::CaseInsensitive) != 0)
                viewFDB->setFieldReadOnly(QString::fromUtf16(c.field), true);
        viewFDB->setFieldReadOnly(QStringLiteral("GOODSID"), true);
        DBGridEh1->setReadOnly(false);
        Withhold(act_add);
    }
    act_Save->setEnabled(true);
    onCommand(act_Save, &QAction::triggered, [this] { act_SaveExecute(); });
    SpeedButton3->hide();
    // A double click on the price cell edits the price.
    disconnect(DBGridEh1, &QAbstractItemView::doubleClicked, this, nullptr);
    // Every earlier double-click handler of this window on the grid was just removed, so only this
    // one runs.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const int column = index.column();
        if (m_config.priceField && column >= 0 && column < DBGridEh1->columnCount()
            && DBGridEh1->column(column).fieldName.compare(text(m_config.priceField), Qt::CaseInsensitive) == 0)
            return;
        // Any other cell, and every cell of a read-only list, opens the goods inside
        // CommandBoundary.
        CommandBoundary::run([this] { goodsDoubleClicked(); });
    });
    PopupMenu1->insertAction(act_delete, act_Save);

    TV_MType = new QTreeWidget;
    TV_MType->setObjectName(QStringLiteral("TV_MType"));
    TV_MType->setHeaderHidden(true);
    edCode = new QLineEdit;
    edCode->setObjectName(QStringLiteral("edCode"));
    edName = new QLineEdit;
    edName->setObjectName(QStringLiteral("edName"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("料号速查：")));
    bar->addWidget(edCode);
    bar->addWidget(new QLabel(text(config.nameCaption)));
    bar->addWidget(edName);
    bar->addStretch();
    auto *right = new QWidget;
    rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(bar);
    auto *splitter = new QSplitter(Qt::Horizontal);
    // replaceWidget returns the layout item that held the grid, which is deleted here; the grid
    // itself moves into the right pane on the next line.
    delete layout()->replaceWidget(DBGridEh1, splitter);
    rightLayout->addWidget(DBGridEh1, 1);
    splitter->addWidget(TV_MType);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});
    onCommand(TV_MType, &QTreeWidget::itemClicked, [this] { typeClicked(); });
    // Each text change searches, including the setText that quickSearch itself does to upper-case
    // the code.
    for (QLineEdit *box : {edCode, edName})
        onCommand(box, &QLineEdit::textChanged, [this] { quickSearch(); });
}

void GoodsPriceList::InitWindow()
{
    LoadWareTypeTree(TV_MType);
    move(0, 0);
    const TLogInfo &log = appContext().logInfo();
    viewFDB->setDisplayFormat(QStringLiteral("PERNUM"), DecimalFormat(log.QtyDecimal));
    for (const char *f : {"SPRICE", "PPRICE", "FINPRICE", "REALPRICE"})
        viewFDB->setDisplayFormat(QLatin1String(f), DecimalFormat(log.PriceDecimal));
    Tfrm_Baseabc::InitWindow();
    // The rows keep the order of their select.
    DBGridEh1->sortByField({}, Qt::AscendingOrder);
}

void GoodsPriceList::reload(const QString &select, const QList<std::pair<QString, db::Value>> &values)
{
    // On false the new select is dropped: the list keeps its rows although the tree node or search
    // text has changed.
    if (!settleBeforeReload())
        return;
    reopenList(select, values);
}

bool GoodsPriceList::settleBeforeReload()
{
    if (!m_config.priceField)
        return true;
    return SettleUnsavedRows(*viewFDB,
                             [this] { return appContext().dataModule()->PostAndCommit(*viewFDB) == RecordResult::Done; });
}

void GoodsPriceList::typeClicked()
{
    const QTreeWidgetItem *node = TV_MType->currentItem();
    if (TV_MType->topLevelItemCount() == 0 || !node || node->text(0).isEmpty())
        return;
    const ListSelect select = ListSelect::ofTypeNode(*node, text(m_config.head), QString::fromUtf16(kOrder));
    reload(select.sql, select.values);
}

void GoodsPriceList::quickSearch()
{
    // The code box shows upper case, also for text pasted or set; setting
    // it searches again.
    if (const QString upper = edCode->text().toUpper(); m_config.upperCaseCode && upper != edCode->text()) {
        const int at = edCode->cursorPosition();
        edCode->setText(upper);
        edCode->setCursorPosition(at);
        // setText fires textChanged, which reruns quickSearch with the upper-case text and
        // searches; this outer call stops. Typing "ab" thus searches with "AB", cursor kept.
        return;
    }
    bool typed = false;
    const ListSelect select = ListSelect::startingWith(
        text(m_config.head), {{QStringLiteral("code"), edCode->text()}, {QStringLiteral("name"), edName->text()}},
        QString::fromUtf16(kOrder), &typed);
    // With both boxes empty typed stays false: emptySearchListsAll lists every goods (head +
    // order), otherwise the rows stay.
    if (!typed && !m_config.emptySearchListsAll)
        return;
    reload(select.sql, select.values);
}

// Overrides the base's edit without calling it: a priced list puts the current row into edit, a
// read-only list does nothing.
void GoodsPriceList::act_EditExecute()
{
    if (m_config.priceField)
        viewFDB->edit();
}

void GoodsPriceList::act_SaveExecute()
{
    if (!m_config.priceField)
        return;
    viewFDB->edit();
    appContext().dataModule()->PostAndCommit(*viewFDB);
}

void GoodsPriceList::goodsDoubleClicked()
{
    if (!viewFDB->isActive() || viewFDB->isEmpty() || viewFDB->isNull(u"GOODSID"))
        return;
    ViewGoods(QStringLiteral("Tfrm_WareInfoaddtion"), viewFDB->value(u"GOODSID").toInt(), QStringLiteral("料号资料查看"),
              QStringLiteral("Goodsid"));
}

void GoodsPriceList::PrintList(int mode)
{
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return;
    // Every row is fetched first so the print covers the whole list.
    viewFDB->fetchAll();
    Tfrm_Baseabc::PrintList(mode);
}

void GoodsPriceList::closeEvent(QCloseEvent *event)
{
    // Unsaved prices are dropped with the window.
    Tfrm_Baseabc::closeEvent(event);
    TV_MType->clear();
}
