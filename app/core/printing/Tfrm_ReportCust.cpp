/*
 * Lists a window's print templates from a ReportTemplateStore and lets the operator design, add,
 * import, export, delete, rename and choose the default. Each store call and reload runs inside
 * CommandBoundary::run, and its boolean result decides whether the list is read again and a name
 * reselected. m_rows mirrors the table index for index, so currentTemplate maps the selected row
 * to its ReportTemplateRow. templateOf replaces a template that reads as empty with a generated
 * default picked from the print options, and design and export both rely on it. render and table
 * share feed, which binds the data set under its alias and the report variables.
 */
#include "app/core/printing/Tfrm_ReportCust.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/kit/AppMessages.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/printing/DefaultTemplates.h"
#include "app/core/printing/Tfrm_RepotCustAdditon.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridSnapshot.h"
#include "platform/report/DataSource.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/TemplateFormat.h"
#include "platform/ui/DialogService.h"
#include "platform/win/ProgramFolder.h"

namespace {

const QString kImportFilter = QStringLiteral("Corvane报表文件|*.apt|所有文件|*.*");
const QString kExportFilter = QStringLiteral("Corvane报表文件|*.apt");

// Gives generated templates the login's quantity, price and amount decimals.
ReportDecimals decimalsOfLogin()
{
    const TLogInfo &log = appContext().logInfo();
    if (log.OpId == 0) // no account set open: the usual two places
        return {};
    return {log.QtyDecimal, log.PriceDecimal, log.AmountDecimal};
}

} // namespace

// The store is opened on the data module's dbDemo attachment for this report type and window, and
// the list is filled once the buttons exist.
Tfrm_ReportCust::Tfrm_ReportCust(int reportType, const QString &windowName, const QString &dataSetAlias,
                                 const report::DataSource *dataSet, const PrintOptions &options, QWidget *parent)
    : QDialog(parent), m_type(reportType), m_windowName(windowName), m_alias(dataSetAlias), m_data(dataSet),
      m_options(options), m_variables(ReportVariables()),
      m_store(std::make_unique<ReportTemplateStore>(appContext().dataModule()->dbDemo(), reportType, windowName)),
      m_list(new QTableWidget(0, 1, this))
{
    setObjectName(QStringLiteral("frm_ReportCust"));
    setWindowTitle(QStringLiteral("样式设计"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("样式名称")});
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Double-clicking a row designs that template, as the first button does.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &Tfrm_ReportCust::designCurrent);

    auto *buttons = new QVBoxLayout;
    const QList<QPair<QString, void (Tfrm_ReportCust::*)()>> actions = {
        {QStringLiteral("样式设计&D"), &Tfrm_ReportCust::designCurrent},
        {QStringLiteral("新增&N"), &Tfrm_ReportCust::addTemplate},
        {QStringLiteral("从文件导入&I"), &Tfrm_ReportCust::importFromFile},
        {QStringLiteral("导出为文件&E"), &Tfrm_ReportCust::exportToFile},
        {QStringLiteral("删除&W"), &Tfrm_ReportCust::deleteCurrent},
        {QStringLiteral("设为缺省&A"), &Tfrm_ReportCust::setCurrentDefault},
        {QStringLiteral("修改样式名称&M"), &Tfrm_ReportCust::renameCurrent}};
    // Captions keep their & mnemonics, and button() compares against the text as written, so a
    // lookup must include the &.
    for (const auto &[caption, slot] : actions) {
        auto *b = new QPushButton(caption);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        m_buttons.append(b);
    }
    auto *quit = new QPushButton(QStringLiteral("退出&Q"));
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    m_buttons.append(quit);
    buttons->addStretch();
    buttons->addWidget(quit);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(460, 360);
    // The first read runs inside CommandBoundary, as every store call in this dialog does.
    CommandBoundary::run([this] { reload(); });
}

Tfrm_ReportCust::~Tfrm_ReportCust() = default;

QPushButton *Tfrm_ReportCust::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void Tfrm_ReportCust::reload()
{
    // The current name is taken from the old m_rows before they are replaced, so the selection can
    // survive the re-read.
    const QString current = currentTemplate() ? currentTemplate()->name : QString();
    m_rows = m_store->list();
    m_list->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i)
        m_list->setItem(i, 0, new QTableWidgetItem(m_rows[i].name));
    // Row 0 is selected first, so a remembered name that no longer exists leaves the first
    // template, the default, selected.
    if (!m_rows.isEmpty())
        m_list->selectRow(0);
    if (!current.isEmpty())
        selectTemplate(current);
}

std::optional<ReportTemplateRow> Tfrm_ReportCust::currentTemplate() const
{
    const int row = m_list->currentRow();
    // With no row selected the result is empty; otherwise the row number indexes m_rows directly.
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row];
}

void Tfrm_ReportCust::selectTemplate(const QString &name)
{
    // Names compare in upper case, as the store does; the loop does not stop, so the last match
    // ends up selected.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].name.toUpper() == name.toUpper())
            m_list->selectRow(i);
}

