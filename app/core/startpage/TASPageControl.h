#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QWidget>

class QPainter;
class TASPage;

// A page control whose pages are chosen from a vertical strip on its left:
// one cell per page, the cells sharing the control's height equally. The
// page shown fills the rest of the control.
//
// A new control holds one page, "默认页面". Adding a page shows it; deleting
// a page shows the first one.
class TASPageControl : public QWidget
{
    Q_OBJECT
public:
    explicit TASPageControl(QWidget *parent = nullptr);

    // The captions of the pages, in order.
    [[nodiscard]] QStringList Pages() const;
    [[nodiscard]] int PageCount() const { return int(m_pages.size()); }
    [[nodiscard]] TASPage *Page(int index) const;

    // The page shown; -1 while there is none. Setting an index out of range
    // or the current one changes nothing but repaints.
    [[nodiscard]] int PageIndex() const { return m_pageIndex; }
    void setPageIndex(int index);
    // The caption of the page shown; setting it shows the first page of that
    // caption.
    [[nodiscard]] QString ActivePage() const;
    void setActivePage(const QString &caption);

    TASPage *AddPage(const QString &caption);
    TASPage *InsertPage(int index, const QString &caption);
    void DeletePage(int index);
    // Swaps two pages; the page now at to is shown.
    void MovePage(int from, int to);
    void ClearPages();
    void RenamePage(int index, const QString &caption);

    [[nodiscard]] int NavigationWidth() const { return m_navigationWidth; }
    void setNavigationWidth(int width);
    [[nodiscard]] QColor NavigationColor() const { return m_navigationColor; }
    void setNavigationColor(const QColor &color);
    // Caption font and colour of the cells of pages not shown.
    [[nodiscard]] QFont NavigationFont() const { return m_navigationFont; }
    [[nodiscard]] QColor NavigationFontColor() const { return m_navigationFontColor; }
    void setNavigationFont(const QFont &font, const QColor &color);
    // Caption font and colour of the cell of the page shown.
    [[nodiscard]] QFont NavigationAcitveFont() const { return m_activeFont; }
    [[nodiscard]] QColor NavigationAcitveFontColor() const { return m_activeFontColor; }
    void setNavigationAcitveFont(const QFont &font, const QColor &color);
    // Cells of pages not shown drawn as raised buttons.
    [[nodiscard]] bool Navigation3D() const { return m_navigation3D; }
    void setNavigation3D(bool on);
    // Background of the page shown and of its cell.
    [[nodiscard]] QColor Color() const { return m_color; }
    void setColor(const QColor &color);

    // The cell of page index as painted (its last row is shared with the
    // next cell); empty when there are no pages.
    [[nodiscard]] QRect cellRect(int index) const;
    // The page whose cell strictly contains the point, -1 for none.
    [[nodiscard]] int pageAt(const QPoint &pos) const;

    // The colours of a raised cell's frame.
    static constexpr QRgb FrameColor = 0xff000000;
    static constexpr QRgb ButtonFaceColor = 0xfff0f0f0;
    static constexpr QRgb HighlightColor = 0xffffffff;
    static constexpr QRgb ShadowColor = 0xffa0a0a0;

Q_SIGNALS:
    // Another page has been shown.
    void OnPageChanged();
    // A cell of the strip has been drawn, on the strip's own canvas.
    void OnDrawNavigation(QPainter *canvas, bool active, const QRect &cell);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPage(int index);
    void paintCell(QPainter &p, int index, const QRect &cell);
    [[nodiscard]] int cellHeight() const;

    QList<TASPage *> m_pages;
    int m_pageIndex = -1;
    int m_navigationWidth = 100;
    QColor m_navigationColor{0, 128, 64};
    QFont m_navigationFont;
    QColor m_navigationFontColor{Qt::white};
    QFont m_activeFont;
    QColor m_activeFontColor{Qt::black};
    bool m_navigation3D = true;
    QColor m_color{235, 233, 190};
};
