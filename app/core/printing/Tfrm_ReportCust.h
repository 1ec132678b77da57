#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>

#include "app/core/printing/PrintWithTemplate.h"
#include "app/core/printing/ReportTemplateStore.h"
#include "platform/report/RenderedReport.h"
#include "platform/report/Template.h"

class QTableWidget;
class QPushButton;

namespace grid {
class GridSnapshot;
}
namespace report {
class DataSource;
class Renderer;
}

// The template manager "样式设计" of one window and report type: the list of
// its templates (column "样式名称") with design, new, import, export, delete,
// set default and rename. Every change is written at once through the
// template store (bound statements, committed); a database error is shown by
// DbErrorPresenter and changes nothing. It also lays a template out for
// PrintWithTemplate, with the call's data set and the report variables.
class Tfrm_ReportCust : public QDialog
{
    Q_OBJECT
public:
    Tfrm_ReportCust(int reportType, const QString &windowName, const QString &dataSetAlias,
                    const report::DataSource *dataSet, const PrintOptions &options, QWidget *parent = nullptr);
    ~Tfrm_ReportCust() override;

    [[nodiscard]] ReportTemplateStore &store() { return *m_store; }
    [[nodiscard]] QTableWidget *list() const { return m_list; }
    [[nodiscard]] QPushButton *button(const QString &caption) const;
    [[nodiscard]] const QList<ReportTemplateRow> &templates() const { return m_rows; }
    [[nodiscard]] std::optional<ReportTemplateRow> currentTemplate() const;
    void selectTemplate(const QString &name);
    // Reads the templates again.
    void reload();

    // The template of a row (the default layout when its document is empty);
    // nullopt after telling the user why it cannot be used. With a page
    // (the paper chosen in the preview), a designed template prints on it
    // and the default layout is laid out anew for it.
    [[nodiscard]] std::optional<report::Template>
    templateOf(const ReportTemplateRow &row, const std::optional<report::PageSetup> &page = std::nullopt) const;
    [[nodiscard]] report::RenderedReport render(const report::Template &tmpl) const;
    // What the template prints as a table (the preview's "Excel").
    [[nodiscard]] grid::GridSnapshot table(const report::Template &tmpl) const;
    // Opens the designer on a row's template; true when it saved.
    bool design(const ReportTemplateRow &row);

public Q_SLOTS:
    void designCurrent();
    void addTemplate();
    void importFromFile();
    void exportToFile();
    void deleteCurrent();
    void setCurrentDefault();
    void renameCurrent();

private:
    // Gives a renderer the call's data set and the report variables.
    void feed(report::Renderer &renderer) const;
    QString proposeName() const;
    bool checkNewName(const QString &name, const QString &except = {}) const;

    int m_type;
    QString m_windowName;
    QString m_alias;
    const report::DataSource *m_data;
    PrintOptions m_options;
    QHash<QString, db::Value> m_variables;
    std::unique_ptr<ReportTemplateStore> m_store;
    QList<ReportTemplateRow> m_rows;
    QTableWidget *m_list;
    QList<QPushButton *> m_buttons;
};