std::optional<report::Template> Tfrm_ReportCust::templateOf(const ReportTemplateRow &row,
                                                            const std::optional<report::PageSetup> &page) const
{
    QString error;
    // An unreadable document shows its error as a warning and yields nothing, which every caller
    // treats as a reason to stop.
    std::optional<report::Template> t = report::TemplateFormat::read(row.document, &error);
    if (!t) {
        AppMessageBox(error, QStringLiteral("提示"), ui::DialogService::OkOnly, ui::DialogService::Icon::Warning);
        return std::nullopt;
    }
    // Header fields give a bill layout; otherwise no columns give a plain report layout and
    // columns give a grid. Without a data set an empty source is laid out.
    if (t->isEmpty()) {
        const report::MemoryDataSource none;
        const report::DataSource &rows = m_data ? *m_data : none;
        const QString title = defaultReportTitle(m_type, m_options.caption);
        if (!m_options.headerFields.isEmpty())
            t = defaultBillTemplate(title, m_options.headerFields, rows, decimalsOfLogin(), m_options.hiddenFields, page);
        else
            t = m_options.columns.isEmpty()
                    ? defaultReportTemplate(title, rows, decimalsOfLogin(), page)
                    : defaultGridTemplate(title, m_options.columns, rows, m_options.grouping, page);
        // The generated layout is bound to the dialog's data set alias.
        t->dataSet = m_alias;
    } else if (page) {
        t->page = *page;
    }
    // A template without a name of its own takes the row's.
    if (t->name.isEmpty())
        t->name = row.name;
    return t;
}

void Tfrm_ReportCust::feed(report::Renderer &renderer) const
{
    if (m_data)
        renderer.addDataSource(m_alias, m_data);
    renderer.setVariables(m_variables);
}

report::RenderedReport Tfrm_ReportCust::render(const report::Template &tmpl) const
{
    report::Renderer renderer(tmpl);
    feed(renderer);
    return renderer.render();
}

grid::GridSnapshot Tfrm_ReportCust::table(const report::Template &tmpl) const
{
    report::Renderer renderer(tmpl);
    feed(renderer);
    return renderer.table();
}

bool Tfrm_ReportCust::design(const ReportTemplateRow &row)
{
    const std::optional<report::Template> t = templateOf(row);
    if (!t)
        return false;
    // The designer is offered the data set's column names and the variable names to place.
    report::ReportDesigner designer(*t, m_data ? m_data->columnNames() : QStringList(), m_variables.keys(), this);
    bool saved = false;
    // The handler's result tells the designer whether the save reached the database.
    designer.setSaveHandler([&](const QByteArray &bytes) {
        saved = CommandBoundary::run([&] {
            // The default of a window without templates is stored when first saved.
            if (row.stored || m_store->exists(row.name)) {
                m_store->setDocument(row, bytes);
            } else {
                m_store->insert(row.name, bytes);
                m_store->setDefault(row.name);
            }
        });
        return saved;
    });
    designer.exec();
    // The list is read once, after the designer closes, and only if something was saved.
    if (saved)
        CommandBoundary::run([this] { reload(); });
    return saved;
}

void Tfrm_ReportCust::designCurrent()
{
    if (const auto row = currentTemplate())
        design(*row);
}

QString Tfrm_ReportCust::proposeName() const
{
    // The count of templates plus one, moved on past names still in use, so
    // that a deleted template never makes the proposal collide.
    for (qsizetype n = m_rows.size() + 1;; ++n) {
        // With templates 标准样式1 and 标准样式3 the count gives 3, which is taken, so 标准样式4 is proposed.
        const QString name = QStringLiteral("标准样式%1").arg(n);
        if (std::none_of(m_rows.begin(), m_rows.end(),
                         [&](const ReportTemplateRow &r) { return r.name.toUpper() == name.toUpper(); }))
            return name;
    }
}

bool Tfrm_ReportCust::checkNewName(const QString &name, const QString &except) const
{
    // Empty or whitespace-only names are refused.
    if (name.trimmed().isEmpty()) {
        AppMessageBox(QStringLiteral("样式名称不能为空"), QStringLiteral("提示"));
        return false;
    }
    for (const ReportTemplateRow &r : m_rows) {
        // except lets a rename change only the letter case: renaming "a" to "A" matches "a", whose
        // upper form equals except's, so it is no clash.
        if (r.name.toUpper() == name.toUpper() && r.name.toUpper() != except.toUpper()) {
            AppMessageBox(QStringLiteral("样式名称“%1”已经存在").arg(name), QStringLiteral("提示"));
            return false;
        }
    }
    return true;
}

