/*
 * A read-only journal window over the alldetail view. It builds a search panel above the inherited
 * grid, fills the panel's lists from the database when it opens, and on each search passes the
 * panel's values to ReportQuery with kSearch. The statement's "?" marks are then renamed :P1, :P2
 * and so on, and the list is reopened with those values. The constructor builds the panel and
 * clears the edit hooks before InitWindow, which needs the widgets. InitWindow fills the lists,
 * loads templates, sets up the still-empty grid, checks rights and withholds every editing action.
 */
#include "app/reports/Tfrm_repAllDetail.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/NullableDateEdit.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/AppMessages.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/grid/DataGrid.h"

namespace {

using R = ReportDescriptor;
using Bind = R::Bind;

// Journal grid columns. Name and specs are hidden, and the date shows as yyyy-mm-dd.
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"BILLTYPE", u"单据类型"},
    {u"STORENAME", u"仓库名"},
    {u"BILLCODE", u"单号"},
    {.field = u"BILLDATE", .title = u"单据日期", .format = u"yyyy-mm-dd"},
    {u"WARECODE", u"料号"},
    {.field = u"WARENAME", .title = u"品名", .visible = false},
    {.field = u"WARESPECS", .title = u"规格", .visible = false},
    {u"WARECOLOR", u"颜色"},
    {u"UNITNAME", u"单位"},
    {u"QUANTITY", u"数量"},
    {u"PRICE", u"价格"},
    {u"REMARK", u"备注"}};

// Before the first search the list has no rows to show (a refresh reads none).
constexpr Tfrm_Baseabc::Descriptor kJournal{.selectSql = u"select * from alldetail where 1=0",
                                            .logKeyField = u"wareCode",
                                            .moduleCode = u"7090",
                                            .columns = kColumns};

// The bill types in the list's order after "所有类型": the journal's view
// names each by the caption of its bill window.
constexpr const char16_t *kBillTypes[] = {
    u"所有单据类型", u"销售订单",   u"销售出货",   u"销售退货",           u"采购计划单",         u"采购收货",
    u"采购退货",     u"其他入库",   u"其他出库",   u"盘点单",             u"仓库调拔单",         u"生产领料单",
    u"生产退料单",   u"成品入库单", u"成品出库单", u"生产入仓单",         u"生产出仓单",         u"产品接外加工收货单",
    u"产品接外加工送货单", u"产品接外加工退货单", u"外发出货单", u"外发收货单", u"外发退货单", u"客户起模订货单",
    u"模具加工订购单", u"模具进货单", u"模具退货单"};

// The clauses of the search, in their order; each "?" takes the panel's
// value, bound.
constexpr R::Condition kSearch[] = {
    {.name = u"cbBilltype", .clause = {u" and billtype=?"}},
    {.name = u"cbDepot", .clause = {u" and storeName=?"}},
    {.control = R::Control::Date,
     .name = u"dtBill1",
     .name2 = u"dtBill2",
     .clause = {u" and BILLDATE >=? and BILLDATE<=?", u" and BILLDATE >=?", u" and BILLDATE<=?", Bind::Date}},
    {.name = u"edtbillcode1",
     .name2 = u"edtBillcode2",
     .clause = {u" and billcode >=? and billcode<=?", u" and billcode >=?", u" and billcode<=?"}},
    {.name = u"edCode", .clause = {u" and WARECODE like ? escape '\\'", nullptr, nullptr, Bind::Begins}},
    {.name = u"edName", .clause = {u" and WARENAME like ? escape '\\'", nullptr, nullptr, Bind::Begins}},
    {.name = u"edColor", .clause = {u" and WARECOLOR like ? escape '\\'", nullptr, nullptr, Bind::Begins}},
    {.name = u"DBLookupComboboxEh2",
     .clause = {u"  and gdtypeid in (select gdtypeid  from bas_waretype where lcode like ? escape '\\')", nullptr,
                nullptr, Bind::Begins}},
    {.name = u"dlDepet", .clause = {u" and departmentid=?", nullptr, nullptr, Bind::Key}}};

// Only the conditions and the head matter here. "where 1=1" lets every clause in kSearch start
// with " and ", including the first one bound.
constexpr ReportDescriptor kSearchStatement{.conditions = kSearch, .head = u"select * from alldetail where 1=1"};

// Inserted at index 0 of the bill type list, ahead of "所有单据类型", so indexes 0 and 1 both mean every
// type. searchQuery binds a type only from index 2 on.
const QString kAllTypes = QStringLiteral("所有类型");
// Index 0 of the warehouse list, which searchQuery never binds.
const QString kAllDepots = QStringLiteral("所有仓库");

// An empty box gives a null db::Value, the same as an unset date or an unchosen look-up.
db::Value textOf(const QString &t) { return t.isEmpty() ? db::Value() : db::Value(t); }

