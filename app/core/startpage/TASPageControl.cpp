/*
 * Shows a left-hand navigation strip with one equal-height cell per page, and the selected TASPage
 * to its right. The control owns its pages in m_pages, and m_pageIndex names the shown page, or -1
 * when none is shown. Selection changes go through setPageIndex, which shows and lays out the
 * page, hides the others, carries keyboard focus into it and emits OnPageChanged. The strip is
 * painted off-screen and emits OnDrawNavigation for each cell.
 */
#include "app/core/startpage/TASPageControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "app/core/startpage/TASPage.h"

namespace {

QFont boldFont(const QFont &base)
{
    QFont f = base;
    f.setBold(true);
    return f;
}

// The first control of the page that takes focus by tab, in focus order.
QWidget *firstFocusable(QWidget *page)
{
    QWidget *w = page->nextInFocusChain();
    // The guard bounds the walk in case the focus chain never leads back to the page.
    for (int guard = 0; w && w != page && guard < 10000; w = w->nextInFocusChain(), ++guard) {
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(page) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

} // namespace

TASPageControl::TASPageControl(QWidget *parent)
    : QWidget(parent), m_navigationFont(boldFont(font())), m_activeFont(boldFont(font()))
{
    resize(150, 150);
    // A new control always starts with one page, so m_pageIndex is 0 right after construction.
    AddPage(QStringLiteral("默认页面"));
}

QStringList TASPageControl::Pages() const
{
    QStringList captions;
    for (const TASPage *page : m_pages)
        captions << page->caption();
    return captions;
}

TASPage *TASPageControl::Page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

void TASPageControl::setPageIndex(int index)
{
    // An out-of-range index, or the one already shown, changes nothing beyond a repaint.
    if (index != m_pageIndex && index >= 0 && index < m_pages.size()) {
        QWidget *focus = QApplication::focusWidget();
        const bool hadFocus = focus && (focus == this || isAncestorOf(focus));
        // Focus first moves to the control itself so it is not left on a widget of a page about to
        // be hidden.
        if (hadFocus)
            setFocus();
        TASPage *page = m_pages[index];
        page->raise();
        page->show();
        m_pageIndex = index;
        layoutPage(index);
        for (TASPage *other : std::as_const(m_pages))
            if (other != page)
                other->hide();
        if (hadFocus)
            if (QWidget *first = firstFocusable(page))
                first->setFocus();
        Q_EMIT OnPageChanged();
    }
    update();
}

QString TASPageControl::ActivePage() const
{
    const TASPage *page = Page(m_pageIndex);
    return page ? page->caption() : QString();
}

void TASPageControl::setActivePage(const QString &caption)
{
    setPageIndex(int(Pages().indexOf(caption)));
}

TASPage *TASPageControl::AddPage(const QString &caption)
{
    auto *page = new TASPage(this, caption);
    m_pages.append(page);
    // Each added page becomes the shown one.
    setPageIndex(int(m_pages.size()) - 1);
    return page;
}

TASPage *TASPageControl::InsertPage(int index, const QString &caption)
{
    index = qBound(0, index, int(m_pages.size()));
    auto *page = new TASPage(this, caption);
    m_pages.insert(index, page);
    // For example, with page 2 shown, inserting at 1 moves the index to 3, which is the same page.
    if (m_pageIndex >= index)
        ++m_pageIndex; // the page shown stays shown
    // When no page was shown, for instance after ClearPages, the inserted page is shown.
    if (m_pageIndex < 0)
        setPageIndex(index);
    update();
    return page;
}

void TASPageControl::DeletePage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    TASPage *page = m_pages.takeAt(index);
    delete page;
    // The first page is shown afresh, also when it took the deleted page's
    // place at index 0.
    m_pageIndex = -1;
    // Resetting to -1 first makes setPageIndex(0) act even when the old index was 0. With no pages
    // left, it does nothing and the index stays -1.
    setPageIndex(0);
}

void TASPageControl::MovePage(int from, int to)
{
    if (from < 0 || from >= m_pages.size() || to < 0 || to >= m_pages.size())
        return;
    TASPage *shown = Page(m_pageIndex);
    m_pages.swapItemsAt(from, to);
    // Finding the shown page again after the swap means setPageIndex(to) only switches pages when
    // the page now at `to` is not already shown.
    m_pageIndex = int(m_pages.indexOf(shown));
    setPageIndex(to);
}

void TASPageControl::ClearPages()
{
    qDeleteAll(m_pages);
    m_pages.clear();
    // With -1 no page is shown, ActivePage returns an empty string, and the next InsertPage shows
    // its page.
    m_pageIndex = -1;
    update();
}

void TASPageControl::RenamePage(int index, const QString &caption)
{
    if (TASPage *page = Page(index)) {
        page->setCaption(caption);
        update();
    }
}

void TASPageControl::setNavigationWidth(int width)
{
    m_navigationWidth = qMax(0, width);
    layoutPage(m_pageIndex);
    update();
}

void TASPageControl::setNavigationColor(const QColor &color)
{
    m_navigationColor = color;
    update();
}

void TASPageControl::setNavigationFont(const QFont &font, const QColor &color)
{
    m_navigationFont = font;
    m_navigationFontColor = color;
    update();
}

void TASPageControl::setNavigationAcitveFont(const QFont &font, const QColor &color)
{
    m_activeFont = font;
    m_activeFontColor = color;
    update();
}

void TASPageControl::setNavigation3D(bool on)
{
    m_navigation3D = on;
    update();
}

void TASPageControl::setColor(const QColor &color)
{
    m_color = color;
    update();
    for (TASPage *page : m_pages)
        page->update();
}

int TASPageControl::cellHeight() const
{
    // Integer division splits the height; for example, 10 pages in 155 pixels give 15-pixel cells
    // and leave 5 pixels blank at the bottom.
    return m_pages.isEmpty() ? 0 : height() / int(m_pages.size());
}

QRect TASPageControl::cellRect(int index) const
{
    if (index < 0 || index >= m_pages.size())
        return {};
    const int h = cellHeight();
    // Each cell is one pixel taller than the step, so its bottom line falls on the next cell's top
    // line.
    return {0, index * h, m_navigationWidth, h + 1};
}

int TASPageControl::pageAt(const QPoint &pos) const
{
    const int h = cellHeight();
    for (int i = 0; i < m_pages.size(); ++i) {
        const int top = i * h;
        const int bottom = (i + 1) * h;
        // Strict bounds leave border lines and the strip's left edge out of every cell, so clicks
        // there select nothing.
        if (pos.x() > 0 && pos.x() < m_navigationWidth - 1 && pos.y() > top && pos.y() < bottom)
            return i;
    }
    return -1;
}

void TASPageControl::layoutPage(int index)
{
    if (TASPage *page = Page(index))
        page->setGeometry(m_navigationWidth, 0, width() - m_navigationWidth, height());
}

void TASPageControl::paintCell(QPainter &p, int index, const QRect &cell)
{
    const bool active = index == m_pageIndex;
    const int l = cell.left();
    const int t = cell.top();
    const int r = cell.right();
    const int b = cell.bottom();
    const auto frame = [&](const QColor &color) {
        p.setPen(color);
        p.drawLine(l, t, r, t);
        p.drawLine(l, b, r, b);
        p.drawLine(l, t, l, b);
        p.drawLine(r, t, r, b);
    };
    if (active) {
        p.fillRect(cell, m_color);
    } else if (m_navigation3D) {
        p.fillRect(cell, m_navigationColor);
        // The 3D look draws an outer frame with corners in the button-face colour, and an inner
        // bevel with shadow on the bottom and right and highlight on the top and left, drawn only
        // when the cell is wider and taller than 2 pixels.
        frame(QColor::fromRgb(FrameColor));
        p.setPen(QColor::fromRgb(ButtonFaceColor));
        for (const QPoint corner : {QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b)})
            p.drawPoint(corner);
        if (r - l > 2 && b - t > 2) {
            p.setPen(QColor::fromRgb(ShadowColor));
            p.drawLine(l + 1, b - 1, r - 1, b - 1);
            p.drawLine(r - 1, t + 1, r - 1, b - 1);
            p.setPen(QColor::fromRgb(HighlightColor));
            p.drawLine(l + 1, t + 1, r - 1, t + 1);
            p.drawLine(l + 1, t + 1, l + 1, b - 1);
        }
    } else {
        p.fillRect(cell, m_navigationColor);
        frame(Qt::black);
    }
    p.setFont(active ? m_activeFont : m_navigationFont);
    p.setPen(active ? m_activeFontColor : m_navigationFontColor);
    p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, m_pages[index]->caption());
}

void TASPageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    if (m_navigationWidth <= 0 || height() <= 0)
        return;
    // The cells are drawn into an off-screen pixmap of the strip's size, then copied to the widget
    // in one step.
    QPixmap strip(m_navigationWidth, height());
    strip.fill(m_color);
    {
        QPainter p(&strip);
        for (int i = 0; i < m_pages.size(); ++i) {
            const QRect cell = cellRect(i);
            p.save();
            paintCell(p, i, cell);
            p.restore();
            // Emitted after the built-in drawing and with the painter's state restored, so a
            // handler can draw over each cell on the pixmap.
            Q_EMIT OnDrawNavigation(&p, i == m_pageIndex, cell);
        }
    }
    painter.drawPixmap(0, 0, strip);
}

void TASPageControl::mousePressEvent(QMouseEvent *event)
{
    const int index = pageAt(event->position().toPoint());
    if (index >= 0)
        setPageIndex(index);
    // Every press is accepted, so it never reaches the parent; a press outside any cell does
    // nothing.
    event->accept();
}

void TASPageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the shown page sized to the area right of the strip.
    layoutPage(m_pageIndex);
}
