/*
 * Lists either customers or suppliers from BAS_COMPANY, as chosen by the id, with area, type and
 * department names looked up from their own tables. The constructor adds those lookups, builds the
 * actions and then the panes, and calls InitWindow last. The lower pane, qryLinkRec, follows the
 * current row of viewFDB through followTrader, which reopens the query only when the trader has
 * changed. The contact record actions all work on that query. The area tree is filled the first
 * time its pane is opened, a node click reloads the list for the area and its sub-areas, and the
 * quick searches filter the rows already loaded.
 */
#include "app/masterdata/Tfrm_company.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/SavedRows.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/bases/TreeTable.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/TQLDBFilterDialog.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/ContactRecords.h"
#include "app/masterdata/Tfrm_Linkrecaddtion.h"
#include "app/masterdata/Tfrm_companyaddtion.h"
#include "app/masterdata/TraderMessages.h"
#include "app/masterdata/ListSelect.h"
#include "app/masterdata/TraderSelect.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/db/LikePattern.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_company)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;

// An id of 1 selects customers, and any other id selects suppliers (m_mode 2).
constexpr int Customers = 1;
// Appended after an area condition: shorter codes come first, then codes of equal length sort by
// text, so "9" comes before "10".
constexpr const char16_t *kOrder = u" order by strLen(code) asc ,code asc";

// The footer counts rows under CODE and labels the sum row under NAME. The money columns carry
// sums but start hidden.
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {.field = u"CODE", .title = u"单位代码", .footer = Footer::Count, .width = 90, .footerText = u"共##.##条"},
    {.field = u"NAME", .title = u"简称", .footer = Footer::StaticText, .width = 120, .footerText = u"合计:"},
    {u"AREANAME", u"所属地区"},
    {u"TYPENAME", u"往来类型"},
    {u"CONTACTOR", u"联系人"},
    {u"PHONE", u"联系手机", Kind::Text, Footer::None, 100},
    {u"TEL1", u"常用电话", Kind::Text, Footer::None, 100},
    {u"TEL2", u"备用电话", Kind::Text, Footer::None, 100},
    {u"FAX", u"传真"},
    {u"ZIP", u"邮编", Kind::Text, Footer::None, 60},
    {u"ADDRESS", u"地址", Kind::Text, Footer::None, 160},
    {u"EMAIL", u"EMAIL", Kind::Text, Footer::None, 140},
    {u"URL", u"网址", Kind::Text, Footer::None, 120},
    {u"REMARK", u"备注", Kind::Text, Footer::None, 120},
    {.field = u"FULLNAME", .title = u"全称", .visible = false},
    {.field = u"SURAMT", .title = u"预收付款", .kind = Kind::Money, .footer = Footer::Sum, .visible = false},
    {.field = u"BALANCE", .title = u"应收付款", .kind = Kind::Money, .footer = Footer::Sum, .visible = false},
    {.field = u"SCAMT", .title = u"往来余额", .kind = Kind::Money, .footer = Footer::Sum, .visible = false},
    {.field = u"LEV", .title = u"等级", .visible = false},
    {.field = u"DEPTNAME", .title = u"跟踪部门", .visible = false},
    {.field = u"LEGALREP", .title = u"法人代表", .visible = false},
    {.field = u"SHIPTO", .title = u"送货地址", .visible = false},
    {.field = u"ISCLIENT", .title = u"客户", .kind = Kind::Check, .visible = false},
    {.field = u"ISVENDOR", .title = u"是否供应商", .kind = Kind::Check, .visible = false},
    {.field = u"BANK", .title = u"开户银行", .visible = false},
    {.field = u"BANKACCNO", .title = u"银行账号", .visible = false},
    {.field = u"TAXNO", .title = u"纳税号", .visible = false},
    {.field = u"CREDITDAY", .title = u"授信天数", .visible = false},
    {.field = u"CREDIT", .title = u"授信额", .kind = Kind::Money, .visible = false},
    {.field = u"CLOSED", .title = u"停用标志", .kind = Kind::Check, .visible = false},
};

