/*
 * Edits the account set's options on seven tabs. The constructor builds each tab and keeps its
 * controls as Field records (name, control, option description, login flag) in one list per group.
 * On the first show, loadAll fills the tabs in order, and a tab that fails, or comes after a
 * failure, is disabled. OK writes each loaded group back by name to BASESYSTEMINFO; the company
 * data also goes to TBL_ZD, decimals are read back into the login record, and bill formats are
 * saved through BillFormatModel. The window closes only when every write succeeds, and Cancel
 * reverts the formats and closes.
 */
#include "app/core/kit/OpenerHooks.h"
#include "app/core/admin/Tfrm_sysoption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/core/admin/BillFormatModel.h"
#include "app/core/admin/OptionControls.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/ui/EnterMovesOn.h"

TARVO_REGISTER_WINDOW(Tfrm_sysoption)

namespace {

Tfrm_Base0003 &dm()
{
    return *appContext().dataModule();
}

// An option's value as the window reads it: "0" when the row is missing or
// NULL.
QString readOption(const QString &name)
{
    // upper() on both sides makes the name match regardless of case, so "posyear" finds a row
    // stored as "POSYEAR".
    return dm().SelectValue(QStringLiteral("select DATAVALUE from BASESYSTEMINFO where upper(NAME)=upper(?)"), {name})
        .toString();
}

// Pick lists of the format grid as editable combo boxes.
class PickListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A column that has a pick list gets an editable combo box, so text outside the list can still
    // be typed; other columns get the default editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QStringList items = BillFormatModel::pickList(index.column());
        if (items.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(items);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The edit text is set rather than an index, so a stored value missing from the pick list
        // still shows.
        if (auto *box = qobject_cast<QComboBox *>(editor))
            box->setEditText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // For an editable combo, currentText is what was typed or picked, and that is stored.
        if (auto *box = qobject_cast<QComboBox *>(editor))
            model->setData(index, box->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// The company boxes are lines of text the table does not describe.
constexpr AccountSetOptions::Option kCompanyText{u"", u"", AccountSetOptions::Kind::Text};

} // namespace

Tfrm_sysoption::Tfrm_sysoption(QWidget *owner, int)
    : QWidget(owner), m_tabs(new QTabWidget(this)), m_formats(new BillFormatModel(this))
{
    setObjectName(QStringLiteral("frm_sysoption"));
    setWindowTitle(QStringLiteral("账套选项"));
    // Tabs are added in the order of the tab indices that loadTab, loadAll and m_tabs->widget(t)
    // rely on.
    m_tabs->addTab(buildCompanyPage(), QStringLiteral("企业信息"));
    m_tabs->addTab(buildOptionsPage(), QStringLiteral("账套选项"));
    m_tabs->addTab(buildDecimalsPage(), QStringLiteral("小数选项"));
    m_tabs->addTab(buildBackupPage(), QStringLiteral("备份选项"));
    m_tabs->addTab(buildPeriodsPage(), QStringLiteral("账套期间"));
    m_tabs->addTab(buildFormatsPage(), QStringLiteral("单据格式"));
    m_tabs->addTab(buildWholeAmountsPage(), QStringLiteral("应收应付选项"));

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Tfrm_sysoption::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &Tfrm_sysoption::cancel);
    ui::EnterMovesOn::install(this);
}

Tfrm_sysoption::~Tfrm_sysoption() = default;

QWidget *Tfrm_sysoption::buildCompanyPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout;
    // Label, option name, shown from the login record (and not editable).
    struct Box
    {
        const char16_t *label;
        const char *name;
        bool fromLogin;
    };
    // Boxes marked true (code, data file, server) are disabled and filled from the login record,
    // not from BASESYSTEMINFO.
    static const Box boxes[] = {
        {u"账套代码", "AccSetName", true},   {u"账套名称", "zdName", false},    {u"数据文件", "Datapath", true},
        {u"服务器", "serverName", true},     {u"公司名称", "CompanyName", false}, {u"机构代码", "CorpStructCode", false},
        {u"法人代表", "LegalMan", false},    {u"开户银行", "Bank", false},        {u"银行账号", "BankNo", false},
        {u"公司地址", "Address", false},     {u"电    话", "tel", false},         {u"传    真", "Fax", false},
        {u"邮政编码", "Zip", false},         {u"纳税账号", "TaxNo", false},
    };
    QHash<QString, QWidget *> byName;
    for (const Box &b : boxes) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("edt") + QLatin1String(b.name));
        edit->setEnabled(!b.fromLogin);
        form->addRow(QString::fromUtf16(b.label), edit);
        byName.insert(QLatin1String(b.name), edit);
    }
    // Written in this order.
    for (const char *name : {"AccSetName", "CompanyName", "serverName", "CorpStructCode", "LegalMan", "Bank", "BankNo",
                             "Address", "tel", "Fax", "Datapath", "Zip", "TaxNo", "zdName"}) {
        const QString n = QLatin1String(name);
        // The login flag comes back from the enabled state set above, so every name in this list
        // must also appear in boxes.
        const bool fromLogin = !byName.value(n)->isEnabled();
        // All company fields share one plain-text description.
        m_company << Field{n, byName.value(n), &kCompanyText, fromLogin};
    }
    m_apply = new QPushButton(QStringLiteral("应用"), page);
    m_apply->setObjectName(QStringLiteral("btnApply"));
    m_companyCancel = new QPushButton(QStringLiteral("取消"), page);
    m_companyCancel->setObjectName(QStringLiteral("btnCompanyCancel"));
    connect(m_apply, &QPushButton::clicked, this, &Tfrm_sysoption::applyCompany);
    connect(m_companyCancel, &QPushButton::clicked, this, &Tfrm_sysoption::reloadCompany);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_companyCancel);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

