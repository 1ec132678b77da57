#include "app/trade/Tfrm_paycheck.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/FieldRules.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/trade/MoneyLines.h"
#include "app/trade/OpenBills.h"
#include "app/trade/PayBills.h"
#include "app/trade/Tfrm_paycheckSelect.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Decimal.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"

using bill::Decimals;
using bill::text;
using grid::ColumnKind;
using openbills::Set;

namespace {

// What each kind makes of the window.
struct CheckKind
{
    const char16_t *firstCaption;   // of the TRADERID box
    const char16_t *secondCaption;  // of the CTRADERID box
    bool firstFromSecondTrader;     // the first grid names bills of CTRADERID
    Set firstSet;
    bool firstReadOnly;             // the open amounts move whole
    bool secondGrid;                // used, required, of CTRADERID's bills
    Set secondSet;
    const char16_t *advance;        // the advance box's caption; none: hidden
};

constexpr CheckKind kKinds[] = {
    {u"预收客户", u"应收客户", true, Set::Receivable, false, false, Set::Payable, u"预收款:"},
    {u"预付供应商", u"应付供应商", true, Set::Payable, false, false, Set::Receivable, u"预付款:"},
    {u"转出供应商", u"转入供应商", false, Set::Payable, true, false, Set::Receivable, nullptr},
    {u"转出客户", u"转入客户", false, Set::Receivable, true, false, Set::Payable, nullptr},
    {u"客户", u"供应商", false, Set::Receivable, false, true, Set::Payable, nullptr},
    {u"供应商", u"客户", false, Set::Payable, false, true, Set::Receivable, nullptr},
};

const CheckKind *kindOf(int kind) { return kind >= 1 && kind <= 6 ? &kKinds[kind - 1] : nullptr; }

constexpr const char16_t *kFirstTraders =
    u"select TRADERID, NAME, CODE, DEPARTMENTID, EMPID, SURAMT from BAS_COMPANY where TRADERID>0 and CLOSED=0 "
    u"order by CODE, strlen(CODE)";
constexpr const char16_t *kSecondTraders =
    u"select TRADERID as CTRADERID, NAME, CODE, DEPARTMENTID, EMPID, SURAMT from BAS_COMPANY where TRADERID>0 and "
    u"CLOSED=0 order by CODE, strlen(CODE)";

constexpr bill::Lookup kLookups[] = {
    {u"TRADERID", u"预收客户", kFirstTraders, u"Tfrm_companyaddtion", u"往来单位资料", false, u"DEPARTMENTID;EMPID",
     nullptr, u"2"},
    {u"CTRADERID", u"应收客户", kSecondTraders, u"Tfrm_companyaddtion", u"往来单位资料", false, nullptr, nullptr,
     u"2"},
    {u"BILLKIND", u"往来类型:", u"select ID as BILLKIND, NAME from BAS_DATALIB where KIND=12 order by ID", nullptr,
     nullptr, false},
};

constexpr bill::ListColumn kList[] = {
    {u"BILLDATE", u"单据日期", 80},
    {u"billcode", u"单号", 110, Decimals::None, grid::FooterType::Count},
    {u"OPID", u"制单人", 70},
    {u"CHECKORID", u"核准", 70},
};

constexpr bill::LineColumn kLines[] = {
    {u"BCODE", u"单据编号", ColumnKind::Text, Decimals::None, true, false, 110},
    {u"BDATE", u"单据日期", ColumnKind::Date, Decimals::None, true, false, 80},
    {u"BAMOUNT", u"开单总金额", ColumnKind::Money, Decimals::Amount, true, false, 90},
    {u"BREFERAMT", u"已结算金额", ColumnKind::Money, Decimals::Amount, true, false, 90},
    {u"BSHOULDAMT", u"未结算金额", ColumnKind::Money, Decimals::Amount, true, false, 90},
    {u"AMOUNT", u"本次核算", ColumnKind::Money, Decimals::Amount, false, true, 90},
    {u"REMARK", u"备注", ColumnKind::Text, Decimals::None, false, false, 150},
};

using K = bill::FindField::Kind;
constexpr bill::FindField kFind[] = {
    {u"往来单位：", K::Choice,
     u" and (traderid in (select traderid from BAS_COMPANY where name=?) or ctraderid in (select traderid from "
     u"BAS_COMPANY where name=?))",
     nullptr, false, u"select name from bas_company where traderid>0"},
    {u"单据日期：", K::DateFrom, u" and BILLDATE >= ?"},
    {u"至", K::DateTo, u" and BILLDATE <= ?"},
    {u"往来单号", K::TextFrom, u" and %1", u"billCode"},
    {u"至", K::TextTo, nullptr},
    {u"往来类型：", K::Items, u" and BillKind=?", u"预收冲应收;预付冲应付;应付转应付;应收转应收;应收冲应付;应付冲应收"},
    {u"制单人：", K::Choice, u" and opid in (select opid from bas_opter where %1)", u"opName", false,
     u"select opName from bas_opter"},
    {u"单据状态：", K::State, u" and BILLSTATE=?"},
};

constexpr bill::ListColumn kPickerColumns[] = {
    {u"NAME", u"客户名称", 120}, {u"BILLNAME", u"单据类型", 90}, {u"BILLCODE", u"单号", 110},
    {u"BILLDATE", u"单据日期", 80}, {u"TOTAL", u"总金额", 90, Decimals::Amount},
    {u"REFERAMT", u"已结算金额", 90, Decimals::Amount}, {u"TOTALUNPAID", u"未结算金额", 90, Decimals::Amount}};

constexpr bill::Descriptor kPayCheck{
    .billType = btPaycheck,
    .masterColumns = paybill::kMasterColumns,
    .lookups = kLookups,
    .listColumns = kList,
    .employeeLabel = u"收款人",
    .lineColumns = kLines,
    .lineZeroFields = u"REFERCOUNT;DETAILKIND",
    .lineFromMaster = nullptr,
    .defaultPriceKind = -1,
    .settledCodeField = u"BCODE",
    .find = kFind,
    .source = {0, u"选择单据", nullptr, nullptr, kPickerColumns,
               u"REFERBILLID=BILLID;REFERBILLTYPE=BILLTYPE;BCODE=BILLCODE;BDATE=BILLDATE;BAMOUNT=TOTAL;"
               u"AMOUNT=TOTALUNPAID;BREFERAMT=REFERAMT;BSHOULDAMT=TOTALUNPAID"},
    .emptyLinesText = u"明细数据不能为空！",
    .printHeaderFields = u"单据类型;单号;日期;客户;客户代码;对方单位;收款类型;部门;经手人;制单人;审核人;单据备注;合计金额",
};

// Both grids read their lines with what the bill each names has open.
constexpr const char16_t *kLinesSelect =
    u"select m.BILLID, m.ITEMNO, m.REFERCOUNT, m.REFERBILLTYPE, m.REFERBILLID, m.AMOUNT, m.REMARK, m.DETAILKIND, "
    u"vc.BCODE, vc.BNAME, vc.BDATE, vc.BKIND, vc.BAMOUNT, vc.BREFERAMT, vc.BSHOULDAMT, vc.BIOFLAG from "
    u"PAY_CHEKDETAIL m left join PAYCHEKVIEW vc on (m.REFERBILLTYPE = vc.BTYPE and m.REFERBILLID = vc.BID) where "
    u"coalesce(m.DETAILKIND, 0) = %1 and m.BILLID = :BILLID order by m.ITEMNO";

} // namespace

