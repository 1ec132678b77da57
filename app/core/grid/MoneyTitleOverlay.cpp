/*
 * Covers the header of a grid's currency columns with a two-row title: the column's title on top
 * and, below it, the name of each digit place at the x positions DrawMoneyCell uses. The overlay
 * fits itself to the header viewport through its event filter and repaints on header, scroll and
 * column changes. It takes its boxes from the delegate's cellFor, so the header and the cells lay
 * out the same boxes.
 */
#include "app/core/grid/MoneyTitleOverlay.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include "app/core/grid/MoneyCellDelegate.h"
#include "platform/grid/DataGrid.h"

MoneyTitleOverlay::MoneyTitleOverlay(grid::DataGrid *grid, const MoneyCellDelegate *money)
    : QWidget(grid->horizontalHeader()), m_grid(grid), m_money(money)
{
    // Over the title row's viewport, not inside it: the header scrolls its
    // viewport's children along with its pixels, which would move the boxes
    // away from the columns they head.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QHeaderView *header = grid->horizontalHeader();
    // Kept so that restoreTitleHeight can put the header back when the overlay is switched off.
    m_plainHeight = header->height();
    // Two text lines plus 8 pixels, one line per row: a font 14 pixels high gives 36.
    header->setFixedHeight(2 * header->fontMetrics().height() + 8);
    header->viewport()->installEventFilter(this);
    setGeometry(header->viewport()->geometry());
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(grid, &grid::DataGrid::columnsChangedByUser, this, repaint);
    show();
}

// Made and freed with the grid too, when nothing of the grid may be touched.
MoneyTitleOverlay::~MoneyTitleOverlay() = default;

void MoneyTitleOverlay::restoreTitleHeight()
{
    // Does nothing once the grid is gone.
    if (m_grid)
        m_grid->horizontalHeader()->setFixedHeight(m_plainHeight);
}

QStringList MoneyTitleOverlay::placeNames(int boxCount, int decimals)
{
    static const QStringList integer{QStringLiteral("元"), QStringLiteral("十"), QStringLiteral("百"),
                                     QStringLiteral("千"), QStringLiteral("万"), QStringLiteral("十"),
                                     QStringLiteral("百"), QStringLiteral("千"), QStringLiteral("亿"),
                                     QStringLiteral("十"), QStringLiteral("百"), QStringLiteral("千")};
    static const QStringList fraction{QStringLiteral("角"), QStringLiteral("分"), QStringLiteral("厘"),
                                      QStringLiteral("毫")};
    QStringList names;
    for (int box = 0; box < boxCount; ++box) {
        // Boxes are counted from the right, so the last box is always the smallest place.
        const int fromRight = boxCount - box; // 1 for the last box
        // Example with 2 decimals and 4 boxes: 十, 元, 角, 分. Places beyond either list get an empty
        // name.
        if (fromRight <= decimals) {
            const int place = decimals - fromRight;
            names << fraction.value(place);
        } else {
            names << integer.value(fromRight - decimals - 1);
        }
    }
    return names;
}

bool MoneyTitleOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && m_grid
        && watched == m_grid->horizontalHeader()->viewport())
        setGeometry(m_grid->horizontalHeader()->viewport()->geometry());
    // Events are never consumed; the header handles them as usual.
    return QWidget::eventFilter(watched, event);
}

void MoneyTitleOverlay::paintEvent(QPaintEvent *)
{
    if (!m_grid)
        return;
    QHeaderView *header = m_grid->horizontalHeader();
    QPainter painter(this);
    // The upper half holds the title and the lower half the place names.
    const int titleHeight = height() / 2;
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const grid::GridColumn &column = m_grid->column(c);
        if (!column.isCurrency || header->isSectionHidden(c))
            continue;
        const QRect section(header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
        // Sections scrolled out of sight are skipped.
        if (!section.intersects(rect()))
            continue;
        painter.fillRect(section.adjusted(0, 0, -1, -1), palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(section.adjusted(0, 0, -1, -1));
        painter.drawLine(section.left(), titleHeight, section.right(), titleHeight);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.setFont(header->font());
        painter.drawText(QRect(section.left(), 0, section.width(), titleHeight), Qt::AlignCenter, column.shownTitle());

        // The boxes of the column's cells, as DrawMoneyCell lays them out.
        QStyleOptionViewItem option;
        option.font = m_grid->font();
        const TEhCurrencyEdit cell = m_money->cellFor(c, option);
        const QFontMetrics fm(option.font);
        // The boxes are laid out for a zero amount, since only their positions matter here. A
        // column too narrow for any box gets no place names.
        const TEhCurrencyEdit::Layout boxes =
            cell.layout(db::Decimal(), section.width(), titleHeight,
                        {fm.horizontalAdvance(QLatin1Char('0')), fm.height(), fm.horizontalAdvance(cell.CurrencySymbol)});
        if (boxes.boxCount <= 0)
            continue;
        const QRect places(section.left(), titleHeight + 1, section.width(), height() - titleHeight - 2);
        for (const TEhCurrencyEdit::Line &line : boxes.lines) {
            painter.setPen(line.kind == TEhCurrencyEdit::LineKind::Decimal   ? cell.DecimalSeparatorColor
                           : line.kind == TEhCurrencyEdit::LineKind::Kilobit ? cell.KilobitSeparatorColor
                                                                             : cell.GridLineColor);
            painter.drawLine(places.left() + line.x, places.top(), places.left() + line.x, places.bottom());
        }
        QFont small = header->font();
        // The name size is the box width, capped at the places row's height less 2, and never
        // under 6 pixels. A box 9 wide in a row 16 high gives min(9, 14) = 9.
        small.setPixelSize(qMax(6, qMin(boxes.boxWidth, places.height() - 2)));
        painter.setFont(small);
        painter.setPen(palette().color(QPalette::ButtonText));
        const QStringList names = placeNames(boxes.boxCount, cell.DecimalNumber());
        for (int box = 0; box < boxes.boxCount; ++box) {
            const int left = box == 0 ? 0 : boxes.spare + box * (cell.GridLineWidth + boxes.boxWidth);
            const int width = box == 0 ? boxes.boxWidth + boxes.spare : boxes.boxWidth;
            painter.drawText(QRect(places.left() + left, places.top(), width, places.height()), Qt::AlignCenter,
                             names.at(box));
        }
    }
}
