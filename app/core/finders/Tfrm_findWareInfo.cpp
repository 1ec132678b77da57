/*
 * Runs a non-modal goods finder that appends lines to whichever bill last opened it.
 * ShowGoodsFinder is the opener registered with GoodsFinderHook, and it keeps one window alive.
 * setTarget binds the bill, its master and its lines, together with the bill type's
 * GoodsFinderType. That type chooses which quantity and price boxes applyFace shows, how
 * proposeFromGoods prices a goods, and which line fields appendToBill writes. Typing in the search
 * boxes lists the first 50 matches and proposes the first one. The quantity box follows its parts,
 * packages × per package + remainder, and typing the quantity moves the difference into the
 * remainder. The append button is enabled only while targetEditable holds. setTarget re-checks
 * this whenever the target changes or is destroyed.
 */
#include "app/core/finders/Tfrm_findWareInfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/core/kit/AppError.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"

namespace {

using Match = db::LikePattern::Match;
using Footer = grid::FooterType;
using Boxes = GoodsFinderType::Boxes;
using Price = GoodsFinderType::Price;
using ListPrice = GoodsFinderType::ListPrice;

// Code (its beginning, as the upper-case box shows it), name, and the hidden
// colour and size (规格) boxes.
constexpr FinderWindow::SearchBox kBoxes[] = {{u"料号：", u"CODE", Match::StartsWith},
                                              {u"货物名称：", u"NAME", Match::Contains},
                                              {u"颜色：", u"COLOR", Match::Contains, true},
                                              {u"规格：", u"SPECS", Match::Contains, true}};

// PPRICE and SPRICE are shown or hidden per bill type in applyFace; GOODSID stays hidden and feeds
// the line and the price lookups.
constexpr FinderWindow::Column kGoodsColumns[] = {
    {u"CODE", u"货品编码", Footer::None, nullptr, false, true, 100},
    {u"NAME", u"货品名称", Footer::None, nullptr, false, true, 140},
    {u"SHORTNAME", u"简称"},
    {u"SPECS", u"规格"},
    {u"COLOR", u"颜色"},
    {u"BARCODE", u"货架"},
    {u"PPRICE", u"参考进价"},
    {u"SPRICE", u"参考销价"},
    {u"PERNUM", u"单位含数"},
    {u"GOODSID", nullptr, Footer::None, nullptr, false, false},
};

// Box searches list at most 50 goods, while the type tree lists up to 100, the limit passed to the
// base class.
constexpr int kSearchRows = 50;
constexpr int kTypeRows = 100;

// A QPointer, so it becomes null once the window deletes itself on close and the next
// ShowGoodsFinder builds a fresh window.
QPointer<Tfrm_findWareInfo> &single()
{
    static QPointer<Tfrm_findWareInfo> finder;
    return finder;
}

// The bills reach the finder through the hook.
[[maybe_unused]] const bool registered = [] {
    // Registration runs during static initialization of this file, before any bill can ask for a
    // finder.
    GoodsFinderHook::setOpener(&Tfrm_findWareInfo::ShowGoodsFinder);
    return true;
}();

// Rounds to `places` decimals, halves to the even neighbour.
db::Decimal roundHalfEven(const db::Decimal &value, int places)
{
    // When the value has no more decimals than asked, it comes back as it is.
    if (value.scale() <= places)
        return value;
    const db::Decimal kept = value.truncated(places);
    const db::Decimal rest = (value - kept).abs();
    // `half` is 5 in the first dropped place, e.g. 0.005 for 2 places. Because `rest` is unsigned,
    // `step` carries the value's sign.
    const db::Decimal half = db::Decimal::fromUnits(5, places + 1);
    const db::Decimal step = db::Decimal::fromUnits(value.isNegative() ? -1 : 1, places);
    if (rest < half)
        return kept;
    if (rest > half)
        return kept + step;
    // On an exact half the kept value is used when its last digit is even. For 2 places, 2.345
    // keeps 2.34, while 2.355 goes to 2.36 and -2.355 to -2.36.
    return kept.rounded(places).units() % 2 == 0 ? kept : kept + step;
}

QString boxText(const db::Decimal &value) { return value.normalized().toString(); }

// The number in a box; an error naming the text when it is none.
db::Decimal boxNumber(const QLineEdit *box)
{
    // An unparsable box throws, so callers stop before they write anything.
    const std::optional<db::Decimal> n = db::Decimal::parse(box->text());
    if (!n)
        throw AppError(QStringLiteral("“%1”不是有效的数值。").arg(box->text()));
    return *n;
}

// A box that takes part in the quantity: neither empty nor a lone sign.
bool hasPart(const QLineEdit *box)
{
    // A lone sign counts as still being typed, so entering "-" does not yet recompute anything.
    const QString t = box->text().trimmed();
    return !t.isEmpty() && t != u"-" && t != u"+";
}

// Maps a null option name to an empty string.
QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace

Tfrm_findWareInfo::Tfrm_findWareInfo(QWidget *parent)
    : GoodsListFinder(parent, kBoxes, kGoodsColumns, kTypeRows), m_type(&GoodsFinderType::of(0))
{
    setObjectName(QStringLiteral("frm_findWareInfo"));
    // Closing deletes the window, which is why single() holds a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    edtCode = searchBox(0);
    edtName = searchBox(1);
    edtColor = searchBox(2);
    edtSpecs = searchBox(3);
    // Colour and size keep their search boxes but hide them; resetBoxes still clears them.
    for (int hidden : {2, 3}) {
        searchBox(hidden)->hide();
        searchLabel(hidden)->hide();
    }
    // The count box stays hidden until ']' is typed in the name box.
    edtCount = new QLineEdit(searchGroup);
    edtCount->hide();
    edtCurSpecs = new QLineEdit(searchGroup);
    edtCurColor = new QLineEdit(searchGroup);
    // The specs and colour of the current goods are shown read-only and take no focus.
    for (QLineEdit *shown : {edtCurSpecs, edtCurColor}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    searchLayout()->addWidget(edtCount, 0, 8);
    searchLayout()->addWidget(new QLabel(QStringLiteral("规格："), searchGroup), 0, 9);
    searchLayout()->addWidget(edtCurSpecs, 0, 10);
    searchLayout()->addWidget(new QLabel(QStringLiteral("颜色："), searchGroup), 0, 11);
    searchLayout()->addWidget(edtCurColor, 0, 12);
    btnAppend = addButton(QStringLiteral("添加至单据"));
    btnQuit = addButton(QStringLiteral("退出&Q"));
    // The append button moves to the second place in the button row.
    buttonLayout()->insertWidget(1, btnAppend);
    // Stays disabled until setTarget finds an editable target.
    btnAppend->setEnabled(false);

    quantityGroup = new QGroupBox(QStringLiteral("数量、单价输入"), this);
    // The validator accepts digits, dots and signs in any order, so text like "1-2" gets through;
    // parse checks catch it later.
    auto *numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.+\\-]*")), this);
    auto makeBox = [&](const char *name) {
        auto *box = new QLineEdit(QStringLiteral("0"), quantityGroup);
        box->setObjectName(QString::fromLatin1(name));
        box->setValidator(numbers);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    edtPackages = makeBox("edtPackages");
    edtPerPackage = makeBox("edtPerPackage");
    // The quantity follows its parts and can be typed itself; a count per
    // unit of 1 makes the packages count whole units until one is given.
    edtQuantity = makeBox("edtQuantity");
    edtRemainder = makeBox("edtRemainder");
    edtPrice = makeBox("edtPrice");
    lblPackages = new QLabel(quantityGroup);
    lblPerPackage = new QLabel(quantityGroup);
    lblQuantity = new QLabel(quantityGroup);
    lblRemainder = new QLabel(quantityGroup);
    lblPrice = new QLabel(quantityGroup);
    // The row starts empty; applyFace fills it for each bill type.
    new QHBoxLayout(quantityGroup);
    // The cast assumes the window's layout is vertical; the quantity group becomes its second
    // item.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, quantityGroup);

    edtPerPackage->setText(QStringLiteral("1"));
    // textChanged also fires for text set by code, so proposals and resets recompute the quantity
    // too.
    for (QLineEdit *part : {edtPackages, edtPerPackage, edtRemainder})
        connect(part, &QLineEdit::textChanged, this, [this] { recomputeQuantity(); });
    // textEdited fires only for the operator's own typing, so quantity text set by
    // recomputeQuantity does not come back here.
    connect(edtQuantity, &QLineEdit::textEdited, this, [this] { quantityTyped(); });
    edtName->installEventFilter(this);
    edtPerPackage->installEventFilter(this);
    CommandBoundary::connect(btnAppend, &QPushButton::clicked, this, [this] { appendToBill(); });
    connect(btnQuit, &QPushButton::clicked, this, &QWidget::close);
    CommandBoundary::connect(DBGridEh1, &QAbstractItemView::clicked, this, [this] { goodsClicked(); });
    CommandBoundary::connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { appendToBill(); });
    // Both row moves and reopened lists refresh the specs and colour boxes.
    connect(viewFDB, &db::DataSet::currentRowChanged, this, [this] { showCurrentGoods(); });
    connect(viewFDB, &db::DataSet::resetDone, this, [this] { showCurrentGoods(); });
    applyFace();
}

Tfrm_findWareInfo::~Tfrm_findWareInfo() = default;

Tfrm_findWareInfo *Tfrm_findWareInfo::instance() { return single(); }

void Tfrm_findWareInfo::ShowGoodsFinder(const GoodsFinderRequest &request)
{
    // The window's parent is the main widget, and later calls reuse the same window for a new
    // target.
    if (!single())
        single() = new Tfrm_findWareInfo(appContext().mainWidget());
    Tfrm_findWareInfo *finder = single();
    finder->setTarget(request);
    // Clears only the minimized flag and keeps maximized, then brings the window forward.
    finder->setWindowState(finder->windowState() & ~Qt::WindowMinimized);
    finder->show();
    finder->raise();
    finder->activateWindow();
}

void Tfrm_findWareInfo::setTarget(const GoodsFinderRequest &request)
{
    // Dropping the old connections keeps a previous bill's signals from toggling the append
    // button.
    for (const QMetaObject::Connection &c : std::as_const(m_targetConnections))
        disconnect(c);
    m_targetConnections.clear();
    FinderBillType = request.billType;
    m_type = &GoodsFinderType::of(request.billType);
    m_fields = request.fields;
    m_bill = request.bill;
    m_master = request.master;
    m_lines = request.lines;
    // Queued, so the refresh runs after the destruction has finished instead of in the middle of
    // it.
    for (QObject *target : {static_cast<QObject *>(request.bill), static_cast<QObject *>(request.master),
                            static_cast<QObject *>(request.lines)})
        if (target)
            m_targetConnections << connect(target, &QObject::destroyed, this, [this] { refreshAppendState(); },
                                           Qt::QueuedConnection);
    // Editing states on the master or the lines enable or disable appending.
    for (db::DataSet *set : {request.master, request.lines})
        if (set)
            m_targetConnections << connect(set, &db::DataSet::stateChanged, this, [this] { refreshAppendState(); });

    Tfrm_Base0003 &dm = *appContext().dataModule();
    m_zipper = dm.ReadOption(QStringLiteral("isZipper")).startsWith(u'1');
    // The price is locked only when the type names an option and that option's text starts with
    // '1'.
    const bool locked = m_type->priceLockOption && dm.ReadOption(text(m_type->priceLockOption)).startsWith(u'1');
    edtPrice->setReadOnly(locked);
    applyFace();
    refreshAppendState();
}

void Tfrm_findWareInfo::applyFace()
{
    auto *row = static_cast<QHBoxLayout *>(quantityGroup->layout());
    // Removes the layout items but keeps the widgets, so they can be re-added in this type's
    // order.
    while (row->count() > 0)
        delete row->takeAt(0);
    const QList<QWidget *> all{lblPackages, edtPackages, lblPerPackage, edtPerPackage, lblRemainder,
                               edtRemainder, lblQuantity, edtQuantity, lblPrice, edtPrice};
    QList<QWidget *> shown;
    switch (m_type->boxes) {
    case Boxes::Single:
        lblRemainder->setText(QStringLiteral("数量"));
        lblPrice->setText(QStringLiteral("单价："));
        shown = {lblRemainder, edtRemainder, lblPrice, edtPrice};
        break;
    case Boxes::PriceOnly:
        lblPrice->setText(QStringLiteral("参考单价"));
        shown = {lblPrice, edtPrice};
        break;
    case Boxes::Weight:
    case Boxes::Packages:
    case Boxes::Pieces: {
        const bool weight = m_type->boxes == Boxes::Weight, packages = m_type->boxes == Boxes::Packages;
        lblPackages->setText(weight ? QStringLiteral("重量") : packages ? QStringLiteral("件/包数") : QStringLiteral("支数"));
        lblPerPackage->setText(weight     ? QStringLiteral("重量含数")
                               : packages ? QStringLiteral("单位含数")
                                          : QStringLiteral("每支含数："));
        lblRemainder->setText(QStringLiteral("余数"));
        lblQuantity->setText(QStringLiteral("数量："));
        lblPrice->setText(QStringLiteral("单价："));
        shown = all;
        break;
    }
    }
    // Hides every quantity widget that is not part of this face.
    for (QWidget *w : all)
        w->setVisible(shown.contains(w));
    for (QWidget *w : std::as_const(shown))
        row->addWidget(w);
    row->addStretch();

    // The reference purchase price is shown only for purchase list prices and the sale price only
    // for sale list prices; all other types hide both.
    const bool purchase = m_type->listPrice == ListPrice::Purchase, sale = m_type->listPrice == ListPrice::Sale;
    for (const auto &[field, visible] : {std::pair{u"PPRICE", purchase}, std::pair{u"SPRICE", sale}}) {
        const int c = DBGridEh1->findColumn(QString::fromUtf16(field));
        grid::GridColumn column = DBGridEh1->column(c);
        column.visible = visible;
        DBGridEh1->setColumn(c, column);
    }

    clearEnterChains();
    // Enter moves through these boxes in order. For Single the path is code, name, quantity (the
    // remainder box), price, append. For packages the quantity is skipped because it is computed.
    QList<QWidget *> path{edtCode, edtName, firstBox()};
    if (m_type->boxes != Boxes::PriceOnly) {
        if (m_type->boxes != Boxes::Single)
            path << edtPerPackage << edtRemainder;
        path << edtPrice;
    }
    path << btnAppend;
    chainEnter(path);
    // After a count typed behind ']', Enter goes to the first quantity box.
    chainEnter({edtCount, firstBox()});
    // A quantity typed by hand is followed by the price.
    chainEnter({edtQuantity, edtPrice});
}

QLineEdit *Tfrm_findWareInfo::firstBox() const
{
    switch (m_type->boxes) {
    // Single uses the remainder box as its only quantity box.
    case Boxes::Single: return edtRemainder;
    case Boxes::PriceOnly: return edtPrice;
    default: return edtPackages;
    }
}

void Tfrm_findWareInfo::searchChanged()
{
    // The code box is upper case, also for text pasted or set.
    const QString upper = edtCode->text().toUpper();
    if (upper != edtCode->text()) {
        // The cursor position is kept, so upper-casing in mid-text does not jump the cursor to the
        // end.
        const int at = edtCode->cursorPosition();
        edtCode->setText(upper);
        edtCode->setCursorPosition(at);
    }
    CommandBoundary::run([this] {
        // With every search box empty, the current list is left as it is.
        if (searchConditions().isEmpty())
            return;
        searchGoods(kSearchRows);
        // Proposes from the first row found, with afterSearch true so SaleAfterSearch types also
        // get a price.
        if (!viewFDB->isEmpty())
            proposeFromGoods(true);
    });
}

void Tfrm_findWareInfo::goodsClicked()
{
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return;
    // A click proposes with afterSearch false, so SaleAfterSearch types keep the price already
    // typed.
    proposeFromGoods(false);
    firstBox()->setFocus();
}

int Tfrm_findWareInfo::traderId() const
{
    // With no master, a closed master or no TRADERID field, the trader is 0.
    if (!m_master || !m_master->isActive() || m_master->fieldIndex(u"TRADERID") < 0)
        return 0;
    return m_master->value(u"TRADERID").toInt();
}

int Tfrm_findWareInfo::storeId() const
{
    if (!m_master || !m_master->isActive() || m_master->fieldIndex(u"STOREID") < 0)
        return 0;
    return m_master->value(u"STOREID").toInt();
}

void Tfrm_findWareInfo::proposeFromGoods(bool afterSearch)
{
    // The per-package count follows the goods unless the type allows that only with the zipper
    // option and the option is off.
    if (!m_type->perPackageOnlyZipper || m_zipper)
        edtPerPackage->setText(boxText(viewFDB->value(u"PERNUM").isNull() ? db::Decimal()
                                                                            : viewFDB->value(u"PERNUM").toDecimal()));
    Tfrm_Base0003 &dm = *appContext().dataModule();
    const int goods = viewFDB->value(u"GOODSID").toInt();
    db::Value price;
    switch (m_type->price) {
    // Unchanged leaves the price box alone, though the per-package count has already been set.
    case Price::Unchanged: return;
    case Price::SaleAfterSearch:
        if (!afterSearch)
            return;
        [[fallthrough]];
    case Price::Sale: price = defaultPrice({2, goods, traderId(), 0, 0}); break;
    case Price::Purchase: price = defaultPrice({1, goods, traderId(), 0, 0}); break;
    // At cost: the running cost in the bill's warehouse, as the bill's own
    // lines read it.
    case Price::Stock: price = defaultPrice({0, goods, 0, 0, storeId()}); break;
    case Price::TraderPrice:
        // With no trader the price is 0; otherwise it is the trader's price for this goods.
        price = traderId() == 0 ? db::Value(0)
                                : dm.SelectValue(QStringLiteral("select finprice from bas_traderware where Goodsid=? and "
                                                                "traderid=?"),
                                                 {goods, traderId()});
        break;
    }
    edtPrice->setText(boxText(price.toDecimal()));
}

db::Value Tfrm_findWareInfo::defaultPrice(const QList<db::Value> &args)
{
    const QString sql = QStringLiteral("select DEFAULTPRICE from fin_fun0139(?,?,?,?,?)");
    db::Transaction &tr = viewFDB->transaction();
    // Outside an active transaction of the list, the data module runs the query. Null is turned
    // into 0 only on the transaction path below.
    if (!tr.isActive())
        return appContext().dataModule()->SelectValue(sql, args);
    // The statement is prepared once, on the first use inside a transaction, and reused for later
    // lookups.
    if (!m_defaultPrice)
        m_defaultPrice = std::make_unique<db::Statement>(tr, sql);
    for (int i = 0; i < args.size(); ++i)
        m_defaultPrice->bind(i, args[i]);
    m_defaultPrice->execute();
    const db::Value price = m_defaultPrice->fetch() ? m_defaultPrice->value(0) : db::Value();
    // Closed after each fetch, so the next lookup can execute it again.
    m_defaultPrice->close();
    return price.isNull() ? db::Value(0) : price;
}

void Tfrm_findWareInfo::recomputeQuantity()
{
    // While quantityTyped writes the remainder, this skips recomputing so it does not overwrite
    // the quantity being typed.
    if (m_typingQuantity || !hasPart(edtPackages) || !hasPart(edtPerPackage) || !hasPart(edtRemainder))
        return;
    const auto packages = db::Decimal::parse(edtPackages->text()), per = db::Decimal::parse(edtPerPackage->text()),
               remainder = db::Decimal::parse(edtRemainder->text());
    if (!packages || !per || !remainder)
        return;
    // For packages 3, per 12 and remainder 2, the quantity is 38. With QtyDecimal 2, 3 × 0.125
    // gives 0.375, which rounds half-even to 0.38.
    edtQuantity->setText(boxText(roundHalfEven(*packages * *per + *remainder, appContext().logInfo().QtyDecimal)));
}

void Tfrm_findWareInfo::quantityTyped()
{
    // The loose pieces take up what the packages leave, so that the parts
    // written to the line still add up to the quantity typed.
    if (!hasPart(edtQuantity) || !hasPart(edtPackages) || !hasPart(edtPerPackage))
        return;
    const auto quantity = db::Decimal::parse(edtQuantity->text()), packages = db::Decimal::parse(edtPackages->text()),
               per = db::Decimal::parse(edtPerPackage->text());
    if (!quantity || !packages || !per)
        return;
    m_typingQuantity = true;
    // For quantity 40, packages 3 and per 12, the remainder becomes 4. A quantity below packages ×
    // per gives a negative remainder.
    edtRemainder->setText(boxText(*quantity - *packages * *per));
    m_typingQuantity = false;
}

void Tfrm_findWareInfo::showCurrentGoods()
{
    const bool any = viewFDB->isActive() && !viewFDB->isEmpty();
    edtCurSpecs->setText(any ? viewFDB->value(u"SPECS").toString() : QString());
    edtCurColor->setText(any ? viewFDB->value(u"COLOR").toString() : QString());
}

bool Tfrm_findWareInfo::targetEditable() const
{
    // Appending needs a bill and its active lines.
    if (!m_bill || !m_lines || !m_lines->isActive())
        return false;
    // A target without a bill (a price list of its own) always takes lines.
    if (!m_master)
        return true;
    // With a master, lines go in only while the master is being edited.
    return m_master->isEditing();
}

void Tfrm_findWareInfo::refreshAppendState() { btnAppend->setEnabled(targetEditable()); }

void Tfrm_findWareInfo::appendToBill()
{
    if (!viewFDB->isActive() || viewFDB->isEmpty() || !targetEditable())
        return;
    // The price is parsed before the line is appended, so a bad price leaves the lines untouched.
    const db::Decimal price = boxNumber(edtPrice);
    QList<QPair<const char16_t *, db::Decimal>> values;
    switch (m_type->boxes) {
    // Single writes its one box, the remainder box labelled 数量, to the quantity field.
    case Boxes::Single: values = {{m_fields.quantity, boxNumber(edtRemainder)}}; break;
    // PriceOnly writes the price alone.
    case Boxes::PriceOnly: break;
    default:
        values = {{m_fields.packages, boxNumber(edtPackages)},
                  {m_fields.perPackage, boxNumber(edtPerPackage)},
                  {m_fields.remainder, boxNumber(edtRemainder)},
                  {m_fields.quantity, boxNumber(edtQuantity)}};
    }
    values.append({m_fields.price, price});

    db::DataSet &lines = *m_lines;
    // If any step fails, the new line is cancelled and the error is rethrown, so no half-filled
    // line stays behind.
    lines.append();
    try {
        // The goods first: the bill's own rules for a new goods run before
        // the parts typed here are written over them.
        lines.setValue(u"GOODSID", viewFDB->value(u"GOODSID"));
        for (const auto &[field, value] : std::as_const(values))
            if (field)
                lines.setValue(QString::fromUtf16(field), value);
        if (m_type->linePerNum)
            lines.setValue(u"perNum", viewFDB->value(u"PERNUM").isNull() ? QString()
                                                                           : boxText(viewFDB->value(u"PERNUM").toDecimal()));
        for (const auto &[line, goods] : {std::pair{u"f_warecode", u"CODE"}, std::pair{u"f_warename", u"NAME"},
                                          std::pair{u"f_warecolor", u"COLOR"}, std::pair{u"f_warespec", u"SPECS"}})
            if (lines.fieldIndex(line) >= 0)
                lines.setValue(line, viewFDB->value(goods));
        lines.post();
    } catch (...) {
        lines.cancel();
        throw;
    }
    // After a posted line, the boxes return to their starting values for the next goods.
    resetBoxes();
}

void Tfrm_findWareInfo::resetBoxes()
{
    for (QLineEdit *box : {edtCode, edtName, edtColor, edtSpecs})
        box->clear();
    for (QLineEdit *box : {edtPackages, edtQuantity, edtRemainder, edtPrice})
        box->setText(QStringLiteral("0"));
    // The per-package count goes back to 1, so packages count whole units again.
    edtPerPackage->setText(QStringLiteral("1"));
    edtCode->setFocus();
}

void Tfrm_findWareInfo::hideEvent(QHideEvent *event)
{
    // Back in the bill, the operator goes on with its footer.
    if (auto *bill = qobject_cast<Tfrm_MasterDetail2 *>(m_bill.data()); bill && !event->spontaneous())
        TryFocus(bill->DBLookupComboboxEh1);
    GoodsListFinder::hideEvent(event);
}

bool Tfrm_findWareInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // ']' in the name box is swallowed and opens the count box.
        if (watched == edtName && key->text() == u"]") {
            edtCount->show();
            edtCount->setFocus();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the per-package box splits the count into per-package units. The event still
        // goes on to the base filter, so Enter moves on as usual.
        if (watched == edtPerPackage && enter && hasPart(edtPerPackage) && edtPerPackage->text() != u"0"
            && !edtCount->text().isEmpty()) {
            CommandBoundary::run([this] {
                const db::Decimal per = boxNumber(edtPerPackage);
                // Texts like "0.0" get past the "0" check, so zero is tested again here.
                if (per.isZero())
                    return;
                const int places = appContext().logInfo().QtyDecimal;
                // Divides with six extra decimals, then rounds half-even. Count 25 with per 4 and
                // QtyDecimal 2 gives a remainder of 6.25, which then recomputes the quantity.
                edtRemainder->setText(boxText(roundHalfEven(boxNumber(edtCount).divided(per, places + 6), places)));
            });
        }
    }
    return GoodsListFinder::eventFilter(watched, event);
}
