/*
 * Builds a six-page wizard in a stacked widget whose page indexes match the Page enum, then makes
 * a new account set from the recorded values. Each "下一步>>" stores the current page's option
 * name/value pairs in m_options at that page's index, and the company page also fills m_entry.
 * "创建" restores the template backup through m_job, writes all recorded options in page order and
 * adds m_entry to the list. A DbError removes the database only when this run made it. While
 * m_busy is set, navigation, cancel and closing are all held back.
 */
#include "app/core/zdadmin/Tfrm_NewZD.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

#include "app/core/admin/OptionControls.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/ServiceReport.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/startup/Tfrm_Base0004.h"
#include "app/core/startup/Tfrm_ZDManager.h"
#include "app/core/zdadmin/ServiceJob.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/TextEdit.h"

TARVO_REGISTER_WINDOW(Tfrm_NewZD)

namespace {

// The company page: edit, label and the option it fills, in the page's order.
struct CompanyField
{
    // Object name of the line edit; the label becomes the form row caption, the option is the key
    // in m_companyEdits, and maxLength goes to ui::setLengthLimit.
    const char16_t *edit;
    const char16_t *label;
    const char16_t *option;
    int maxLength;
};

// Lengths: TBL_ZD holds a code of 32 and a name of 64 characters, an option
// value 255.
constexpr CompanyField CompanyFields[] = {
    {u"edtCode", u"账套代号", u"AccSetName", 32},
    {u"edtDataFile", u"数据文件", u"Datapath", 255},
    {u"edtCompanyName", u"公司名称", u"CompanyName", 255},
    {u"edtCorpStructCode", u"机构代码", u"CorpStructCode", 255},
    {u"edtLegalMan", u"法人代表", u"LegalMan", 255},
    {u"edtBank", u"开户银行", u"Bank", 255},
    {u"edtBankNo", u"银行账号", u"BankNo", 255},
    {u"edtTel", u"电    话", u"tel", 255},
    {u"edtFax", u"传    真", u"Fax", 255},
    {u"edtAddress", u"公司地址", u"Address", 255},
    {u"edtZip", u"邮    编", u"Zip", 255},
    {u"edtTaxNo", u"纳税账号", u"TaxNo", 255},
    {u"edtZdName", u"账套名称", u"zdName", 64},
};

// The options the company page records, in the order it records them; the
// server comes from its combo box.
constexpr const char16_t *CompanyOptions[] = {u"AccSetName", u"CompanyName", u"serverName", u"CorpStructCode",
                                              u"LegalMan",   u"Bank",        u"BankNo",     u"Address",
                                              u"tel",        u"Fax",         u"Datapath",   u"Zip",
                                              u"TaxNo",      u"zdName"};

// The options of the parameter page, in its order: the flags, then the
// others.
constexpr const char16_t *kParameters[] = {
    u"ZeroOnhand",   u"NegCloseOff",  u"CheckorIsSame",   u"NotAllowSalPirce", u"NotAllowPurPirce", u"SalOnlyOrder",
    u"PurOnlyOrder", u"PrintAfterCheck", u"PriceTrack",   u"StartNum",         u"MaxLogCount",      u"Rate",
    u"PriceCoefficient"};

// Turns the UTF-16 literals of the tables above into QString.
QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The layout passed in becomes owned by the page. The final stretch keeps the caption and fields
// at the top when the stack is taller than this page.
QWidget *titledPage(const QString &title, QLayout *body)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *caption = new QLabel(title, page);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addLayout(body);
    layout->addStretch();
    return page;
}

