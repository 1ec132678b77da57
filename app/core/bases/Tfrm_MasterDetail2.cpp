// The master/detail bill window: edit page, lines, and the actions of the
// bill's life, which its document runs.
#include "app/core/bases/Tfrm_MasterDetail2.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/bases/BillFindPanel.h"
#include "app/core/bases/BillHeaderGrid.h"
#include "app/core/bases/BillHeaderRules.h"
#include "app/core/bases/BillLines.h"
#include "app/core/bases/CheckRights.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/FieldRules.h"
#include "app/core/bases/GoodsFinderHook.h"
#include "app/core/bases/LookupCellDelegate.h"
#include "app/core/bases/PositionalSelect.h"
#include "app/core/bases/RecordChanges.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/bases/Tfrm_BillLineSelect.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/bases/TraderFinderHook.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/grid/PickListCellDelegate.h"
#include "app/core/grid/TQLDBFilterDialog.h"
#include "app/core/kit/WindowHost.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataBinder.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/ActionKeysFirst.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/EnterMovesOn.h"
#include "platform/ui/LookupComboBox.h"

using bill::text;

namespace {

// The goods list behind the lines' look-up cell. The delegate's factory in InitWindow opens a
// fresh data set on it each time it runs.
constexpr const char16_t *kGoodsList = u"select GOODSID, CODE, NAME, SPECS, COLOR from BAS_WAREINF order by CODE";

// Runs `left` when its box loses the focus.
class FocusOutWatch : public QObject
{
public:
    // The watcher is a child of the box it watches, so it is deleted with the box.
    FocusOutWatch(QObject *box, std::function<void()> left) : QObject(box), m_left(std::move(left)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_left();
        // It never consumes the event; the box still handles its own loss of focus.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_left;
};

} // namespace

Tfrm_MasterDetail2::Tfrm_MasterDetail2(QWidget *owner, const bill::Descriptor &descriptor)
    : Tfrm_baseDanJu(owner), m_descriptor(descriptor)
{
    const ::BillType &type = descriptor.type();
    setWindowTitle(type.captionText());
    // The type's number and kind are kept as text.
    BillType = QString::number(type.number);
    LogKeyField = QStringLiteral("billcode");
    BillTable = type.billTableText();
    BillKind = QString::number(type.kind);
    // ReportSql takes one positional value, the bill's id. The order clause is added only when the
    // type prints in order; for example, view V_X gives select * from V_X where "单据ID" = ? order
    // by "序号".
    ReportSql = QStringLiteral("select * from %1 where \"单据ID\" = ?%2")
                    .arg(type.printViewText(), type.printOrdered ? QStringLiteral(" order by \"序号\"") : QString());
    ReportHeaderFields = text(descriptor.printHeaderFields).split(u';', Qt::SkipEmptyParts);

    Tfrm_Base0003 *dm = appContext().dataModule();
    // The document owns the lines data set and works on the window's master. qryDetail only points
    // into the document, so it lives as long as m_document.
    m_document = std::make_unique<BillDocument>(descriptor, bill::Context::current(), *qryMaster, tsMaster());
    qryDetail = &m_document->lines();
    m_linesModel = new db::DataSetModel(qryDetail, this);
    // The department, employee and operator lists feed the footer drop-downs and the list's name
    // fields. openLists opens them and CloseData closes them.
    qryDepetList = new db::DataSet(dm->dbDemo(), this);
    qryDepetList->setSelectSql(QStringLiteral(
        "select DEPARTMENTID, NAME, CODE, CLOSED, UPFLAG, OPID from BAS_DEPT order by code, strlen(code)"));
    qryEmpList = new db::DataSet(dm->dbDemo(), this);
    qryEmpList->setSelectSql(
        QStringLiteral("select EMPID, NAME, CODE, DEPARTMENTID from BAS_EMP order by code, strlen(code)"));
    QRYoplist = new db::DataSet(dm->dbDemo(), this);
    QRYoplist->setSelectSql(QStringLiteral("select OPID, OPNAME from BAS_OPTER"));
    m_binder = new grid::DataBinder(this);

    auto make = [this](const QString &caption, const QKeySequence &key, const char *name) {
        return MakeWindowAction(this, caption, key, name);
    };
    act_addDetail = make(QStringLiteral("增加明细"), QKeySequence(Qt::SHIFT | Qt::Key_Insert), "act_addDetail");
    act_DelDetail = make(QStringLiteral("删除明细"), QKeySequence(Qt::SHIFT | Qt::Key_Delete), "act_DelDetail");
    act_findDetail = make(QStringLiteral("查找货品……"), QKeySequence(Qt::SHIFT | Qt::Key_F1), "act_findDetail");
    act_viewWare = make(QStringLiteral("查看料号及库存"), {}, "act_viewWare");
    act_company = make(QStringLiteral("查看往来单位"), {}, "act_company");
    act_commfind = make(QStringLiteral("通用查找"), {}, "act_commfind");
    act_ref = make(QStringLiteral("刷新"), QKeySequence(Qt::Key_F9), "act_ref");
    EditCut1 = make(QStringLiteral("剪切"), QKeySequence(Qt::CTRL | Qt::Key_X), "EditCut1");
    EditCopy1 = make(QStringLiteral("复制"), QKeySequence(Qt::CTRL | Qt::Key_C), "EditCopy1");
    EditPaste1 = make(QStringLiteral("粘贴"), QKeySequence(Qt::CTRL | Qt::Key_V), "EditPaste1");
    // The indices 0, 1 and 2 map cut, copy and paste to clipboard(op); the list is built only to
    // pick the action.
    for (int op : {0, 1, 2})
        onCommand(QList<QAction *>{EditCut1, EditCopy1, EditPaste1}[op], &QAction::triggered, [this, op] { clipboard(op); });
    // These stay disabled until RefreshActionStates enables them together with the Save action.
    act_addDetail->setEnabled(false);
    act_DelDetail->setEnabled(false);
    act_findDetail->setEnabled(false);
    onCommand(act_addDetail, &QAction::triggered, [this] { act_addDetailExecute(); });
    // Shift+Insert adds a line from a header text box too (paste is Ctrl+V).
    ui::ActionKeysFirst::install(this, {act_addDetail});
    onCommand(act_DelDetail, &QAction::triggered, [this] { act_DelDetailExecute(); });
    onCommand(act_ref, &QAction::triggered, [this] { act_refExecute(); });
    onCommand(act_findDetail, &QAction::triggered, [this] {
        // Does nothing unless the bill is being edited.
        if (!qryMaster->isEditing())
            return;
        // Without a picker text, this entry is the goods finder.
        if (!m_descriptor.source.pickText) {
            showGoodsFinder();
            return;
        }
        // The lines are opened first, because appendLine appends to them.
        if (!qryDetail->isActive())
            qryDetail->open();
        pickSource();
    });
    onCommand(act_viewWare, &QAction::triggered, [this] {
        // The goods dialog comes with the goods files; until then nothing opens.
        if (qryDetail->isActive() && !qryDetail->isEmpty() && !qryDetail->isNull(u"goodsid")
            && WindowClassRegistry::instance().contains(QStringLiteral("Tfrm_WareInfoaddtion")))
            ShowTraderCard(QStringLiteral("Tfrm_WareInfoaddtion"), qryDetail->value(u"goodsid"),
                           QStringLiteral("料号资料查看"), QStringLiteral("GOODSID"));
    });
    onCommand(act_company, &QAction::triggered, [this] {
        // The trader's card comes with the trader files; until then nothing opens.
        if (hasBill() && qryMaster->fieldIndex(u"TRADERID") >= 0 && !qryMaster->isNull(u"TRADERID")
            && WindowClassRegistry::instance().contains(QStringLiteral("Tfrm_companyaddtion")))
            ShowTraderCard(QStringLiteral("Tfrm_companyaddtion"), qryMaster->value(u"TRADERID"),
                           QStringLiteral("往来单位资料查看"), QStringLiteral("TRADERID"));
    });
    onCommand(act_commfind, &QAction::triggered, [this] {
        // The filter dialog runs over the list only while finding is allowed.
        if (act_find->isEnabled())
            ShowFilterDialog(qryMaster, DBGridEh2);
    });

    // "通用查找" beside "查找": the drop-down of the find button and the
    // list's menu.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->addActions({act_commfind, act_find});
    // When the toolbar's widget for act_find is not a QToolButton, the common find appears only in
    // the list's menu.
    if (auto *findButton = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(act_find))) {
        findButton->setMenu(PopupMenu3);
        findButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    const QList<QAction *> listItems = PopupMenu1->actions();
    const qsizetype findAt = listItems.indexOf(act_find);
    // The common find goes right after act_find: before the entry that follows it, or at the end
    // (nullptr) when act_find is last or missing.
    PopupMenu1->insertAction(findAt >= 0 && findAt + 1 < listItems.size() ? listItems[findAt + 1] : nullptr,
                             act_commfind);

    // buildEditPage creates DBGridEh1, which buildLines then sets up, so the order of these calls
    // matters.
    buildEditPage();
    buildLines();
    // A null FindPanel marks a bill without find fields; each use below checks for it.
    FindPanel = nullptr;
    if (!descriptor.find.empty()) {
        FindPanel = new BillFindPanel(descriptor.find, type.linesTableText(), TabSheet1);
        static_cast<QVBoxLayout *>(TabSheet1->layout())->insertWidget(0, FindPanel);
    }

    // This runs after buildLines, because it adds entries to pmDetail, which buildLines creates.
    addSourceEntries();

    m_document->afterNewBill = [this] { newBillShown(); };
    // Each scroll of the master loads the lines of the new bill before the window's own steps and
    // the state mark. After an open, the same happens without the mark.
    qryMaster->setAfterScroll([this](db::DataSet &) {
        loadLines();
        DataAfterScroll();
        ShowBillState();
    });
    qryMaster->setAfterOpen([this](db::DataSet &) {
        loadLines();
        DataAfterScroll();
    });
    // A refused edit is told and returns false. An allowed one is logged as an edit under the
    // current bill code.
    m_document->operatorEdit = [this](const bill::Outcome &range) {
        if (!tell(range))
            return false;
        logBill(QStringLiteral("编辑"), currentBillCode());
        return true;
    };
    m_document->beforeStateChange = [this] {
        // A state change shows the edit page before it is logged.
        PageControl1->setCurrentWidget(TabSheet2);
        logBill(QStringLiteral("编辑"), currentBillCode());
    };
    // A bill is logged as saved once written whole, not when its master
    // is posted.
    qryMaster->setAfterPost(nullptr);
    // A double click in the list shows the bill on the edit page.
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, [this] { PageControl1->setCurrentWidget(TabSheet2); });
}