// The control's object name is "chk" plus the name for Flag and FlagNotZero options and "edt" plus
// the name otherwise, so a Flag option X becomes "chkX". The login flag keeps its default.
Tfrm_sysoption::Field Tfrm_sysoption::optionField(const char16_t *name, QWidget *page)
{
    const AccountSetOptions::Option &option = AccountSetOptions::option(name);
    QWidget *control = OptionControls::make(option, page);
    const bool flag = option.kind == AccountSetOptions::Kind::Flag || option.kind == AccountSetOptions::Kind::FlagNotZero;
    control->setObjectName((flag ? QStringLiteral("chk") : QStringLiteral("edt")) + option.nameText());
    return Field{option.nameText(), control, &option};
}

QWidget *Tfrm_sysoption::buildOptionsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    // The flags first, then one line for each other option: caption,
    // control, unit.
    constexpr const char16_t *kShown[] = {
        u"CheckorIsSame", u"NegCloseOff",   u"ZeroOnhand",      u"PrintAfterCheck",  u"SalOnlyOrder",
        u"PurOnlyOrder",  u"NotAllowSalPirce", u"NotAllowPurPirce", u"isAllowSprice", u"NotAllowDateModify",
        u"NotAllowModiCode", u"PriceTrack", u"PriceCoefficient", u"StartNum",     u"Rate",
        u"MaxLogCount",   u"DetailRecordNum"};
    // Kept and written, but not shown.
    constexpr const char16_t *kHidden[] = {u"NegCloseOff", u"Rate"};
    for (const char16_t *name : kShown) {
        const Field field = optionField(name, page);
        QList<QWidget *> widgets{field.control};
        // A checkbox stands alone; any other option gets a row of caption, control and, when it
        // has one, unit.
        if (qobject_cast<QCheckBox *>(field.control)) {
            layout->addWidget(field.control);
        } else {
            auto *line = new QHBoxLayout;
            widgets.prepend(new QLabel(field.option->captionText(), page));
            if (field.option->unit)
                widgets.append(new QLabel(field.option->unitText(), page));
            for (QWidget *w : std::as_const(widgets))
                line->addWidget(w);
            line->addStretch();
            layout->addLayout(line);
        }
        // Hidden options still join m_options, so they are loaded and written like the rest; every
        // widget of their row is hidden, caption and unit included.
        if (std::find_if(std::begin(kHidden), std::end(kHidden), [&](const char16_t *h) { return field.name == QStringView(h); })
            != std::end(kHidden)) {
            for (QWidget *w : std::as_const(widgets))
                w->hide();
        }
        m_options << field;
    }
    layout->addStretch();
    return page;
}

