/*
 * A report window: condition boxes built from a ReportDescriptor above a read-only grid that shows
 * the rows a background ReportQueryJob finds. create() picks the grouped subclass or this class
 * and then runs InitWindow, which sets up fields and columns, checks rights, fills the lists and
 * opens the job. A find reads the boxes into inputs, builds a query with ReportQuery::build,
 * closes qryComm and hands the query to the job, whose signals open the result, append rows and
 * end the find. qryComm is shared by the grid, navigation, export, print and popup commands; the
 * registry keeps pointers to the descriptors, so they must outlive it.
 */
#include "app/core/bases/Tfrm_BaseQry.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/kit/OpenerHooks.h"
#include "app/core/kit/AppError.h"
#include "app/core/bases/CheckRights.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/NullableDateEdit.h"
#include "app/core/bases/ReportQueryJob.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/bases/Tfrm_baseQry2.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/grid/MoneyCellDelegate.h"
#include "app/core/grid/SaveGridToFile.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/kit/WindowHost.h"
#include "app/core/printing/GridPrintRows.h"
#include "app/core/printing/PrintWithTemplate.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/EnterMovesOn.h"
#include "platform/ui/TableComboBox.h"
#include "platform/win/Registry.h"

namespace {

using Record = ReportDescriptor;

// A null pointer gives a null QString, so an optional text the descriptor leaves out reads as
// empty.
QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

// Pointers to the descriptors passed to registerReports, in the order given; registering the same
// records twice lists them twice.
QList<const ReportDescriptor *> &registry()
{
    static QList<const ReportDescriptor *> records;
    return records;
}

Tfrm_Base0003 &dataModule() { return *appContext().dataModule(); }

// Null until setToday sets it; while null, today() answers the current date. A fixed day drives
// the date presets, e.g. MonthStart becomes the first of that day's month.
QDate &fixedToday()
{
    static QDate date;
    return date;
}

// A row's fields and the conditions' texts for the record's texts.
class RowTextContext : public ReportDescriptor::RowContext
{
public:
    // Holds references only: the reader and the hash must outlive the context, which
    // act_findExecute builds for a single call of a text's make and then drops.
    RowTextContext(const ReportResult::FieldReader &fields, const QHash<QString, QString> &conditions)
        : m_fields(fields), m_conditions(conditions)
    {
    }
    db::Value field(QStringView name) const override { return m_fields(name); }
    QString condition(QStringView name) const override { return m_conditions.value(name.toString()); }

private:
    const ReportResult::FieldReader &m_fields;
    const QHash<QString, QString> &m_conditions;
};

// Compares names without case and returns the first match; nullptr when the record has no such
// field, which InitWindow takes as a column outside the field list.
const Record::Field *fieldOf(const Record &r, const QString &wanted)
{
    for (const Record::Field &f : r.fields)
        if (wanted.compare(text(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

Tfrm_BaseQry *Tfrm_BaseQry::create(QWidget *owner, const ReportDescriptor &record)
{
    // Grouped descriptors get Tfrm_baseQry2, every other one this class.
    Tfrm_BaseQry *w = record.base == ReportDescriptor::Base::Grouped ? new Tfrm_baseQry2(owner, record)
                                                                      : new Tfrm_BaseQry(owner, record);
    // InitWindow runs once the object is complete; if it throws (CheckRights rethrows the AppError
    // it shows), the half-built window is deleted and the exception passes on to the caller.
    try {
        w->InitWindow();
    } catch (...) {
        delete w;
        throw;
    }
    return w;
}

bool Tfrm_BaseQry::registerReports(std::span<const ReportDescriptor> records)
{
    for (const ReportDescriptor &r : records) {
        registry().append(&r);
        // The lambda captures the span's element by reference, so the records' storage must stay
        // alive as long as the window class registry can create windows; the int argument is
        // ignored.
        WindowClassRegistry::instance().add(text(r.className), [&r](QWidget *owner, int) -> QWidget * { return create(owner, r); });
    }
    return true;
}

QList<const ReportDescriptor *> Tfrm_BaseQry::registeredReports() { return registry(); }

Tfrm_BaseQry::Tfrm_BaseQry(QWidget *owner, const ReportDescriptor &record) : QWidget(owner), m_record(record)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QString name = text(record.className);
    // The object name drops a leading "T" of the class name, e.g. "Tfrm_x" becomes "frm_x";
    // loadTemplates and PrintReport pass this name to find the print templates.
    if (name.startsWith(u'T'))
        name.remove(0, 1);
    setObjectName(name);
    // Each report keeps its own column layout.
    grid::DataGrid::setWindowClassName(this, text(record.className));
    setWindowTitle(text(record.caption));
    ReportCode = text(record.reportId);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0)); // cream
    setPalette(p);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);

    // Built before the widgets because buildResult gives it to the grid and InitWindow reads its
    // display formats for the footers.
    qryComm = new ReportResult(this);
    qryComm->setObjectName(QStringLiteral("qryComm"));
    // Order matters: the actions must exist before the tool bar adds them, buildConditions needs
    // nothing else, and buildPopup needs DBGridEh1 from buildResult.
    buildActions();
    buildToolBar();
    buildConditions();
    buildResult();
    buildPopup();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(ToolBar1);
    layout->addWidget(GroupBox1);
    layout->addWidget(Panel2, 1);
    ui::EnterMovesOn::install(this);
}

Tfrm_BaseQry::~Tfrm_BaseQry()
{
    delete m_job; // stops a running find and waits for it
}

void Tfrm_BaseQry::buildActions()
{
    const std::pair<QAction **, const char *> actions[] = {
        {&act_find, "act_find"},           {&act_prior, "act_prior"},         {&act_next, "act_next"},
        {&act_first, "act_first"},         {&act_last, "act_last"},           {&act_Set, "act_Set"},
        {&act_print, "act_print"},         {&act_priew, "act_priew"},         {&actexportExcel, "actexportExcel"},
        {&actExportWord, "actExportWord"}, {&actexporthtm, "actexporthtm"},   {&actexportTxt, "actexportTxt"},
        {&act_close, "act_close"},         {&act_check, "act_check"},         {&act_unCheck, "act_unCheck"},
        {&act_help, "act_help"}};
    // Each pointer in the table is filled from the standard action of the same name.
    for (const auto &[slot, name] : actions)
        *slot = MakeStandardAction(this, name);
    // Without a handler in report windows: present, never enabled.
    for (QAction *a : {act_Set, act_check, act_unCheck, act_help})
        a->setEnabled(false);
    // CheckRights, run later by InitWindow, still governs act_Set under ModuleRights::Set.
    if (m_record.columnSettings) {
        act_Set->setEnabled(true);
        onCommand(act_Set, &QAction::triggered, [this] { ShowColumnSettings(windowTitle(), DBGridEh1); });
    }
    // Each action is paired with a member function pointer and wrapped through onCommand;
    // act_close alone is connected directly.
    const std::pair<QAction *, void (Tfrm_BaseQry::*)()> handlers[] = {
        {act_find, &Tfrm_BaseQry::act_findExecute},           {act_prior, &Tfrm_BaseQry::act_priorExecute},
        {act_next, &Tfrm_BaseQry::act_nextExecute},           {act_first, &Tfrm_BaseQry::act_firstExecute},
        {act_last, &Tfrm_BaseQry::act_lastExecute},           {actexportExcel, &Tfrm_BaseQry::actexportExcelExecute},
        {actExportWord, &Tfrm_BaseQry::actExportWordExecute}, {actexporthtm, &Tfrm_BaseQry::actexporthtmExecute},
        {actexportTxt, &Tfrm_BaseQry::actexportTxtExecute}};
    for (const auto &[action, handler] : handlers)
        onCommand(action, &QAction::triggered, [this, handler] { (this->*handler)(); });
    // act_priew passes mode 1 and act_print mode 2 to PrintReport, which hands the mode on to
    // PrintWithTemplate.
    onCommand(act_priew, &QAction::triggered, [this] { PrintReport(1); });
    onCommand(act_print, &QAction::triggered, [this] { PrintReport(2); });
    connect(act_close, &QAction::triggered, this, [this] { CloseChildWindow(this); });
}

void Tfrm_BaseQry::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addActions({act_find, act_prior, act_next, act_Set});