Tfrm_paycheck::Tfrm_paycheck(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kPayCheck)
{
    // The window keeps the kind the bill has; none is written for it.
    BillKind.clear();
    qryDetail->setSelectSql(QString::fromUtf16(kLinesSelect).arg(0));
    qryDetail2 = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    qryDetail2->setObjectName(QStringLiteral("qryDetail2"));
    qryDetail2->setTransaction(&tsMaster());
    qryDetail2->setCachedUpdates(true);
    qryDetail2->setSelectSql(QString::fromUtf16(kLinesSelect).arg(1));

    DBGridEh3 = new grid::DataGrid(TabSheet2);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    DBGridEh3->setSortOnTitleClick(false);
    static_cast<QVBoxLayout *>(TabSheet2->layout())->insertWidget(2, DBGridEh3, 1);
    DBGridEh3->hide();
    MenuItem1 = new QAction(QStringLiteral("增加明细"), this);
    MenuItem2 = new QAction(QStringLiteral("删除明细"), this);
    onCommand(MenuItem1, &QAction::triggered, [this] { MenuItem1Click(); });
    onCommand(MenuItem2, &QAction::triggered, [this] { MenuItem2Click(); });
    auto *popup = new QMenu(this);
    popup->addActions({MenuItem1, MenuItem2});
    DBGridEh3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) { popup->popup(DBGridEh3->viewport()->mapToGlobal(pos)); });

    lbAdvance = new QLabel(Panel2);
    edtAdvance = new QLineEdit(Panel2);
    edtAdvance->setObjectName(QStringLiteral("SURAMT"));
    edtAdvance->setReadOnly(true);
    edtAdvance->setFocusPolicy(Qt::NoFocus);
    auto *head = static_cast<QGridLayout *>(Panel2->layout());
    const int row = head->rowCount();
    head->addWidget(lbAdvance, row, 0);
    head->addWidget(edtAdvance, row, 1);

    m_rules = new FieldRules(qryMaster, this);
    m_rules->on(QStringLiteral("BILLKIND"), [this](db::DataSet &) { kindChanged(); });
    m_rules->on(QStringLiteral("TRADERID"), [this](db::DataSet &) { showAdvance(); });
    // Lines carry no goods.
    act_viewWare->setVisible(false);
    act_findDetail->setVisible(false);

    InitWindow(billId);
}