// Both lists use the same trader select with a kind flag added; the condition traderid>0 leaves
// out rows keyed 0 or below.
#define CUSTOMERS TARVO_TRADER_SELECT u" where traderid>0 and isClient=1"
#define SUPPLIERS TARVO_TRADER_SELECT u" where traderid>0 and isVendor=1"
// The two descriptors differ only in the select and the code that follows "Code"; table, key and
// dialog are the same.
constexpr Tfrm_Baseabc::Descriptor kCustomers{CUSTOMERS, u"BAS_COMPANY", u"TRADERID", u"Code", u"1003", kColumns,
                                              u"Tfrm_companyaddtion"};
constexpr Tfrm_Baseabc::Descriptor kSuppliers{SUPPLIERS, u"BAS_COMPANY", u"TRADERID", u"Code", u"7104", kColumns,
                                              u"Tfrm_companyaddtion"};
#undef CUSTOMERS
#undef SUPPLIERS

} // namespace

Tfrm_company::Tfrm_company(QWidget *owner, int id)
    : Tfrm_Baseabc(owner, id == Customers ? kCustomers : kSuppliers), m_mode(id == Customers ? 1 : 2)
{
    setWindowTitle(m_mode == 1 ? QStringLiteral("客户资料") : QStringLiteral("供应商资料"));
    // Tfrm_companyaddtion::DataAfterInsert sets the flag named here, ISCLIENT or ISVENDOR, to 1 on
    // a dataset that carries this property.
    viewFDB->setProperty(Tfrm_companyaddtion::TraderKindProperty, m_mode == 1 ? "ISCLIENT" : "ISVENDOR");
    Tfrm_Base0003 &dm = *appContext().dataModule();
    // Each lookup dataset belongs to this window, reads through trRead and is opened at once.
    auto names = [&](const QString &sql) {
        auto *ds = new db::DataSet(dm.dbDemo(), this);
        ds->setTransaction(&dm.trRead());
        ds->setSelectSql(sql);
        ds->open();
        return ds;
    };
    const struct
    {
        const char16_t *name, *key, *sql;
    } lookups[] = {{u"AREANAME", u"AREAID", u"select AREAID, NAME from BAS_AREAINF"},
                   {u"TYPENAME", u"TRADETYPEID", u"select TRADETYPEID, NAME from BAS_COMPANYTYPE"},
                   {u"DEPTNAME", u"DEPARTMENTID", u"select DEPARTMENTID, NAME from BAS_DEPT"}};
    // Each lookup joins the list's key to the same key in its table and shows NAME; for example,
    // AREAID yields AREANAME.
    for (const auto &l : lookups) {
        const QString key = QString::fromUtf16(l.key);
        viewFDB->addLookupField(QString::fromUtf16(l.name), key, names(QString::fromUtf16(l.sql)), key,
                                QStringLiteral("NAME"));
    }
    // The actions must exist before buildPanes, because buildLinkPane puts the four contact record
    // actions into its menu. InitWindow comes last because it calls followTrader, which needs
    // qryLinkRec.
    buildActions();
    buildPanes();
    InitWindow();
}