// The range is set before the value because a QSpinBox starts with the range 0–99. Setting a year
// such as 2024 first would clamp it to 99.
QSpinBox *spinBox(const QString &name, int low, int high, int value)
{
    auto *box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// The wait cursor while the account set is made.
struct WaitCursor
{
    // RAII, so the override cursor is restored even when an exception leaves the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

Tfrm_NewZD::Tfrm_NewZD(QWidget *owner, int)
    : QDialog(owner), m_pages(new QStackedWidget(this)), m_job(new ServiceJob(this))
{
    setObjectName(QStringLiteral("frm_NewZD"));
    setWindowTitle(QStringLiteral("新建账套向导"));
    // Opened over the account-set choice, the choice lists the new account
    // set afterwards; otherwise the choice is shown when the wizard ends.
    for (QWidget *w : QApplication::topLevelWidgets())
        m_fromChoice = m_fromChoice || (qobject_cast<Tfrm_ZDManager *>(w) && w->isVisible());

    // Pages must be added in Page enum order, because showPage, currentPage and nextPage treat the
    // stack index as the enum value.
    m_pages->addWidget(makeCompanyPage());
    m_pages->addWidget(makeParameterPage());
    m_pages->addWidget(makeDecimalPage());
    m_pages->addWidget(makeBackupPage());
    m_pages->addWidget(makePeriodPage());
    m_pages->addWidget(makeCreatePage());

    m_previous = new QPushButton(QStringLiteral("<<上一步"), this);
    m_next = new QPushButton(QStringLiteral("下一步>>"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_previous->setObjectName(QStringLiteral("btnPrevious"));
    m_next->setObjectName(QStringLiteral("btnNext"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // With autoDefault off, Enter is not taken by a button, which lets keyPressEvent move focus
    // instead.
    for (QPushButton *b : {m_previous, m_next, m_cancel})
        b->setAutoDefault(false);
    connect(m_previous, &QPushButton::clicked, this, &Tfrm_NewZD::previousPage);
    connect(m_next, &QPushButton::clicked, this, &Tfrm_NewZD::nextPage);
    connect(m_cancel, &QPushButton::clicked, this, &Tfrm_NewZD::reject);
    // This must follow makeCreatePage above, which is where m_log is created.
    connect(m_job, &ServiceJob::line, m_log, &QPlainTextEdit::appendPlainText);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    // Besides showing the first page, this sets the initial button state, with "<<上一步" disabled.
    showPage(CompanyPage);
}

Tfrm_NewZD::~Tfrm_NewZD() = default;

QWidget *Tfrm_NewZD::makeCompanyPage()
{
    auto *form = new QFormLayout;
    // Rows appear in CompanyFields order. The server combo box is inserted just before the last
    // row.
    for (const CompanyField &f : CompanyFields) {
        auto *edit = new QLineEdit;
        edit->setObjectName(str(f.edit));
        ui::setLengthLimit(edit, f.maxLength);
        // Edits are keyed by option name, so recordCompanyPage can look up each name of
        // CompanyOptions. serverName has no edit and falls back to the combo box.
        m_companyEdits.insert(str(f.option), edit);
        // This compares pointers to the table's literals, so it matches exactly the entry
        // CompanyFields[1] (the data file row), which gets the browse button.
        if (f.edit == CompanyFields[1].edit) {
            auto *row = new QHBoxLayout;
            auto *browse = new QToolButton;
            browse->setObjectName(QStringLiteral("btnDataFile"));
            browse->setText(QStringLiteral("..."));
            connect(browse, &QToolButton::clicked, this, &Tfrm_NewZD::browseDataFile);
            row->addWidget(edit);
            row->addWidget(browse);
            form->addRow(str(f.label), row);
        } else if (f.edit == CompanyFields[12].edit) {
            m_server = new QComboBox;
            m_server->setObjectName(QStringLiteral("cbServer"));
            m_server->setEditable(true);
            QStringList servers;
            Tfrm_Base0004::EnumServers(servers);
            m_server->addItems(servers);
            m_serverLabel = new QLabel(QStringLiteral("账套所建服务器名"));
            form->addRow(m_serverLabel, m_server);
            form->addRow(str(f.label), edit);
        } else {
            form->addRow(str(f.label), edit);
        }
    }
    // Looked up after the loop, once every edit exists.
    m_code = m_companyEdits.value(QStringLiteral("AccSetName"));
    m_dataFile = m_companyEdits.value(QStringLiteral("Datapath"));
    // Every change of the code rewrites the data path. For example, code "A01" gives dataFolder()
    // + "A01.fdb", replacing any path chosen with the browse button.
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString &code) {
        m_dataFile->setText(AccountSetAdmin::dataFolder() + code + QStringLiteral(".fdb"));
    });
    return titledPage(QStringLiteral("配置账套与企业相关的信息"), form);
}

// A control of the table's option showing its value for a new account set.
QWidget *Tfrm_NewZD::optionControl(const AccountSetOptions::Option &option)
{
    // The object name prefix is "cb" for a Choice option, "chk" when the control is a check box,
    // and "edt" otherwise. For example, a check box option named ZeroOnhand becomes
    // "chkZeroOnhand".
    QWidget *control = OptionControls::make(option);
    const QString prefix = option.kind == AccountSetOptions::Kind::Choice ? QStringLiteral("cb")
                           : qobject_cast<QCheckBox *>(control)          ? QStringLiteral("chk")
                                                                          : QStringLiteral("edt");
    control->setObjectName(prefix + option.nameText());
    // A new account set starts from each option's default text.
    OptionControls::show(option, control, option.defaultText());
    if (option.kind == AccountSetOptions::Kind::Ratio) {
        // A ratio or coefficient is a number as typed; exact, never rounded.
        auto *line = static_cast<QLineEdit *>(control);
        // The pattern allows 1–9 digits with an optional point and 1–6 decimals. "12.5" is
        // accepted; "-1", ".5" and "1.1234567" are not.
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,9}(\\.\\d{1,6})?")), line));
    }
    return control;
}

QWidget *Tfrm_NewZD::makeParameterPage()
{
    auto *form = new QFormLayout;
    for (const char16_t *name : kParameters) {
        const AccountSetOptions::Option &option = AccountSetOptions::option(name);
        QWidget *control = optionControl(option);
        // Option and control are kept together, so recordParameterPage reads values in this same
        // order.
        m_parameters.append({&option, control});
        if (qobject_cast<QCheckBox *>(control)) {
            // A check box carries its own text, so it takes the whole row without a caption.
            form->addRow(control);
        } else if (option.kind == AccountSetOptions::Kind::Number) {
            // A number reads as a sentence: caption, box, unit.
            auto *line = new QHBoxLayout;
            line->addWidget(new QLabel(option.wizardCaptionText()));
            line->addWidget(control);
            line->addWidget(new QLabel(option.unitText()));
            form->addRow(line);
        } else {
            form->addRow(option.wizardCaptionText(), control);
        }
    }
    return titledPage(QStringLiteral("配置系统参数"), form);
}

QWidget *Tfrm_NewZD::makeDecimalPage()
{
    auto *form = new QFormLayout;
    for (const char16_t *name : AccountSetOptions::Decimals) {
        const AccountSetOptions::Option &option = AccountSetOptions::option(name);
        QWidget *control = optionControl(option);
        // Kept for recordDecimalPage, in the order of AccountSetOptions::Decimals.
        m_decimals.append({&option, control});
        form->addRow(option.wizardCaptionText(), control);
    }
    return titledPage(QStringLiteral("配置数字小数点位数"), form);
}

QWidget *Tfrm_NewZD::makeBackupPage()
{
    auto *box = new QVBoxLayout;
    m_backupMode = new QButtonGroup(this);
    const AccountSetOptions::Option &option = AccountSetOptions::option(u"BackupMode");
    const QStringList texts = option.choiceTexts();
    for (int i = 0; i < texts.size(); ++i) {
        auto *radio = new QRadioButton(texts[i]);
        radio->setObjectName(QStringLiteral("rbBackupMode%1").arg(i));
        // Each button id equals its choice index. That lets the default text select a button here,
        // and checkedId be stored as the BackupMode value.
        m_backupMode->addButton(radio, i);
        box->addWidget(radio);
    }
    m_backupMode->button(option.defaultText().toInt())->setChecked(true);
    return titledPage(QStringLiteral("备份设置"), box);
}

QWidget *Tfrm_NewZD::makePeriodPage()
{
    auto *box = new QVBoxLayout;
    auto *form = new QFormLayout;
    const QDate today = QDate::currentDate();
    // The year is limited to 2000–2050 and the month to 1–12, both starting from today's date.
    m_year = spinBox(QStringLiteral("edtYear"), 2000, 2050, today.year());
    m_month = spinBox(QStringLiteral("edtMonth"), 1, 12, today.month());
    form->addRow(QStringLiteral("账套开立年份"), m_year);
    form->addRow(QStringLiteral("账套开立月份"), m_month);
    m_periods = new QTableWidget(0, 3);
    m_periods->setObjectName(QStringLiteral("gridPeriods"));
    m_periods->setHorizontalHeaderLabels({QStringLiteral("月份"), QStringLiteral("开始日期"), QStringLiteral("结束日期")});
    m_periods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_periods->verticalHeader()->hide();
    // Only a year change lists the periods again; the month is read the next time the list is
    // built.
    connect(m_year, &QSpinBox::valueChanged, this, &Tfrm_NewZD::listPeriods);
    box->addLayout(form);
    box->addWidget(m_periods);
    return titledPage(QStringLiteral("账套开立期间"), box);
}

QWidget *Tfrm_NewZD::makeCreatePage()
{
    auto *box = new QVBoxLayout;
    m_creating = new QLabel(QStringLiteral("正在创建账套文件,请稍候"));
    m_creating->setObjectName(QStringLiteral("lblCreating"));
    // Shown only while createAccountSet is running.
    m_creating->hide();
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_log = new ui::PlainTextEdit;
    m_log->setObjectName(QStringLiteral("memoLog"));
    m_log->setReadOnly(true);
    // Older log lines are dropped once the log holds 5000 blocks.
    m_log->setMaximumBlockCount(5000);
    m_create = new QPushButton(QStringLiteral("创建"));
    m_create->setObjectName(QStringLiteral("btnCreate"));
    m_create->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, &Tfrm_NewZD::createAccountSet);
    box->addWidget(m_creating);
    box->addWidget(m_progress);
    box->addWidget(m_log);
    box->addWidget(m_create, 0, Qt::AlignRight);
    return titledPage(QStringLiteral("创建账套"), box);
}

void Tfrm_NewZD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done on the first show only, so showing the dialog again keeps what the user typed. This
    // fills the default server and data folder, lists the periods and focuses the code.
    if (!m_initialised) {
        m_initialised = true;
        m_server->setEditText(AccountSetAdmin::defaultServer());
        m_dataFile->setText(AccountSetAdmin::dataFolder());
        listPeriods();
        TryFocus(m_code);
    }
}

int Tfrm_NewZD::currentPage() const
{
    return m_pages->currentIndex();
}

// "<<上一步" is enabled past the first page and "下一步>>" before the create page, and neither while
// busy. For example, on CreatePage (5) only "<<上一步" stays enabled.
void Tfrm_NewZD::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    m_previous->setEnabled(page > CompanyPage && !m_busy);
    m_next->setEnabled(page < CreatePage && !m_busy);
}