void Tfrm_paycheck::InitWindow(int billId)
{
    Tfrm_MasterDetail2::InitWindow(billId);
    const QStringList columns = {QStringLiteral("BILLID"),        QStringLiteral("ITEMNO"),
                                 QStringLiteral("REFERCOUNT"),    QStringLiteral("REFERBILLTYPE"),
                                 QStringLiteral("REFERBILLID"),   QStringLiteral("AMOUNT"),
                                 QStringLiteral("DETAILKIND"),    QStringLiteral("REMARK")};
    MoneyLines::setStatements(*qryDetail, QStringLiteral("PAY_CHEKDETAIL"), columns);
    MoneyLines::setStatements(*qryDetail2, QStringLiteral("PAY_CHEKDETAIL"), columns);
    QList<grid::GridColumn> grid;
    for (int i = 0; i < DBGridEh1->columnCount(); ++i)
        grid << DBGridEh1->column(i);
    grid.first().footerType = grid::FooterType::StaticText;
    grid.first().footerValue = QStringLiteral("合计：");
    DBGridEh1->setColumns(grid);
    DBGridEh3->setSourceModel(new db::DataSetModel(qryDetail2, this));
    DBGridEh3->setColumns(grid);
    DBGridEh3->setFooterVisible(true);
    DataAfterScroll();
}

int Tfrm_paycheck::kind() const
{
    if (!qryMaster->isActive() || (qryMaster->isEmpty() && !qryMaster->isEditing()))
        return 0;
    const db::Value k = qryMaster->value(u"BILLKIND");
    return k.isNull() ? 0 : k.toInt();
}

