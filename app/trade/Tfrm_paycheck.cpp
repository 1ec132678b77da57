/*
 * Implements the settlement window, which offsets one trader's open bills against another
 * trader's, or against an advance, in six kinds taken from BILLKIND. A table of CheckKind rows
 * gives each kind its captions, the trader whose bills fill the first grid, the open-bill set of
 * each grid, whether the first grid is read-only, whether a second grid is used, and whether the
 * advance box shows. Both grids read PAY_CHEKDETAIL through one query split by DETAILKIND: 0 for
 * the first grid and 1 for the second. PayCheckRules adds save checks to the base. FieldRules
 * re-run kindChanged when BILLKIND changes and showAdvance when TRADERID changes.
 */
#include "app/trade/Tfrm_paycheck.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/core/bases/BillDocument.h"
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
    // The open-bill set the first grid's picker lists; Set::Payable makes pickBills ask for
    // payables.
    Set firstSet;
    bool firstReadOnly;             // the open amounts move whole
    bool secondGrid;                // used, required, of CTRADERID's bills
    // The set the second grid's picker lists. It is read only for kinds whose secondGrid is true.
    Set secondSet;
    const char16_t *advance;        // the advance box's caption; none: hidden
};

// Row i belongs to kind i+1. For example, kind 1 fills the first grid from CTRADERID's receivables
// and shows "预收款:". Kind 5 uses both grids: the customer's receivables first and the supplier's
// payables second.
constexpr CheckKind kKinds[] = {
    {u"预收客户", u"应收客户", true, Set::Receivable, false, false, Set::Payable, u"预收款:"},
    {u"预付供应商", u"应付供应商", true, Set::Payable, false, false, Set::Receivable, u"预付款:"},
    {u"转出供应商", u"转入供应商", false, Set::Payable, true, false, Set::Receivable, nullptr},
    {u"转出客户", u"转入客户", false, Set::Receivable, true, false, Set::Payable, nullptr},
    {u"客户", u"供应商", false, Set::Receivable, false, true, Set::Payable, nullptr},
    {u"供应商", u"客户", false, Set::Payable, false, true, Set::Receivable, nullptr},
};

// Returns null for any value outside 1 to 6, such as 0 or 7, and every caller checks for that
// before reading a row.
const CheckKind *kindOf(int kind) { return kind >= 1 && kind <= 6 ? &kKinds[kind - 1] : nullptr; }

// The caption of the first (TRADERID) or the second (CTRADERID) trader of
// a kind; the lookup's own label for a kind outside 1 to 6.
QString captionOf(const bill::Descriptor &d, int kind, bool second)
{
    if (const CheckKind *k = kindOf(kind))
        return text(second ? k->secondCaption : k->firstCaption);
    // In kLookups, index 0 is TRADERID and index 1 is CTRADERID, so `second` picks the matching
    // label.
    return text(d.lookups[second ? 1 : 0].label);
}

// What a settlement adds to the base's rules: a new one settles advances
// against receivables; a save needs the lines its kind uses, whose sums
// agree when both grids are used, both traders and the kind; a kind
// without the second grid keeps no lines there (approving would book them
// where nobody sees them).
class PayCheckRules final : public bill::Rules
{
public:
    // Open, post and fetch run on every line set first, so that the row counts and the sum check
    // see unsaved edits and unread rows. The save is refused when the first grid is empty, or when
    // the kind uses the second grid and that grid is empty. For example, kind 5 with three lines
    // in the first grid and none in the second is refused.
    bill::Outcome beforeSave(BillDocument &doc) const override
    {
        const CheckKind *k = kindOf(doc.masterInt(u"BILLKIND"));
        const bool usesSecond = k && k->secondGrid;
        db::DataSet &more = *doc.moreLines();
        for (db::DataSet *lines : doc.allLines()) {
            if (!lines->isActive())
                lines->open();
            if (lines->isEditing())
                lines->post();
            lines->fetchAll();
        }
        if (doc.lines().rowCount() == 0 || (usesSecond && more.rowCount() == 0))
            return bill::Outcome::refused(text(doc.descriptor().emptyLinesText));
        // For kinds 5 and 6 the two grids must also pass the sum check. Every other kind passes
        // once the first grid has lines.
        return usesSecond ? doc.checkSumsAgree() : bill::Outcome::done();
    }