QWidget *Tfrm_sysoption::buildDecimalsPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    for (const char16_t *name : AccountSetOptions::Decimals) {
        const Field field = optionField(name, page);
        form->addRow(field.option->captionText(), field.control);
        m_decimals << field;
    }
    return page;
}

QWidget *Tfrm_sysoption::buildBackupPage()
{
    auto *page = new QWidget(this);
    Field field = optionField(u"BackupMode", page);
    // Renamed after optionField has named it.
    field.control->setObjectName(QStringLiteral("cbBackupMode"));
    auto *form = new QFormLayout(page);
    form->addRow(field.option->captionText(), field.control);
    m_backup << field;
    return page;
}

QWidget *Tfrm_sysoption::buildPeriodsPage()
{
    auto *page = new QWidget(this);
    auto *year = new QLineEdit(page);
    auto *month = new QLineEdit(page);
    year->setObjectName(QStringLiteral("edtPosYear"));
    month->setObjectName(QStringLiteral("edtPosMonth"));
    // Year and month are shown only, from the posYear and posMonth options.
    year->setEnabled(false);
    month->setEnabled(false);
    m_posYear = year;
    m_posMonth = month;
    m_periods = new QTableWidget(0, 3, page);
    m_periods->setHorizontalHeaderLabels({QStringLiteral("月份"), QStringLiteral("开始日期"), QStringLiteral("结束日期")});
    // The periods table is read-only and is refilled by loadPeriods.
    m_periods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_periods->verticalHeader()->hide();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前年份"), year);
    form->addRow(QStringLiteral("当前月份"), month);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(m_periods);
    return page;
}

QWidget *Tfrm_sysoption::buildFormatsPage()
{
    auto *page = new QWidget(this);
    m_formatGrid = new QTableView(page);
    m_formatGrid->setObjectName(QStringLiteral("gridBillFormat"));
    m_formatGrid->setModel(m_formats);
    m_formatGrid->setItemDelegate(new PickListDelegate(m_formatGrid));
    // The Separator column exists in the model but is not shown.
    m_formatGrid->setColumnHidden(BillFormatModel::Separator, true);
    m_formatGrid->verticalHeader()->hide();
    m_formatGrid->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_formatGrid);
    return page;
}

QWidget *Tfrm_sysoption::buildWholeAmountsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    for (const char16_t *name : {u"isIntSalCh", u"isIntSalTH", u"isIntPurJh", u"isIntPurTh", u"isIntRecOut",
                                 u"isIntRecOutt", u"isIntSenIn", u"isIntSenInt"}) {
        const Field field = optionField(name, page);
        layout->addWidget(field.control);
        m_wholeAmounts << field;
    }
    layout->addStretch();
    return page;
}

void Tfrm_sysoption::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        // Only the first show loads. Later shows keep what was typed and the tab last chosen.
        m_tabs->setCurrentIndex(0);
        loadAll();
    }
}