bool Tfrm_NewZD::nextPage()
{
    // Records the page being left before moving on. Only the company page can refuse. On the
    // create page nothing is recorded and false is returned.
    switch (currentPage()) {
    case CompanyPage:
        if (!recordCompanyPage())
            return false;
        break;
    case ParameterPage:
        recordParameterPage();
        break;
    case DecimalPage:
        recordDecimalPage();
        break;
    case BackupPage:
        recordBackupPage();
        break;
    case PeriodPage:
        recordPeriodPage();
        // The progress bar is cleared on the way to the create page, so a previous run's value
        // does not show.
        m_progress->setValue(0);
        break;
    default:
        return false;
    }
    showPage(currentPage() + 1);
    return true;
}

void Tfrm_NewZD::previousPage()
{
    if (currentPage() > CompanyPage && !m_busy)
        showPage(currentPage() - 1);
}

bool Tfrm_NewZD::recordCompanyPage()
{
    // A server name is required, because it goes into both the serverName option and the list
    // entry.
    if (m_server->currentText().isEmpty()) {
        AppMessageBox(m_serverLabel->text() + QStringLiteral("不能为空!"));
        TryFocus(m_server);
        return false;
    }
    // A false result stops here.
    if (!AccountSetAdmin::codeIsFree(m_code))
        return false;
    QLineEdit *companyName = m_companyEdits.value(QStringLiteral("CompanyName"));
    QLineEdit *zdName = m_companyEdits.value(QStringLiteral("zdName"));
    // Anything other than 1 stops here, leaving the recorded options unchanged.
    if (CheckRequiredEdits({QStringLiteral("账套代号"), QStringLiteral("数据文件"), QStringLiteral("公司名称"),
                            QStringLiteral("账套名称")},
                           {m_code, m_dataFile, companyName, zdName})
        != 1)
        return false;

    AccountSetAdmin::Options &options = m_options[CompanyPage];
    // Cleared so that going back and forward again replaces the values instead of appending
    // duplicates.
    options.clear();
    for (const char16_t *name : CompanyOptions) {
        const QString option = str(name);
        const QLineEdit *edit = m_companyEdits.value(option);
        // A null edit means the option has no line edit, which is only serverName; it takes the
        // combo box text.
        options.append({option, edit ? edit->text() : m_server->currentText()});
    }
    // The list entry is written only after every check has passed; makeAccountSet adds it last.
    m_entry = {m_code->text(), zdName->text(), m_dataFile->text(), m_server->currentText()};
    return true;
}

