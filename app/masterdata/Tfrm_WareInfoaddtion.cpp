/*
 * Edits one goods in a dialog that Tfrm_baseabcAddtion builds from kFields. The constructor reads
 * the isZipper and isAllowSprice options. It then chooses the SPECS and COLOR editors by that
 * option and wires the pieces-weight computation, the stock-per-warehouse grid and the pictures
 * panel. The base calls back into ValidateRecord before a save, DataAfterInsert on a new row,
 * DataAfterSave after a commit and RefreshEditorStates on a refresh. RefreshEditorStates goes
 * through followGoods, which reloads pictures and stock only when the shown goods changes.
 * saveNewClick records type and units in m_last* members that the next DataAfterInsert copies into
 * the new goods.
 */
#include "app/masterdata/Tfrm_WareInfoaddtion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/AddGoodsType.h"
#include "app/masterdata/DuplicateCode.h"
#include "app/masterdata/GoodsPictures.h"
#include "app/masterdata/SetWhenNull.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/grid/DataBinder.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/LookupComboBox.h"

TARVO_REGISTER_WINDOW(Tfrm_WareInfoaddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
// Page captions: fields whose .page names one of them go on that page, and fields without one sit
// above the pages. The letter after & is the page's Alt shortcut.
constexpr const char16_t *kBasic = u"基本信息&B";
constexpr const char16_t *kStock = u"存货信息&W";
constexpr const char16_t *kPictures = u"产品图片&I";
constexpr const char16_t *kUnits = u"select UNITID, NAME from BAS_UNIT";

// Own fields get their editors from the constructor through placeEditor. The last two have no
// field and are placed by their label.
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"料号", .field = u"CODE", .maxLength = 32},
    {.label = u"品名", .field = u"NAME", .kind = Kind::DropDown},
    {.label = u"第二品名", .field = u"WEIGHTCODE", .maxLength = 32},
    {.label = u"简称", .field = u"SHORTNAME", .maxLength = 64, .page = kBasic},
    {.label = u"货品类别", .field = u"GDTYPEID", .kind = Kind::Lookup,
     .lookupSql = u"select GDTYPEID, NAME, CODE from BAS_WARETYPE order by code,strlen(code)", .page = kBasic},
    {.label = u"单位", .field = u"UNITID", .kind = Kind::Lookup, .lookupSql = kUnits,
     .addDialog = u"Tfrm_BasUnitAddtion", .addCaption = u"计量单位", .page = kBasic},
    {.label = u"重量单位", .field = u"UINT2", .kind = Kind::Lookup, .lookupSql = kUnits,
     .addDialog = u"Tfrm_BasUnitAddtion", .addCaption = u"计量单位", .page = kBasic},
    {.label = u"单位含数", .field = u"PERNUM", .kind = Kind::Number, .page = kBasic},
    {.label = u"单重(克)", .field = u"WEIGHT", .kind = Kind::Number, .page = kBasic},
    {.label = u"规格型号", .field = u"SPECS", .kind = Kind::Own, .page = kBasic},
    {.label = u"颜色", .field = u"COLOR", .kind = Kind::Own, .page = kBasic},
    {.label = u"成本核算", .field = u"COSTTYPE", .kind = Kind::Lookup,
     .lookupSql = u"select ID, NAME from BAS_DATALIB where KIND=106", .page = kBasic},
    {.label = u"货架", .field = u"BARCODE", .maxLength = 32, .page = kBasic},
    {.label = u"参考进价", .field = u"PPRICE", .kind = Kind::Number, .page = kBasic},
    {.label = u"参考销价", .field = u"SPRICE", .kind = Kind::Number, .page = kBasic},
    {.label = u"最新进价", .field = u"LOWPRICE", .kind = Kind::Number, .readOnly = true, .page = kBasic},
    {.label = u"最新销价", .field = u"HIGHPRICE", .kind = Kind::Number, .readOnly = true, .page = kBasic},
    {.label = u"备注", .field = u"REMARK", .kind = Kind::Memo, .page = kBasic},
    {.label = u"最高库存", .field = u"TOPQTY", .kind = Kind::Number, .page = kStock},
    {.label = u"最低库存", .field = u"DOWNQTY", .kind = Kind::Number, .page = kStock},
    {.label = u"仓库库存", .kind = Kind::Own, .page = kStock},
    {.label = u"产品图片", .kind = Kind::Own, .page = kPictures},
};
// The opening select can match no row (1<>1), so the dataset opens with the table's columns and no
// data.
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_WAREINF", u"GOODSID", kFields,
                                                  u"select * from bas_wareinf where 1<>1"};