Tfrm_MasterDetail2::~Tfrm_MasterDetail2() = default;

// The lines' menu entries of the source bills: the picker's own entry, the
// source of the focused line opened in its window (a line naming none opens
// the window unfiltered), and the goods finder hidden while the option says
// lines come from source bills only.
void Tfrm_MasterDetail2::addSourceEntries()
{
    const bill::SourceLines &source = m_descriptor.source;
    // The descriptor's texts replace the default captions of the picker and finder entries.
    if (source.pickText)
        act_findDetail->setText(text(source.pickText));
    if (source.finderText)
        act_addDetail->setText(text(source.finderText));
    act_open = nullptr;
    if (source.viewText) {
        act_open = MakeWindowAction(this, text(source.viewText), {}, "act_open");
        pmDetail->addAction(act_open);
        onCommand(act_open, &QAction::triggered, [this] {
            WindowHost *main = appContext().windowHost();
            if (!main || !qryDetail->isActive())
                return;
            const bill::SourceLines &s = m_descriptor.source;
            const bool named = !qryDetail->isEmpty() && !qryDetail->isNull(u"REFERBILLID");
            // With no lines, or a line whose REFERBILLID is null, 0 is passed and the source
            // window opens unfiltered.
            main->OpenMDIChild(text(s.viewClass), main->hostWidget(), named ? qryDetail->value(u"REFERBILLID").toInt() : 0,
                               text(s.viewCaption));
        });
    }
    const bill::LineMenu &menu = m_descriptor.lineMenu;
    using FindGoods = bill::LineMenu::FindGoods;
    if (menu.trader)
        pmDetail->addAction(act_company);
    act_viewWare->setVisible(menu.goods);
    // The goods finder's key without an entry stays a key of the window.
    if (!source.pickText && menu.findGoods == FindGoods::KeyOnly)
        pmDetail->removeAction(act_findDetail);
    // The finder entry shows when there is a picker, or when goods are in the menu and finding
    // goods is not switched off.
    act_findDetail->setVisible(source.pickText || (menu.goods && menu.findGoods != FindGoods::None));
    if (!m_descriptor.columnSettings)
        Withhold(act_Set);
    if (source.onlyOption)
        connect(pmDetail, &QMenu::aboutToShow, this, [this] {
            QAction *finder = m_descriptor.source.pickText ? act_addDetail : act_findDetail;
            finder->setVisible(appContext().dataModule()->ReadOption(text(m_descriptor.source.onlyOption)).left(1)
                               != QLatin1String("1"));
        });
}

