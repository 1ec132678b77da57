#pragma once

#include <QtWidgets/QScrollArea>

#include <memory>

namespace report {

class RenderedReport;

// Shows one page of a laid-out report at a zoom, on a grey desk with the
// paper's shadow. Pages are counted from 1. The wheel scrolls 24 pixels per
// notch; the page and the zoom change only through the slots, so a window
// around it keeps its buttons and labels in step through the signals.
class PreviewWidget : public QScrollArea
{
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget *parent = nullptr);
    ~PreviewWidget() override;

    // The report shown (not owned; must outlive its showing). Goes to page 1.
    void setReport(const RenderedReport *report);
    [[nodiscard]] const RenderedReport *report() const;
    [[nodiscard]] int pageCount() const;
    [[nodiscard]] int currentPage() const;
    [[nodiscard]] int zoom() const; // percent

    static constexpr int MinZoom = 25;
    static constexpr int MaxZoom = 200;

public Q_SLOTS:
    // Out-of-range pages are ignored; zoom is clamped to 25..200 %.
    void setPage(int page);
    void setZoom(int percent);
    // The zoom at which the whole page fits the view.
    void fitPage();
    void firstPage() { setPage(1); }
    void previousPage() { setPage(currentPage() - 1); }
    void nextPage() { setPage(currentPage() + 1); }
    void lastPage() { setPage(pageCount()); }

Q_SIGNALS:
    void pageChanged(int page, int pageCount);
    void zoomChanged(int percent);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    class Page;
    void relayout();

    Page *m_page;
    const RenderedReport *m_report = nullptr;
    int m_current = 0;
    int m_zoom = 100;
};

} // namespace report