    print = new QMenu(QStringLiteral("打印"), this);
    print->setObjectName(QStringLiteral("print"));
    print->addActions({act_priew, act_print});
    auto *printButton = new QToolButton(ToolBar1);
    printButton->setText(QStringLiteral("打印"));
    printButton->setMenu(print);
    printButton->setPopupMode(QToolButton::InstantPopup);
    // The drop-down buttons are kept as the actions addWidget returns, because a widget on a tool
    // bar is shown or hidden through that action; showDropDowns uses them.
    m_printDrop = ToolBar1->addWidget(printButton);

    // The template box with its design button, as one place of the tool bar
    // (the rights hide the button alone).
    auto *templates = new QWidget(ToolBar1);
    auto *templatesLayout = new QHBoxLayout(templates);
    templatesLayout->setContentsMargins(0, 0, 0, 0);
    templatesLayout->setSpacing(2);
    dbRptName = new QComboBox(templates);
    dbRptName->setObjectName(QStringLiteral("dbRptName"));
    dbRptName->setMinimumWidth(150);
    btnRptDesign = new QToolButton(templates);
    btnRptDesign->setObjectName(QStringLiteral("btnRptDesign"));
    btnRptDesign->setText(QStringLiteral("样式修改"));
    templatesLayout->addWidget(dbRptName);
    templatesLayout->addWidget(btnRptDesign);
    ToolBar1->addWidget(templates);
    onCommand(btnRptDesign, &QToolButton::clicked, [this] { dbRptNameFooterEditButtonClick(); });

    expoxt = new QMenu(QStringLiteral("导出"), this);
    expoxt->setObjectName(QStringLiteral("expoxt"));
    expoxt->addActions({actexportExcel, actExportWord, actexporthtm, actexportTxt});
    auto *exportButton = new QToolButton(ToolBar1);
    exportButton->setText(QStringLiteral("导出"));
    exportButton->setMenu(expoxt);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    // Same as the print drop: the returned action is what showDropDowns hides.
    m_exportDrop = ToolBar1->addWidget(exportButton);
    ToolBar1->addAction(act_close);
}