// Index of the first tab, which new goods and Enter from the second name return to.
enum Page { BasicPage = 0 };
constexpr int kSizes = 20;
constexpr int kColours = 21;
constexpr int kDefaultCostMethod = 3;

// 1000 divided by the number the text reads as; none for a text that is no
// number, or zero, on the way to one ("0.", "-", ".").
std::optional<db::Decimal> thousandOver(const QString &text)
{
    const std::optional<db::Decimal> n = db::Decimal::parse(text);
    if (!n || n->isZero())
        return std::nullopt;
    try {
        return db::Decimal(1000).divided(*n, 6);
    } catch (const db::DbError &) {
        return std::nullopt; // too large a result for any field
    }
}

// True when control is the editor itself or a widget inside it, such as a combo box's line edit. A
// null editor matches nothing.
bool within(const QWidget *editor, const QWidget *control)
{
    return editor && (editor == control || editor->isAncestorOf(control));
}

} // namespace

// The int argument is ignored. The pictures panel and stock grid are created here and placed on
// their pages below; qryOnDepot takes the dialog as parent.
Tfrm_WareInfoaddtion::Tfrm_WareInfoaddtion(QWidget *owner, int)
    : Tfrm_baseabcAddtion(owner, kDialog), pictures(new GoodsPictures), gridOnDepot(new grid::DataGrid),
      qryOnDepot(new db::DataSet(appContext().dataModule()->dbDemo(), this))
{
    setObjectName(QStringLiteral("frm_WareInfoaddtion"));
    Tfrm_Base0003 &dm = *appContext().dataModule();
    const QString zipper = dm.ReadOption(QStringLiteral("isZipper"));
    // An empty option counts as '0'. Sale price is allowed only when the option's first character
    // exists and is not '0': "1" allows it, while "" and "0" do not.
    m_zipper = zipper.isEmpty() ? QLatin1Char('0') : zipper.at(0);
    const QString salePrice = dm.ReadOption(QStringLiteral("isAllowSprice"));
    m_allowSalePrice = !salePrice.isEmpty() && salePrice.at(0) != QLatin1Char('0');

    // The name box is limited to 64 characters, filled with the names of BAS_DATALIB kind 100, and
    // shows no choice until one is made.
    auto *names = editor<QComboBox>(u"NAME");
    ui::setLengthLimit(names->lineEdit(), 64);
    dm.FillComboFromSQL(names, QStringLiteral("SELECT name FROM  BAS_DATALIB where kind=100"));
    names->setCurrentIndex(-1);

    // With isZipper '1', SPECS is picked from the size options, and COLOR is an editable box that
    // never adds typed text to its list.
    if (m_zipper == QLatin1Char('1')) {
        placeEditor(u"SPECS", optionLookup(kSizes, QStringLiteral("SPECS"), QStringLiteral("规格资料")));
        auto *colours = new QComboBox;
        colours->setEditable(true);
        colours->setInsertPolicy(QComboBox::NoInsert);
        ui::setLengthLimit(colours->lineEdit(), 64);
        dm.FillComboFromSQL(colours, QStringLiteral("SELECT name FROM  BAS_DATALIB where kind=21"));
        colours->setCurrentIndex(-1);
        placeEditor(u"COLOR", colours);
        connect(colours->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &typed) {
            // Typed colour text is written only when a row is already in edit, or when a row
            // exists and edit() puts it in edit. Otherwise the text stays in the box only.
            if (isEditing() || (dsMaster() && !dsMaster()->isEmpty() && dsMaster()->edit()))
                dsMaster()->setValue(u"COLOR", typed);
        });
    } else {
        // With any other isZipper value, SPECS is free text and COLOR is picked from the colour
        // options.
        auto *specs = new QLineEdit;
        ui::setLengthLimit(specs, 64);
        placeEditor(u"SPECS", specs);
        placeEditor(u"COLOR", optionLookup(kColours, QStringLiteral("COLOR"), QStringLiteral("颜色资料")));
    }

    auto *costs = editor<ui::LookupComboBox>(u"COSTTYPE");
    // The cost method can only be picked from its list: its add, edit, find and clear buttons are
    // hidden.
    for (QPushButton *b : {costs->addButton(), costs->editButton(), costs->findButton(), costs->clearButton()})
        b->hide();
    // The type lookup's "新增" opens AddGoodsType through addToLookup.
    onCommand(editor<ui::LookupComboBox>(u"GDTYPEID"), &ui::LookupComboBox::addRequested,
              [this] { addToLookup(u"GDTYPEID", &AddGoodsType); });

    auto *pieces = editor<QLineEdit>(u"PERNUM");
    auto *weight = editor<QLineEdit>(u"WEIGHT");
    // After the binder has written the typed value.
    onCommand(pieces, &QLineEdit::textEdited, [this] { piecesEdited(); });
    // Typing in the weight only marks it. The piece count is recomputed when editing finishes, so
    // focus passing through without typing changes nothing.
    connect(weight, &QLineEdit::textEdited, this, [this] { m_weightTyped = true; });
    onCommand(weight, &QLineEdit::editingFinished, [this] { weightLeft(); });

    const TLogInfo &log = appContext().logInfo();
    qryOnDepot->setObjectName(QStringLiteral("qryOnDepot"));
    qryOnDepot->setTransaction(&dm.trRead());
    // The row number XH numbers the warehouses of one goods. The :code parameter is set in
    // showStock before each open.
    qryOnDepot->setSelectSql(QStringLiteral("select row_number() over () as XH, v.* from V_BAS_ONDEPOT v "
                                            "where v.warecode=:code"));
    for (const char *f : {"QUANTITY", "PACKNUM", "LSNUM", "REALQTY"})
        qryOnDepot->setDisplayFormat(QLatin1String(f), DecimalFormat(log.QtyDecimal));
    qryOnDepot->setDisplayFormat(QStringLiteral("PRICE"), DecimalFormat(log.PriceDecimal));
    qryOnDepot->setDisplayFormat(QStringLiteral("AMOUNT"), DecimalFormat(log.AmountDecimal));
    gridOnDepot->setObjectName(QStringLiteral("gridOnDepot"));
    gridOnDepot->setReadOnly(true);
    // The grid is read-only and shows the dataset through a model that takes the dialog as parent.
    gridOnDepot->setSourceModel(new db::DataSetModel(qryOnDepot, this));
    QList<grid::GridColumn> columns;
    const struct
    {
        const char *field;
        const char16_t *title;
        int width;
    } stockColumns[] = {{"XH", u"序号", 40}, {"STORE_CODE", u"仓库代码", 80}, {"STORE_NAME", u"仓库", 120},
                        {"QUANTITY", u"库存数量", 90}, {"AMOUNT", u"库存金额", 90}};
    for (const auto &c : stockColumns) {
        grid::GridColumn g;
        g.fieldName = QLatin1String(c.field);
        g.title = QString::fromUtf16(c.title);
        g.width = c.width;
        columns << g;
    }
    gridOnDepot->setColumns(columns);
    // The stock grid and the pictures panel go to the places of their label-only fields.
    placeEditor(u"仓库库存", gridOnDepot);
    placeEditor(u"产品图片", pictures);
    pages()->setCurrentIndex(BasicPage);

}