void Tfrm_MasterDetail2::buildEditPage()
{
    Panel2 = new QWidget(TabSheet2);
    Label6 = new QLabel(m_descriptor.type().titleText(), Panel2);
    QFont big = Label6->font();
    // The title is drawn 6 points larger and bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label6->setFont(big);
    Label6->setAlignment(Qt::AlignCenter);
    lbMark = new QLabel(Panel2);
    lbMark->setStyleSheet(QStringLiteral("color: red; font-weight: bold; border: 2px solid red; border-radius: 8px;"));
    // The mark stays hidden until ShowBillState has a state to show.
    lbMark->hide();
    edtBillCode = new QLineEdit(Panel2);
    edtBillCode->setObjectName(QStringLiteral("edtBillCode"));
    edtDate = new ui::DateBox(Panel2);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setCalendarPopup(true);
    edtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The date takes the focus only by a click, so Tab moves past it.
    edtDate->setFocusPolicy(Qt::ClickFocus);
    m_binder->setDataSet(qryMaster);
    m_binder->bind(edtBillCode, QStringLiteral("billcode"));
    m_binder->bind(edtDate, QStringLiteral("BILLDATE"));

    auto *head = new QGridLayout(Panel2);
    // Row 0 holds the title across every column but the last, where the state mark sits; the
    // header pairs start at row 1.
    head->addWidget(Label6, 0, 0, 1, 2 * BillHeaderGrid::kPairsPerRow - 1);
    head->addWidget(lbMark, 0, 2 * BillHeaderGrid::kPairsPerRow - 1);
    m_head = new BillHeaderGrid(head, 1, this);
    m_head->add(new QLabel(QStringLiteral("单号"), Panel2), edtBillCode);
    m_head->add(new QLabel(QStringLiteral("日 期"), Panel2), edtDate);
    // The index i addresses both the descriptor's lookups and the document's lookupList(i), so the
    // two keep the same order.
    for (int i = 0; i < int(m_descriptor.lookups.size()); ++i) {
        const bill::Lookup &l = m_descriptor.lookups[i];
        auto *box = new ui::LookupComboBox(Panel2);
        box->setObjectName(text(l.field));
        auto *model = new db::DataSetModel(m_document->lookupList(i), this);
        box->setList(model, 0, 1);
        BillHeaderGrid::fitToList(box, 1);
        auto *label = new QLabel(text(l.label), Panel2);
        label->setBuddy(box);
        m_head->add(label, box);
        if (!l.shown)
            m_head->setVisible(box, false);
        m_binder->bind(box, text(l.field));
        // lookupBox finds the box through this list of field names, comparing them
        // case-insensitively.
        m_lookupBoxes << qMakePair(text(l.field), box);
        if (l.dialogClass) {
            onCommand(box, &ui::LookupComboBox::addRequested, [this, &l, box, i] {
                if (!qryMaster->isEditing())
                    return;
                box->hidePopup();
                // The dialog opens in mode 1. A key of 0 means nothing was saved and nothing
                // changes. Otherwise the list is reopened and the box reloaded before the new key
                // is set, so the box can show the new row.
                const qint64 key = ShowAddDialog(text(l.dialogClass), 1, text(l.dialogCaption));
                if (key == 0)
                    return;
                m_document->lookupList(i)->close();
                m_document->lookupList(i)->open();
                box->reload();
                qryMaster->setValue(text(l.field), db::Value(key));
            });
        }
        if (l.traderFindMode) {
            // "查找" opens the trader finder in place of narrowing the list.
            disconnect(box->findButton(), &QPushButton::clicked, box, nullptr);
            onCommand(box->findButton(), &QPushButton::clicked, [this, &l, box] {
                box->hidePopup();
                if (!qryMaster->isEditing())
                    return;
                const int trader = TraderFinderHook::FindTrader(text(l.traderFindMode));
                // Editing is checked again after the finder returns, so a value is written only
                // while the master is still being edited.
                if (trader != 0 && qryMaster->isEditing())
                    qryMaster->setValue(text(l.field), db::Value(trader));
            });
        }
    }

    m_header = new BillHeaderRules(m_descriptor, Panel2, *m_head, m_binder, *qryMaster, m_document->masterRules());

    Panel4 = new QWidget(TabSheet2);
    // Each footer drop-down shows the list's column 1 for the key in column 0 and writes to the
    // master field of the same name.
    auto lookup = [this](db::DataSet *list, const QString &field) {
        auto *box = new ui::LookupComboBox(Panel4);
        box->setObjectName(field);
        box->setList(new db::DataSetModel(list, this), 0, 1);
        m_binder->bind(box, field);
        return box;
    };
    DBLookupComboboxEh1 = lookup(qryDepetList, QStringLiteral("DEPARTMENTID"));
    DBLookupComboboxEh2 = lookup(qryEmpList, QStringLiteral("EMPID"));
    DBLookupComboboxEh3 = lookup(QRYoplist, QStringLiteral("OPID"));
    // The operator and checker boxes share one operator list.
    DBLookupComboboxEh4 = lookup(QRYoplist, QStringLiteral("CHECKORID"));
    for (ui::LookupComboBox *box : {DBLookupComboboxEh1, DBLookupComboboxEh2, DBLookupComboboxEh3, DBLookupComboboxEh4})
        BillHeaderGrid::fitToList(box, 1);
    // The operator and checker boxes only display; they take neither input nor focus.
    DBLookupComboboxEh3->setEnabled(false);
    DBLookupComboboxEh4->setEnabled(false);
    DBLookupComboboxEh3->setFocusPolicy(Qt::NoFocus);
    DBLookupComboboxEh4->setFocusPolicy(Qt::NoFocus);
    DBEditEh1 = new QLineEdit(Panel4);
    DBEditEh1->setObjectName(QStringLiteral("REMARK"));
    m_binder->bind(DBEditEh1, QStringLiteral("REMARK"));
    // The validator still lets "-" or "+" through, so remarkIsWholeNumber checks the remark again
    // when the box loses the focus and before a save.
    if (m_descriptor.wholeNumberRemark) {
        DBEditEh1->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*")), DBEditEh1));
        DBEditEh1->installEventFilter(new FocusOutWatch(DBEditEh1, [this] { remarkIsWholeNumber(); }));
    }
    // Enter in the remark saves the bill.
    ui::EnterMovesOn::leaveEnterTo(DBEditEh1);
    onCommand(DBEditEh1, &QLineEdit::returnPressed, [this] {
        if (act_Save->isEnabled())
            act_SaveExecute();
    });
    auto addDialog = [this](ui::LookupComboBox *box, db::DataSet *list, const QString &dialogClass,
                            const QString &caption, const QString &field) {
        onCommand(box, &ui::LookupComboBox::addRequested, [=, this] {
            if (!qryMaster->isEditing())
                return;
            // AddToLookupList returns 0 when nothing was added, and then the field keeps its
            // value.
            if (const qint64 key = AddToLookupList(box, list, dialogClass, caption))
                qryMaster->setValue(field, db::Value(key));
        });
    };
    addDialog(DBLookupComboboxEh1, qryDepetList, QStringLiteral("Tfrm_DeptAddtion"), QStringLiteral("部门资料"),
              QStringLiteral("DEPARTMENTID"));
    addDialog(DBLookupComboboxEh2, qryEmpList, QStringLiteral("Tfrm_EmployeeAddtion"), QStringLiteral("员工资料"),
              QStringLiteral("EMPID"));

    auto *foot = new QGridLayout(Panel4);
    foot->addWidget(new QLabel(text(m_descriptor.departmentLabel), Panel4), 0, 0);
    foot->addWidget(DBLookupComboboxEh1, 0, 1);
    foot->addWidget(new QLabel(text(m_descriptor.employeeLabel), Panel4), 0, 2);
    foot->addWidget(DBLookupComboboxEh2, 0, 3);
    foot->addWidget(new QLabel(QStringLiteral("制单人"), Panel4), 0, 4);
    foot->addWidget(DBLookupComboboxEh3, 0, 5);
    foot->addWidget(new QLabel(QStringLiteral("审核人"), Panel4), 0, 6);
    foot->addWidget(DBLookupComboboxEh4, 0, 7);
    foot->addWidget(new QLabel(QStringLiteral("备注"), Panel4), 1, 0);
    foot->addWidget(DBEditEh1, 1, 1, 1, 7);

    DBGridEh1 = new grid::DataGrid(TabSheet2);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    auto *page = new QVBoxLayout(TabSheet2);
    page->setContentsMargins(2, 2, 2, 2);
    page->addWidget(Panel2);
    page->addWidget(DBGridEh1, 1);
    // The grid of further lines exists only when the document has them, and it starts hidden.
    if (m_document->moreLines()) {
        moreGrid = new grid::DataGrid(TabSheet2);
        moreGrid->setObjectName(QStringLiteral("DBGridEh3"));
        moreGrid->setSortOnTitleClick(false);
        moreGrid->hide();
        page->addWidget(moreGrid, 1);
    }
    page->addWidget(Panel4);
}