void Tfrm_BaseQry::buildConditions()
{
    GroupBox1 = new QGroupBox(QStringLiteral("查询条件设置区"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(GroupBox1);
    grid->setHorizontalSpacing(6);
    // Builds the box for one name of a condition; `name` is either c.name or c.name2, which tells
    // the first and the second box of a range apart.
    auto makeControl = [this](const Record::Condition &c, const char16_t *name) -> QWidget * {
        QWidget *w = nullptr;
        switch (c.control) {
        case Record::Control::TextBox: {
            // Editable but never adding what is typed; fillConditionLists fills its list when the
            // condition has one.
            auto *box = new QComboBox(GroupBox1);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            w = box;
            break;
        }
        case Record::Control::Edit:
            w = new QLineEdit(GroupBox1);
            break;
        case Record::Control::Date:
            w = new NullableDateEdit(GroupBox1);
            break;
        case Record::Control::List: {
            auto *box = new QComboBox(GroupBox1);
            for (const char16_t *item : c.items)
                box->addItem(text(item));
            // No item is chosen at first (index -1); conditionInputs passes this index as the
            // choice and requiredFilled counts -1 as empty.
            box->setCurrentIndex(-1);
            w = box;
            break;
        }
        case Record::Control::Lookup: {
            // Filled with keys and names (and the other columns) on entry.
            if (c.listTitles.empty()) {
                // Without list titles a plain combo box; fillConditionLists gives it the second
                // column as text and the first as item data.
                w = new QComboBox(GroupBox1);
                break;
            }
            QStringList titles;
            for (const char16_t *t : c.listTitles)
                titles << text(t);
            auto *box = new ui::TableComboBox(titles, GroupBox1);
            // The descriptor counts the seek column from 1, the box from 0: 2 becomes 1, and 0 or
            // 1 both become 0.
            box->setSeekColumn(qMax(c.seekColumn - 1, 0));
            box->setListWidth(c.listWidth);
            w = box;
            break;
        }
        }
        if (c.hint)
            w->setToolTip(text(c.hint));
        if (auto *date = qobject_cast<NullableDateEdit *>(w)) {
            const QDate today = Tfrm_BaseQry::today();
            // A pointer comparison, which holds because makeControl is only ever called with
            // c.name or c.name2 itself: the first box takes preset, the second preset2.
            switch (name == c.name ? c.preset : c.preset2) {
            case Record::DatePreset::MonthStart:
                date->setValue(QDate(today.year(), today.month(), 1));
                break;
            case Record::DatePreset::Today:
                date->setValue(today);
                break;
            case Record::DatePreset::None:
                break;
            }
        }
        // Long list items do not widen the panel.
        if (auto *box = qobject_cast<QComboBox *>(w)) {
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(6);
        }
        // The object name is the condition's name, which condition(), conditionTexts and
        // readRemembered look boxes up by.
        w->setObjectName(text(name));
        // Date boxes get at least 100 pixels, every other box 60.
        w->setMinimumWidth(c.control == Record::Control::Date ? 100 : 60);
        return w;
    };
    // Three conditions a row, each in four columns (label, box, "至", box),
    // so that the boxes line up; a single box takes the range's three.
    constexpr int kPerRow = 3;
    // Counts the conditions placed; e.g. the fifth (place 4) lands in row 1, columns 4 to 7.
    int place = 0;
    for (const Record::Condition &c : m_record.conditions) {
        const int row = place / kPerRow;
        const int column = (place % kPerRow) * 4;
        grid->addWidget(new QLabel(text(c.label), GroupBox1), row, column);
        QWidget *first = makeControl(c, c.name);
        QWidget *second = nullptr;
        if (c.name2) {
            second = makeControl(c, c.name2);
            grid->addWidget(first, row, column + 1);
            grid->addWidget(new QLabel(QStringLiteral("至"), GroupBox1), row, column + 2);
            grid->addWidget(second, row, column + 3);
        } else {
            // A single box spans the three columns a range uses for its box, "至" and second box.
            grid->addWidget(first, row, column + 1, 1, 3);
        }
        // Both lists stay in step with m_record.conditions by index; the second holds nullptr for
        // a single box, which condition(), conditionInputs and requiredFilled check.
        m_firstControls << first;
        m_secondControls << second;
        ++place;
    }
    // The record's note under the conditions, across the panel.
    if (m_record.note) {
        auto *note = new QLabel(text(m_record.note), GroupBox1);
        note->setObjectName(QStringLiteral("lbNote"));
        note->setWordWrap(true);
        // The row after the last condition row: 4 conditions fill rows 0 and 1 and the note goes
        // to row 2; 3 conditions put it in row 1; none puts it in row 0.
        grid->addWidget(note, (place + kPerRow - 1) / kPerRow, 0, 1, kPerRow * 4);
    }
    // Only the box columns (1 and 3 of each group of four) stretch; labels keep their natural
    // width.
    for (int column = 0; column < kPerRow * 4; column += 4) {
        grid->setColumnStretch(column + 1, 1);
        grid->setColumnStretch(column + 3, 1);
    }
}

void Tfrm_BaseQry::buildResult()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    DBGridEh1 = new grid::DataGrid(Panel2);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSourceModel(qryComm);

    m_busy = new QWidget(Panel2);
    m_busy->setObjectName(QStringLiteral("busy"));
    auto *bar = new QProgressBar(m_busy);
    // A range of 0 to 0 makes the bar a moving busy indicator with no percentage.
    bar->setRange(0, 0);
    bar->setMaximumWidth(160);
    m_busyText = new QLabel(QStringLiteral("正在查询……"), m_busy);
    m_busyCancel = new QPushButton(QStringLiteral("取消"), m_busy);
    m_busyCancel->setObjectName(QStringLiteral("btnCancelFind"));
    auto *busyLayout = new QHBoxLayout(m_busy);
    busyLayout->setContentsMargins(4, 2, 4, 2);
    busyLayout->addWidget(m_busyText);
    busyLayout->addWidget(bar);
    busyLayout->addWidget(m_busyCancel);
    busyLayout->addStretch();
    // Hidden until setFinding(true) shows it.
    m_busy->hide();
    connect(m_busyCancel, &QPushButton::clicked, this, &Tfrm_BaseQry::cancelFind);

    auto *layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_busy);
    layout->addWidget(DBGridEh1, 1);

    // The grid follows the result's current row and moves it.
    connect(qryComm, &ReportResult::currentRowChanged, this, &Tfrm_BaseQry::followCurrentRow);
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The grid may sort or filter through its proxy, so its row is mapped back to the
                // result's row; a negative row leaves the result where it is.
                const int row = DBGridEh1->proxy()->sourceRow(current.row());
                if (row >= 0)
                    qryComm->setRecNo(row);
            });
}

