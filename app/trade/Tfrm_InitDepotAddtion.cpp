/*
 * Edits one opening-stock row in a dialog that Tfrm_baseabcAddtion builds from a field table,
 * adding a goods-finder button and five read-only boxes showing the chosen goods' attributes.
 * RefreshEditorStates takes those attributes from the goods lookup's rows and enables the batch
 * fields only for cost method 2. The amount follows quantity times price. On save, ValidateRecord
 * checks the required and batch fields, then fillLedgerColumns stamps the ledger columns;
 * saveNewClick remembers the warehouse so that DataAfterInsert can start the next new row in it.
 */
#include "app/trade/Tfrm_InitDepotAddtion.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/kit/AppError.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/GoodsDialogOpeners.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/finders/Tfrm_findWareInfo2.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/LookupComboBox.h"

TARVO_REGISTER_WINDOW(Tfrm_InitDepotAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;

// The goods offered: those whose cost method has a row of kind 102, with
// what the read-only boxes show. The columns are read by position below.
enum GoodsColumn { GoodsId, Name, Code, Color, Specs, PerNum, CostType, UnitName, CostName };
// The inner join on kind 102 drops goods whose COSTTYPE has no such row, so they are never
// offered.
constexpr const char16_t *kGoods =
    u"select g.GOODSID, g.NAME as \"品名\", g.CODE as \"料号\", g.COLOR as \"颜色\", g.SPECS as \"规格\", g.PERNUM, "
    u"g.COSTTYPE, u.NAME as UNITNAME, k.NAME as COSTNAME from BAS_WAREINF g join BAS_DATALIB k on k.KIND = 102 and "
    u"k.ID = g.COSTTYPE left join BAS_UNIT u on u.UNITID = g.UNITID order by g.CODE";

// The Own entries only reserve a labelled slot; the constructor places the button and the
// read-only boxes into them by label.
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"仓库名称", .field = u"STOREID", .kind = Kind::Lookup,
     .lookupSql = u"select STOREID, NAME, CODE from BAS_DEPOT order by CODE, strlen(CODE)",
     .addDialog = u"Tfrm_DepotAddtion", .addCaption = u"仓库资料"},
    {.label = u"货品名称", .field = u"GOODSID", .kind = Kind::Lookup, .lookupSql = kGoods},
    {.label = u"查找货品", .kind = Kind::Own},
    {.label = u"期初数量", .field = u"QUANTITY", .kind = Kind::Number},
    {.label = u"成本单价", .field = u"PRICE", .kind = Kind::Number},
    {.label = u"期初金额", .field = u"AMOUNT", .kind = Kind::Number, .readOnly = true},
    {.label = u"批号", .field = u"BATCHCODE", .maxLength = 32},
    {.label = u"有效期至", .field = u"VALIDDATE", .kind = Kind::Date},
    {.label = u"生产日期", .field = u"PRODUCEDDATE", .kind = Kind::Date},
    {.label = u"货品规格", .kind = Kind::Own},
    {.label = u"货品颜色", .kind = Kind::Own},
    {.label = u"单位", .kind = Kind::Own},
    {.label = u"成本算法", .kind = Kind::Own},
    {.label = u"公斤含数", .kind = Kind::Own},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{nullptr, u"ID", kFields, nullptr};

constexpr int kSpecificIdentification = 2;

// Read-only and without focus, so Tab passes these boxes by.
QLineEdit *shownOnly()
{
    auto *edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// Null reads as the default Decimal, the same value the checks compare against, so a blank field
// is refused just like a zero.
db::Decimal decimalOf(const db::Value &v) { return v.isNull() ? db::Decimal() : v.toDecimal(); }

} // namespace