void Tfrm_company::buildActions()
{
    // Each action runs its handler through onCommand when triggered.
    auto make = [this](const QString &caption, const char *name, void (Tfrm_company::*handler)()) {
        QAction *a = MakeWindowAction(this, caption, QKeySequence(), name);
        onCommand(a, &QAction::triggered, [this, handler] { (this->*handler)(); });
        return a;
    };
    act_mail = make(QStringLiteral("发邮件"), "act_mail", &Tfrm_company::act_mailExecute);
    act_mailAll = make(QStringLiteral("邮件群发"), "act_mailAll", &Tfrm_company::act_mailAllExecute);
    act_quote = make(QStringLiteral("邮件报价"), "act_quote", &Tfrm_company::act_quoteExecute);
    act_sms = make(QStringLiteral("发短信"), "act_sms", &Tfrm_company::act_smsExecute);
    act_smsAll = make(QStringLiteral("短信群发"), "act_smsAll", &Tfrm_company::act_smsAllExecute);
    act_addLink = make(QStringLiteral("新增联系记录"), "act_addLink", &Tfrm_company::act_addLinkExecute);
    act_editLink = make(QStringLiteral("修改联系记录"), "act_editLink", &Tfrm_company::act_editLinkExecute);
    act_deleteLink = make(QStringLiteral("删除联系记录"), "act_deleteLink", &Tfrm_company::act_deleteLinkExecute);
    act_findLink = make(QStringLiteral("查找联系记录"), "act_findLink", &Tfrm_company::act_findLinkExecute);

    // The five message actions go both into the button's menu and, after a separator, into
    // PopupMenu1.
    const QList<QAction *> messages{act_mail, act_mailAll, act_quote, act_sms, act_smsAll};
    messageMenu = new QMenu(this);
    messageMenu->addActions(messages);
    PopupMenu1->addSeparator();
    PopupMenu1->addActions(messages);
    btnMessages = new QPushButton(QStringLiteral("邮件与短信▼"), GroupBox1);
    // The button becomes the third item of GroupBox1's layout; the cast relies on that layout
    // being a QHBoxLayout.
    static_cast<QHBoxLayout *>(GroupBox1->layout())->insertWidget(2, btnMessages);
    connect(btnMessages, &QPushButton::clicked, this, [this] { PopupUnder(messageMenu, btnMessages); });
}

void Tfrm_company::buildPanes()
{
    tvArea = new QTreeWidget;
    tvArea->setObjectName(QStringLiteral("tvArea"));
    tvArea->setHeaderHidden(true);
    tvArea->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *areaMenu = new QMenu(tvArea);
    // The tree's context menu has a single entry, which refills the tree.
    onCommand(areaMenu->addAction(QStringLiteral("刷新")), &QAction::triggered, [this] { fillAreaTree(); });
    connect(tvArea, &QWidget::customContextMenuRequested, this,
            [this, areaMenu](const QPoint &pos) { areaMenu->popup(tvArea->viewport()->mapToGlobal(pos)); });
    onCommand(tvArea, &QTreeWidget::itemClicked, [this] { areaClicked(); });

    edtName = new QLineEdit;
    edtCode = new QLineEdit;
    edtName->setObjectName(QStringLiteral("edtName"));
    edtCode->setObjectName(QStringLiteral("edtCode"));
    auto *search = new QWidget;
    auto *bar = new QHBoxLayout(search);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(new QLabel(QStringLiteral("名称速查：")));
    bar->addWidget(edtName);
    bar->addWidget(new QLabel(QStringLiteral("编码速查：")));
    bar->addWidget(edtCode);
    bar->addStretch();
    // Each edit searches with its own text. Clearing an edit does nothing, because quickSearch
    // returns on empty text.
    for (QLineEdit *edit : {edtName, edtCode})
        onCommand(edit, &QLineEdit::textChanged, [this, edit] { quickSearch(edit); });

    // buildLinkPane must run first, since gridLinkRec goes into the splitter below.
    buildLinkPane();
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(search);
    linkSplitter = new QSplitter(Qt::Vertical);
    areaSplitter = new QSplitter(Qt::Horizontal);
    // The grid's place in the window layout passes to areaSplitter. The layout item that is handed
    // back is deleted, and the grid itself moves into linkSplitter on the next line.
    delete layout()->replaceWidget(DBGridEh1, areaSplitter);
    linkSplitter->addWidget(DBGridEh1);
    linkSplitter->addWidget(gridLinkRec);
    rightLayout->addWidget(linkSplitter, 1);
    areaSplitter->addWidget(tvArea);
    areaSplitter->addWidget(right);
    // Only the right side grows when the window is resized.
    areaSplitter->setStretchFactor(1, 1);
    // Both panes start folded; opening the area pane fills an empty tree.
    areaSplitter->setSizes({0, 900});
    // The contact record grid starts with no height.
    linkSplitter->setSizes({500, 0});
    connect(areaSplitter, &QSplitter::splitterMoved, this, [this] {
        // Only opening the pane while the tree is empty fills it; after that, the tree is refilled
        // only through its menu.
        if (areaSplitter->sizes().value(0) > 0 && tvArea->topLevelItemCount() == 0)
            CommandBoundary::run([this] { fillAreaTree(); });
    });
}