// The statement's "?" as the named parameters :P1, :P2 ... the list binds.
QString named(const QString &sql)
{
    // Copies the statement character by character, replacing each "?" outside quotes with the next
    // number. For example, " and billtype=? and BILLDATE >=?" becomes " and billtype=:P1 and
    // BILLDATE >=:P2".
    QString out;
    int n = 0;
    // Each apostrophe flips the quoted state, so a "?" inside a literal stays as it is. A doubled
    // quote flips twice and leaves the state unchanged.
    bool quoted = false;
    for (const QChar c : sql) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'?' && !quoted) {
            // Numbering starts at 1, matching the P1, P2 names that Button1Click gives the values.
            out += QStringLiteral(":P%1").arg(++n);
            continue;
        }
        out += c;
    }
    return out;
}

// Shows the wait cursor for the life of the object and restores it at scope exit, including when
// reopening the list throws.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A keyed look-up: an empty first item, then the key and name of each row.
void fillLookup(QComboBox *box, const QString &sql)
{
    box->clear();
    // The empty first item has no data, so leaving it chosen yields an invalid QVariant and
    // therefore a null value in searchQuery.
    box->addItem(QString());
    try {
        Tfrm_Base0003::ReadRows(appContext().dataModule()->trSpeedRead(), sql, {}, [box](db::Statement &row) {
            // Column 1 is shown as the text and column 0 is kept as the item's data, which becomes
            // the bound key.
            box->addItem(row.value(1).toString(), row.value(0).toVariant());
        });
    } catch (const db::DbError &e) {
        // A failed read is reported and the box keeps the empty item plus any rows added before
        // the error.
        DbErrorPresenter::show(e);
    }
}

} // namespace

// The int argument is not used.
Tfrm_repAllDetail::Tfrm_repAllDetail(QWidget *owner, int) : Tfrm_Baseabc(owner, kJournal)
{
    setWindowTitle(QStringLiteral("仓库进出存流水账查询"));
    buildPanel();
    // Read only: editing writes no log row.
    viewFDB->setBeforeEdit({});
    viewFDB->setAfterCancel({});
    viewFDB->setAfterPost({});
    viewFDB->setBeforeDelete({});
    // Runs after buildPanel because it fills and reads the panel's widgets.
    InitWindow();
}