void Tfrm_MasterDetail2::buildLines()
{
    // The lines stay read-only until setLinesWritable(true) is called for an add or an edit.
    DBGridEh1->setSortOnTitleClick(false);
    DBGridEh1->setReadOnly(true);
    pmDetail = new QMenu(this);
    pmDetail->addActions({act_addDetail, act_DelDetail, act_viewWare, act_findDetail, EditCopy1, EditCut1, EditPaste1});
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmDetail->popup(DBGridEh1->viewport()->mapToGlobal(pos)); });
    // A figure typed into a line or a header box that its field cannot hold.
    connect(DBGridEh1, &grid::DataGrid::databaseError, this, [](const db::DbError &e) { DbErrorPresenter::show(e); });
    connect(m_binder, &grid::DataBinder::databaseError, this, [](const db::DbError &e) { DbErrorPresenter::show(e); });

}

db::DataSet *Tfrm_MasterDetail2::lookupList(QStringView field) const { return m_document->lookupList(field); }

void Tfrm_MasterDetail2::showLookup(QStringView field, bool visible)
{
    if (ui::LookupComboBox *box = lookupBox(field))
        m_head->setVisible(box, visible);
}

QLabel *Tfrm_MasterDetail2::lookupLabel(QStringView field) const
{
    ui::LookupComboBox *box = lookupBox(field);
    return box ? qobject_cast<QLabel *>(m_head->label(box)) : nullptr;
}

void Tfrm_MasterDetail2::addHeaderRow(QWidget *label, QWidget *box) { m_head->add(label, box); }

