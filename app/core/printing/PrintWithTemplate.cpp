/*
 * Drives every print mode: it builds a Tfrm_ReportCust for the window, finds the named template
 * among its rows, or makes the in-memory default, and then designs, prints or previews the
 * rendering. Import and the template manager return early without looking for a template.
 * printRendered sends a rendering to a given printer or through a print dialog. ReportVariables
 * reads company options from the open account set, and TemplateNames lists a window's templates
 * through ReportTemplateStore.
 */
#include "app/core/printing/PrintWithTemplate.h"

#include <QPrintDialog>
#include <QPrinter>

#include "app/core/kit/AppMessages.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/SaveGridToFile.h"
#include "app/core/printing/RoundTo2.h"
#include "app/core/printing/TPreviewForm.h"
#include "app/core/printing/Tfrm_ReportCust.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridSnapshot.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportPrinter.h"

namespace {

bool printRendered(const report::RenderedReport &rendered, const PrintOptions &options)
{
    // An empty rendering is never printed and counts as not done.
    if (rendered.pageCount() == 0)
        return false;
    QString error;
    bool ok;
    if (options.printer) {
        // A printer given by the caller skips the dialog and prints with the default range.
        ok = report::printReport(rendered, *options.printer, {}, &error);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        // The dialog starts on all pages, and its limits keep any chosen range within 1 to
        // pageCount.
        printer.setFromTo(1, rendered.pageCount());
        QPrintDialog dialog(&printer, options.parent);
        dialog.setMinMax(1, rendered.pageCount());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Without a chosen page range the range passed is {1, 0, copies}; with one it carries the
        // dialog's from and to pages.
        report::PrintRange range{1, 0, printer.copyCount()};
        if (printer.printRange() == QPrinter::PageRange)
            range = {printer.fromPage(), printer.toPage(), printer.copyCount()};
        ok = report::printReport(rendered, printer, range, &error);
    }
    // A failure whose error text is empty returns false with no message.
    if (!ok && !error.isEmpty())
        AppMessageBox(error, QStringLiteral("提示"), ui::DialogService::OkOnly, ui::DialogService::Icon::Warning);
    return ok;
}

} // namespace

// Each option is read once and stored under all its names; for example Address fills both "公司地址"
// and "地址". With no open account set, or when the query throws, every name gets empty text.
QHash<QString, db::Value> ReportVariables()
{
    QHash<QString, db::Value> vars;
    Tfrm_Base0003 *dm = appContext().dataModule();
    const QList<QPair<QString, QStringList>> options = {
        {QStringLiteral("CompanyName"), {QStringLiteral("公司名称")}},
        {QStringLiteral("Address"), {QStringLiteral("公司地址"), QStringLiteral("地址")}},
        {QStringLiteral("Tel"), {QStringLiteral("公司电话"), QStringLiteral("电话")}},
        {QStringLiteral("Fax"), {QStringLiteral("公司传真"), QStringLiteral("传真")}}};
    for (const auto &[option, names] : options) {
        QString value;
        if (dm && dm->isAccountSetOpen()) {
            try {
                const db::Value v = dm->SelectValue(QStringLiteral("select * from fin_fun0026(?)"), {option});
                // SelectValue reads NULL and a missing row as the integer 0.
                if (!(v.type() == db::Value::Type::Int && v.toInt() == 0))
                    value = v.toString();
            } catch (const db::DbError &) {
                // An option that cannot be read prints as empty text.
            }
        }
        for (const QString &name : names)
            vars.insert(name, value);
    }
    return vars;
}

QString DefaultTemplateName() { return QStringLiteral("标准样式1"); }

// The report type is trimmed and converted to an int, so text that is not a number gives type 0.
// Names keep the store's order; with no open account set the list is empty, not the default name.
QStringList TemplateNames(const QString &windowName, const QString &reportType)
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    if (!dm || !dm->isAccountSetOpen())
        return {};
    ReportTemplateStore store(dm->dbDemo(), reportType.trimmed().toInt(), windowName);
    QStringList names;
    for (const ReportTemplateRow &row : store.list())
        names.append(row.name);
    if (names.isEmpty())
        names.append(DefaultTemplateName());
    return names;
}

bool PrintWithTemplate(const QString &windowName, const QString &reportType, int mode, const QString &dataSetAlias,
                       const report::DataSource &dataSet, const QString &templateName, const PrintOptions &options)
{
    // Nothing is done, in any mode, without an open account set.
    if (!appContext().dataModule() || !appContext().dataModule()->isAccountSetOpen())
        return false;
    RegisterReportFunctions();
    const int type = reportType.trimmed().toInt();
    Tfrm_ReportCust manager(type, windowName, dataSetAlias, &dataSet, options, options.parent);
    switch (mode) {
    // Import counts as done only when the window's list of templates grew.
    case 4: {
        const qsizetype before = manager.templates().size();
        manager.importFromFile();
        return manager.templates().size() > before;
    }
    // The manager's result is not examined; mode 5 always reports done.
    case 5:
        manager.exec();
        return true;
    case 1:
    case 2:
    case 3:
        break;
    default:
        return false;
    }
    // Names are compared in upper case; if several match, the last one in the manager's list wins.
    std::optional<ReportTemplateRow> row;
    for (const ReportTemplateRow &r : manager.templates())
        if (r.name.toUpper() == templateName.toUpper())
            row = r;
    // A window that has no template yet prints with the default made in memory.
    if (!row && manager.templates().isEmpty()
        && (templateName.isEmpty() || templateName.compare(DefaultTemplateName(), Qt::CaseInsensitive) == 0)) {
        // Only when the window has no templates at all, and the name asked for is empty or the
        // default's, is a row made in memory, with an empty document.
        row = ReportTemplateRow{type, windowName, DefaultTemplateName(), true, {}, false};
    }
    if (!row) {
        AppMessageBox(QStringLiteral("没有可用的报表文件"), QStringLiteral("提示"));
        return false;
    }
    // Designing works on the row itself, before any template is built from it.
    if (mode == 3)
        return manager.design(*row);
    std::optional<report::Template> tmpl = manager.templateOf(*row);
    if (!tmpl)
        return false;
    report::RenderedReport rendered = manager.render(*tmpl);
    // Mode 2 prints directly, with no preview.
    if (mode == 2)
        return printRendered(rendered, options);
    if (rendered.pageCount() == 0) // nothing prepared: the preview closes at once
        return false;
    TPreviewForm::Options previewOptions;
    previewOptions.canExport = options.canExport;
    previewOptions.printer = options.printer;
    previewOptions.pageSetup = tmpl->page;
    // Other paper or orientation: the template again for it (a layout made
    // here is made anew to fit the paper), which the "Excel" then writes too.
    previewOptions.relayout = [&](const report::PageSetup &page) -> std::optional<report::RenderedReport> {
        std::optional<report::Template> again = manager.templateOf(*row, page);
        if (!again)
            return std::nullopt;
        tmpl = std::move(again);
        return manager.render(*tmpl);
    };
    // "Excel" writes what the print shows as a workbook, named after the template.
    previewOptions.exportRows = [&manager, &tmpl](QWidget *parent) {
        SaveRowsAsExcel(parent, manager.table(*tmpl), tmpl->name);
    };
    // `rendered` is moved into the preview and must not be used afterwards.
    TPreviewForm preview(std::move(rendered), previewOptions, options.parent);
    preview.exec();
    return true;
}