void Tfrm_repAllDetail::buildPanel()
{
    GroupBox2 = new QGroupBox(QStringLiteral("查找区"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *grid = new QGridLayout(GroupBox2);
    // The object names match the names in kSearch.
    auto combo = [this](const char *name) {
        auto *b = new QComboBox(GroupBox2);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(120);
        return b;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(GroupBox2);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto date = [this](const char *name) {
        auto *d = new NullableDateEdit(GroupBox2);
        d->setObjectName(QString::fromLatin1(name));
        return d;
    };
    cbBilltype = combo("cbBilltype");
    for (const char16_t *t : kBillTypes)
        cbBilltype->addItem(QString::fromUtf16(t));
    cbDepot = combo("cbDepot");
    dtBill1 = date("dtBill1");
    dtBill2 = date("dtBill2");
    edCode = edit("edCode");
    edName = edit("edName");
    edtbillcode1 = edit("edtbillcode1");
    edtBillcode2 = edit("edtBillcode2");
    edColor = edit("edColor");
    dlDepet = combo("dlDepet");
    DBLookupComboboxEh2 = combo("DBLookupComboboxEh2");
    Button1 = new QPushButton(QStringLiteral("查找"), GroupBox2);
    Button1->setObjectName(QStringLiteral("Button1"));

    // Puts a label at the given column and its widget one cell to the right. A range adds "至" and
    // its second widget, taking four cells, so the third block of each row spans columns 4 to 7.
    auto place = [&](int row, int column, const QString &label, QWidget *w, QWidget *w2 = nullptr) {
        grid->addWidget(new QLabel(label, GroupBox2), row, column);
        grid->addWidget(w, row, column + 1);
        if (w2) {
            grid->addWidget(new QLabel(QStringLiteral("至"), GroupBox2), row, column + 2);
            grid->addWidget(w2, row, column + 3);
        }
    };
    place(0, 0, QStringLiteral("单据类型："), cbBilltype);
    place(0, 2, QStringLiteral("仓库选择："), cbDepot);
    place(0, 4, QStringLiteral("单据日期："), dtBill1, dtBill2);
    place(1, 0, QStringLiteral("料号："), edCode);
    place(1, 2, QStringLiteral("品名："), edName);
    place(1, 4, QStringLiteral("单号："), edtbillcode1, edtBillcode2);
    place(2, 0, QStringLiteral("颜色："), edColor);
    place(2, 2, QStringLiteral("部门："), dlDepet);
    place(2, 4, QStringLiteral("货物类别："), DBLookupComboboxEh2);
    // Column 7 is free on row 2 because the goods type block there takes only columns 4 and 5. The
    // stretch on column 8 keeps the cells packed to the left.
    grid->addWidget(Button1, 2, 7);
    grid->setColumnStretch(8, 1);
    // Above the grid, so that the conditions and the list read top down.
    qobject_cast<QVBoxLayout *>(layout())->insertWidget(0, GroupBox2);
    // act_findExecute clicks this button, so the toolbar and the button run the same search.
    onCommand(Button1, &QPushButton::clicked, [this] { Button1Click(); });
}

void Tfrm_repAllDetail::InitWindow()
{
    LogKeyField = QStringLiteral("wareCode");
    ModuleCode = QStringLiteral("7090");
    // The window's object name is its class name without the first letter, for example
    // "Tfrm_repAllDetail" becomes "frm_repAllDetail".
    QString name = QString::fromLatin1(metaObject()->className());
    name.remove(0, 1);
    setObjectName(name);
    cbBilltype->insertItem(0, kAllTypes);
    // The key is the path code LCODE, which the goods type clause matches as a beginning, so a
    // chosen type also finds its subtypes.
    fillLookup(DBLookupComboboxEh2,
               QStringLiteral("select LCODE, NAME from BAS_WARETYPE where LCODE is not null order by LCODE"));
    // The department key is bound as itself against departmentid.
    fillLookup(dlDepet, QStringLiteral("select DEPARTMENTID, NAME from BAS_DEPT order by CODE"));
    move(0, 0);
    appContext().dataModule()->WriteOpLog(windowTitle(), QStringLiteral("进入") + windowTitle());
    try {
        // Fills the list with warehouse names, since the search compares storeName by text.
        appContext().dataModule()->FillComboFromSQL(cbDepot, QStringLiteral("select name from bas_Depot  "));
    } catch (const db::DbError &e) {
        DbErrorPresenter::show(e);
    }
    cbDepot->insertItem(0, kAllDepots);
    cbDepot->setCurrentIndex(0);
    loadTemplates();
    setUpGrid(false); // the list stays closed until the first search
    CheckRights();    // a refusal ends the opening
    // The view cannot be edited, so every editing action is withheld.
    for (QAction *a : {act_add, act_Edit, act_Cancel, act_Save, act_check, act_unCheck, act_delete})
        Withhold(a);
    // Only PRICE and QUANTITY take the login's decimals. Every other column skips the write back
    // through continue.
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        grid::GridColumn c = DBGridEh1->column(i);
        if (c.fieldName == QLatin1String("PRICE"))
            c.displayFormat = DecimalFormat(LoginDecimals(NumberKind::Price));
        else if (c.fieldName == QLatin1String("QUANTITY"))
            c.displayFormat = DecimalFormat(LoginDecimals(NumberKind::Quantity));
        else
            continue;
        DBGridEh1->setColumn(i, c);
    }
    // After the insertion at index 0, 销售出货 sits at index 3, so the window opens filtered to that
    // type.
    cbBilltype->setCurrentIndex(cbBilltype->findText(QStringLiteral("销售出货")));
}

ReportQuery Tfrm_repAllDetail::searchQuery() const
{
    // One input pair per condition of kSearch, with the index matching its position. The second
    // member is used only by the range conditions.
    QList<ReportQuery::Input> in(qsizetype(std::size(kSearch)));
    // "所有类型" and "所有单据类型" list every type.
    if (cbBilltype->currentIndex() >= 2)
        in[0].first = db::Value(cbBilltype->currentText());
    // Index 0 is "所有仓库", so no warehouse is bound.
    if (cbDepot->currentIndex() > 0)
        in[1].first = db::Value(cbDepot->currentText());
    // An empty date leaves its bound open. If both dates are empty, the date clause has nothing to
    // bind.
    in[2] = {dtBill1->isNull() ? db::Value() : db::Value(dtBill1->value()),
             dtBill2->isNull() ? db::Value() : db::Value(dtBill2->value())};
    in[3] = {textOf(edtbillcode1->text()), textOf(edtBillcode2->text())};
    in[4].first = textOf(edCode->text());
    in[5].first = textOf(edName->text());
    in[6].first = textOf(edColor->text());
    // The look-ups bind the data of the chosen item, and the empty first item gives a null value.
    in[7].first = db::Value::fromVariant(DBLookupComboboxEh2->currentData());
    in[8].first = db::Value::fromVariant(dlDepet->currentData());
    return ReportQuery::build(kSearchStatement, in);
}

void Tfrm_repAllDetail::act_findExecute() { Button1->click(); }

void Tfrm_repAllDetail::Button1Click()
{
    // named() numbers the "?" marks in the order they appear in the text, so the i-th value must
    // belong to the i-th "?" of q.sql(), and it is named P followed by i+1.
    const ReportQuery q = searchQuery();
    QList<std::pair<QString, db::Value>> values;
    for (qsizetype i = 0; i < q.values().size(); ++i)
        values.append({QStringLiteral("P%1").arg(i + 1), q.values()[i]});
    // Declared after the values are built, so the wait cursor covers only the reopen.
    WaitCursor wait;
    reopenList(named(q.sql()), values);
}

// Registers the window class under its name so the window can be opened by that name.
TARVO_REGISTER_WINDOW(Tfrm_repAllDetail)