// A linear search that ignores case, returning nullptr when nothing matches; for example,
// "storeid" finds the STOREID box.
ui::LookupComboBox *Tfrm_MasterDetail2::lookupBox(QStringView field) const
{
    for (const auto &[name, box] : m_lookupBoxes)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

// The drop-downs whose columns the descriptor names show those, in order,
// under its titles.
void Tfrm_MasterDetail2::arrangeDropDowns()
{
    for (int i = 0; i < int(m_descriptor.lookups.size()); ++i) {
        const bill::Lookup &l = m_descriptor.lookups[i];
        ui::LookupComboBox *box = lookupBox(text(l.field));
        if (!l.dropDown || !box)
            continue;
        const db::DataSet *list = m_document->lookupList(i);
        QList<int> columns;
        QHash<int, QString> titles;
        // dropDown lists COLUMN=Title pairs separated by ';'. For example, CODE=Code;NAME=Name
        // shows those two columns under those titles; a column missing from the list is skipped.
        for (const QString &column : text(l.dropDown).split(u';', Qt::SkipEmptyParts)) {
            const int at = list->fieldIndex(column.section(u'=', 0, 0));
            if (at < 0)
                continue;
            columns << at;
            titles.insert(at, column.section(u'=', 1));
        }
        box->setListColumns(columns);
        box->setListTitles(titles);
    }
}

void Tfrm_MasterDetail2::openLists()
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    // The three footer lists are opened first, then the document's lists. The defaults are copied
    // only after the document has opened its lists.
    for (db::DataSet *list : {qryDepetList, qryEmpList, QRYoplist})
        dm->OpenSQL(*list, list->selectSql());
    m_document->openLists();
    DefaultTraderId = m_document->defaultTrader;
    DefaultPayModeId = m_document->defaultPayMode;
    DefaultStoreId = m_document->defaultStore;
}

void Tfrm_MasterDetail2::InitWindow(int billId)
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    const QString list = m_document->listSelect();
    const QString oneBill = m_document->oneBillSelect();
    // The window keeps both selects, the list one and the one-bill one.
    setListSql(list, oneBill);

    // The lookup fields added below refer to these lists, so they are opened first.
    openLists();
    arrangeDropDowns();
    if (FindPanel)
        FindPanel->loadChoices();
    // The list shows the names the lookups choose.
    for (int i = 0; i < int(m_descriptor.lookups.size()); ++i) {
        const QString f = text(m_descriptor.lookups[i].field);
        // For example, a lookup on STOREID adds STOREID_NAME, which takes NAME from the list row
        // whose STOREID matches.
        qryMaster->addLookupField(f + QStringLiteral("_NAME"), f, m_document->lookupList(i), f, QStringLiteral("NAME"));
    }
    qryMaster->addLookupField(QStringLiteral("DEPARTMENTID_NAME"), QStringLiteral("DEPARTMENTID"), qryDepetList,
                              QStringLiteral("DEPARTMENTID"), QStringLiteral("NAME"));
    qryMaster->addLookupField(QStringLiteral("EMPID_NAME"), QStringLiteral("EMPID"), qryEmpList,
                              QStringLiteral("EMPID"), QStringLiteral("NAME"));
    qryMaster->addLookupField(QStringLiteral("OPID_NAME"), QStringLiteral("OPID"), QRYoplist, QStringLiteral("OPID"),
                              QStringLiteral("OPNAME"));
    // The checker's name is looked up among the operators by OPID.
    qryMaster->addLookupField(QStringLiteral("CHECKORID_NAME"), QStringLiteral("CHECKORID"), QRYoplist,
                              QStringLiteral("OPID"), QStringLiteral("OPNAME"));
    // The statements come from the select's columns; a window opened on one
    // bill never reads the list.
    if (billId != 0) {
        qryMaster->setSelectSql(oneBill);
        qryMaster->setParam(QStringLiteral("BILLID"), billId);
    } else {
        qryMaster->setSelectSql(list);
    }
    // The statements are generated after the select is chosen, and the number formats need the
    // fields it brings.
    m_document->generateStatements();
    SetNumberFormats();

    QList<grid::GridColumn> columns;
    for (const bill::ListColumn &c : m_descriptor.listColumns) {
        grid::GridColumn g = BillLines::gridColumn(c);
        // A looked-up key shows its name.
        if (qryMaster->fieldIndex(QString(g.fieldName + QStringLiteral("_NAME"))) >= 0)
            g.fieldName += QStringLiteral("_NAME");
        columns << g;
    }
    DBGridEh2->setSourceModel(nullptr);
    DBGridEh2->setColumns(columns);
    DBGridEh2->setFooterVisible(true);

    QList<grid::GridColumn> lines;
    for (const bill::LineColumn &c : m_descriptor.lineColumns) {
        grid::GridColumn g;
        g.fieldName = text(c.field);
        g.title = text(c.title);
        g.kind = c.kind;
        g.width = c.width;
        g.readOnly = c.readOnly;
        // A look-up (the goods) shows its button in every row.
        g.alwaysShowEditButton = c.kind == grid::ColumnKind::Lookup && !c.readOnly;
        if (c.decimals != bill::Decimals::None)
            g.displayFormat = DecimalFormat(LoginDecimals(c.decimals));
        if (c.footerSum)
            g.footerType = grid::FooterType::Sum;
        if (c.pickListFile)
            g.pickList = PickListCellDelegate::fromProgramFile(text(c.pickListFile));
        lines << g;
    }
    // The column named by footerLabelField gets the static text "合计：" in place of any sum.
    if (!lines.isEmpty() && m_descriptor.footerLabelField) {
        // The footer names the sums (under the goods' name).
        for (grid::GridColumn &g : lines) {
            if (g.fieldName.compare(text(m_descriptor.footerLabelField), Qt::CaseInsensitive) == 0) {
                g.footerType = grid::FooterType::StaticText;
                g.footerValue = QStringLiteral("合计：");
            }
        }
    }
    DBGridEh1->setSourceModel(m_linesModel);
    DBGridEh1->setColumns(lines);
    DBGridEh1->setFooterVisible(true);
    auto *goods = new LookupCellDelegate(this, [this] {
        // Each call opens a new goods list owned by the window.
        auto *list = new db::DataSet(appContext().dataModule()->dbDemo(), this);
        appContext().dataModule()->OpenSQL(*list, QString::fromUtf16(kGoodsList));
        return list;
    });
    // The cell shows a find action only when a goods finder is registered.
    if (GoodsFinderHook::isRegistered())
        goods->setOnFind([this] {
            if (qryMaster->isEditing())
                showGoodsFinder();
        });
    goods->setOnChosen([this](const QVariant &key) {
        // Choosing goods puts the line into editing first when needed, then writes GOODSID.
        if (!qryDetail->isEditing())
            qryDetail->edit();
        qryDetail->setValue(u"GOODSID", db::Value::fromVariant(key));
    });
    // By kind, so that the goods' editor stays through later column changes
    // (a stored layout, another column's change).
    DBGridEh1->setKindDelegate(grid::ColumnKind::Lookup, goods);

    DetailLimit = m_document->lineLimit();
    // An option whose value is "1" locks the date or the bill code against changes.
    edtDate->setEnabled(dm->ReadOption(QStringLiteral("NotAllowDateModify")) != QLatin1String("1"));
    edtBillCode->setEnabled(dm->ReadOption(QStringLiteral("NotAllowModiCode")) != QLatin1String("1"));

    // The base steps run once the columns are set. The stored layouts are restored after them, so
    // they apply to these columns.
    Tfrm_baseDanJu::InitWindow(billId);
    RestoreGridLayout(*DBGridEh1);
    RestoreGridLayout(*DBGridEh2);
    if (moreGrid) {
        // The further lines show as the lines do.
        QList<grid::GridColumn> same;
        // The columns are copied after the restore, so the further lines get the restored widths
        // and order.
        for (int i = 0; i < DBGridEh1->columnCount(); ++i)
            same << DBGridEh1->column(i);
        moreGrid->setSourceModel(new db::DataSetModel(m_document->moreLines(), this));
        moreGrid->setColumns(same);
        moreGrid->setFooterVisible(true);
    }
    showStoreBoxes();
    loadLines();
    ShowBillState();
}

