/*
 * Builds the four bulk price windows from one class and runs their price changes. Each static
 * Config supplies the class name, caption, module code, price column and set-or-adjust mode, and a
 * registration at start-up adds one factory per Config to the window class registry. The operator
 * searches goods into qryWare, which DBGridEh1 shows through m_model, and moves codes into
 * ListBox1, with m_picked keeping each code only once. runChange reads the typed number through
 * change(), asks for confirmation, then runs one execute block inside a write transaction for
 * every packed batch of picked codes. closeEvent logs, saves the grid layout and closes the query,
 * and m_closed makes that happen once.
 */
#include "app/masterdata/BulkPriceWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/grid/TQLDBFilterDialog.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/ListSelect.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/EnterMovesOn.h"

// Fields follow the struct's order: class name, caption, module code, price column, column title,
// adjust flag, question, log text and done text. The false rows are set windows, with one price
// box. The true rows are adjust windows, which add the type tree, the find button and the percent
// or per-kilo choice.
const BulkPriceWindow::Config BulkPriceWindow::SetSale{
    u"Tfrm_MuitModisPrice", u"批量指定参考销价", u"7108", u"sprice", u"参考销价", false,
    u"你确实要批量修改选定料号的参考销价？", u"修改参考销价", u"批量修改参考销价完成！"};
const BulkPriceWindow::Config BulkPriceWindow::SetPurchase{
    u"Tfrm_MuitModiPPrice", u"批量指定参考进价", u"7109", u"pprice", u"参考进价", false,
    u"你确实要批量修改选定料号的参考进价？", u"修改参考进价", u"批量修改参考进价完成！"};
const BulkPriceWindow::Config BulkPriceWindow::AdjustSale{
    u"Tfrm_MuitAjustSPrice", u"销售调价", u"7111", u"sprice", u"参考销价", true,
    u"你确实要批量调整修改选定料号的参考销价？", u"批量调整参考销价", u"批量调整参考销价完成！"};
const BulkPriceWindow::Config BulkPriceWindow::AdjustPurchase{
    u"Tfrm_MuitAjustpPrice", u"采购调价", u"7112", u"pprice", u"参考进价", true,
    u"你确实要批量调整修改选定料号的参考进价？", u"批量调整参考进价", u"批量调整参考进价完成！"};

namespace {

// Reads a null-terminated UTF-16 literal, such as the Config texts, into a QString.
QString text(const char16_t *s) { return QString::fromUtf16(s); }

// kHead is the first select of qryWare and also the head that quickSearch and typeClicked hand to
// ListSelect.
constexpr const char16_t *kHead = u"select code,name,specs,color,pernum,pprice,sprice from  bas_wareinf where 1=1 ";
// Sorts shorter codes first, then by text, so codes 100, 9 and 10 list as 9, 10, 100.
constexpr const char16_t *kOrder = u" order by strLen(code) asc,code asc";
// The picked codes travel packed into one binary text per statement, each
// code as its UTF-8 length in three digits followed by its bytes; the block
// walks the text and updates by code, so a run of many goods makes a few
// round trips and one compiled update.
constexpr int kPackedBytes = 32000;

// Cuts the codes into packs whose size stays within kPackedBytes. For example, "A1" and "料号" pack
// as "002A1" followed by "006" and the six UTF-8 bytes of the two characters. An empty list gives
// no packs.
QList<QByteArray> packedCodes(const QStringList &codes)
{
    QList<QByteArray> packs;
    QByteArray pack;
    for (const QString &code : codes) {
        const QByteArray bytes = code.toUtf8();
        // The size test runs before the append, so a pack is closed as soon as the next entry
        // would push it past kPackedBytes. That limit is also the varchar size of the block's S
        // parameter.
        if (!pack.isEmpty() && pack.size() + 3 + bytes.size() > kPackedBytes)
            packs << std::exchange(pack, {});
        // The byte length is padded to three digits, so 7 becomes "007". The block reads it back
        // with substring(:S from :k for 3).
        pack += QByteArray::number(bytes.size()).rightJustified(3, '0') + bytes;
    }
    if (!pack.isEmpty())
        packs << pack;
    return packs;
}

// Runs once during static initialisation; the bool only gives the lambda a place to run. Opening
// "Tfrm_MuitAjustSPrice" by class name then builds a BulkPriceWindow with AdjustSale. The captured
// pointer refers to a static Config, which also backs the window's m_config reference.
[[maybe_unused]] const bool registered = [] {
    for (const BulkPriceWindow::Config *c : {&BulkPriceWindow::SetSale, &BulkPriceWindow::SetPurchase,
                                             &BulkPriceWindow::AdjustSale, &BulkPriceWindow::AdjustPurchase})
        WindowClassRegistry::instance().add(text(c->className),
                                            [c](QWidget *owner, int) -> QWidget * { return new BulkPriceWindow(owner, *c); });
    return true;
}();

} // namespace