void Tfrm_NewZD::recordParameterPage()
{
    m_options[ParameterPage] = optionValues(m_parameters);
}

void Tfrm_NewZD::recordDecimalPage()
{
    m_options[DecimalPage] = optionValues(m_decimals);
}

void Tfrm_NewZD::recordBackupPage()
{
    m_options[BackupPage] = {{QStringLiteral("BackupMode"), QString::number(m_backupMode->checkedId())}};
}

AccountSetAdmin::Options Tfrm_NewZD::optionValues(const QList<OptionControl> &controls)
{
    AccountSetAdmin::Options options;
    for (const OptionControl &c : controls)
        options.append({c.option->nameText(), OptionControls::value(*c.option, c.control)});
    return options;
}

void Tfrm_NewZD::recordPeriodPage()
{
    // One year and month fill the posting, start and current periods alike. StartDate is the first
    // day of that month; for example, 2024 and 3 give "2024-03-01".
    const QString year = QString::number(m_year->value());
    const QString month = QString::number(m_month->value());
    m_options[PeriodPage] = {
        {QStringLiteral("PosYear"), year},
        {QStringLiteral("PosMonth"), month},
        {QStringLiteral("StartYear"), year},
        {QStringLiteral("StartMonth"), month},
        {QStringLiteral("CurrAccYear"), year},
        {QStringLiteral("CurrAccMonth"), month},
        {QStringLiteral("IsStartUse"), QStringLiteral("0")},
        {QStringLiteral("StartDate"), QDate(m_year->value(), m_month->value(), 1).toString(Qt::ISODate)},
    };
}