// Builds a lookup over BAS_DATALIB rows of one kind, with KEYNAME aliasing NAME so the stored
// field holds the name itself. The drop-down shows the NAME and CODE columns.
ui::LookupComboBox *Tfrm_WareInfoaddtion::optionLookup(int kind, const QString &field, const QString &caption)
{
    auto *list = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    list->setTransaction(&appContext().dataModule()->trRead());
    list->setSelectSql(QStringLiteral("select NAME as KEYNAME, NAME, CODE from BAS_DATALIB where KIND=:KIND "
                                      "order by code,strlen(code)"));
    list->setParam(QStringLiteral("KIND"), kind);
    list->open();
    auto *box = new ui::LookupComboBox;
    box->setList(new db::DataSetModel(list, this), 0, 1);
    box->setListColumns({1, 2});
    // A value stored outside the options (a bulk run's colour "8") shows as stored.
    box->setShowsUnlistedKey(true);
    onCommand(box, &ui::LookupComboBox::addRequested, [=, this] { addOption(kind, field, caption, box); });
    // The list has the dialog as parent, so it is also scheduled for deletion when its box goes.
    connect(box, &QObject::destroyed, list, &QObject::deleteLater);
    return box;
}

// Adds an option of the kind and, while the goods is still in edit, writes its name into the
// field.
void Tfrm_WareInfoaddtion::addOption(int kind, const QString &field, const QString &caption, ui::LookupComboBox *box)
{
    // Does nothing unless the goods is in edit.
    if (!isEditing())
        return;
    box->hidePopup();
    const qint64 id = ShowTreeAddDialog(QStringLiteral("Tfrm_CUSTITEMAddtion"), nullptr, 1, caption, QStringLiteral("ID"),
                                        QString::number(kind));
    // A returned ID of 0 means nothing was added.
    if (id == 0)
        return;
    // Read back by its ID and kind: another kind's row of the same ID names nothing here.
    std::optional<QString> name;
    Tfrm_Base0003::ReadRows(appContext().dataModule()->trSpeedRead(),
                            QStringLiteral("select name from bas_datalib where id=? and kind=?"), {id, kind},
                            [&](db::Statement &row) { name = row.value(0).toString(); });
    // The list is reopened so the new option appears; a box whose list is not a DataSetModel is
    // not reloaded.
    if (auto *model = qobject_cast<db::DataSetModel *>(box->list())) {
        db::DataSet *list = model->dataSet();
        list->close();
        list->open();
        box->reload();
    }
    // The field is written only when the row was found and the dialog is still editing after the
    // add dialog closed. The binder refresh makes the editor show the new value.
    if (!name || !isEditing())
        return;
    dsMaster()->setValue(field, *name);
    binder()->refresh();
}