void Tfrm_company::buildLinkPane()
{
    Tfrm_Base0003 &dm = *appContext().dataModule();
    qryLinkRec = new db::DataSet(dm.dbDemo(), this);
    qryLinkRec->setObjectName(QStringLiteral("qryLinkRec"));
    // :traderid is set by followTrader before each open.
    qryLinkRec->setSelectSql(QStringLiteral("select LINKRECID, LINKMANID, TRADERID, LINKFSID, LINKKINDID, BILLDATE, "
                                            "TITLE, LINKCONTEXT, EMPID, BODYTYPE, LINKMAN from BAS_LINKREC "
                                            "where traderid=:traderid"));
    ContactRecords::addNames(*qryLinkRec);
    gridLinkRec = new grid::DataGrid;
    gridLinkRec->setObjectName(QStringLiteral("gridLinkRec"));
    // Contact records are changed only through the dialog actions, never in the grid.
    gridLinkRec->setReadOnly(true);
    gridLinkRec->setSourceModel(new db::DataSetModel(qryLinkRec, this));
    gridLinkRec->setColumns(ContactRecords::columns(false));
    auto *menu = new QMenu(gridLinkRec);
    menu->addActions({act_addLink, act_editLink, act_deleteLink, act_findLink});
    gridLinkRec->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridLinkRec, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(gridLinkRec->viewport()->mapToGlobal(pos)); });
    // A double-click edits the record under it.
    onCommand(gridLinkRec, &QAbstractItemView::doubleClicked, [this] { act_editLinkExecute(); });
    // A contact record saved from the dialog shows at once with its names.
    SavedRows::followRows(this, *qryLinkRec, {QStringLiteral("LINKRECID")});
    // Both a row move and a reset of viewFDB bring the contact records up to date, each run inside
    // CommandBoundary::run.
    connect(viewFDB, &db::DataSet::currentRowChanged, this, [this] { CommandBoundary::run([this] { followTrader(); }); });
    connect(viewFDB, &db::DataSet::resetDone, this, [this] { CommandBoundary::run([this] { followTrader(); }); });
}

void Tfrm_company::InitWindow()
{
    // The four money columns display with AmountDecimal decimals; this is set before the base
    // InitWindow.
    const QString amounts = DecimalFormat(appContext().logInfo().AmountDecimal);
    for (const char *f : {"SURAMT", "BALANCE", "SCAMT", "CREDIT"})
        viewFDB->setDisplayFormat(QLatin1String(f), amounts);
    // Entry log, statements, grid layout, templates and the rights check.
    Tfrm_Baseabc::InitWindow();
    // The rows keep the order of their select.
    DBGridEh1->sortByField({}, Qt::AscendingOrder);
    // Loads the contact records of the first current trader.
    followTrader();
}

void Tfrm_company::act_findExecute()
{
    // The select has no kind filter, so the condition filter sees customers and suppliers alike.
    // It also takes no values.
    reopenList(QString::fromUtf16(TARVO_TRADER_SELECT u" where traderid>0"), {});
    Tfrm_Baseabc::act_findExecute();
}

void Tfrm_company::act_refExecute()
{
    // After the base refresh, followTrader reopens the contact records only if the trader has
    // changed or the query was closed.
    Tfrm_Baseabc::act_refExecute();
    followTrader();
}

void Tfrm_company::fillAreaTree()
{
    // The tree is emptied, then rebuilt from BAS_AREAINF in CODE order.
    tvArea->clear();
    LoadTreeItems(tvArea, nullptr, QStringLiteral("select AREAID, NAME, CODE, PARENTID from BAS_AREAINF order by CODE"));
}

void Tfrm_company::areaClicked()
{
    const QTreeWidgetItem *node = tvArea->currentItem();
    // An empty tree or a missing current node does nothing.
    if (tvArea->topLevelItemCount() == 0 || !node)
        return;
    // The area key is read from the Qt::UserRole data of column 0.
    const int area = node->data(0, Qt::UserRole).toInt();
    // The traders of the area and of every area below it, by the node's key.
    const TreeTable::Condition areas = TreeTable::areas().subtree(u"c.AREAID", area);
    // The list's own select is combined with the area condition, and the condition's values are
    // named AREA.
    const ListSelect select = ListSelect::withCondition(QString::fromUtf16(descriptor().selectSql), areas.sql,
                                                        areas.values, QStringLiteral("AREA"));
    // After a tree click the list is ordered by code length, then by code.
    reopenList(select.sql + QString::fromUtf16(kOrder), select.values);
}