void Tfrm_NewZD::browseDataFile()
{
    const QString file = ui::dialogs().saveFileName(this, QStringLiteral("请输入要保存的账套文件名"),
                                                    QStringLiteral("账套文件（*.fdb）|*.fdb|所有类型（*.*）|*.*"),
                                                    AccountSetAdmin::dataFolder(), QStringLiteral("fdb"));
    if (!file.isEmpty())
        m_dataFile->setText(file);
}

// Clears the grid, runs FIN_FUN0016 with the first day of the chosen year and month, then reads
// that year's FIN_CYCLE rows by month. Each row gives the month and its start and end dates in ISO
// form.
void Tfrm_NewZD::listPeriods()
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    m_periods->setRowCount(0);
    CommandBoundary::run([&] {
        dm->RunListSQL(QStringLiteral("execute procedure FIN_FUN0016 ?"), {QDate(m_year->value(), m_month->value(), 1)});
        Tfrm_Base0003::ReadRows(
            dm->tsZDmanager(), QStringLiteral("select MONTHID, SDATE, EDATE from FIN_CYCLE where YEARID=? order by MONTHID"),
            {m_year->value()}, [this](db::Statement &st) {
                const int row = m_periods->rowCount();
                m_periods->insertRow(row);
                m_periods->setItem(row, 0, new QTableWidgetItem(st.value(0).toString()));
                m_periods->setItem(row, 1, new QTableWidgetItem(st.value(1).toDate().toString(Qt::ISODate)));
                m_periods->setItem(row, 2, new QTableWidgetItem(st.value(2).toDate().toString(Qt::ISODate)));
            });
    });
}

void Tfrm_NewZD::setBusy(bool busy)
{
    m_busy = busy;
    m_create->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    // Shows the same page again so the navigation buttons pick up the new busy state.
    showPage(currentPage());
}

void Tfrm_NewZD::addProgress(int step)
{
    // Clamped at the maximum. The steps in makeAccountSet (10, 25, 25, 30, 10) add up to exactly
    // 100.
    m_progress->setValue(qMin(m_progress->value() + step, m_progress->maximum()));
}