bool Tfrm_WareInfoaddtion::codeRefused()
{
    auto *code = editor<QLineEdit>(u"CODE");
    // The goods' own GOODSID is passed so that its own row does not count as another goods with
    // the code.
    if (!DuplicateCode(u"BAS_WAREINF", u"CODE", u"GOODSID").found(code->text(), dsMaster()->value(u"GOODSID")))
        return false;
    DuplicateCode::refuse(QStringLiteral("料号"), code);
    return true;
}

// Checks in order: the base check, a duplicate code, the cost method, the name, then the required
// code, type and piece count. Each failure stops at its message.
bool Tfrm_WareInfoaddtion::ValidateRecord()
{
    db::DataSet *ds = dsMaster();
    // Without a dataset there is nothing to check.
    if (!ds)
        return true;
    // The base draws a missing key.
    if (!Tfrm_baseabcAddtion::ValidateRecord() || codeRefused())
        return false;
    if (ds->isNull(u"COSTTYPE")) {
        AppMessageBox(QStringLiteral("成本算法不能为空"));
        TryFocus(editor(u"COSTTYPE"));
        return false;
    }
    if (ds->value(u"NAME").toString().isEmpty()) {
        AppMessageBox(QStringLiteral("品名不能为空！"));
        TryFocus(editor(u"NAME"));
        return false;
    }
    // STATUS becomes 0 only when it is still null.
    SetWhenNull(*ds, {{u"STATUS", 0}});
    // The record passes only when CheckRequiredEdits returns 1.
    return CheckRequiredEdits({QStringLiteral("料号"), QStringLiteral("货品类别"), QStringLiteral("单位含数")},
                              {editor(u"CODE"), editor(u"GDTYPEID"), editor(u"PERNUM")})
        == 1;
}