// The warehouse's boxes (edit page and find panel) are hidden where it does
// not count, and its print names no warehouse.
void Tfrm_MasterDetail2::showStoreBoxes()
{
    // Nothing is hidden when the warehouse counts.
    if (m_document->storeCounts())
        return;
    showLookup(u"STOREID", false);
    // This replaces any hidden print fields with the warehouse alone.
    ReportHiddenFields = QStringList{QStringLiteral("仓库")};
    if (!FindPanel)
        return;
    for (int i = 0; i < int(m_descriptor.find.size()); ++i)
        if (m_descriptor.find[i].warehouse)
            FindPanel->showField(i, false);
}

QString Tfrm_MasterDetail2::masterTable() const { return m_document->masterTable(); }

int Tfrm_MasterDetail2::billId() const { return m_document->billId(); }

void Tfrm_MasterDetail2::SetNumberFormats()
{
    for (const bill::LineColumn &c : m_descriptor.lineColumns) {
        // Line columns missing from the lines data set are skipped.
        if (qryDetail->fieldIndex(text(c.field)) < 0)
            continue;
        // An explicit format takes precedence over the login decimals.
        if (c.format)
            qryDetail->setDisplayFormat(text(c.field), text(c.format));
        else if (c.decimals != bill::Decimals::None)
            qryDetail->setDisplayFormat(text(c.field), DecimalFormat(LoginDecimals(c.decimals)));
    }
    // AMOUNT and every money header field use the login's amount decimals.
    const QString amounts = DecimalFormat(appContext().logInfo().AmountDecimal);
    if (qryMaster->fieldIndex(u"AMOUNT") >= 0)
        qryMaster->setDisplayFormat(QStringLiteral("AMOUNT"), amounts);
    for (const bill::HeaderEdit &e : m_descriptor.edits)
        if (e.kind == bill::HeaderEdit::Kind::Money && qryMaster->fieldIndex(text(e.field)) >= 0)
            qryMaster->setDisplayFormat(text(e.field), amounts);
}

void Tfrm_MasterDetail2::loadLines() { m_document->loadLines(); }

void Tfrm_MasterDetail2::ForgetBillParts()
{
    // Each lines data set of the document is closed, the further lines included.
    for (db::DataSet *lines : m_document->allLines())
        lines->close();
}

void Tfrm_MasterDetail2::setLinesWritable(bool on) { DBGridEh1->setReadOnly(!on); }

void Tfrm_MasterDetail2::clipboard(int operation)
{
    QWidget *focused = focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(focused)) {
        if (operation == 0)
            edit->cut();
        else if (operation == 1)
            edit->copy();
        else
            edit->paste();
    } else if (auto *view = qobject_cast<grid::DataGrid *>(focused)) {
        // In a grid, cut only copies the selection; paste goes to the grid. Any other focused
        // widget is left alone.
        if (operation == 2)
            view->paste();
        else
            view->copySelection();
    }
}

void Tfrm_MasterDetail2::ShowBillState()
{
    switch (qryMaster->state()) {
    case db::DataSet::State::Browse: {
        // An empty list shows no mark.
        if (qryMaster->isEmpty()) {
            lbMark->hide();
            return;
        }
        const db::Value state = qryMaster->value(u"BILLSTATE");
        // A null state becomes -1 and falls to the branch that hides the mark.
        const int s = state.isNull() ? -1 : state.toInt();
        if (s == bsSaved || s == bsChecked) {
            lbMark->setText(s == bsSaved ? QStringLiteral("已保存") : QStringLiteral("已审核"));
            lbMark->show();
            // A saved bill keeps its panels enabled but its lines read-only. A checked bill also
            // disables both panels.
            Panel2->setEnabled(s == bsSaved);
            Panel4->setEnabled(s == bsSaved);
            setLinesWritable(false);
        } else if (s == bsVoid) {
            // A void bill shows its mark and leaves the panels and lines as they were.
            lbMark->setText(QStringLiteral("已作废"));
            lbMark->show();
        } else {
            lbMark->hide();
        }
        break;
    }
    case db::DataSet::State::Edit:
    case db::DataSet::State::Insert:
        // While editing or inserting, the panels and lines are open to input and the mark is
        // hidden.
        lbMark->hide();
        Panel2->setEnabled(true);
        Panel4->setEnabled(true);
        setLinesWritable(true);
        break;
    case db::DataSet::State::Inactive: break;
    }
}

void Tfrm_MasterDetail2::RefreshActionStates()
{
    Tfrm_baseDanJu::RefreshActionStates();
    ShowBillState();
    // Adding and deleting lines follow the Save action, which is enabled while the bill is being
    // edited.
    for (QAction *a : {act_addDetail, act_DelDetail})
        a->setEnabled(act_Save->isEnabled());
    // Finding needs the entry visible, editing under way, and either a picker or a registered
    // goods finder.
    act_findDetail->setEnabled(act_findDetail->isVisible() && act_Save->isEnabled()
                               && (m_descriptor.source.pickText || GoodsFinderHook::isRegistered()));
    if (!m_descriptor.columnSettings)
        act_Set->setEnabled(false);
    // Viewing goods and traders is enabled together with finding.
    act_viewWare->setEnabled(act_find->isEnabled());
    act_company->setEnabled(act_find->isEnabled());
}

