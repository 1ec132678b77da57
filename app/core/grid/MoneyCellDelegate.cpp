/*
 * Draws a grid's currency columns as money cells and hands everything else to the money kind's
 * previous delegate. At start-up the registry's money factory is saved in plainFactory and
 * replaced by one that builds a MoneyCellDelegate for each DataGrid. Each such delegate builds its
 * own plain delegate from the saved factory, for the cells it does not draw and for all editing.
 */
#include "app/core/grid/MoneyCellDelegate.h"

#include <QPainter>

#include "app/core/grid/MoneyTitleOverlay.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DelegateRegistry.h"
#include "platform/grid/GridProxyModel.h"

namespace {

// The money kind's own delegate (exact decimal editing), which draws the
// cells of money columns that are no currency and edits them all.
grid::DelegateRegistry::Factory &plainFactory()
{
    static grid::DelegateRegistry::Factory factory;
    return factory;
}

// Every grid of the program draws its currency columns as money cells.
[[maybe_unused]] const bool installed = [] {
    // The factory is taken before setFactory replaces it. Taken after, the saved factory would be
    // the new one, which for a non-grid parent calls plainFactory again without end.
    plainFactory() = grid::DelegateRegistry::factory(grid::ColumnKind::Money);
    grid::DelegateRegistry::setFactory(grid::ColumnKind::Money, [](QObject *parent) -> QAbstractItemDelegate * {
        if (auto *g = qobject_cast<grid::DataGrid *>(parent))
            return new MoneyCellDelegate(g);
        // A parent that is not a DataGrid gets the previous delegate, or none when no factory was
        // registered.
        return plainFactory() ? plainFactory()(parent) : nullptr;
    });
    return true;
}();

} // namespace

MoneyCellDelegate::MoneyCellDelegate(grid::DataGrid *grid)
    : QStyledItemDelegate(grid), m_grid(grid), m_plain(plainFactory() ? plainFactory()(this) : nullptr)
{
    // The plain delegate is a child of this one; when no factory was saved, a QStyledItemDelegate
    // is used instead.
    if (!m_plain)
        m_plain = new QStyledItemDelegate(this);
    m_settings.ShowNegativeFont = true;
    m_settings.ShowNegativeSign = false;
    if (grid) {
        m_settings.Font = m_settings.NegativeFont = grid->font();
        m_settings.Color = grid->palette().color(QPalette::Base);
    }
}

MoneyCellDelegate::~MoneyCellDelegate()
{
    delete m_titles;
}

MoneyCellDelegate *MoneyCellDelegate::install(grid::DataGrid &grid)
{
    auto *delegate = new MoneyCellDelegate(&grid);
    grid.setKindDelegate(grid::ColumnKind::Money, delegate);
    return delegate;
}

void MoneyCellDelegate::setCurrencySymbol(const QString &symbol)
{
    const QString old = m_settings.CurrencySymbol;
    m_settings.CurrencySymbol = symbol;
    if (!m_grid)
        return;
    const bool blank = symbol.trimmed().isEmpty();
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        grid::GridColumn c = m_grid->column(i);
        // Example: with old symbol "￥" and new "$", columns showing "￥" switch to "$" and columns
        // with another symbol keep theirs. A blank symbol blanks every column.
        if (blank || c.curSymbol == old) {
            c.curSymbol = blank ? QString() : symbol;
            m_grid->setColumn(i, c);
        }
    }
    m_grid->viewport()->update();
}

bool MoneyCellDelegate::currencyNeedPaintHead() const { return !m_titles.isNull(); }

void MoneyCellDelegate::setCurrencyNeedPaintHead(bool on)
{
    if (on == currencyNeedPaintHead() || !m_grid)
        return;
    if (on) {
        m_titles = new MoneyTitleOverlay(m_grid, this);
    } else {
        // The header height goes back before the overlay is deleted, since the overlay holds the
        // height it found.
        m_titles->restoreTitleHeight();
        delete m_titles;
    }
}

TEhCurrencyEdit MoneyCellDelegate::cellFor(int column, const QStyleOptionViewItem &option) const
{
    TEhCurrencyEdit cell = m_settings;
    cell.Font = cell.NegativeFont = option.font;
    if (!m_grid || column < 0 || column >= m_grid->columnCount())
        return cell;
    const grid::GridColumn &c = m_grid->column(column);
    if (!m_settings.CurrencySymbol.trimmed().isEmpty() && !c.curSymbol.trimmed().isEmpty())
        cell.CurrencySymbol = c.curSymbol;
    // The larger decimal count wins: grid 2 and column 4 draw 4 decimals. setDigitalNumber is
    // always given 14.
    const int decimals = qMax(m_settings.DecimalNumber(), c.curDecimals);
    cell.setDigitalNumber(14);
    cell.setDecimalNumber(decimals);
    if (c.color.isValid())
        cell.Color = c.color;
    return cell;
}

void MoneyCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int column = index.column();
    // Non-currency columns, and rows whose RowKindRole is not 0, go to the plain delegate.
    const bool currency = m_grid && column >= 0 && column < m_grid->columnCount() && m_grid->column(column).isCurrency
                          && index.data(grid::RowKindRole).toInt() == 0;
    db::Decimal amount;
    const QVariant value = index.data(Qt::EditRole);
    // A null value is drawn as a money cell of the default Decimal; a value that toDecimal cannot
    // convert is drawn plainly.
    if (!currency || (!value.isNull() && !grid::GridProxyModel::toDecimal(value, &amount))) {
        m_plain->paint(painter, option, index);
        return;
    }
    TEhCurrencyEdit cell = cellFor(column, option);
    if (option.state & QStyle::State_Selected) {
        cell.Color = option.palette.color(QPalette::Highlight);
        cell.FontColor = option.palette.color(QPalette::HighlightedText);
    }
    DrawMoneyCell(*painter, option.rect, cell, amount);
}

QWidget *MoneyCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_plain->createEditor(parent, option, index);
}

void MoneyCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    m_plain->setEditorData(editor, index);
}

void MoneyCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    m_plain->setModelData(editor, model, index);
}