// m_config is a reference, so the Config passed in must outlive the window, as the four static
// ones do.
BulkPriceWindow::BulkPriceWindow(QWidget *owner, const Config &config) : QWidget(owner), m_config(config)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The object name drops the first character of the class name, so "Tfrm_MuitModisPrice" gives
    // "frm_MuitModisPrice".
    setObjectName(text(config.className).mid(1));
    grid::DataGrid::setWindowClassName(this, text(config.className));
    setWindowTitle(text(config.caption));
    Tfrm_Base0003 &dm = *appContext().dataModule();
    qryWare = new db::DataSet(dm.dbDemo(), this);
    qryWare->setObjectName(QStringLiteral("qryWare"));
    // The goods query reads in its own read transaction, separate from the write transaction that
    // runChange opens. closeEvent rolls that read transaction back.
    qryWare->useOwnTransaction(db::TransactionOptions::read());
    qryWare->setSelectSql(text(kHead));
    // The model is made before buildLayout because buildLayout hands it to the grid.
    m_model = new db::DataSetModel(qryWare, this);
    buildLayout();
    ui::EnterMovesOn::install(this);

    // Entry: the log, the grid's layout, the type tree, then the rights.
    move(0, 0);
    dm.WriteOpLog(windowTitle(), QStringLiteral("进入") + windowTitle());
    RestoreGridLayout(*DBGridEh1);
    // TV_MType exists only in adjust windows; in set windows it stays null.
    if (TV_MType)
        LoadWareTypeTree(TV_MType);
    // Only btnOk is tied to the Save right in the targets handed to CheckRights.
    RightsTargets targets;
    targets.widgets[ModuleRights::Save] = {btnOk};
    // If CheckRights throws, m_closed is set first. A later closeEvent then skips the leave log,
    // the layout save and the query close, and the exception still reaches the caller.
    try {
        CheckRights(this, text(config.moduleCode), targets);
    } catch (...) {
        m_closed = true; // the window never opened
        throw;
    }
}