void Tfrm_ReportCust::addTemplate()
{
    const QString proposal = proposeName();
    // A prompt that returns no value falls back to the proposal.
    const QString name =
        ui::dialogs()
            .prompt(this, QStringLiteral("新增样式名称"), QStringLiteral("请输入要新增的样式名称"), proposal)
            .value_or(proposal);
    if (!checkNewName(name))
        return;
    QByteArray document;
    // When templates exist, the new one copies the document of the picked one, and a cancelled or
    // empty pick adds nothing. With no templates the document stays empty and is generated when
    // the template is designed.
    if (!m_rows.isEmpty()) {
        QStringList names;
        for (const ReportTemplateRow &r : m_rows)
            names.append(r.name);
        Tfrm_RepotCustAdditon picker(names, this);
        if (picker.exec() != QDialog::Accepted || picker.chosenName().isEmpty())
            return;
        for (const ReportTemplateRow &r : m_rows)
            if (r.name == picker.chosenName())
                document = r.document;
    }
    // Reloading and selection follow only a successful insert.
    if (CommandBoundary::run([&] { m_store->insert(name, document); })) {
        CommandBoundary::run([this] { reload(); });
        selectTemplate(name);
    }
}

void Tfrm_ReportCust::importFromFile()
{
    const QString path = ui::dialogs().openFileName(this, {}, kImportFilter);
    if (path.isEmpty())
        return;
    QFile file(path);
    // The size limit is checked before any byte is read.
    if (file.size() > report::TemplateFormat::MaxBytes) {
        AppMessageBox(QStringLiteral("报表样式无效：文件超过%1KB").arg(report::TemplateFormat::MaxBytes / 1024),
                      QStringLiteral("提示"), ui::DialogService::OkOnly, ui::DialogService::Icon::Warning);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        AppMessageBox(QStringLiteral("无法读取文件“%1”").arg(path), QStringLiteral("提示"));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) // a file that holds nothing adds nothing
        return;
    QString error;
    // The bytes are parsed only to validate them; the file's bytes themselves are stored.
    if (!report::TemplateFormat::read(bytes, &error)) {
        AppMessageBox(error, QStringLiteral("提示"), ui::DialogService::OkOnly, ui::DialogService::Icon::Warning);
        return;
    }
    // The template is named after the file, extension included, so sales.apt becomes the name
    // sales.apt.
    const QString name = QFileInfo(path).fileName();
    if (!checkNewName(name))
        return;
    if (CommandBoundary::run([&] { m_store->insert(name, bytes); })) {
        CommandBoundary::run([this] { reload(); });
        selectTemplate(name);
    }
}

void Tfrm_ReportCust::exportToFile()
{
    const auto row = currentTemplate();
    if (!row)
        return;
    // The save dialog starts in the program folder with the template's name and the apt suffix.
    const QString path = ui::dialogs().saveFileName(this, {}, kExportFilter,
                                                    win::ProgramFolder::path() + u'/' + row->name,
                                                    QStringLiteral("apt"));
    if (path.isEmpty())
        return;
    // A template still without a document is written as the layout it prints
    // with, so that the file can be imported again.
    QByteArray bytes = row->document;
    if (bytes.isEmpty()) {
        const std::optional<report::Template> t = templateOf(*row);
        if (!t)
            return;
        bytes = report::TemplateFormat::write(*t);
    }
    QFile file(path);
    // A short write or a failed flush counts as a failure, as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        AppMessageBox(QStringLiteral("无法写入文件“%1”").arg(path), QStringLiteral("提示"));
        return;
    }
    file.close();
    AppMessageBox(QStringLiteral("导出完毕!"), QStringLiteral("提示信息"), ui::DialogService::OkOnly,
                  ui::DialogService::Icon::Information);
}

void Tfrm_ReportCust::deleteCurrent()
{
    const auto row = currentTemplate();
    if (!row)
        return;
    // Nothing is removed unless the operator answers Yes.
    if (AppMessageBox(QStringLiteral("您确认要删除此条记录？"), QStringLiteral("删除确认"), ui::DialogService::YesNo,
                      ui::DialogService::Icon::Question) != ui::DialogService::Yes)
        return;
    if (CommandBoundary::run([&] { m_store->remove(*row); }))
        CommandBoundary::run([this] { reload(); });
}

void Tfrm_ReportCust::setCurrentDefault()
{
    const auto row = currentTemplate();
    if (!row)
        return;
    // The question names the data set alias and the template.
    const QString question = QStringLiteral("是否确认把<<") + m_alias + QStringLiteral(">>的<<") + row->name +
                             QStringLiteral(">>样式恢复成默认的样式?");
    if (AppMessageBox(question, QStringLiteral("询问"), ui::DialogService::YesNo, ui::DialogService::Icon::Question) !=
        ui::DialogService::Yes)
        return;
    CommandBoundary::run([&] { m_store->setDefault(row->name); });
}

void Tfrm_ReportCust::renameCurrent()
{
    const auto row = currentTemplate();
    if (!row)
        return;
    const QString name = ui::dialogs()
                             .prompt(this, QStringLiteral("修改报表样式名称"), QStringLiteral("请输入要修改的样式名称"),
                                     row->name)
                             .value_or(row->name);
    // An unchanged name returns without touching the store; the old name is passed as except, so a
    // change of letter case alone passes.
    if (name == row->name || !checkNewName(name, row->name))
        return;
    if (CommandBoundary::run([&] { m_store->rename(*row, name); })) {
        CommandBoundary::run([this] { reload(); });
        selectTemplate(name);
    }
}
