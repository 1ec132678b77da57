#pragma once

#include "platform/db/Value.h"
#include "platform/report/RenderedReport.h"
#include "platform/report/Template.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <functional>

namespace grid {
class GridSnapshot;
}

namespace report {

class DataSource;

// Lays a template over data sets and variables into pages.
//
// Order on the page: the title on the first page, the page header on every
// page (below the title on the first), then for each row of the detail data
// set the headers of the groups that start there, the detail band and the
// footers of the groups that end there; the summary after the last row, the
// page footer at the bottom of every page. A band that does not fit in what is
// left of a page goes to the next one. With no rows the title, headers,
// summary and footers still make one page; a template with no band at all
// makes no page.
//
// Names in expressions are looked up as: a field of the detail data set (or
// of the data set named by "alias.field"), a field of another data set (its
// first row), a variable, then Page, TotalPages, Line (row number within the
// innermost group), Date, Time, Now. Fields outside the detail band read the
// row at hand: the first row of the page in page headers and titles, the last
// row placed in footers and the summary.
class Renderer
{
public:
    explicit Renderer(Template tmpl);
    ~Renderer();

    // The data sets, by alias; the template's dataSet names the one whose rows
    // make the detail band (the first added when it names none). The sources
    // must outlive render().
    void addDataSource(const QString &alias, const DataSource *source);
    // Variables, matched without case ("公司名称").
    void setVariable(const QString &name, const db::Value &value);
    void setVariables(const QHash<QString, db::Value> &variables);
    // Called after each page is laid out with the pages so far; returning
    // false stops the layout (the pages so far are returned).
    void setProgress(std::function<bool(int pages)> progress);

    // The template must have passed TemplateFormat's validation.
    [[nodiscard]] RenderedReport render();

    // The report as a table, for the grid exports: what the pages print,
    // without the pages. One column per value of the detail band (its fields
    // and expressions, left to right), titled by the text that stands over
    // it in the lowest row of texts of the page header (else of the
    // innermost group header that has texts, else of the title), else by its
    // field's name; one row per detail row with its values as printed (the
    // item's format), every value written even where the print shows a run
    // once. A group header is a group row holding its texts in reading
    // order (its column titles left out), a group footer a row of its texts
    // under the columns they stand over, the summary the footer. Titles,
    // page headers and page footers are not in it. A column is numeric
    // (date) when every value it prints is a number (a date).
    [[nodiscard]] grid::GridSnapshot table();

private:
    Template m_template;
    QList<QPair<QString, const DataSource *>> m_sources;
    QHash<QString, db::Value> m_variables; // upper-case names
    std::function<bool(int)> m_progress;
};

} // namespace report