void Tfrm_company::quickSearch(QLineEdit *edit)
{
    // Empty text leaves the current filter in place.
    if (edit->text().isEmpty())
        return;
    openList();
    // The new filter replaces any earlier one, so only the edit typed in last filters the rows.
    viewFDB->setFilter(TraderContainsFilter(edit == edtName ? "name" : "code", edit->text()));
    viewFDB->setFiltered(true);
}

void Tfrm_company::act_mailExecute() { TraderMessages::mailCurrent(*viewFDB, QString::fromUtf16(TraderMessages::PlainMail)); }
void Tfrm_company::act_quoteExecute() { TraderMessages::mailCurrent(*viewFDB, QString::fromUtf16(TraderMessages::Quotation)); }
void Tfrm_company::act_mailAllExecute() { TraderMessages::mailAll(*viewFDB); }
void Tfrm_company::act_smsExecute() { TraderMessages::smsCurrent(*viewFDB); }
void Tfrm_company::act_smsAllExecute() { TraderMessages::smsAll(*viewFDB); }

bool Tfrm_company::hasTrader() const
{
    // A trader counts only when the list is open, holds rows, and the current TRADERID is not
    // null.
    return viewFDB->isActive() && !viewFDB->isEmpty() && !viewFDB->value(u"TRADERID").isNull();
}

void Tfrm_company::followTrader()
{
    // With no trader, the query opens with a null traderid.
    const db::Value trader = hasTrader() ? viewFDB->value(u"TRADERID") : db::Value();
    // The query is reopened only for a different trader or a closed query. m_followed forces the
    // first call through even when a null trader equals the default m_shownTrader.
    if (m_followed && trader == m_shownTrader && qryLinkRec->isActive())
        return;
    m_followed = true;
    m_shownTrader = trader;
    qryLinkRec->close();
    qryLinkRec->setParam(QStringLiteral("TRADERID"), trader);
    qryLinkRec->open();
    // Statements for BAS_LINKREC keyed by LINKRECID are generated only while no insert statement
    // exists, so this happens after the first open.
    if (qryLinkRec->insertSql().isEmpty())
        qryLinkRec->generateStatements(QStringLiteral("BAS_LINKREC"), {QStringLiteral("LINKRECID")});
}

void Tfrm_company::showLinkDialog(int mode)
{
    // Without a trader no dialog opens. Mode 1 adds a record and mode 2 edits one.
    if (!hasTrader())
        return;
    // This makes sure qryLinkRec holds the current trader's records before the dialog uses it.
    followTrader();
    ShowContactRecordDialog(mode, qryLinkRec, viewFDB->value(u"TRADERID").toInt());
}

void Tfrm_company::act_addLinkExecute() { showLinkDialog(1); }
void Tfrm_company::act_editLinkExecute() { showLinkDialog(2); }

void Tfrm_company::act_deleteLinkExecute()
{
    // A record is deleted only when there is a trader and a record row.
    if (hasTrader() && qryLinkRec->isActive() && !qryLinkRec->isEmpty())
        DeleteWithConfirm(*qryLinkRec);
}

void Tfrm_company::act_findLinkExecute()
{
    if (hasTrader())
        ShowFilterDialog(qryLinkRec, gridLinkRec);
}

void Tfrm_company::closeEvent(QCloseEvent *event)
{
    // The base close runs first. The contact query is then closed and its open transaction rolled
    // back, and a database error here is swallowed so the close goes on.
    Tfrm_Baseabc::closeEvent(event);
    try {
        qryLinkRec->close();
        if (qryLinkRec->transaction().isActive())
            qryLinkRec->transaction().rollback();
    } catch (const db::DbError &) {
    }
}