bool Tfrm_MasterDetail2::tell(const bill::Outcome &outcome)
{
    // A done outcome passes. A refusal without text fails silently.
    if (outcome.isDone())
        return true;
    if (outcome.text.isEmpty())
        return false;
    if (!outcome.field.isEmpty()) {
        // When the refusal names the cash field, the cash box is opened first so the focus can
        // reach it.
        if (outcome.field.compare(text(m_descriptor.cash.field), Qt::CaseInsensitive) == 0)
            m_header->openCash(true);
        QWidget *box = lookupBox(outcome.field);
        // A box hidden by an option comes back when it must be filled.
        if (box && box->isHidden())
            showLookup(outcome.field, true);
        // BILLDATE is not a lookup, so the date box takes the focus. Other fields fall back to the
        // header rules' box.
        if (outcome.field.compare(QLatin1String("BILLDATE"), Qt::CaseInsensitive) == 0)
            box = edtDate;
        TryFocus(box ? box : m_header->box(outcome.field));
    }
    AppMessageBox(outcome.text, outcome.caption, ui::DialogService::OkOnly,
                  outcome.error ? ui::DialogService::Icon::Error : ui::DialogService::Icon::None);
    return false;
}

// A new bill, its defaults written by the document: the cash box by its
// payment mode, the window's own steps, the edit page.
void Tfrm_MasterDetail2::newBillShown()
{
    m_header->newBill();
    DataAfterInsert();
    PageControl1->setCurrentWidget(TabSheet2);
}

QString Tfrm_MasterDetail2::BuildFindSQL(QList<db::Value> &values) const
{
    // The find panel appends its conditions' values first, and the document adds its own to the
    // same list.
    return m_document->findSelect(FindPanel ? FindPanel->conditions(values) : QString(), values);
}

void Tfrm_MasterDetail2::act_SetExecute()
{
    if (m_descriptor.columnSettings)
        Tfrm_baseDanJu::act_SetExecute();
}

void Tfrm_MasterDetail2::act_findExecute()
{
    // The base step runs first. The list is then closed, given the find select with its values,
    // and reopened.
    Tfrm_baseDanJu::act_findExecute();
    QList<db::Value> values;
    const QString sql = BuildFindSQL(values);
    qryMaster->close();
    SetSelectWithValues(*qryMaster, sql, values);
    qryMaster->open();
    logAction(act_find);
}

void Tfrm_MasterDetail2::act_addExecute()
{
    Tfrm_baseDanJu::act_addExecute();
    // A new bill's lines are writable, and the focus goes to the first lookup box when there is
    // one.
    setLinesWritable(true);
    if (!m_lookupBoxes.isEmpty())
        TryFocus(m_lookupBoxes.first().second);
}

void Tfrm_MasterDetail2::act_EditExecute()
{
    if (!hasBill())
        return;
    // The document's check runs first, and the mark is updated before any message.
    const bill::Outcome outcome = m_document->checkEdit();
    ShowBillState();
    if (!tell(outcome))
        return;
    Tfrm_baseDanJu::act_EditExecute();
    // The window's own edit steps run only when the base actually put the master into Edit.
    if (qryMaster->state() == db::DataSet::State::Edit) {
        setLinesWritable(true);
        PageControl1->setCurrentWidget(TabSheet2);
        if (!m_lookupBoxes.isEmpty())
            TryFocus(m_lookupBoxes.first().second);
    }
}

// The bill's checks, the operator's confirmation, then the document's
// delete; a delete the database refuses is told by the command boundary.
void Tfrm_MasterDetail2::act_deleteExecute()
{
    if (!hasBill())
        return;
    const bill::Outcome outcome = m_document->checkRemove();
    ShowBillState();
    if (!tell(outcome))
        return;
    if (AppMessageBox(QStringLiteral("您确认要删除此条记录？"), QStringLiteral("删除确认"), ui::DialogService::YesNo,
                      ui::DialogService::Icon::Question)
        != ui::DialogService::Yes)
        return;
    // The code is read before the delete so the log names the removed bill and not the one shown
    // next.
    const QString code = currentBillCode();
    const bill::Outcome removed = m_document->remove();
    ShowBillState();
    if (tell(removed))
        logBill(QStringLiteral("删除"), code);
}

void Tfrm_MasterDetail2::act_CancelExecute()
{
    // The code is taken before the cancel for the same reason: after it, the current record can
    // change.
    const QString code = currentBillCode();
    if (CancelWithConfirm(*qryMaster) != RecordResult::Done)
        return;
    logBill(QStringLiteral("取消"), code);
    // The lines are dropped only after the master's cancel is confirmed and done.
    m_document->cancelLines();
    DataAfterScroll();
    ShowBillState();
    TryFocus(dbRptName);
}

void Tfrm_MasterDetail2::act_SaveExecute()
{
    // A remark that is not a whole number stops the save before the document sees it.
    if (!qryMaster->isEditing() || !remarkIsWholeNumber())
        return;
    // The code and the insert state are read before saving; wasNew decides whether the new bill is
    // placed in the list.
    const QString code = qryMaster->value(u"billcode").toString();
    const bool wasNew = qryMaster->state() == db::DataSet::State::Insert;
    const bill::Outcome outcome = m_document->save();
    // A refused save is told and leaves the bill in editing, without any log.
    if (outcome.kind == bill::Outcome::Kind::Refused) {
        tell(outcome);
        return;
    }
    TryFocus(edtBillCode);
    // When the bill was changed elsewhere meanwhile, the outcome is told and the window shows the
    // bill as read again, without a log.
    if (outcome.kind == bill::Outcome::Kind::ChangedMeanwhile) {
        tell(outcome);
        DataAfterScroll();
        ShowBillState();
        return;
    }
    logBill(QStringLiteral("保存"), code);
    if (wasNew)
        placeInList(billId());
    ShowBillState();
}