// Moves the grid's current cell to the row qryComm made current, keeping the column. Returning
// when the row is already current stops the two connections in buildResult from setting each other
// again; a row the proxy does not show leaves the grid as it is.
void Tfrm_BaseQry::followCurrentRow(int row)
{
    const int shown = row < 0 ? -1 : DBGridEh1->proxy()->rowOfSource(row);
    if (shown < 0 || shown == DBGridEh1->currentIndex().row())
        return;
    // With no current cell the column is -1, so the first column is taken.
    const int column = qMax(0, DBGridEh1->currentIndex().column());
    DBGridEh1->setCurrentIndex(DBGridEh1->proxy()->index(shown, column));
}

// Looks a box up by object name, the condition's name or name2, with case; first match, nullptr
// when none.
QWidget *Tfrm_BaseQry::condition(const QString &name) const
{
    for (qsizetype i = 0; i < m_firstControls.size(); ++i) {
        if (m_firstControls[i]->objectName() == name)
            return m_firstControls[i];
        if (m_secondControls[i] && m_secondControls[i]->objectName() == name)
            return m_secondControls[i];
    }
    return nullptr;
}

QList<ReportQuery::Input> Tfrm_BaseQry::conditionInputs() const
{
    // A null date gives a null value; a box that is not editable gives its item's data; an
    // editable box or a line edit gives its text, with an empty text read as null.
    auto valueOf = [](QWidget *w) -> db::Value {
        if (auto *date = qobject_cast<NullableDateEdit *>(w))
            return date->isNull() ? db::Value() : db::Value(date->value());
        QString t;
        if (auto *box = qobject_cast<QComboBox *>(w); box && !box->isEditable())
            return db::Value::fromVariant(box->currentData()); // a look-up's key
        if (auto *box = qobject_cast<QComboBox *>(w))
            t = box->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            t = edit->text();
        return t.isEmpty() ? db::Value() : db::Value(t);
    };
    QList<ReportQuery::Input> inputs;
    for (qsizetype i = 0; i < m_firstControls.size(); ++i) {
        ReportQuery::Input in;
        // A List condition passes only the chosen index; first and second stay default.
        if (m_record.conditions[size_t(i)].control == Record::Control::List) {
            in.choice = qobject_cast<QComboBox *>(m_firstControls[i])->currentIndex();
        } else {
            in.first = valueOf(m_firstControls[i]);
            if (m_secondControls[i])
                in.second = valueOf(m_secondControls[i]);
        }
        inputs << in;
    }
    return inputs;
}