// Every window gets the search row, the grid, the move buttons and the pick list. The find button,
// the type tree and the adjust group are built only when m_config.adjust is set, so those pointers
// stay null in set windows. btnOk is made in both branches, which lets its name and connection
// follow after them.
void BulkPriceWindow::buildLayout()
{
    const bool adjust = m_config.adjust;
    edCode = new QLineEdit;
    edCode->setObjectName(QStringLiteral("edCode"));
    edName = new QLineEdit;
    edName->setObjectName(QStringLiteral("edName"));
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("料号速查：")));
    search->addWidget(edCode);
    search->addWidget(new QLabel(QStringLiteral("品名速查：")));
    search->addWidget(edName);
    if (adjust) {
        btnFind = new QPushButton(QStringLiteral("高级查找"));
        search->addWidget(btnFind);
        CommandBoundary::connect(btnFind, &QPushButton::clicked, this, [this] { advancedFind(); });
    }
    search->addStretch();

    DBGridEh1 = new grid::DataGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSourceModel(m_model);
    // The last column is the Config's price field, so the set-sale window shows sprice titled
    // 参考销价.
    const struct
    {
        const char16_t *field, *title;
        grid::ColumnKind kind;
        int width;
    } columns[] = {{u"CODE", u"料号", grid::ColumnKind::Text, 100},     {u"NAME", u"品名", grid::ColumnKind::Text, 120},
                   {u"SPECS", u"规格", grid::ColumnKind::Text, 80},     {u"COLOR", u"颜色", grid::ColumnKind::Text, 60},
                   {u"PERNUM", u"单位含数", grid::ColumnKind::Quantity, 70},
                   {m_config.priceField, m_config.priceTitle, grid::ColumnKind::Price, 80}};
    QList<grid::GridColumn> grid;
    for (const auto &c : columns) {
        grid::GridColumn g;
        // Field names are upper-cased, so sprice becomes SPRICE, the same case as the "CODE" that
        // pickCurrent and pickAll read.
        g.fieldName = text(c.field).toUpper();
        g.title = text(c.title);
        g.width = c.width;
        g.kind = c.kind;
        g.displayFormat = DecimalFormat(6);
        grid << g;
    }
    DBGridEh1->setColumns(grid);

    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Extended selection lets "<" remove several picked codes in one press.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnAddAll = new QPushButton(QStringLiteral(">>"));
    btnAdd = new QPushButton(QStringLiteral(">"));
    btnRemove = new QPushButton(QStringLiteral("<"));
    btnClear = new QPushButton(QStringLiteral("<<"));
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {btnAddAll, btnAdd, btnRemove, btnClear}) {
        b->setFixedWidth(40);
        moves->addWidget(b);
    }
    moves->addStretch();
    auto *middle = new QHBoxLayout;
    if (adjust) {
        TV_MType = new QTreeWidget;
        TV_MType->setObjectName(QStringLiteral("TV_MType"));
        TV_MType->setHeaderHidden(true);
        TV_MType->setMaximumWidth(200);
        middle->addWidget(TV_MType);
        CommandBoundary::connect(TV_MType, &QTreeWidget::itemClicked, this, [this] { typeClicked(); });
    }
    middle->addWidget(DBGridEh1, 3);
    middle->addLayout(moves);
    middle->addWidget(ListBox1, 1);

    auto *bottom = new QHBoxLayout;
    if (!adjust) {
        auto *group = new QGroupBox(QStringLiteral("指定单价"));
        auto *row = new QHBoxLayout(group);
        Edit1 = new QLineEdit;
        Edit1->setObjectName(QStringLiteral("Edit1"));
        btnOk = new QPushButton(QStringLiteral("确定修改"));
        row->addWidget(Edit1);
        row->addWidget(btnOk);
        bottom->addWidget(group);
    } else {
        auto *group = new QGroupBox(QStringLiteral("调价方式"));
        group->setObjectName(QStringLiteral("rg1"));
        auto *row = new QHBoxLayout(group);
        rbPercent = new QRadioButton(QStringLiteral("百分比调价(输小数)"));
        rbPerKilo = new QRadioButton(QStringLiteral("每公斤调价(元)"));
        // Percent is checked first, so change() takes the percent branch unless the operator picks
        // per-kilo.
        rbPercent->setChecked(true);
        auto *choice = new QButtonGroup(group);
        choice->addButton(rbPercent, 0);
        choice->addButton(rbPerKilo, 1);
        edPer = new QLineEdit;
        edPer->setObjectName(QStringLiteral("edPer"));
        edPrice = new QLineEdit;
        edPrice->setObjectName(QStringLiteral("edPrice"));
        auto *choices = new QVBoxLayout;
        for (auto [radio, box] : {std::pair{rbPercent, edPer}, std::pair{rbPerKilo, edPrice}}) {
            auto *line = new QHBoxLayout;
            line->addWidget(radio);
            line->addWidget(box);
            choices->addLayout(line);
        }
        row->addLayout(choices);
        spPriceDecimal = new QSpinBox;
        spPriceDecimal->setObjectName(QStringLiteral("spPriceDecimal"));
        // The rounding places run from 0 to 6 and start at 3. change() binds the value as N for
        // F_ROUND.
        spPriceDecimal->setRange(0, 6);
        spPriceDecimal->setValue(3);
        row->addWidget(new QLabel(QStringLiteral("单价精确小数位：")));
        row->addWidget(spPriceDecimal);
        btnOk = new QPushButton(QStringLiteral("确定"));
        row->addWidget(btnOk);
        bottom->addWidget(group);
    }
    bottom->addStretch();
    // btnOk gets its object name here because either branch above may have created it.
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Numbers only: digits, the point and the signs.
    for (QLineEdit *box : {Edit1, edPer})
        if (box)
            box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.+\\-]*")), box));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    auto command = [this](auto *sender, auto signal, auto work) { CommandBoundary::connect(sender, signal, this, work); };
    command(btnAddAll, &QPushButton::clicked, [this] { pickAll(); });
    command(btnAdd, &QPushButton::clicked, [this] { pickCurrent(); });
    command(btnRemove, &QPushButton::clicked, [this] { removeSelected(); });
    command(btnClear, &QPushButton::clicked, [this] { clearPicked(); });
    // A double click on a grid row picks it just as ">" does.
    command(DBGridEh1, &QAbstractItemView::doubleClicked, [this] { pickCurrent(); });
    command(btnOk, &QPushButton::clicked, [this] { runChange(); });
    // Each keystroke in either search box reopens the query through quickSearch.
    command(edCode, &QLineEdit::textChanged, [this] { quickSearch(); });
    command(edName, &QLineEdit::textChanged, [this] { quickSearch(); });
}