void Tfrm_sysoption::loadAll()
{
    // Set here as well, so a direct call counts as loaded.
    m_loaded = true;
    int tab = 0;
    // tab is captured by reference, so after an exception it still holds the index of the tab that
    // was loading. A tab that only returns false is marked false, and loading goes on with the
    // next tab.
    const bool loaded = CommandBoundary::run([&] {
        for (; tab < TabCount; ++tab)
            m_tabLoaded[tab] = loadTab(tab);
    });
    // After an error the tabs from the failing one on stay unloaded.
    for (int rest = tab; !loaded && rest < TabCount; ++rest)
        m_tabLoaded[rest] = false;
    // A disabled tab cannot be edited, and confirm skips it through tabLoaded.
    for (int t = 0; t < TabCount; ++t)
        m_tabs->widget(t)->setEnabled(m_tabLoaded[t]);
}

bool Tfrm_sysoption::loadTab(int tab)
{
    // The company, periods and formats tabs report failure only by throwing; the field groups also
    // fail when OptionControls::show refuses a value.
    switch (tab) {
    case CompanyTab: loadCompany(); return true;
    case OptionsTab: return loadFields(m_options);
    case DecimalsTab: return loadFields(m_decimals);
    case BackupTab: return loadFields(m_backup);
    case PeriodsTab: loadPeriods(); return true;
    case FormatsTab: m_formats->load(dm()); return true;
    case WholeAmountsTab: return loadFields(m_wholeAmounts);
    default: return false;
    }
}

bool Tfrm_sysoption::tabLoaded(int tab) const
{
    // Out-of-range indices count as not loaded.
    return tab >= 0 && tab < TabCount && m_tabLoaded[tab];
}

void Tfrm_sysoption::reloadCompany()
{
    // The company page's cancel reloads all of its boxes, dropping what was typed there.
    CommandBoundary::run([this] { loadCompany(); });
}

void Tfrm_sysoption::loadCompany()
{
    const TLogInfo &info = appContext().logInfo();
    for (const Field &f : std::as_const(m_company)) {
        auto *edit = static_cast<QLineEdit *>(f.control);
        // The three login boxes take their text from TLogInfo, e.g. AccSetName from ZdCode.
        if (f.name == QLatin1String("AccSetName"))
            edit->setText(info.ZdCode);
        else if (f.name == QLatin1String("Datapath"))
            edit->setText(info.DataPath);
        else if (f.name == QLatin1String("serverName"))
            edit->setText(info.ServerName);
    }
    // Only the editable boxes are read from BASESYSTEMINFO, and their result is not reported.
    QList<Field> stored;
    for (const Field &f : std::as_const(m_company)) {
        if (!f.fromLogin)
            stored << f;
    }
    loadFields(stored);
}

bool Tfrm_sysoption::loadFields(const QList<Field> &fields)
{
    for (const Field &f : fields) {
        // Stops at the first value the control refuses, leaving the later fields unfilled.
        if (!OptionControls::show(*f.option, f.control, readOption(f.name)))
            return false;
    }
    return true;
}