void Tfrm_BaseQry::InitWindow()
{
    // Logged on entry to the window, before any find.
    dataModule().WriteOpLog(windowTitle(), QStringLiteral("进入") + windowTitle());
    // Must precede the columns: the footers below read display formats that SetupFields sets on
    // qryComm.
    SetupFields();

    QList<grid::GridColumn> columns;
    // Default width 100; a field without a title shows its name.
    auto column = [this](const Record::Field &f) {
        grid::GridColumn g;
        g.fieldName = text(f.name);
        g.title = f.title ? text(f.title) : g.fieldName;
        g.width = 100;
        return g;
    };
    // Without a column list each visible field becomes a column, in field order.
    if (m_record.columns.empty()) {
        for (const Record::Field &f : m_record.fields)
            if (f.visible)
                columns << column(f);
    } else {
        for (const Record::Column &c : m_record.columns) {
            const Record::Field *f = fieldOf(m_record, text(c.field));
            // A column whose field is not among the fields still gets a bare column of that name.
            grid::GridColumn g = f ? column(*f) : column(Record::Field{c.field});
            // A calculated field's column carries the field's title.
            for (const Record::Calculated &k : m_record.calculated)
                if (!f && k.title && g.fieldName.compare(text(k.name), Qt::CaseInsensitive) == 0)
                    g.title = text(k.title);
            if (c.width > 0)
                g.width = c.width;
            if (c.money) {
                g.kind = grid::ColumnKind::Money;
                g.isCurrency = true;
                // With no money decimals the grid's own currency decimals stay.
                if (c.moneyDecimals != Record::Number::None)
                    g.curDecimals = LoginDecimals(c.moneyDecimals);
            }
            g.mergeEqual = c.merge;
            // Assigned after the money kind, so a flag column shows as a check box even when it is
            // also marked as money.
            if (c.flag)
                g.kind = grid::ColumnKind::Check;
            g.footerType = c.footer;
            // Without a footer text the footer uses the display format qryComm holds for the
            // field.
            g.footerValue = c.footerText ? text(c.footerText) : qryComm->displayFormat(g.fieldName);
            columns << g;
        }
    }
    // A grouped grid's group field: a hidden column under its title.
    if (m_record.grouping.field) {
        // Prepended, so the hidden group column comes before every shown one.
        grid::GridColumn g = column(Record::Field{m_record.grouping.field, m_record.grouping.title});
        g.visible = false;
        columns.prepend(g);
    }
    DBGridEh1->setColumns(columns);
    // The footer shows only when at least one column has a footer type.
    DBGridEh1->setFooterVisible(std::any_of(columns.begin(), columns.end(), [](const grid::GridColumn &c) {
        return c.footerType != grid::FooterType::None;
    }));
    // Money cells of a report show a zero, a negative amount in red and the
    // digits at the bottom of the cell.
    if (std::any_of(columns.begin(), columns.end(), [](const grid::GridColumn &c) { return c.isCurrency; })) {
        TEhCurrencyEdit &money = MoneyCellDelegate::install(*DBGridEh1)->settings();
        money.ZeroEmpty = false;
        money.ShowNegativeFont = true;
        money.TextLayout = TEhCurrencyEdit::TextPlacement::Bottom;
    }

    // Rights come after the columns and before the lists; a refused window throws here and create
    // deletes it.
    CheckRights();
    loadTemplates();
    fillConditionLists();
    readRemembered();
    // The export commands write whatever ExportGrid points to.
    ExportGrid = DBGridEh1;
    openConnection(); // in the background, while the operator fills the conditions
    // Runs after setColumns, so the saved layout is applied to the columns just set.
    RestoreGridLayout(*DBGridEh1);
}

// Tells qryComm, before any rows arrive, its calculated fields, hidden text fields, row filter and
// each field's label, visibility and display format.
void Tfrm_BaseQry::SetupFields()
{
    QList<ReportResult::Calculated> calculated;
    for (const Record::Calculated &c : m_record.calculated) {
        calculated.append({text(c.name), text(c.expression)});
        if (c.title)
            qryComm->setDisplayLabel(text(c.name), text(c.title));
        if (c.number != Record::Number::None)
            qryComm->setDisplayFormat(text(c.name), DecimalFormat(LoginDecimals(c.number)));
    }
    qryComm->setCalculated(calculated);
    // Text fields are hidden from the grid; act_findExecute gives them their values per row.
    for (const Record::Text &t : m_record.texts) {
        if (t.title)
            qryComm->setDisplayLabel(text(t.name), text(t.title));
        qryComm->setFieldVisible(text(t.name), false);
    }
    qryComm->setRowFilter(text(m_record.rowFilter));
    for (const Record::Field &f : m_record.fields) {
        const QString name = text(f.name);
        if (f.title)
            qryComm->setDisplayLabel(name, text(f.title));
        if (!f.visible)
            qryComm->setFieldVisible(name, false);
        // Decimals from the login take precedence: a field with both a number and a format gets
        // the decimal format.
        if (f.number != Record::Number::None)
            qryComm->setDisplayFormat(name, DecimalFormat(LoginDecimals(f.number)));
        else if (f.format)
            qryComm->setDisplayFormat(name, text(f.format));
    }
}

void Tfrm_BaseQry::CheckRights()
{
    // Maps each right to the actions or widgets it governs; only the print-design button is
    // governed as a widget.
    RightsTargets t;
    t.actions[ModuleRights::Find] = {act_find};
    t.actions[ModuleRights::Print] = {act_print, act_priew};
    t.widgets[ModuleRights::PrintSet] = {btnRptDesign};
    t.actions[ModuleRights::Export] = {actexportExcel, actExportWord, actexporthtm, actexportTxt};
    t.actions[ModuleRights::Set] = {act_Set};
    try {
        ::CheckRights(this, ReportCode, t,
                      {ModuleRights::Find, ModuleRights::Print, ModuleRights::PrintSet, ModuleRights::Export,
                       ModuleRights::Set});
    } catch (const AppError &e) {
        // The message is shown here, then the error is rethrown so that create deletes the window.
        AppMessageBox(e.text());
        throw;
    }
    // After the rights, so the drop-downs reflect the actions the rights hid.
    showDropDowns();
}

void Tfrm_BaseQry::showDropDowns()
{
    // A drop-down whose every command is refused goes too.
    for (const auto &[drop, menu] : {std::pair{m_printDrop, print}, std::pair{m_exportDrop, expoxt}}) {
        // E.g. an operator refused the export right has all four export actions hidden, so the
        // export button goes.
        const auto actions = menu->actions();
        drop->setVisible(std::any_of(actions.begin(), actions.end(), [](QAction *a) { return a->isVisible(); }));
    }
}