    // The fields are checked in screen order: first trader, kind, second trader. Each one is
    // reported with the caption the current kind gives it, falling back to the lookup's own label.
    bill::Outcome validate(BillDocument &doc) const override
    {
        const bill::Descriptor &d = doc.descriptor();
        const int kind = doc.masterInt(u"BILLKIND");
        db::DataSet &m = doc.master();
        if (m.isNull(u"TRADERID"))
            return bill::Outcome::required(captionOf(d, kind, false), QStringLiteral("TRADERID"));
        // A kind outside the list shows as none.
        if (!kindOf(kind))
            return bill::Outcome::required(text(d.lookups[2].label), QStringLiteral("BILLKIND"));
        if (m.isNull(u"CTRADERID"))
            return bill::Outcome::required(captionOf(d, kind, true), QStringLiteral("CTRADERID"));
        // Before deleting, all rows are fetched so that no unread second-grid row survives. The
        // loop then removes the first row until the set is empty; for example, rows left over
        // after switching from kind 5 to kind 3 are all cleared.
        if (!kindOf(kind)->secondGrid) {
            db::DataSet &more = *doc.moreLines();
            more.fetchAll();
            while (!more.isEmpty()) {
                more.first();
                more.deleteRecord();
            }
        }
        return bill::Outcome::done();
    }

    void afterInsert(BillDocument &doc) const override
    {
        // Only a null kind gets the default, so a kind that is already set is kept.
        if (doc.master().isNull(u"BILLKIND"))
            doc.master().setValue(u"BILLKIND", int(Tfrm_paycheck::ckAdvanceVsReceivable));
    }
};
constexpr PayCheckRules kRules{};

constexpr const char16_t *kFirstTraders =
    u"select TRADERID, NAME, CODE, DEPARTMENTID, EMPID, SURAMT from BAS_COMPANY where TRADERID>0 and CLOSED=0 "
    u"order by CODE, strlen(CODE)";
// This is the same company list as the first lookup, but TRADERID is renamed CTRADERID so that the
// lookup binds to its own field.
constexpr const char16_t *kSecondTraders =
    u"select TRADERID as CTRADERID, NAME, CODE, DEPARTMENTID, EMPID, SURAMT from BAS_COMPANY where TRADERID>0 and "
    u"CLOSED=0 order by CODE, strlen(CODE)";

// The order matters: captionOf and validate read the labels by position 0, 1 and 2.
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

// Only AMOUNT and REMARK can be edited. The B-fields come from PAYCHEKVIEW through linesSelect and
// are shown read-only, and AMOUNT is summed in the footer.
constexpr bill::LineColumn kLines[] = {
    {.field = u"BCODE", .title = u"单据编号", .kind = ColumnKind::Text, .readOnly = true, .width = 110},
    {.field = u"BDATE", .title = u"单据日期", .kind = ColumnKind::Date, .readOnly = true},
    {.field = u"BAMOUNT", .title = u"开单总金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .readOnly = true,
     .width = 90},
    {.field = u"BREFERAMT", .title = u"已结算金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .readOnly = true,
     .width = 90},
    {.field = u"BSHOULDAMT", .title = u"未结算金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount,
     .readOnly = true, .width = 90},
    {.field = u"AMOUNT", .title = u"本次核算", .kind = ColumnKind::Money, .decimals = Decimals::Amount, .footerSum = true,
     .width = 90},
    {.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 150},
};

using K = bill::FindField::Kind;
// The trader filter binds the chosen name twice, so it matches the name on either side of the
// bill. The kind items are listed in the same order as kKinds.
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

// The picker's copies link each line to its bill through REFERBILLID and REFERBILLTYPE. Both
// AMOUNT and BSHOULDAMT take TOTALUNPAID, so a picked bill with 500 unpaid starts by settling 500.
// linesWritten keeps the view's B-fields out of what is written.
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
    // Lines name bills, not goods.
    .lineMenu = {.goods = false},
    .emptyLinesText = u"明细数据不能为空！",
    .printHeaderFields = u"单据类型;单号;日期;客户;客户代码;对方单位;收款类型;部门;经手人;制单人;审核人;单据备注;合计金额",
    // Both grids read their lines with what the bill each names has open.
    .linesSelect =
        u"select m.BILLID, m.ITEMNO, m.REFERCOUNT, m.REFERBILLTYPE, m.REFERBILLID, m.AMOUNT, m.REMARK, m.DETAILKIND, "
        u"vc.BCODE, vc.BNAME, vc.BDATE, vc.BKIND, vc.BAMOUNT, vc.BREFERAMT, vc.BSHOULDAMT, vc.BIOFLAG from "
        u"PAY_CHEKDETAIL m left join PAYCHEKVIEW vc on (m.REFERBILLTYPE = vc.BTYPE and m.REFERBILLID = vc.BID) "
        u"where coalesce(m.DETAILKIND, 0) = %1 and m.BILLID = :BILLID order by m.ITEMNO",
    .linesWritten = u"BILLID;ITEMNO;REFERCOUNT;REFERBILLTYPE;REFERBILLID;AMOUNT;DETAILKIND;REMARK",
    // The second grid (kinds 5 and 6): the other side's bills.
    .moreLines = {u"DETAILKIND", 1, 101, u"AMOUNT", u"应付单据与应收单据核销金额不等不能保存！"},
    .footerLabelField = u"BCODE",
    .rules = &kRules,
};

} // namespace