void Tfrm_NewZD::makeAccountSet(const db::ConnectionString &database)
{
    addProgress(10);
    addProgress(25);
    const QString backup = AccountSetAdmin::templateBackup();
    const db::Credentials credentials = AccountSetAdmin::credentials();
    // The restore only creates: its line "created database" tells that the
    // database is this run's own (an existing one makes it fail before that).
    auto created = std::make_shared<std::atomic_bool>(false);
    // The flag is held by a shared pointer, so the closure given to m_job and this function read
    // the same flag.
    const bool restored = m_job->run([database, credentials, backup, created](const db::Services::Progress &progress) {
        AccountSetAdmin::restore(database, credentials, backup, false, [&progress, &created](const QString &line) {
            if (line.contains(QLatin1String("created database")))
                *created = true;
            progress(line);
        });
    });
    // Copied to the member before any throw, so the catch in createAccountSet can tell whether the
    // database is this run's.
    m_createdDatabase = *created;
    if (!restored)
        throw *m_job->error();
    addProgress(25);

    AccountSetAdmin::Options options;
    // m_options holds the five recording pages in page order: company, parameters, decimals,
    // backup, period. The create page records nothing.
    for (const AccountSetAdmin::Options &page : m_options)
        options += page;
    AccountSetAdmin::writeOptions(database, options);
    addProgress(30);
    // Added to the list last, so a failure earlier leaves the list untouched.
    AccountSetAdmin::addToList(m_entry);
    addProgress(10);
}

bool Tfrm_NewZD::createAccountSet()
{
    // This guards against a second click during a run and against calls from any page other than
    // the create page.
    if (m_busy || currentPage() != CreatePage)
        return false;
    setBusy(true);
    m_creating->show();
    m_progress->setValue(0);
    m_log->clear();
    // Both parts come from m_entry, which recordCompanyPage filled.
    const db::ConnectionString database = db::ConnectionString::make(m_entry.serverName, m_entry.dataPath);
    bool made = false;
    {
        WaitCursor wait;
        // An existing database is never restored over: the restore only
        // creates, and only what this wizard made in this run is removed
        // again. A file of this computer that was not there before is ours;
        // on a server only the restore's own word counts, since a failed
        // attach (an unreachable server) does not mean that none exists.
        const bool fileWasThere = database.isEmbedded() && QFileInfo::exists(database.clientTarget());
        // Reset so that a previous run's result cannot mark a database as ours.
        m_createdDatabase = false;
        try {
            makeAccountSet(database);
            made = true;
        } catch (const db::DbError &e) {
            // The database counts as ours when the restore reported creating it, or when an
            // embedded file exists now that did not exist before. For example, an embedded file
            // that was absent before and present after a failed restore is removed.
            const bool ours = m_createdDatabase
                              || (database.isEmbedded() && !fileWasThere && QFileInfo::exists(database.clientTarget()));
            if (ours)
                AccountSetAdmin::removeDatabase(database);
            m_creating->hide();
            m_progress->setValue(0);
            const QString told = ServiceReport::failure(QStringLiteral("账套文件建立失败!"), e);
            m_log->appendPlainText(told);
            setBusy(false);
            AppMessageBox(told, {}, ui::DialogService::OkOnly, ui::DialogService::Icon::Error);
        }
    }
    if (made) {
        m_creating->hide();
        setBusy(false);
        AppMessageBox(QStringLiteral("账套建立成功!"));
    }
    // The wizard closes after success and after failure alike.
    done(made ? QDialog::Accepted : QDialog::Rejected);
    // Opened from the main menu, the account-set choice follows; opened from the choice, the
    // choice itself lists the new set.
    if (!m_fromChoice)
        AccountSetAdmin::reopenAccountSet();
    return made;
}

void Tfrm_NewZD::reject()
{
    // Escape and "取消" both come here; both are ignored while creation runs.
    if (!m_busy)
        QDialog::reject();
}

void Tfrm_NewZD::closeEvent(QCloseEvent *event)
{
    // The window cannot be closed while creation runs.
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Tfrm_NewZD::keyPressEvent(QKeyEvent *event)
{
    // Enter moves to the next control, as in every dialog of the program.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