// Fills a new goods before the base finishes the insert.
void Tfrm_WareInfoaddtion::DataAfterInsert(db::DataSet &dataSet)
{
    // An empty or unparseable rate option leaves U1U2RATE at a default Decimal.
    const std::optional<db::Decimal> rate = db::Decimal::parse(appContext().dataModule()->ReadOption(QStringLiteral("rate")));
    dataSet.setValue(u"U1U2RATE", rate.value_or(db::Decimal()));
    const std::pair<const char16_t *, const db::Value *> remembered[] = {
        {u"UINT2", &m_lastUnit2}, {u"UNITID", &m_lastUnit}, {u"GDTYPEID", &m_lastType}};
    // A remembered type or unit is copied only when it is non-null and nonzero, so the first goods
    // of a session starts with these fields blank.
    for (const auto &[field, value] : remembered)
        if (!value->isNull() && value->toInt() != 0)
            dataSet.setValue(field, *value);
    dataSet.setValue(u"COSTTYPE", kDefaultCostMethod);
    pages()->setCurrentIndex(BasicPage);
    Tfrm_baseabcAddtion::DataAfterInsert(dataSet);
}

// Writable means an active dataset whose CODE field exists (fieldIndex is negative when it does
// not) and is not read-only.
bool Tfrm_WareInfoaddtion::recordWritable() const
{
    const db::DataSet *ds = dsMaster();
    if (!ds || !ds->isActive())
        return false;
    const int code = ds->fieldIndex(u"CODE");
    return code >= 0 && !ds->field(code).readOnly;
}

void Tfrm_WareInfoaddtion::RefreshEditorStates()
{
    // SPRICE is disabled when sale price is not allowed; nothing here enables it again.
    if (!m_allowSalePrice)
        editor(u"SPRICE")->setEnabled(false);
    followGoods();
    const db::DataSet *ds = dsMaster();
    // Pictures can be written for a new goods, or for a row with a GOODSID, and only while the
    // record is writable.
    const bool hasGoods = ds && ds->isActive() && (pictures->isNewGoods() || (!ds->isEmpty() && !ds->isNull(u"GOODSID")));
    pictures->setWritable(hasGoods && recordWritable());
}

// Worked through for a new goods: the first refresh while inserting calls showNewGoods and clears
// the stock. Later refreshes return early through keepsNewGoods. Moving to another saved goods
// loads that goods' pictures and stock.
void Tfrm_WareInfoaddtion::followGoods()
{
    const db::DataSet *ds = dsMaster();
    const bool hasRow = ds && ds->isActive() && (!ds->isEmpty() || isEditing());
    const bool inserting = hasRow && ds->state() == db::DataSet::State::Insert;
    const db::Value goods = hasRow ? ds->value(u"GOODSID") : db::Value();
    // A new goods keeps its pictures until its save has been committed
    // (DataAfterSave): while it is inserted, takes its key, and stays in
    // edit after a refused save.
    const bool keepsNewGoods = pictures->isNewGoods() && (inserting || (!goods.isNull() && goods == m_shownGoods));
    // m_followed starts false, so the first refresh always loads, even for a null key.
    const bool shown = m_followed && goods == m_shownGoods && inserting == pictures->isNewGoods();
    m_followed = true;
    m_shownGoods = goods;
    if (keepsNewGoods || shown)
        return;
    CommandBoundary::run([&] {
        if (inserting)
            pictures->showNewGoods();
        else
            pictures->showGoods(goods);
        // A new goods has no stock, so a null key clears the grid.
        showStock(inserting ? db::Value() : goods);
    });
}

