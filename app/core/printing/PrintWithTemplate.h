#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/core/printing/PrintColumn.h"
#include "platform/db/Value.h"

class QPrinter;
class QWidget;

namespace report {
class DataSource;
}

// What a caller adds to a print beyond the specified arguments.
struct PrintOptions
{
    // The caller's export right (ACT_EXPORT): the preview saves and exports
    // only with it.
    bool canExport = false;
    // Title of the default layout of a template nobody has designed yet; bill
    // types take their edit-page title.
    QString caption;
    // The columns of the caller's grid as shown: the default layout prints
    // these (DefaultTemplates), and so the preview's "Excel" writes them.
    // Empty: one column per field of the data set.
    QList<PrintColumn> columns;
    // The groups of the caller's grid, printed by the default layout as the
    // grid shows them (the data set's rows in the grid's order).
    PrintGrouping grouping;
    // A bill's print rows: the fields of the bill itself, shown once above
    // its lines (DefaultTemplates' bill layout) in place of columns.
    QStringList headerFields;
    // Fields the default bill layout never prints (a warehouse the bill
    // does not keep).
    QStringList hiddenFields;
    // Mode 2 and the preview's "打印": print here without the print dialog
    // (a printer chosen before, or PDF output in tests).
    QPrinter *printer = nullptr;
    QWidget *parent = nullptr;
};

// The one print entry of the program. mode: 1 preview, 2 print, 3 design the
// named template, 4 import a template file for the window, 5 the template
// manager (modal). The window's templates are the rows of REPORT with the
// report type and the window's name (compared in upper case); dataSet is
// registered under dataSetAlias (callers pass "数据字段") and must stay
// unchanged during the call. Modes 1 to 3 with no template of that name show
// "没有可用的报表文件"; a window without any template prints, previews and
// designs DefaultTemplateName() in memory, and its designer's save stores it
// as the window's default. A template whose document is empty prints with the
// default layout of the data set (DefaultTemplates). Returns true when the
// mode's work was done (previewed, printed, saved, managed).
bool PrintWithTemplate(const QString &windowName, const QString &reportType, int mode, const QString &dataSetAlias,
                       const report::DataSource &dataSet, const QString &templateName,
                       const PrintOptions &options = {});

// "标准样式1": the template a window without templates prints with, made in
// memory from the default layout until someone designs it.
[[nodiscard]] QString DefaultTemplateName();

// The names a window's template chooser offers: its templates of the report
// type, the default first, or DefaultTemplateName() alone when it has none.
// Reads REPORT and writes nothing; throws db::DbError.
[[nodiscard]] QStringList TemplateNames(const QString &windowName, const QString &reportType);

// The report variables of the open account set: "公司名称", "公司地址",
// "公司电话", "公司传真" (and "地址", "电话", "传真") from the options
// CompanyName, Address, Tel and Fax; a missing option is empty text.
[[nodiscard]] QHash<QString, db::Value> ReportVariables();
