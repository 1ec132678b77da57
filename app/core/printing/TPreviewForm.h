#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

#include "platform/report/RenderedReport.h"
#include "platform/report/Template.h"

class QComboBox;
class QLabel;
class QPrinter;
class QProgressBar;
class QSpinBox;
class QToolButton;

namespace report {
class PreviewWidget;
}

// The program's print preview: the laid-out pages with navigation, zoom from
// 25 to 200 %, printing a page range with copies, page setup, opening and
// saving prepared reports and exporting what they print, captioned with the
// application's title and "------报表打印预览".
class TPreviewForm : public QDialog
{
    Q_OBJECT
public:
    struct Options
    {
        // The caller's export right: without it "保存" and "Excel" are off.
        bool canExport = false;
        // Lays the report out again on other paper ("设置"); unset: no page setup.
        std::function<std::optional<report::RenderedReport>(const report::PageSetup &)> relayout;
        report::PageSetup pageSetup; // the paper the report was laid out on
        // Writes what the report prints to a workbook ("Excel"); unset: the
        // button is off.
        std::function<void(QWidget *parent)> exportRows;
        // Prints here without the print dialog (tests, a printer chosen before).
        QPrinter *printer = nullptr;
    };

    TPreviewForm(report::RenderedReport report, Options options, QWidget *parent = nullptr);
    ~TPreviewForm() override;

    [[nodiscard]] report::PreviewWidget *preview() const { return m_preview; }
    [[nodiscard]] const report::RenderedReport &report() const { return m_report; }
    [[nodiscard]] QString pageLabelText() const;
    [[nodiscard]] QToolButton *button(const QString &caption) const;
    [[nodiscard]] QComboBox *zoomBox() const { return m_zoomBox; }
    [[nodiscard]] QSpinBox *pageBox() const { return m_pageBox; }

    // Prints pages from..to (1-based), copies times; true when printed.
    bool printPages(int from, int to, int copies);
    // The paper the pages are laid out on.
    [[nodiscard]] const report::PageSetup &paper() const { return m_options.pageSetup; }
    // Lays the report out again on that paper and shows it (what "设置"
    // does with the operator's choice); false when it cannot be.
    bool applyPageSetup(const report::PageSetup &page);

public Q_SLOTS:
    void openReport();
    void saveReport();
    void pageSetup();
    void exportRows();
    void print();
    void zoomIn();
    void zoomOut();

private:
    void showReport();
    void applyZoomText(const QString &text);
    void syncZoomBox(int percent);
    QToolButton *addButton(const QString &caption, void (TPreviewForm::*slot)());

    report::RenderedReport m_report;
    Options m_options;
    report::PreviewWidget *m_preview;
    QComboBox *m_zoomBox;
    QSpinBox *m_pageBox;
    QLabel *m_pageLabel;
    QProgressBar *m_progress;
    QList<QToolButton *> m_buttons;
};