// On a change of operator only the drop-downs are evaluated again.
void Tfrm_BaseQry::operatorChanged() { showDropDowns(); }

void Tfrm_BaseQry::loadTemplates()
{
    dbRptName->clear();
    // Templates are listed by the window's object name and report code; the first is chosen, and
    // an empty list leaves no choice.
    dbRptName->addItems(TemplateNames(objectName(), ReportCode));
    if (dbRptName->count() > 0)
        dbRptName->setCurrentIndex(0);
}

void Tfrm_BaseQry::fillConditionLists()
{
    for (qsizetype i = 0; i < m_firstControls.size(); ++i) {
        const Record::Condition &c = m_record.conditions[size_t(i)];
        // A lookup with a list reads its rows: the first column is the key, the rest are texts.
        if (c.control == Record::Control::Lookup && c.listSql) {
            // The key stays with its item; an empty first item chooses none.
            auto *box = qobject_cast<QComboBox *>(m_firstControls[i]);
            auto *table = qobject_cast<ui::TableComboBox *>(box);
            box->clear();
            // The first item is the empty-choice text, so index 0 chooses none; the box is set
            // back to it after filling.
            box->addItem(text(c.emptyItem));
            try {
                Tfrm_Base0003::ReadRows(dataModule().trSpeedRead(), text(c.listSql), {}, [box, table](db::Statement &row) {
                    if (!table) {
                        // A plain combo box shows the second column and keeps the first as item
                        // data, which conditionInputs returns for a box that is not editable.
                        box->addItem(row.value(1).toString(), row.value(0).toVariant());
                        return;
                    }
                    QStringList texts;
                    for (int column = 1; column < row.columnCount(); ++column)
                        texts << row.value(column).toString();
                    table->addRow(row.value(0).toVariant(), texts);
                });
            } catch (const db::DbError &e) {
                DbErrorPresenter::show(e);
            }
            box->setCurrentIndex(0);
            continue;
        }
        // Beyond lookups, only a text box with a list is filled here; other conditions keep what
        // makeControl gave them.
        if (c.control != Record::Control::TextBox || !c.listSql)
            continue;
        for (QWidget *w : {m_firstControls[i], m_secondControls[i]}) {
            auto *box = qobject_cast<QComboBox *>(w);
            if (!box)
                continue;
            try {
                // Both boxes of a range get the same list.
                dataModule().FillComboFromSQL(box, text(c.listSql));
            } catch (const db::DbError &e) {
                DbErrorPresenter::show(e);
            }
            // Left with no choice and an empty text, so the condition starts blank.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    }
}

ReportQuery Tfrm_BaseQry::BuildQuerySQL() { return ReportQuery::build(m_record, conditionInputs()); }

bool Tfrm_BaseQry::isFinding() const { return m_finding; }

// The date presets read this, so setToday fixes them.
QDate Tfrm_BaseQry::today() { return fixedToday().isNull() ? QDate::currentDate() : fixedToday(); }

void Tfrm_BaseQry::setToday(const QDate &fixed) { fixedToday() = fixed; }

// Each box's shown text keyed by its object name: dates as yyyy-MM-dd (empty when null), combo
// boxes their current text, line edits their text.
QHash<QString, QString> Tfrm_BaseQry::conditionTexts() const
{
    QHash<QString, QString> texts;
    for (qsizetype i = 0; i < m_firstControls.size(); ++i) {
        for (QWidget *w : {m_firstControls[i], m_secondControls[i]}) {
            if (!w)
                continue;
            QString t;
            if (auto *date = qobject_cast<NullableDateEdit *>(w))
                t = date->isNull() ? QString() : date->value().toString(QStringLiteral("yyyy-MM-dd"));
            else if (auto *box = qobject_cast<QComboBox *>(w))
                t = box->currentText();
            else if (auto *edit = qobject_cast<QLineEdit *>(w))
                t = edit->text();
            texts.insert(w->objectName(), t);
        }
    }
    return texts;
}

void Tfrm_BaseQry::readRemembered()
{
    const Record::Remembered &r = m_record.remembered;
    // Nothing happens when the record has no registry key or readInto does not name a line edit.
    auto *edit = qobject_cast<QLineEdit *>(condition(text(r.readInto)));
    if (!r.key || !edit)
        return;
    win::Registry registry(win::Registry::Root::LocalMachine);
    // A key that cannot be opened clears the box rather than keeping its text.
    edit->setText(registry.openKey(text(r.key), false) ? registry.readString(text(r.value)) : QString());
}

void Tfrm_BaseQry::writeRemembered()
{
    const Record::Remembered &r = m_record.remembered;
    auto *edit = qobject_cast<QLineEdit *>(condition(text(r.writeFrom)));
    if (!r.key || !edit)
        return;
    win::Registry registry(win::Registry::Root::LocalMachine);
    // Opened with true here and false when reading; either a failed open or a failed write gives
    // the message.
    if (!registry.openKey(text(r.key), true) || !registry.writeString(text(r.value), edit->text()))
        AppMessageBox(QStringLiteral("无法写入注册表：HKEY_LOCAL_MACHINE%1 %2").arg(text(r.key), text(r.value)));
}

void Tfrm_BaseQry::openConnection()
{
    // At most one job per window; later finds reuse it.
    if (m_job)
        return;
    Tfrm_Base0003 &dm = dataModule();
    m_job = new ReportQueryJob(dm.dbDemo().connectionString(), dm.dbDemo().credentials(), this);
    // columnsReady opens qryComm with the result's columns and rowsReady appends each batch, so
    // rows show while the find runs.
    connect(m_job, &ReportQueryJob::columnsReady, qryComm, &ReportResult::open);
    connect(m_job, &ReportQueryJob::rowsReady, qryComm,
            [this](ReportQueryJob::Rows &rows) { qryComm->appendRows(std::move(rows)); });
    // A completed find hides the busy strip, logs the find unless the record says otherwise,
    // remembers the box's text and reports success.
    connect(m_job, &ReportQueryJob::finished, this, [this] {
        setFinding(false);
        if (!m_record.noFindLog)
            dataModule().WriteOpLog(windowTitle(), QStringLiteral("查找"));
        writeRemembered();
        Q_EMIT findEnded(true);
    });
    connect(m_job, &ReportQueryJob::failed, this, &Tfrm_BaseQry::findFailed);
}

// Stops at the first required condition left empty, shows its message and focuses the box; e.g. a
// range with its first date set and its second empty focuses the second.
bool Tfrm_BaseQry::requiredFilled()
{
    const QList<ReportQuery::Input> inputs = conditionInputs();
    for (qsizetype i = 0; i < m_firstControls.size(); ++i) {
        const Record::Condition &c = m_record.conditions[size_t(i)];
        if (!c.required)
            continue;
        const ReportQuery::Input &in = inputs[i];
        // A list counts as filled when an item is chosen; any other condition needs its first box
        // and, if it has one, its second.
        const bool filled = c.control == Record::Control::List
                                ? in.choice >= 0
                                : !in.first.isNull() && (!m_secondControls[i] || !in.second.isNull());
        if (!filled) {
            AppMessageBox(text(c.required));
            // The first box when it is empty, otherwise the second.
            TryFocus(in.first.isNull() ? m_firstControls[i] : m_secondControls[i]);
            return false;
        }
    }
    return true;
}

void Tfrm_BaseQry::act_findExecute()
{
    if (!requiredFilled())
        return; // the previous result stays
    // The query is built from the boxes before the old result is closed.
    const ReportQuery query = BuildQuerySQL();
    // Makes the job again when none exists.
    openConnection();
    // Closing drops the previous rows before the new columns and rows arrive.
    qryComm->close();
    if (!m_record.texts.empty()) {
        // The texts read the conditions as they stand now, whatever the
        // operator types while the rows come.
        QList<ReportResult::Text> texts;
        const QHash<QString, QString> conditions = conditionTexts();
        for (const Record::Text &t : m_record.texts)
            texts.append({text(t.name), [make = t.make, conditions](const ReportResult::FieldReader &fields) {
                              return make ? make(RowTextContext(fields, conditions)) : QString();
                          }});
        qryComm->setTexts(texts);
    }
    Tfrm_Base0003 &dm = dataModule();
    // The record picks which transaction's options the job runs with.
    const db::Transaction &tr = m_record.transaction == Record::Transaction::Write ? dm.trWrite() : dm.trRead();
    // Set before start so print and export are disabled while rows come.
    setFinding(true);
    m_job->start(tr.options(), query); // a find still running gives way to this one
}

// A failed or cancelled find closes the result, so the grid is left empty, unlike a find stopped
// by requiredFilled; only a failure that is not a cancel is shown.
void Tfrm_BaseQry::findFailed(const db::DbError &error, bool cancelled)
{
    setFinding(false);
    qryComm->close();
    if (!cancelled)
        DbErrorPresenter::show(error);
    Q_EMIT findEnded(false);
}

void Tfrm_BaseQry::cancelFind()
{
    // With no job there is nothing to cancel.
    if (m_job)
        m_job->cancel();
}

void Tfrm_BaseQry::setFinding(bool on)
{
    m_finding = on;
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    m_busy->setVisible(on);
    // The rows must stay as they are while a print or an export reads them.
    for (QAction *a : {act_print, act_priew, actexportExcel, actExportWord, actexporthtm, actexportTxt})
        a->setEnabled(!on && a->isVisible());
}

void Tfrm_BaseQry::buildPopup()
{
    act_viewCompany = MakeWindowAction(this, QStringLiteral("查看往来单位"), {}, "act_viewCompany");
    // The record can name its own caption for the bill item.
    act_BillCode = MakeWindowAction(this, text(m_record.bill.itemCaption ? m_record.bill.itemCaption : u"查看单据信息"),
                                    {}, "act_BillCode");
    act_ware = MakeWindowAction(this, QStringLiteral("查看料号信息"), {}, "act_ware");
    onCommand(act_viewCompany, &QAction::triggered, [this] { act_viewCompanyExecute(); });
    onCommand(act_BillCode, &QAction::triggered, [this] { act_BillCodeExecute(); });
    onCommand(act_ware, &QAction::triggered, [this] { act_wareExecute(); });
    // A report without a bill window has no command here.
    act_BillCode->setEnabled(m_record.bill.className || !m_record.bill.byKey.empty());

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Default gives grouped reports all three items and others none; any other value picks items
    // by its bits.
    unsigned items = m_record.popup;
    if (items == Record::Popup::Default)
        items = m_record.base == Record::Base::Grouped
                    ? Record::Popup::ViewTrader | Record::Popup::ViewBill | Record::Popup::ViewGoods
                    : 0;
    for (const auto &[item, action] : {std::pair{Record::Popup::ViewTrader, act_viewCompany},
                                       std::pair{Record::Popup::ViewBill, act_BillCode},
                                       std::pair{Record::Popup::ViewGoods, act_ware}})
        if (items & item)
            PopupMenu1->addAction(action);
    // With no items the grid keeps its default context menu policy.
    if (PopupMenu1->isEmpty())
        return;
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates and is mapped to the screen.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(pos)); });
}