Tfrm_InitDepotAddtion::Tfrm_InitDepotAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_InitDepotAddtion"));
    btnFindGoods = new QPushButton(QStringLiteral("查找货品"));
    btnFindGoods->setObjectName(QStringLiteral("btnFindGoods"));
    placeEditor(u"查找货品", btnFindGoods);
    // Each label is paired with the member that receives its new box, so one loop creates and
    // places all five.
    const std::pair<const char16_t *, QLineEdit **> shown[] = {{u"货品规格", &edtSpecs}, {u"货品颜色", &edtColor},
                                                                {u"单位", &edtUnit},     {u"成本算法", &edtCostName},
                                                                {u"公斤含数", &edtPerNum}};
    for (const auto &[label, edit] : shown) {
        *edit = shownOnly();
        placeEditor(label, *edit);
    }
    auto *goods = editor<ui::LookupComboBox>(u"GOODSID");
    // The drop-down shows code, name, colour and specs, by their GoodsColumn positions.
    goods->setListColumns({Code, Name, Color, Specs});
    goods->setMinimumWidth(200);
    onCommand(goods, &ui::LookupComboBox::addRequested, [this] {
        // A goods added through the goods dialog is put into the GOODSID lookup.
        addToLookup(u"GOODSID", [] { return ShowGoodsDialog(QStringLiteral("Tfrm_WareInfoaddtion"), 1, QStringLiteral("货品资料")); });
    });
    onCommand(btnFindGoods, &QPushButton::clicked, [this] { findGoods(); });
    for (const char16_t *f : {u"QUANTITY", u"PRICE"}) {
        // editor<QLineEdit> can return null, so only the boxes that exist are widened.
        if (auto *edit = editor<QLineEdit>(f))
            edit->setMinimumWidth(120);
    }
}

// Read from the database rather than from the lookup list. No goods gives 0, which is never method
// 2, so the batch checks are skipped.
int Tfrm_InitDepotAddtion::costMethod() const
{
    const db::Value goods = dsMaster() ? dsMaster()->value(u"GOODSID") : db::Value();
    if (goods.isNull())
        return 0;
    return appContext()
        .dataModule()
        ->SelectValue(QStringLiteral("select COSTTYPE from BAS_WAREINF where GOODSID=?"), {goods})
        .toInt();
}

void Tfrm_InitDepotAddtion::RefreshEditorStates()
{
    const db::DataSet *ds = dsMaster();
    const bool active = ds && ds->state() != db::DataSet::State::Inactive;
    const bool inserting = active && ds->state() == db::DataSet::State::Insert;
    const bool hasRow = active && (!ds->isEmpty() || inserting);
    // Warehouse and goods identify the row, so they can only be chosen while inserting.
    editor(u"STOREID")->setEnabled(inserting);
    editor(u"GOODSID")->setEnabled(inserting);
    btnFindGoods->setEnabled(inserting);

    // What the goods list says of the chosen goods.
    const QVariant goods = hasRow && !ds->value(u"GOODSID").isNull() ? ds->value(u"GOODSID").toVariant() : QVariant();
    // Nine empty texts, one per GoodsColumn; they stay empty when no list row matches, which
    // clears the boxes.
    QStringList texts(CostName + 1);
    const QAbstractItemModel *list = editor<ui::LookupComboBox>(u"GOODSID")->list();
    // A linear search of the lookup's rows, comparing GOODSID as text.
    for (int row = 0; goods.isValid() && list && row < list->rowCount(); ++row) {
        if (list->index(row, GoodsId).data().toString() == goods.toString()) {
            for (int c = 0; c <= CostName; ++c)
                texts[c] = list->index(row, c).data().toString();
            break;
        }
    }
    edtSpecs->setText(texts[Specs]);
    edtColor->setText(texts[Color]);
    edtUnit->setText(texts[UnitName]);
    edtCostName->setText(texts[CostName]);
    edtPerNum->setText(texts[PerNum]);
    // Empty or non-numeric CostType text converts to 0, which turns the batch fields off.
    const bool batch = texts[CostType].toInt() == kSpecificIdentification;
    setLocked(editor<QLineEdit>(u"BATCHCODE"), !batch);
    editor(u"VALIDDATE")->setEnabled(batch);
    editor(u"PRODUCEDDATE")->setEnabled(batch);
    // The amount is recomputed on every refresh as well.
    amountFromQuantity();
}