bool Tfrm_MasterDetail2::mayClose()
{
    if (!qryMaster->isActive() || !qryMaster->isEditing())
        return true;
    // The question is asked only when something changed. No changes, or a no answer, drops the
    // edit and allows closing; a yes answer closes only if the save succeeds.
    if (!hasUnsavedEdit() || !AskSaveQuestion()) {
        dropEdit();
        return true;
    }
    return saveEdit();
}

bool Tfrm_MasterDetail2::hasUnsavedEdit() const { return qryMaster->isActive() && m_document->hasChanges(); }

void Tfrm_MasterDetail2::dropEdit()
{
    // The discard runs inside the command boundary, so its errors are told there rather than
    // leaving this method.
    CommandBoundary::run([this] { m_document->discard(); });
}

void Tfrm_MasterDetail2::operatorChanged()
{
    // The shown bill's id is kept, 0 when there is none, so that after the reload for the new
    // operator the list returns to it.
    const int shown = hasBill() ? billId() : 0;
    setListSql(m_document->listSelect(), m_document->oneBillSelect());
    reloadList();
    if (shown != 0)
        qryMaster->locate(QStringLiteral("BILLID"), shown);
    ShowBillState();
    Tfrm_baseDanJu::operatorChanged();
}

void Tfrm_MasterDetail2::act_checkExecute()
{
    Tfrm_baseDanJu::act_checkExecute(); // logged also when refused
    // The approval's outcome goes through stateChanged, which shows it and logs it.
    if (hasBill())
        stateChanged(m_document->approve());
}

void Tfrm_MasterDetail2::act_unCheckExecute()
{
    // The base step, and with it the log, runs only when the unapproval succeeded.
    if (hasBill() && stateChanged(m_document->unapprove()))
        Tfrm_baseDanJu::act_unCheckExecute(); // logged only when done
}

bool Tfrm_MasterDetail2::stateChanged(const bill::Outcome &outcome)
{
    // The bill was read again: what the window shows beside its fields (a
    // trader's advance balance) follows the figures the approval changed.
    DataAfterScroll();
    ShowBillState();
    if (!tell(outcome))
        return false;
    // A state change that succeeds is logged as a save.
    logBill(QStringLiteral("保存"), currentBillCode());
    return true;
}

void Tfrm_MasterDetail2::act_addDetailExecute()
{
    if (!qryMaster->isEditing())
        return;
    if (!qryDetail->isActive())
        qryDetail->open();
    // A source select without a picker text means adding a line is picking source lines.
    if (m_descriptor.source.select && !m_descriptor.source.pickText) {
        pickSource();
        return;
    }
    if (GoodsFinderHook::isRegistered()) {
        showGoodsFinder();
        return;
    }
    // Without a picker or a goods finder, a blank line is appended and the grid takes the focus.
    qryDetail->append();
    DBGridEh1->setFocus();
}

void Tfrm_MasterDetail2::showGoodsFinder()
{
    if (!GoodsFinderHook::isRegistered())
        return;
    if (!qryDetail->isActive())
        qryDetail->open();
    GoodsFinderHook::ShowGoodsFinder(GoodsFinderRequest::forBill(this, qryMaster, qryDetail, BillType.toInt()));
}

void Tfrm_MasterDetail2::pickSource() { PickSourceLines(); }

void Tfrm_MasterDetail2::PickSourceLines()
{
    const bill::SourceLines &source = m_descriptor.source;
    QList<db::Value> params;
    // params lists master fields separated by ';'. The first null one stops the pick with
    // missingParam's message; without that message, the null is passed on.
    for (const QString &f : text(source.params).split(u';', Qt::SkipEmptyParts)) {
        params << qryMaster->value(f);
        if (params.last().isNull() && source.missingParam) {
            AppMessageBox(text(source.missingParam));
            return;
        }
    }
    PickSourceLines(params);
}

void Tfrm_MasterDetail2::PickSourceLines(const QList<db::Value> &params)
{
    const bill::SourceLines &source = m_descriptor.source;
    Tfrm_BillLineSelect *picker = nullptr;
    // The lambda captures picker by reference. It is set before exec, so every add during the
    // dialog reaches its lines.
    auto add = [&](int row, const QList<db::Decimal> &boxes) {
        Tfrm_BillLineSelect::appendLine(source, *picker->lines(), row, *qryDetail, boxes);
    };
    Tfrm_BillLineSelect dialog(this, source, params, source.oneAtATime ? Tfrm_BillLineSelect::AddLine(add) : nullptr);
    picker = &dialog;
    // One at a time, the lines were already added during exec; only lines chosen all at once are
    // appended here after the dialog is accepted.
    if (dialog.exec() != QDialog::Accepted || source.oneAtATime)
        return;
    for (int row : dialog.chosenRows())
        Tfrm_BillLineSelect::appendLine(source, *dialog.lines(), row, *qryDetail);
}

bool Tfrm_MasterDetail2::remarkIsWholeNumber()
{
    const QString typed = DBEditEh1->text().trimmed();
    bool whole = true;
    // With the option off, or an empty remark, the check passes. Otherwise a remark such as "-",
    // which the validator admits, fails toInt and is refused.
    if (m_descriptor.wholeNumberRemark && !typed.isEmpty())
        typed.toInt(&whole);
    if (whole)
        return true;
    // The box shows the remark as it stands again.
    m_binder->refresh();
    AppMessageBox(QStringLiteral("'%1'不是有效的整数。").arg(typed));
    TryFocus(DBEditEh1);
    return false;
}

void Tfrm_MasterDetail2::act_DelDetailExecute()
{
    if (!qryDetail->isActive())
        qryDetail->open();
    // The current line is deleted only when there is one.
    if (!qryDetail->isEmpty())
        qryDetail->deleteRecord();
}

void Tfrm_MasterDetail2::act_refExecute()
{
    // Refreshing is ignored while a bill is being edited.
    if (EditState != esBrowse)
        return;
    reloadList();
}

void Tfrm_MasterDetail2::CloseData()
{
    for (db::DataSet *ds : {qryEmpList, qryDepetList, QRYoplist, qryDetail})
        ds->close();
    // The document's lists close after the window's, and the lines grid's layout is stored before
    // the base closes its data.
    m_document->closeLists();
    SaveGridLayout(*DBGridEh1);
    Tfrm_baseDanJu::CloseData();
}