void Tfrm_BaseQry::act_viewCompanyExecute()
{
    // Reads the current row's traderid; a null id opens nothing.
    const db::Value id = qryComm->value(u"traderid");
    if (!id.isNull())
        ShowTraderCard(QStringLiteral("Tfrm_companyaddtion"), id.toInt(), QStringLiteral("往来单位资料查看"),
                       QStringLiteral("traderid"));
}

void Tfrm_BaseQry::act_wareExecute()
{
    // Reads the current row's goodsid; a null id opens nothing.
    const db::Value id = qryComm->value(u"goodsid");
    if (!id.isNull())
        ShowTraderCard(QStringLiteral("Tfrm_WareInfoaddtion"), id.toInt(), QStringLiteral("料号资料查看"),
                       QStringLiteral("Goodsid"));
}

// With a key field the window is chosen by matching the row's key as text against byKey, first
// match wins; otherwise className is used. Nothing opens without a class, with a null id, or
// without a window host.
void Tfrm_BaseQry::act_BillCodeExecute()
{
    const Record::BillWindow &bill = m_record.bill;
    QString className = text(bill.className);
    QString caption = text(bill.caption);
    if (bill.keyField) {
        // The row's key names the window; a key not in the table opens none.
        const db::Value key = qryComm->value(text(bill.keyField));
        className.clear();
        for (const Record::BillByKey &k : bill.byKey) {
            if (!key.isNull() && key.toString() == text(k.key)) {
                className = text(k.className);
                caption = text(k.caption);
                break;
            }
        }
    }
    const db::Value id = qryComm->value(text(bill.idField));
    WindowHost *main = appContext().windowHost();
    if (!className.isEmpty() && !id.isNull() && main)
        main->OpenMDIChild(className, main->hostWidget(), id.toInt(), caption);
}