void Tfrm_InitDepotAddtion::amountFromQuantity()
{
    db::DataSet *ds = dsMaster();
    // Outside an edit the row is left untouched.
    if (!isEditing())
        return;
    const db::Value quantity = ds->value(u"QUANTITY");
    const db::Value price = ds->value(u"PRICE");
    if (quantity.isNull() || price.isNull())
        return;
    // Rounded to 4 places: quantity 3 at price 1.23456 gives 3.70368, stored as 3.7037.
    const db::Decimal amount = (quantity.toDecimal() * price.toDecimal()).rounded(4);
    // An amount that already matches is not written again.
    if (ds->value(u"AMOUNT").isNull() || ds->value(u"AMOUNT").toDecimal() != amount) {
        ds->setValue(u"AMOUNT", amount);
        // Shown at once: the binder is still writing the edit that changed.
        editor<QLineEdit>(u"AMOUNT")->setText(amount.toString());
    }
}

void Tfrm_InitDepotAddtion::quantityExit()
{
    // No goods chosen: there is no price to propose.
    if (!isEditing() || dsMaster()->value(u"GOODSID").isNull())
        return;
    const db::Value price = appContext().dataModule()->SelectValue(
        QStringLiteral("select price from pur_rpicedetail where goodsid=?"), {dsMaster()->value(u"GOODSID")});
    // The price is replaced on every exit from the quantity box, including one the user typed.
    dsMaster()->setValue(u"PRICE", db::Decimal::fromString(price.toString()));
}

bool Tfrm_InitDepotAddtion::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == editor(u"QUANTITY"))
        CommandBoundary::run([this] { quantityExit(); });
    // Every event still goes to the base filter.
    return Tfrm_baseabcAddtion::eventFilter(watched, event);
}

void Tfrm_InitDepotAddtion::findGoods()
{
    if (!isEditing())
        return;
    Tfrm_findWareInfo2 finder(this);
    finder.exec();
    // Checked again after the modal finder returns, since the row may have left its edit state
    // meanwhile.
    if (!isEditing())
        return;
    const int goods = finder.chosenGoods();
    // A finder result of 0 means no choice and clears the goods.
    dsMaster()->setValue(u"GOODSID", goods ? db::Value(goods) : db::Value());
    // The editors are refreshed so they show the new GOODSID.
    binder()->refresh();
}

bool Tfrm_InitDepotAddtion::ValidateRecord()
{
    db::DataSet *ds = dsMaster();
    // Without a data set there is nothing to check and the save goes ahead.
    if (!ds)
        return true;
    if (ds->value(u"STOREID").isNull() || ds->value(u"GOODSID").isNull()) {
        AppMessageBox(QStringLiteral("仓库,货品名称不能为空"), QStringLiteral("提示"));
        return false;
    }
    const int method = costMethod();
    // For cost method 2 the checks run in order and only the first refusal is shown: an empty
    // batch and a zero quantity report just the batch.
    if (method == kSpecificIdentification) {
        const struct
        {
            bool refused;
            const char16_t *field;
            const char *message;
        } checks[] = {
            {ds->value(u"BATCHCODE").toString().isEmpty(), u"BATCHCODE", "货品采用个别计价法时,批号不能为空"},
            {decimalOf(ds->value(u"QUANTITY")) <= db::Decimal(), u"QUANTITY", "货品采用个别计价法时,数量要大于0!"},
            {decimalOf(ds->value(u"PRICE")) <= db::Decimal(), u"PRICE", "货品采用个别计价法时,成本单价要大于0!"},
        };
        for (const auto &c : checks) {
            if (c.refused) {
                AppMessageBox(QString::fromUtf8(c.message), QStringLiteral("提示"));
                TryFocus(editor(c.field));
                return false;
            }
        }
    }
    // A database error or an invalid start date is shown, and the save is refused.
    try {
        return fillLedgerColumns(method);
    } catch (const db::DbError &e) {
        DbErrorPresenter::show(e);
    } catch (const AppError &e) {
        AppMessageBox(e.text(), QStringLiteral("提示"));
    }
    return false;
}