QLabel *Tfrm_paycheck::labelOf(QWidget *box) const
{
    auto *head = static_cast<QGridLayout *>(Panel2->layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    head->getItemPosition(head->indexOf(box), &row, &column, &rows, &columns);
    QLayoutItem *item = column > 0 ? head->itemAtPosition(row, column - 1) : nullptr;
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

QString Tfrm_paycheck::traderCaption(bool second) const
{
    const QLabel *label = labelOf(lookupBox(second ? u"CTRADERID" : u"TRADERID"));
    return label ? label->text() : QString();
}

void Tfrm_paycheck::DataAfterInsert()
{
    if (qryMaster->isNull(u"BILLKIND"))
        qryMaster->setValue(u"BILLKIND", int(ckAdvanceVsReceivable));
    loadSecondLines();
    TryFocus(lookupBox(u"TRADERID"));
}

void Tfrm_paycheck::DataAfterScroll()
{
    loadSecondLines();
    kindChanged();
}

void Tfrm_paycheck::loadSecondLines()
{
    const int id = qryMaster->isActive() && (!qryMaster->isEmpty() || qryMaster->isEditing())
                       ? qryMaster->value(u"BILLID").toInt()
                       : 0;
    if (qryDetail2->isActive() && qryDetail2->param(QStringLiteral("BILLID")).toInt() == id
        && (qryDetail2->hasPendingUpdates() || qryMaster->isEditing()))
        return;
    qryDetail2->close();
    qryDetail2->setParam(QStringLiteral("BILLID"), id);
    qryDetail2->open();
}

// Captions, grids and the advance box follow the kind; a kind outside 1 to
// 6 changes nothing.
void Tfrm_paycheck::kindChanged()
{
    const CheckKind *k = kindOf(kind());
    if (!k) {
        DBGridEh3->setVisible(qryDetail2->isActive() && !qryDetail2->isEmpty());
        showAdvance();
        return;
    }
    if (QLabel *l = labelOf(lookupBox(u"TRADERID")))
        l->setText(text(k->firstCaption));
    if (QLabel *l = labelOf(lookupBox(u"CTRADERID")))
        l->setText(text(k->secondCaption));
    DBGridEh3->setVisible(k->secondGrid);
    lbAdvance->setText(text(k->advance));
    lbAdvance->setVisible(k->advance != nullptr);
    edtAdvance->setVisible(k->advance != nullptr);
    showAdvance();
    ShowBillState();
}

void Tfrm_paycheck::showAdvance()
{
    const db::Value trader = kind() != 0 || qryMaster->isEditing() ? qryMaster->value(u"TRADERID") : db::Value();
    db::Value balance;
    if (!trader.isNull())
        balance = appContext().dataModule()->SelectValue(
            QStringLiteral("select coalesce(SURAMT, 0) from BAS_COMPANY where TRADERID=?"), {trader});
    edtAdvance->setText(trader.isNull() ? QString()
                                        : balance.toDecimal().toString(appContext().logInfo().AmountDecimal));
}

// Transfers move the open amounts whole: their first grid stays read-only.
void Tfrm_paycheck::ShowBillState()
{
    Tfrm_MasterDetail2::ShowBillState();
    if (const CheckKind *k = kindOf(kind()); k && k->firstReadOnly)
        DBGridEh1->setReadOnly(true);
    DBGridEh3->setReadOnly(!qryMaster->isEditing());
}

void Tfrm_paycheck::act_EditExecute()
{
    Tfrm_MasterDetail2::act_EditExecute();
    if (qryMaster->state() == db::DataSet::State::Edit)
        TryFocus(lookupBox(u"TRADERID"));
}

void Tfrm_paycheck::pickBills(bool secondGrid, const db::Value &trader, bool payable)
{
    const Set set = payable ? Set::Payable : Set::Receivable;
    const std::u16string select = openbills::pickerSelect(set, openbills::Labels::Check).toStdU16String();
    bill::SourceLines source = descriptor().source;
    source.select = select.c_str();
    db::DataSet *target = secondGrid ? qryDetail2 : qryDetail;
    Tfrm_paycheckSelect picker(this, source, openbills::pickerParams(set, trader),
                               [target, secondGrid, copies = text(source.copies)](const db::DataSet &bills, int row) {
                                   MoneyLines::append(*target, bills, row, copies,
                                                      {{QStringLiteral("DETAILKIND"), secondGrid ? 1 : 0}});
                               });
    picker.setObjectName(QStringLiteral("frm_paycheckSelect"));
    picker.ForSecondGrid = secondGrid;
    picker.exec();
}

void Tfrm_paycheck::act_addDetailExecute()
{
    if (!qryMaster->isEditing())
        return;
    if (CheckRequiredEdits({QStringLiteral("往来类型:")}, {lookupBox(u"BILLKIND")}) != 1)
        return;
    const CheckKind *k = kindOf(kind());
    if (!k)
        return;
    const bool second = k->firstFromSecondTrader;
    if (CheckRequiredEdits({traderCaption(second)}, {lookupBox(second ? u"CTRADERID" : u"TRADERID")}) != 1)
        return;
    pickBills(false, qryMaster->value(second ? u"CTRADERID" : u"TRADERID"), k->firstSet == Set::Payable);
}

// The second grid's "增加明细": only kinds 5 and 6 use that grid.
void Tfrm_paycheck::MenuItem1Click()
{
    const CheckKind *k = kindOf(kind());
    if (!qryMaster->isEditing() || !k || !k->secondGrid)
        return;
    if (CheckRequiredEdits({traderCaption(true)}, {lookupBox(u"CTRADERID")}) != 1)
        return;
    pickBills(true, qryMaster->value(u"CTRADERID"), k->secondSet == Set::Payable);
}

void Tfrm_paycheck::MenuItem2Click()
{
    if (qryMaster->isEditing() && qryDetail2->isActive() && !qryDetail2->isEmpty())
        qryDetail2->deleteRecord();
}

void Tfrm_paycheck::act_SaveExecute()
{
    if (!qryMaster->isEditing())
        return;
    for (db::DataSet *lines : {qryDetail, qryDetail2}) {
        if (!lines->isActive())
            lines->open();
        if (lines->isEditing())
            lines->post();
        lines->fetchAll();
    }
    const CheckKind *k = kindOf(kind());
    const bool usesSecond = k && k->secondGrid;
    if (qryDetail->rowCount() == 0 || (usesSecond && qryDetail2->rowCount() == 0)) {
        AppMessageBox(QStringLiteral("明细数据不能为空！"));
        return;
    }
    db::Decimal first;
    const int amount = qryDetail->fieldIndex(u"AMOUNT");
    for (int row = 0; row < qryDetail->rowCount(); ++row)
        if (!qryDetail->value(row, amount).isNull())
            first += qryDetail->value(row, amount).toDecimal();
    if (usesSecond) {
        const db::Value id = qryMaster->value(u"BILLID");
        db::Decimal second;
        for (int row = 0; row < qryDetail2->rowCount(); ++row) {
            qryDetail2->setRecNo(row);
            qryDetail2->edit();
            if (qryDetail2->isNull(u"REFERCOUNT"))
                qryDetail2->setValue(u"REFERCOUNT", 0);
            qryDetail2->setValue(u"BILLID", id);
            qryDetail2->setValue(u"ITEMNO", row + 101);
            qryDetail2->setValue(u"DETAILKIND", 1);
            qryDetail2->post();
            if (!qryDetail2->isNull(u"AMOUNT"))
                second += qryDetail2->value(u"AMOUNT").toDecimal();
        }
        if (first != second) {
            AppMessageBox(QStringLiteral("应付单据与应收单据核销金额不等不能保存！"));
            return;
        }
    }
    Tfrm_MasterDetail2::act_SaveExecute();
}

bool Tfrm_paycheck::ValidateBill()
{
    const QList<QWidget *> traders = {lookupBox(u"TRADERID"), lookupBox(u"CTRADERID")};
    if (CheckRequiredEdits({traderCaption(false), QStringLiteral("往来类型:")}, {traders[0], lookupBox(u"BILLKIND")}) != 1
        || CheckRequiredEdits({traderCaption(false), traderCaption(true)}, traders) != 1)
        return false;
    if (!Tfrm_MasterDetail2::ValidateBill())
        return false;
    // Kinds that use no second grid keep no lines there: approving would
    // book them where nobody sees them.
    const CheckKind *k = kindOf(kind());
    if (k && !k->secondGrid) {
        qryDetail2->fetchAll();
        while (!qryDetail2->isEmpty()) {
            qryDetail2->first();
            qryDetail2->deleteRecord();
        }
    }
    return true;
}

TARVO_REGISTER_WINDOW(Tfrm_paycheck)