TARVO_REGISTER_BILL(kPayCheck)

Tfrm_paycheck::Tfrm_paycheck(QWidget *owner, int billId) : Tfrm_MasterDetail2(owner, kPayCheck)
{
    // The window keeps the kind the bill has; none is written for it.
    BillKind.clear();
    // Kept as members so that the handlers below reach the second line set and grid directly.
    qryDetail2 = document().moreLines();
    DBGridEh3 = moreGrid;
    // Parented to the window, so the menu is destroyed together with it. The lambda below shows it
    // at the clicked point mapped from the grid's viewport.
    auto *popup = new QMenu(this);
    MenuItem1 = popup->addAction(QStringLiteral("增加明细"));
    MenuItem2 = popup->addAction(QStringLiteral("删除明细"));
    MenuItem1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    MenuItem2->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    onCommand(MenuItem1, &QAction::triggered, [this] { MenuItem1Click(); });
    onCommand(MenuItem2, &QAction::triggered, [this] { MenuItem2Click(); });
    // The keys reach the second grid's entries while that grid has the
    // focus, before the first grid's window-wide ones.
    DBGridEh3->installEventFilter(this);
    DBGridEh3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) { popup->popup(DBGridEh3->viewport()->mapToGlobal(pos)); });

    // The advance box is read-only and takes no focus; its text is set only by showAdvance.
    lbAdvance = new QLabel(Panel2);
    edtAdvance = new QLineEdit(Panel2);
    edtAdvance->setObjectName(QStringLiteral("SURAMT"));
    edtAdvance->setReadOnly(true);
    edtAdvance->setFocusPolicy(Qt::NoFocus);
    addHeaderRow(lbAdvance, edtAdvance);

    // Watches the master record: a change of BILLKIND lays the window out again, and a change of
    // TRADERID refreshes the advance balance.
    m_rules = new FieldRules(qryMaster, this);
    m_rules->on(QStringLiteral("BILLKIND"), [this](db::DataSet &) { kindChanged(); });
    m_rules->on(QStringLiteral("TRADERID"), [this](db::DataSet &) { showAdvance(); });

    // This runs last because the overridden InitWindow reaches kindChanged, which uses DBGridEh3,
    // lbAdvance and edtAdvance, all created above.
    InitWindow(billId);
}

bool Tfrm_paycheck::eventFilter(QObject *watched, QEvent *event)
{
    // Accepting ShortcutOverride makes Qt deliver the key to the grid as a KeyPress instead of
    // firing a window shortcut. The action is triggered only on KeyPress, so one keystroke runs it
    // once; for example, Shift+Delete here deletes a second-grid row.
    if (watched == DBGridEh3 && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        for (QAction *item : {MenuItem1, MenuItem2}) {
            if (QKeySequence(key->keyCombination()) != item->shortcut())
                continue;
            // Taken as a key of the grid, not as the window's shortcut.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                item->trigger();
            return true;
        }
    }
    // Other events and other watched objects go to the base.
    return Tfrm_MasterDetail2::eventFilter(watched, event);
}

void Tfrm_paycheck::InitWindow(int billId)
{
    Tfrm_MasterDetail2::InitWindow(billId);
    // Applies the loaded bill's kind to the captions, grids and advance box once the base has
    // loaded it.
    DataAfterScroll();
}

int Tfrm_paycheck::kind() const { return document().masterInt(u"BILLKIND"); }

QString Tfrm_paycheck::traderCaption(bool second) const
{
    const QLabel *label = lookupLabel(second ? u"CTRADERID" : u"TRADERID");
    // Returns an empty string when the lookup has no label.
    return label ? label->text() : QString();
}

// A new bill puts the cursor on the first trader.
void Tfrm_paycheck::DataAfterInsert() { TryFocus(lookupBox(u"TRADERID")); }