// Clears any filter left by the advanced find dialog, then closes the query and sets the new
// select. Parameters are bound only after the SQL is set, so they apply to that select when it is
// reopened.
void BulkPriceWindow::reload(const QString &select, const QList<std::pair<QString, db::Value>> &values)
{
    qryWare->setFiltered(false);
    qryWare->close();
    qryWare->setSelectSql(select);
    for (const auto &[name, value] : values)
        qryWare->setParam(name, value);
    qryWare->open();
}

void BulkPriceWindow::quickSearch()
{
    // Both box texts go into one select built on kHead; no order is passed here, unlike
    // typeClicked. The resulting SQL and values go straight to reload.
    const ListSelect select = ListSelect::startingWith(
        text(kHead), {{QStringLiteral("code"), edCode->text()}, {QStringLiteral("name"), edName->text()}}, {});
    reload(select.sql, select.values);
}

void BulkPriceWindow::typeClicked()
{
    const QTreeWidgetItem *node = TV_MType ? TV_MType->currentItem() : nullptr;
    // Ignores a click when there is no current node, when the tree has no top-level items, or when
    // the node's text is empty.
    if (!node || TV_MType->topLevelItemCount() == 0 || node->text(0).isEmpty())
        return;
    const ListSelect select = ListSelect::ofTypeNode(*node, text(kHead), text(kOrder));
    reload(select.sql, select.values);
}

void BulkPriceWindow::advancedFind()
{
    // The filter dialog is given an open dataset, so a closed query is first opened on its current
    // select.
    if (!qryWare->isActive())
        qryWare->open();
    ShowFilterDialog(qryWare, DBGridEh1);
}

void BulkPriceWindow::pick(const QString &code)
{
    // m_picked mirrors the list texts and turns duplicates away, so pressing ">" twice on the same
    // row adds the code once.
    if (m_picked.contains(code))
        return;
    m_picked.insert(code);
    ListBox1->addItem(code);
}

void BulkPriceWindow::pickCurrent()
{
    // A closed or empty query has no current row to pick.
    if (!qryWare->isActive() || qryWare->isEmpty())
        return;
    pick(qryWare->value(u"CODE").toString().trimmed());
}