void Tfrm_WareInfoaddtion::showStock(const db::Value &goods)
{
    // The stock query is keyed by the current row's CODE. A null goods binds a null code, which
    // matches no row, since = NULL is never true in SQL.
    const db::Value code = goods.isNull() ? db::Value() : dsMaster()->value(u"CODE");
    // Close, set and reopen, so the new parameter takes effect.
    qryOnDepot->close();
    qryOnDepot->setParam(QStringLiteral("CODE"), code);
    qryOnDepot->open();
}

void Tfrm_WareInfoaddtion::DataAfterSave(db::DataSet &dataSet)
{
    // Only a new goods' pictures wait for the save; they are stored under the key it has just been
    // given, and its stock is read.
    if (!pictures->isNewGoods())
        return;
    const db::Value goods = dataSet.value(u"GOODSID");
    pictures->storeNewGoods(goods);
    showStock(goods);
}

// Sets the piece weight from pieces per kilogram: PERNUM 250 writes WEIGHT 4.
void Tfrm_WareInfoaddtion::piecesEdited()
{
    // Skipped with isZipper '1' or outside edit. A non-number or zero leaves WEIGHT as it was.
    if (m_zipper == QLatin1Char('1') || !isEditing())
        return;
    auto *pieces = editor<QLineEdit>(u"PERNUM");
    const std::optional<db::Decimal> weight = thousandOver(pieces->text());
    if (!weight)
        return;
    dsMaster()->setValue(u"WEIGHT", *weight);
}

void Tfrm_WareInfoaddtion::weightLeft()
{
    // The flag is always reset first, even when the computation is skipped. For example, WEIGHT
    // "2.5" writes PERNUM 400.
    if (!std::exchange(m_weightTyped, false) || m_zipper == QLatin1Char('1') || !isEditing())
        return;
    if (const std::optional<db::Decimal> pieces = thousandOver(editor<QLineEdit>(u"WEIGHT")->text()))
        dsMaster()->setValue(u"PERNUM", *pieces);
}

void Tfrm_WareInfoaddtion::priorClick()
{
    // Moving to another goods is refused while the shown code duplicates another goods; an empty
    // or inactive dataset skips the check.
    if (dsMaster() && dsMaster()->isActive() && !dsMaster()->isEmpty() && codeRefused())
        return;
    Tfrm_baseabcAddtion::priorClick();
}

void Tfrm_WareInfoaddtion::nextClick()
{
    if (dsMaster() && dsMaster()->isActive() && !dsMaster()->isEmpty() && codeRefused())
        return;
    Tfrm_baseabcAddtion::nextClick();
}

void Tfrm_WareInfoaddtion::saveNewClick()
{
    db::DataSet *ds = dsMaster();
    // The type and units are kept before the base saves and inserts the next goods, whose
    // DataAfterInsert copies them.
    if (ds && ds->isActive() && (!ds->isEmpty() || isEditing())) {
        m_lastType = ds->value(u"GDTYPEID");
        m_lastUnit = ds->value(u"UNITID");
        m_lastUnit2 = ds->value(u"UINT2");
    }
    Tfrm_baseabcAddtion::saveNewClick();
    // The cursor returns to the code of the new goods.
    TryFocus(editor(u"CODE"));
}

// Moves Enter out of the second name to the short name on the basic page, and out of the remark to
// save-new. Returning false leaves every other control to the base.
bool Tfrm_WareInfoaddtion::enterFrom(QWidget *control)
{
    if (within(editor(u"WEIGHTCODE"), control)) {
        pages()->setCurrentIndex(BasicPage);
        TryFocus(editor(u"SHORTNAME"));
    } else if (within(editor(u"REMARK"), control)) {
        TryFocus(btnSaveNew);
    } else {
        return false;
    }
    return true;
}