bool Tfrm_InitDepotAddtion::fillLedgerColumns(int method)
{
    db::DataSet *ds = dsMaster();
    Tfrm_Base0003 &dm = *appContext().dataModule();
    const QString startText
        = dm.SelectValue(QStringLiteral("select DataValue from BASESYSTEMINFO where Name = 'StartDate'")).toString().trimmed();
    // The start date must be stored in ISO form; anything else stops the save with the text
    // quoted.
    const QDate start = QDate::fromString(startText, Qt::ISODate);
    if (!start.isValid())
        throw AppError(QStringLiteral("账套启用日期\"%1\"不是有效的日期,不能保存").arg(startText));
    // The cost method, negated, is both the bill id and the bill type: method 2 gives -2.
    const int bill = -method;
    // The next item number within that bill; with no rows yet the null maximum reads as 0, giving
    // 1.
    const int itemNo
        = dm.SelectValue(QStringLiteral("Select Max(ItemNo) as NewItemNo From BAS_FULLBILL Where BillType=? and BillID=?"),
                         {bill, bill})
              .toInt()
          + 1;
    // The duplicate check runs only for a new row; the row with ID -9999 is not counted.
    if (ds->state() == db::DataSet::State::Insert) {
        // One opening row per goods and warehouse, whatever cost method the
        // goods had when it was entered.
        const int opened = dm.SelectValue(QStringLiteral("select Count(*) from BAS_FULLBILL where ID <> -9999 and "
                                                         "BillID < 0 and GoodsID = ? and StoreID = ?"),
                                          {ds->value(u"GOODSID"), ds->value(u"STOREID")})
                               .toInt();
        if (opened > 0) {
            AppMessageBox(QStringLiteral("此仓库,此料号的库存已初始化,不能保存"), QStringLiteral("提示"));
            return false;
        }
    }
    // Dated the day before the start date, so the row falls before every bill dated from the start
    // on.
    ds->setValue(u"BILLDATE", start.addDays(-1).startOfDay());
    // The item number and a new key are assigned on every save, edits included.
    ds->setValue(u"ITEMNO", itemNo);
    ds->setValue(u"ID", dm.GetFullBillKey(QString(), QStringLiteral("BAS_FULLBILL")));
    ds->setValue(u"BILLID", bill);
    ds->setValue(u"BILLTYPE", bill);
    ds->setValue(u"IOFLAG", 1);
    // The bill code is "期初~~" followed by the method number, e.g. "期初~~2".
    ds->setValue(u"BILLCODE", QString(QStringLiteral("期初~~") + QString::number(method)));
    // The entered quantity, price and amount also fill the balance and difference columns.
    ds->setValue(u"EQTY", ds->value(u"QUANTITY"));
    ds->setValue(u"EPRICE", ds->value(u"PRICE"));
    ds->setValue(u"EAMOUNT", ds->value(u"AMOUNT"));
    ds->setValue(u"DIFAMOUNT", ds->value(u"AMOUNT"));
    ds->setValue(u"PERNUM", 1);
    if (ds->state() == db::DataSet::State::Insert) {
        // The reference counters are zeroed only for a new row, so an edit keeps them.
        ds->setValue(u"BREFERQTY", 0);
        ds->setValue(u"BREFERCOUNT", 0);
    }
    return true;
}

void Tfrm_InitDepotAddtion::saveNewClick()
{
    db::DataSet *ds = dsMaster();
    if (!ds)
        return;
    // The warehouse is kept before the base saves and starts the next row.
    if (ds->state() != db::DataSet::State::Inactive && !ds->isEmpty() && !ds->value(u"STOREID").isNull())
        m_lastDepot = quint16(ds->value(u"STOREID").toInt());
    Tfrm_baseabcAddtion::saveNewClick();
    // A new row starts with zero quantity, price and amount, and the boxes show "0.0".
    if (ds->state() == db::DataSet::State::Insert) {
        for (const char16_t *f : {u"QUANTITY", u"PRICE", u"AMOUNT"}) {
            ds->setValue(f, db::Decimal());
            editor<QLineEdit>(f)->setText(QStringLiteral("0.0"));
        }
    }
    TryFocus(editor(u"STOREID"));
}

void Tfrm_InitDepotAddtion::DataAfterInsert(db::DataSet &dataSet)
{
    Tfrm_baseabcAddtion::DataAfterInsert(dataSet);
    // 0 means no warehouse has been remembered, so the base default stays.
    if (m_lastDepot != 0)
        dataSet.setValue(u"STOREID", int(m_lastDepot));
}