void BulkPriceWindow::pickAll()
{
    if (!qryWare->isActive() || qryWare->isEmpty())
        return;
    // Every row is fetched first, so rowCount covers the whole result and not just the rows the
    // grid has loaded.
    qryWare->fetchAll();
    const int code = qryWare->fieldIndex(u"CODE");
    // Repaints stay off while a long run of codes is added.
    ListBox1->setUpdatesEnabled(false);
    for (int row = 0; row < qryWare->rowCount(); ++row)
        pick(qryWare->value(row, code).toString().trimmed());
    ListBox1->setUpdatesEnabled(true);
}

void BulkPriceWindow::clearPicked()
{
    // The list and m_picked are cleared together so they keep matching.
    ListBox1->clear();
    m_picked.clear();
}

void BulkPriceWindow::removeSelected()
{
    // Each removed text also leaves m_picked, so the code can be picked again. Deleting a
    // QListWidgetItem takes it out of its list.
    for (QListWidgetItem *item : ListBox1->selectedItems()) {
        m_picked.remove(item->text());
        delete item;
    }
}

// Returns the codes in the list's display order, which is the order they are packed in.
QStringList BulkPriceWindow::picked() const
{
    QStringList codes;
    for (int i = 0; i < ListBox1->count(); ++i)
        codes << ListBox1->item(i)->text();
    return codes;
}

// Empty text shows emptyText. Otherwise the text is parsed as an exact decimal, and a failed parse
// shows the text back. In both failures focus returns to the box and no value is returned.
std::optional<db::Decimal> BulkPriceWindow::number(QLineEdit *box, const QString &emptyText)
{
    if (box->text().trimmed().isEmpty()) {
        AppMessageBox(emptyText);
        TryFocus(box);
        return std::nullopt;
    }
    const std::optional<db::Decimal> n = db::Decimal::parse(box->text());
    if (!n) {
        AppMessageBox(QStringLiteral("“%1”不是有效的数字！").arg(box->text()));
        TryFocus(box);
    }
    return n;
}

// Builds the block's value declarations, the update's SET text, an optional extra condition and
// the values in declaration order. runChange adds the S parameter for the codes after these.
std::optional<BulkPriceWindow::Change> BulkPriceWindow::change()
{
    const QString p = text(m_config.priceField);
    if (!m_config.adjust) {
        const std::optional<db::Decimal> price = number(Edit1, QStringLiteral("单价不能为空，请录入！"));
        if (!price)
            return std::nullopt;
        // The set price is rounded to at most six places to fit numeric(18,6). For example,
        // 12.3456789 becomes 12.345679, while 12.5 stays as typed.
        return Change{QStringLiteral("P numeric(18,6) = ?"), QStringLiteral("%1 = :P").arg(p), {},
                      {price->rounded(std::min(price->scale(), 6))}};
    }
    // The rounding places apply only to adjust windows, through N.
    const int places = spPriceDecimal->value();
    if (rbPercent->isChecked()) {
        const std::optional<db::Decimal> fraction = number(edPer, QStringLiteral("调价百分比不能为空！"));
        if (!fraction)
            return std::nullopt;
        // The factor with the places typed, so that large prices keep room.
        const db::Decimal factor = (db::Decimal(1) + fraction->rounded(std::min(fraction->scale(), 6))).normalized();
        return Change{QStringLiteral("F numeric(18,%1) = ?, N integer = ?").arg(factor.scale()),
                      QStringLiteral("%1 = F_ROUND(%1 * :F, :N)").arg(p), {}, {factor, places}};
    }
    const std::optional<db::Decimal> amount = number(edPrice, QStringLiteral("每公斤调价数不能为空！"));
    if (!amount)
        return std::nullopt;
    // The amount is divided by pernum. The pernum<>0 condition leaves out rows where that division
    // would be by zero. For example, A = 2 with pernum 25 adds 0.08 before F_ROUND.
    const db::Decimal perKilo = amount->rounded(std::min(amount->scale(), 6)).normalized();
    return Change{QStringLiteral("A numeric(18,%1) = ?, N integer = ?").arg(perKilo.scale()),
                  QStringLiteral("%1 = F_ROUND(%1 + :A / pernum, :N)").arg(p), QStringLiteral(" and pernum<>0"),
                  {perKilo, places}};
}