void Tfrm_sysoption::loadPeriods()
{
    const QString year = readOption(QStringLiteral("posYear"));
    const QString month = readOption(QStringLiteral("posMonth"));
    static_cast<QLineEdit *>(m_posYear)->setText(year);
    static_cast<QLineEdit *>(m_posMonth)->setText(month);
    m_periods->setRowCount(0);
    // QDate is invalid when either text is not a number or the month is outside 1..12. With "0"
    // and "0" from missing rows, year 0 is invalid, so the table stays empty and no procedure
    // runs.
    const QDate first(year.toInt(), month.toInt(), 1);
    if (!first.isValid())
        return;
    // The procedure runs first with the period's first day; then that year's FIN_CYCLE months are
    // read in MONTHID order.
    dm().RunListSQL(QStringLiteral("execute procedure FIN_FUN0016 ?"), {first});
    Tfrm_Base0003::ReadRows(
        dm().tsZDmanager(), QStringLiteral("select MONTHID, SDATE, EDATE from FIN_CYCLE where YEARID=? order by MONTHID"),
        {first.year()}, [this](db::Statement &st) {
            // One row per month, with the dates as yyyy-MM-dd.
            const int row = m_periods->rowCount();
            m_periods->insertRow(row);
            m_periods->setItem(row, 0, new QTableWidgetItem(st.value(0).toString()));
            m_periods->setItem(row, 1, new QTableWidgetItem(st.value(1).toDate().toString(QStringLiteral("yyyy-MM-dd"))));
            m_periods->setItem(row, 2, new QTableWidgetItem(st.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd"))));
        });
}

// One update statement is rebound for each field inside the transaction's run; the result is false
// when CommandBoundary::run reports a failure.
bool Tfrm_sysoption::writeFields(const QList<Field> &fields)
{
    return CommandBoundary::run([&] {
        db::Transaction &tr = dm().trSpeedWrite();
        tr.run([&] {
            db::Statement st(tr, QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where upper(NAME)=upper(?)"));
            for (const Field &f : fields)
                st.bind(0, OptionControls::value(*f.option, f.control)).bind(1, f.name).execute();
        });
    });
}

bool Tfrm_sysoption::applyCompany()
{
    auto edit = [this](const char *name) { return optionControl(QLatin1String(name)); };
    // Any result other than 1 from the check of the four required boxes stops the apply before
    // anything is written.
    if (CheckRequiredEdits({QStringLiteral("账套代码"), QStringLiteral("数据文件"), QStringLiteral("公司名称"),
                            QStringLiteral("账套名称")},
                           {edit("AccSetName"), edit("Datapath"), edit("CompanyName"), edit("zdName")})
        != 1)
        return false;
    auto text = [&](const char *name) { return static_cast<QLineEdit *>(edit(name))->text(); };
    const bool listed = CommandBoundary::run([&] {
        // The TBL_ZD row whose code matches the account set code, ignoring case, gets the name and
        // data path first. Only if that succeeds are all fourteen company fields written, the
        // login ones included.
        dm().RunListSQL(QStringLiteral("update TBL_ZD set ZDNAME=?, DATAPATH=? where upper(CODE)=upper(?)"),
                        {text("zdName"), text("Datapath"), text("AccSetName")});
    });
    return listed && writeFields(m_company);
}

bool Tfrm_sysoption::applyDecimals()
{
    const bool written = writeFields(m_decimals);
    // The login record follows what the database holds, written or not.
    const bool read = CommandBoundary::run([] { AccountSetOptions::readDecimals(dm(), appContext().logInfo()); });
    return read && written;
}

bool Tfrm_sysoption::applyFormats()
{
    return CommandBoundary::run([this] { m_formats->save(dm()); });
}

void Tfrm_sysoption::confirm()
{
    // Moving off the cell being edited takes its text into the model.
    m_formatGrid->setCurrentIndex(QModelIndex());
    // A failed company apply returns at once, and no other group is written.
    if (tabLoaded(CompanyTab) && !applyCompany())
        return;
    bool written = true;
    if (tabLoaded(OptionsTab))
        written = writeFields(m_options) && written;
    if (tabLoaded(DecimalsTab))
        written = applyDecimals() && written;
    if (tabLoaded(BackupTab))
        written = writeFields(m_backup) && written;
    if (tabLoaded(FormatsTab))
        written = applyFormats() && written;
    if (tabLoaded(WholeAmountsTab))
        written = writeFields(m_wholeAmounts) && written;
    // A refused group keeps the window open with what was typed.
    if (written)
        closeWindow();
}

void Tfrm_sysoption::cancel()
{
    // Unsaved edits in the format grid are dropped before closing.
    m_formats->revert();
    closeWindow();
}

QWidget *Tfrm_sysoption::optionControl(const QString &name) const
{
    // Periods and formats have no Fields, so only these five groups are searched. The first match
    // ignoring case wins, and nullptr means no match.
    for (const QList<Field> *group : {&m_company, &m_options, &m_decimals, &m_backup, &m_wholeAmounts}) {
        for (const Field &f : *group) {
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f.control;
        }
    }
    return nullptr;
}

void Tfrm_sysoption::closeWindow()
{
    CloseChildWindow(this);
}