// Every move to another record applies that record's kind again.
void Tfrm_paycheck::DataAfterScroll() { kindChanged(); }

// Captions, grids and the advance box follow the kind; a kind outside 1 to
// 6 changes nothing.
void Tfrm_paycheck::kindChanged()
{
    const CheckKind *k = kindOf(kind());
    if (!k) {
        // For an unknown kind, the second grid is shown only when it holds rows, and the captions
        // and the advance box are left as they were.
        DBGridEh3->setVisible(qryDetail2->isActive() && !qryDetail2->isEmpty());
        showAdvance();
        return;
    }
    if (QLabel *l = lookupLabel(u"TRADERID"))
        l->setText(text(k->firstCaption));
    if (QLabel *l = lookupLabel(u"CTRADERID"))
        l->setText(text(k->secondCaption));
    DBGridEh3->setVisible(k->secondGrid);
    lbAdvance->setText(text(k->advance));
    // Kinds 3 to 6 have no advance caption, so both the label and the box are hidden.
    lbAdvance->setVisible(k->advance != nullptr);
    edtAdvance->setVisible(k->advance != nullptr);
    showAdvance();
    ShowBillState();
}

void Tfrm_paycheck::showAdvance()
{
    // When the kind is 0 and the master is not being edited, the trader is ignored and the box is
    // left empty. Otherwise SURAMT is read fresh from BAS_COMPANY with null taken as 0, so a
    // trader without a balance shows zero at AmountDecimal places.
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
    // The base runs first, and read-only is then forced on top of its state for kinds 3 and 4. The
    // second grid can be edited only while the master is being edited.
    Tfrm_MasterDetail2::ShowBillState();
    if (const CheckKind *k = kindOf(kind()); k && k->firstReadOnly)
        DBGridEh1->setReadOnly(true);
    DBGridEh3->setReadOnly(!qryMaster->isEditing());
}

void Tfrm_paycheck::act_EditExecute()
{
    Tfrm_MasterDetail2::act_EditExecute();
    // Focus moves only if the base actually entered edit state.
    if (qryMaster->state() == db::DataSet::State::Edit)
        TryFocus(lookupBox(u"TRADERID"));
}

void Tfrm_paycheck::pickBills(bool secondGrid, const db::Value &trader, bool payable)
{
    const Set set = payable ? Set::Payable : Set::Receivable;
    // The select is held in a local string because source.select keeps only a pointer. exec below
    // is modal, so the picker finishes before the string goes out of scope.
    const std::u16string select = openbills::pickerSelect(set, openbills::Labels::Check).toStdU16String();
    bill::SourceLines source = descriptor().source;
    source.select = select.c_str();
    // Each chosen row is appended to the grid's own set with DETAILKIND 0 or 1, so that
    // linesSelect later reads it back into the same grid.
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
    // The kind is required first, because it decides which trader is checked and which set is
    // listed.
    if (CheckRequiredEdits({QStringLiteral("往来类型:")}, {lookupBox(u"BILLKIND")}) != 1)
        return;
    const CheckKind *k = kindOf(kind());
    if (!k)
        return;
    // Kinds 1 and 2 take the first grid's bills from CTRADERID. For example, kind 1 requires
    // "应收客户" and lists its receivables.
    const bool second = k->firstFromSecondTrader;
    if (CheckRequiredEdits({traderCaption(second)}, {lookupBox(second ? u"CTRADERID" : u"TRADERID")}) != 1)
        return;
    pickBills(false, qryMaster->value(second ? u"CTRADERID" : u"TRADERID"), k->firstSet == Set::Payable);
}

// The second grid's "增加明细": only kinds 5 and 6 use that grid.
void Tfrm_paycheck::MenuItem1Click()
{
    const CheckKind *k = kindOf(kind());
    // The second grid's picker opens only while editing, and only for kinds 5 and 6.
    if (!qryMaster->isEditing() || !k || !k->secondGrid)
        return;
    if (CheckRequiredEdits({traderCaption(true)}, {lookupBox(u"CTRADERID")}) != 1)
        return;
    pickBills(true, qryMaster->value(u"CTRADERID"), k->secondSet == Set::Payable);
}

void Tfrm_paycheck::MenuItem2Click()
{
    // Deletes the current second-grid row, and only while editing with a row present.
    if (qryMaster->isEditing() && qryDetail2->isActive() && !qryDetail2->isEmpty())
        qryDetail2->deleteRecord();
}

TARVO_REGISTER_WINDOW(Tfrm_paycheck)