// The order is: a non-empty list, the Save right read again, checked input, confirmation, then the
// transaction. Every early return leaves all prices untouched.
void BulkPriceWindow::runChange()
{
    if (ListBox1->count() == 0)
        return;
    const std::optional<ModuleRights> rights = ModuleRights::read(text(m_config.moduleCode));
    if (!rights || !rights->has(ModuleRights::Save)) {
        AppMessageBox(NoRightsText());
        return;
    }
    const std::optional<Change> c = change();
    if (!c)
        return;
    if (AppMessageBox(text(m_config.question), QStringLiteral("操作提示"), ui::DialogService::YesNo,
                      ui::DialogService::Icon::Question)
        != ui::DialogService::Yes)
        return;
    // tr.run runs the lambda in the write transaction. A DbError from it reaches the catch, which
    // shows the message and skips the log row and the done text.
    db::Transaction tr(appContext().dataModule()->dbDemo(), db::TransactionOptions::write());
    try {
        // The declarations from change() come first. S uses the octets character set, so
        // octet_length and substring count the same bytes that packedCodes counted. Each loop
        // reads three digits as l, takes the next l bytes as code c in UTF-8, updates that code,
        // then moves k past 3 + l.
        tr.run([&] {
            // One compiled block, run once for each pack of codes.
            db::Statement st(tr, QStringLiteral("execute block (%1, S varchar(%2) character set octets = ?) as "
                                                "declare k integer = 1; declare l integer; declare c varchar(32); "
                                                "begin while (k <= octet_length(:S)) do begin "
                                                "l = cast(substring(:S from :k for 3) as integer); "
                                                "c = cast(substring(:S from :k + 3 for :l) "
                                                "as varchar(32) character set utf8); "
                                                "update bas_wareinf set %3 where code = :c%4; "
                                                "k = :k + 3 + :l; end end")
                                     .arg(c->declarations)
                                     .arg(kPackedBytes)
                                     .arg(c->assignment, c->condition));
            // Value parameters take positions 0 up to the count of values. i is then left pointing
            // at S, which is rebound before each execute.
            int i = 0;
            for (const db::Value &v : c->values)
                st.bind(i++, v);
            // The empty list was turned away above, so at least one pack runs.
            for (const QByteArray &pack : packedCodes(picked())) {
                st.bind(i, pack);
                st.execute();
            }
        });
    } catch (const db::DbError &e) {
        DbErrorPresenter::show(e);
        return;
    }
    // This point is reached only after tr.run returns without a DbError.
    Tfrm_Base0003 &dm = *appContext().dataModule();
    dm.WriteOpLog(windowTitle(), text(m_config.logOperation));
    AppMessageBox(text(m_config.doneText));
}

void BulkPriceWindow::closeEvent(QCloseEvent *event)
{
    // The guard makes the leave log, the layout save and the close run only once, and skips them
    // after a failed rights check.
    if (!m_closed) {
        m_closed = true;
        appContext().dataModule()->WriteOpLog(windowTitle(), QStringLiteral("关闭") + windowTitle());
        SaveGridLayout(*DBGridEh1);
        // A DbError while closing the query or rolling back its read transaction is swallowed so
        // that the window still closes.
        try {
            qryWare->close();
            if (qryWare->transaction().isActive())
                qryWare->transaction().rollback();
        } catch (const db::DbError &) {
        }
    }
    // The base handler accepts the close, and WA_DeleteOnClose then deletes the window.
    QWidget::closeEvent(event);
}