void Tfrm_BaseQry::act_priorExecute() { qryComm->prior(); }
void Tfrm_BaseQry::act_nextExecute() { qryComm->next(); }
void Tfrm_BaseQry::act_firstExecute() { qryComm->first(); }
void Tfrm_BaseQry::act_lastExecute() { qryComm->last(); }

void Tfrm_BaseQry::actexportExcelExecute() { SaveGridAsExcel(ExportGrid, windowTitle()); }
void Tfrm_BaseQry::actExportWordExecute() { SaveGridAsWord(ExportGrid, windowTitle()); }
void Tfrm_BaseQry::actexporthtmExecute() { SaveGridAsHtml(ExportGrid, windowTitle()); }
void Tfrm_BaseQry::actexportTxtExecute() { SaveGridAsText(ExportGrid, windowTitle()); }

void Tfrm_BaseQry::PrintReport(int mode)
{
    PrintOptions options;
    // The template print can export only when the rights left the Excel export shown.
    options.canExport = actexportExcel->isVisible();
    options.caption = windowTitle();
    // A template nobody has designed yet prints the grid as it shows: its
    // visible columns, its groups and its footers (totals only where the
    // grid totals), over the whole result in the grid's order.
    options.columns = GridPrintRows::columnsOf(*DBGridEh1);
    // Columns the grid gives no format take the result's display format.
    for (PrintColumn &c : options.columns)
        if (c.displayFormat.isEmpty())
            c.displayFormat = qryComm->displayFormat(c.field);
    options.grouping = GridPrintRows::groupingOf(*DBGridEh1);
    options.printer = printer;
    options.parent = this;
    // The rows handed to the print follow the grid's order.
    const GridOrderedRows rows(qryComm->rows(), *DBGridEh1);
    PrintWithTemplate(objectName(), ReportCode, mode, QStringLiteral("数据字段"), rows, dbRptName->currentText(),
                      options);
}

void Tfrm_BaseQry::dbRptNameFooterEditButtonClick()
{
    // Mode 5 goes to PrintWithTemplate; the list is read again afterwards so it shows the
    // templates as they now stand.
    PrintReport(5);
    loadTemplates();
    TryFocus(dbRptName);
}

void Tfrm_BaseQry::CloseData()
{
    delete m_job;
    qryComm->close();
}

void Tfrm_BaseQry::keyPressEvent(QKeyEvent *event)
{
    // Escape during a find cancels it and goes no further; otherwise the key goes the usual way.
    if (event->key() == Qt::Key_Escape && isFinding()) {
        cancelFind();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tfrm_BaseQry::closeEvent(QCloseEvent *event)
{
    // Guards against a second close event saving the layout and closing the data again.
    if (!m_closed) {
        m_closed = true;
        SaveGridLayout(*DBGridEh1);
        CloseData();
    }
    QWidget::closeEvent(event);
}
